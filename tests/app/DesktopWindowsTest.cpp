// The windows as a desktop user meets them: Cascade leaves usable, staggered windows, the main
// window fits the screen and comes back where it was, captions mark unsaved changes, the About
// box is a fixed-size dialog, and Ctrl+Shift+Z and Ctrl+Q work beside the table's keys.
#include "tests/app/AppHarness.h"

#include "app/AboutBox.h"
#include "res/Resource.h"
#include "tests/support/CaseName.h"

#include <QMenu>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>

#include <set>
#include <string>
#include <utility>

namespace {

using kxtest::PrintTo;

// A title as the window system shows it: Qt's "[*]" becomes "*" while the window is marked
// modified and disappears otherwise.
QString ShownTitle(const QWidget* pWidget)
{
    QString title = pWidget->windowTitle();
    title.replace(QStringLiteral("[*]"), pWidget->isWindowModified() ? QStringLiteral("*") : QString());
    return title;
}

// ---- Cascade -----------------------------------------------------------------------------------

class CascadeTest : public testing::TestWithParam<int> {
protected:
    CAppHarness m_h;
};

TEST_P(CascadeTest, LeavesEveryWindowLargeStaggeredAndInsideTheArea)
{
    const int nWindows = GetParam();
    ASSERT_TRUE(m_h.Start());
    for (int i = 1; i < nWindows; ++i)
        ASSERT_TRUE(m_h.Frame().ExecuteCommand(ID_FILE_NEW));
    // A maximized window takes part as well, restored.
    m_h.ActiveFrame()->showMaximized();
    m_h.Idle();
    CChildFrame* pActive = m_h.ActiveFrame();

    ASSERT_TRUE(m_h.Frame().ExecuteCommand(ID_WINDOW_CASCADE));
    m_h.Idle();
    const QRect area = m_h.Frame().MdiArea()->viewport()->rect();
    const std::vector<CChildFrame*> frames = m_h.Frames();
    ASSERT_EQ(int(frames.size()), nWindows);
    std::set<std::pair<int, int>> corners;
    for (CChildFrame* pFrame : frames) {
        const QRect geometry = pFrame->geometry();
        EXPECT_FALSE(pFrame->isMaximized());
        EXPECT_TRUE(area.contains(geometry)) << pFrame->Caption().toStdString();
        EXPECT_GE(geometry.width(), area.width() / 2) << pFrame->Caption().toStdString();
        EXPECT_GE(geometry.height(), area.height() / 2) << pFrame->Caption().toStdString();
        corners.insert({geometry.x(), geometry.y()});
    }
    EXPECT_EQ(int(corners.size()), nWindows);
    // The window that was active stays active, in front, furthest down.
    EXPECT_EQ(m_h.ActiveFrame(), pActive);
    EXPECT_EQ(m_h.Frame().MdiArea()->subWindowList(QMdiArea::StackingOrder).back(), pActive);
    for (CChildFrame* pFrame : frames)
        EXPECT_LE(pFrame->y(), pActive->y());
}

INSTANTIATE_TEST_SUITE_P(Windows, CascadeTest, testing::Values(1, 2, 4),
                         [](const testing::TestParamInfo<int>& info) {
                             return "windows_" + std::to_string(info.param);
                         });

TEST(CascadeGeometries, ManyWindowsStartAgainAtTheTopLeftAndStayInTheArea)
{
    const QSize area(600, 400);
    const std::vector<QRect> geometries = CMainFrame::CascadeGeometries(area, 30, 20);
    ASSERT_EQ(geometries.size(), 30u);
    const QRect areaRect(QPoint(0, 0), area);
    for (const QRect& geometry : geometries) {
        EXPECT_TRUE(areaRect.contains(geometry));
        EXPECT_EQ(geometry.size(), QSize(300, 200));
    }
    // Half the height leaves room for ten places down the diagonal, the top left among them.
    EXPECT_EQ(geometries[10].topLeft(), QPoint(200, 200));
    EXPECT_EQ(geometries[11].topLeft(), QPoint(0, 0));
    EXPECT_TRUE(CMainFrame::CascadeGeometries(area, 0, 20).empty());
}

TEST_F(AppTest, NewWindowsOpenAtAUsableSize)
{
    ASSERT_TRUE(m_h.Start());
    ASSERT_TRUE(m_h.Frame().ExecuteCommand(ID_FILE_NEW));
    m_h.Idle();
    const QRect area = m_h.Frame().MdiArea()->viewport()->rect();
    for (CChildFrame* pFrame : m_h.Frames()) {
        EXPECT_TRUE(area.contains(pFrame->geometry())) << pFrame->Caption().toStdString();
        EXPECT_GE(pFrame->width(), area.width() / 2) << pFrame->Caption().toStdString();
        EXPECT_GE(pFrame->height(), area.height() / 2) << pFrame->Caption().toStdString();
    }
}

// ---- The main window on the screen -------------------------------------------------------------

struct FitCase {
    const char* pszName;
    QRect available;
};

// The free area of a 1600 × 1000 screen at scale 2, of a wide screen with a panel, and of a
// second screen right of the first.
const FitCase kFitCases[] = {
    {"scaled_1600x1000_at_2", QRect(0, 0, 800, 500)},
    {"wide_with_panel", QRect(0, 32, 1920, 1048)},
    {"second_screen", QRect(1920, 0, 1280, 1024)},
    {"tiny", QRect(0, 0, 320, 240)},
};

class FitToScreenTest : public testing::TestWithParam<FitCase> {};

TEST_P(FitToScreenTest, KeepsTheWindowAndRoomForItsFrameInsideTheFreeArea)
{
    const QRect available = GetParam().available;
    const QRect fitted = CMainFrame::FitToScreen(CMainFrame::kPreferredSize, available);
    EXPECT_TRUE(available.contains(fitted));
    EXPECT_LE(fitted.width(), available.width() * 9 / 10);
    EXPECT_LE(fitted.height(), available.height() * 9 / 10);
    // Centred, and no smaller than it needs to be.
    EXPECT_LE(std::abs(fitted.center().x() - available.center().x()), 1);
    EXPECT_LE(std::abs(fitted.center().y() - available.center().y()), 1);
    EXPECT_EQ(fitted.size(), CMainFrame::kPreferredSize.boundedTo(available.size() * 9 / 10));
}

INSTANTIATE_TEST_SUITE_P(Screens, FitToScreenTest, testing::ValuesIn(kFitCases),
                         [](const testing::TestParamInfo<FitCase>& info) { return std::string(info.param.pszName); });

TEST(FitToScreen, AScreenWithRoomGetsThePreferredSize)
{
    EXPECT_EQ(CMainFrame::FitToScreen(QSize(1000, 720), QRect(0, 0, 1920, 1080)), QRect(460, 180, 1000, 720));
}

// The offscreen screen (800 × 800) is narrower than the preferred size.
TEST_F(AppTest, TheFirstWindowFitsTheScreenWithItsStatusBar)
{
    ASSERT_TRUE(m_h.Start());
    const QRect available = m_h.Frame().screen()->availableGeometry();
    ASSERT_LT(available.width(), CMainFrame::kPreferredSize.width());
    EXPECT_TRUE(available.contains(m_h.Frame().frameGeometry()));
    QStatusBar* pStatusBar = m_h.Frame().statusBar();
    const QRect statusBar(pStatusBar->mapToGlobal(QPoint(0, 0)), pStatusBar->size());
    EXPECT_TRUE(available.contains(statusBar));
}

// Closes the main window as the user does, which stores its place, and starts the program
// again with the same settings.
void Restart(CAppHarness& h)
{
    ASSERT_TRUE(h.Frame().close());
    h.Stop();
    ASSERT_TRUE(h.Start());
}

TEST_F(AppTest, TheWindowComesBackWhereItWas)
{
    ASSERT_TRUE(m_h.Start());
    m_h.Frame().setGeometry(30, 40, 520, 410);
    m_h.Idle();
    const QRect before = m_h.Frame().geometry();
    Restart(m_h);
    EXPECT_EQ(m_h.Frame().geometry(), before);
    EXPECT_FALSE(m_h.Frame().isMaximized());
    const QSettings settings(m_h.SettingsFile(), QSettings::IniFormat);
    EXPECT_TRUE(settings.contains(QStringLiteral("Main Window/Geometry")));
}

TEST_F(AppTest, AMaximizedWindowComesBackMaximized)
{
    ASSERT_TRUE(m_h.Start());
    m_h.Frame().showMaximized();
    m_h.Idle();
    Restart(m_h);
    EXPECT_TRUE(m_h.Frame().isMaximized());
    m_h.Frame().showNormal();
    m_h.Idle();
    EXPECT_TRUE(m_h.Frame().screen()->availableGeometry().intersects(m_h.Frame().frameGeometry()));
}

TEST_F(AppTest, ACancelledCloseStoresNothing)
{
    ASSERT_TRUE(m_h.Start());
    m_h.Type("x");
    m_h.Messages().Answer(IDCANCEL);
    EXPECT_FALSE(m_h.Frame().close());
    const QSettings settings(m_h.SettingsFile(), QSettings::IniFormat);
    EXPECT_FALSE(settings.contains(QStringLiteral("Main Window/Geometry")));
}

// What may be stored from elsewhere, or damaged since: a place on a screen that is gone, no
// geometry at all, a value cut short, a window too small to work in.
struct StoredCase {
    const char* pszName;
    QByteArray (*make)();
};

QByteArray GeometryOf(const QRect& rect)
{
    QWidget widget;
    widget.setGeometry(rect);
    return widget.saveGeometry();
}

QByteArray OffEveryScreen()
{
    return GeometryOf(QRect(9000, 7000, 640, 480)).toBase64();
}

QByteArray NotAGeometry()
{
    return QByteArrayLiteral("bm90IGEgZ2VvbWV0cnk=");
}

// Cut inside the rectangles, after the marks that say what the value is.
QByteArray CutShort()
{
    return GeometryOf(QRect(30, 40, 520, 410)).left(20).toBase64();
}

// Below half of the first start's 720 × 720 on the offscreen screen.
QByteArray TooSmall()
{
    return GeometryOf(QRect(1, 40, 196, 139)).toBase64();
}

QByteArray TooNarrow()
{
    return GeometryOf(QRect(30, 40, 359, 600)).toBase64();
}

const StoredCase kStoredCases[] = {
    {"off_every_screen", &OffEveryScreen}, {"not_a_geometry", &NotAGeometry}, {"cut_short", &CutShort},
    {"too_small", &TooSmall},             {"too_narrow", &TooNarrow},
};

class StoredPlacementTest : public testing::TestWithParam<StoredCase> {
protected:
    CAppHarness m_h;
};

void StoreGeometry(CAppHarness& h, const QByteArray& base64)
{
    QSettings settings(h.SettingsFile(), QSettings::IniFormat);
    settings.setValue(QStringLiteral("Main Window/Geometry"), QString::fromLatin1(base64));
}

TEST_P(StoredPlacementTest, GivesWayToTheFirstStartsPlace)
{
    StoreGeometry(m_h, GetParam().make());
    ASSERT_TRUE(m_h.Start());
    const QRect available = m_h.Frame().screen()->availableGeometry();
    EXPECT_EQ(m_h.Frame().geometry(), CMainFrame::FitToScreen(CMainFrame::kPreferredSize, available));
    EXPECT_FALSE(m_h.Frame().isMaximized());
}

INSTANTIATE_TEST_SUITE_P(Settings, StoredPlacementTest, testing::ValuesIn(kStoredCases),
                         [](const testing::TestParamInfo<StoredCase>& info) { return std::string(info.param.pszName); });

// A place on the screen at least half the first start's size in each direction is the user's
// choice, however small.
TEST_F(AppTest, AStoredPlaceOnTheScreenOfHalfTheFirstSizeIsKept)
{
    for (const QRect& rect : {QRect(30, 40, 520, 410), QRect(10, 20, 360, 360)}) {
        StoreGeometry(m_h, GeometryOf(rect).toBase64());
        ASSERT_TRUE(m_h.Start());
        EXPECT_EQ(m_h.Frame().geometry(), rect);
        m_h.Stop();
    }
}

// ---- The modified marker -----------------------------------------------------------------------

TEST_F(AppTest, CaptionsMarkUnsavedChangesAsTheCloseQuestionSeesThem)
{
    ASSERT_TRUE(m_h.Start());
    CMainFrame& frame = m_h.Frame();
    ASSERT_TRUE(frame.ExecuteCommand(ID_WINDOW_NEW));
    m_h.Idle();
    const std::vector<CChildFrame*> frames = m_h.Frames();
    ASSERT_EQ(frames.size(), 2u);
    const auto expectMarked = [&](bool bMarked, const char* pszName, const char* pszStep) {
        const QString mark = bMarked ? QStringLiteral("*") : QString();
        EXPECT_EQ(m_h.ActiveDocument()->IsModified(), bMarked) << pszStep;
        EXPECT_EQ(ShownTitle(frames[0]), QString::fromLatin1(pszName) + ":1" + mark) << pszStep;
        EXPECT_EQ(ShownTitle(frames[1]), QString::fromLatin1(pszName) + ":2" + mark) << pszStep;
        EXPECT_EQ(ShownTitle(&frame), "Kestrix Editor - " + QString::fromLatin1(pszName) + mark) << pszStep;
    };
    expectMarked(false, "Source1", "new");

    m_h.Type("ld a,1");
    expectMarked(true, "Source1", "typed");

    m_h.AnswerFileDialog(m_h.Dir() / "marked.kas");
    m_h.Key(Qt::Key_S, Qt::ControlModifier);
    expectMarked(false, "marked.kas", "saved");

    // Undoing back to the saved text still leaves the document modified, so the marker stays,
    // as closing it would still ask.
    // A space starts an undo group of its own.
    m_h.Type(" x");
    expectMarked(true, "marked.kas", "typed after saving");
    m_h.Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(CAppHarness::DocumentText(m_h.ActiveDocument()), "ld a,1");
    expectMarked(true, "marked.kas", "undone to the saved text");
    m_h.Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(CAppHarness::DocumentText(m_h.ActiveDocument()), "ld a,1 x");
    expectMarked(true, "marked.kas", "redone");

    ASSERT_TRUE(frame.ExecuteCommand(ID_FILE_SAVE));
    m_h.Idle();
    expectMarked(false, "marked.kas", "saved again");

    // Maximized, the caption goes into the main title with its marker.
    m_h.Type("y");
    frames[1]->showMaximized();
    m_h.Idle();
    EXPECT_EQ(ShownTitle(&frame), "Kestrix Editor - [marked.kas:2*]");
}

TEST_F(AppTest, OnlyTheChangedDocumentsWindowsAreMarked)
{
    ASSERT_TRUE(m_h.Start());
    ASSERT_TRUE(m_h.Frame().ExecuteCommand(ID_FILE_NEW));
    m_h.Idle();
    m_h.Type("nop");
    const std::vector<CChildFrame*> frames = m_h.Frames();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(ShownTitle(frames[0]), "Source1");
    EXPECT_EQ(ShownTitle(frames[1]), "Source2*");
    // The main title follows the active window.
    m_h.Frame().ActivateFrame(frames[0]);
    m_h.Idle();
    EXPECT_EQ(ShownTitle(&m_h.Frame()), "Kestrix Editor - Source1");
    m_h.Frame().ActivateFrame(frames[1]);
    m_h.Idle();
    EXPECT_EQ(ShownTitle(&m_h.Frame()), "Kestrix Editor - Source2*");

    // The Window menu lists the captions, without the marker's placeholder.
    std::vector<std::string> entries;
    for (QMenu* pMenu : m_h.Frame().MenuBarMenus()) {
        if (pMenu->title() != "&Window")
            continue;
        m_h.Frame().UpdateMenu(pMenu);
        for (QAction* pAction : pMenu->actions())
            if (pAction->isCheckable())
                entries.push_back(pAction->text().toStdString());
    }
    EXPECT_EQ(entries, (std::vector<std::string>{"&1 Source1", "&2 Source2"}));
}

// ---- The About box -----------------------------------------------------------------------------

TEST(AboutBox, IsAFixedSizeModalDialogWithACaptionAndACloseButtonOnly)
{
    CAboutBox box;
    const Qt::WindowFlags flags = box.windowFlags();
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
    EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    for (Qt::WindowType hint : {Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint,
                                Qt::WindowContextHelpButtonHint})
        EXPECT_FALSE(flags.testFlag(hint)) << std::hex << int(hint);
    EXPECT_TRUE(box.isModal());

    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    const QSize shown = box.size();
    EXPECT_EQ(box.minimumSize(), shown);
    EXPECT_EQ(box.maximumSize(), shown);
    EXPECT_FALSE(box.isSizeGripEnabled());
    box.resize(shown * 2);
    EXPECT_EQ(box.size(), shown);
    // The contents fit: the labels have their full width.
    EXPECT_GE(box.VersionLabel()->width(), box.VersionLabel()->sizeHint().width());
    EXPECT_GE(box.SecondLabel()->width(), box.SecondLabel()->sizeHint().width());
}

// ---- Ctrl+Shift+Z and Ctrl+Q -------------------------------------------------------------------

TEST_F(AppTest, CtrlShiftZRedoesLikeCtrlYWithTheFocusInAView)
{
    ASSERT_TRUE(m_h.Start());
    m_h.Type("a b");
    m_h.Key(Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(CAppHarness::DocumentText(m_h.ActiveDocument()), "a");
    ASSERT_EQ(QApplication::focusWidget(), m_h.ActivePane());
    m_h.Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(CAppHarness::DocumentText(m_h.ActiveDocument()), "a b");
    // Once only: nothing is left to redo, and the key then does nothing.
    m_h.Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(CAppHarness::DocumentText(m_h.ActiveDocument()), "a b");
}

TEST_F(AppTest, CtrlQAsksAboutUnsavedChangesAsClosingTheWindowDoes)
{
    ASSERT_TRUE(m_h.Start());
    m_h.Type("ret");
    ASSERT_EQ(QApplication::focusWidget(), m_h.ActivePane());

    // Cancel keeps everything open.
    m_h.Messages().Answer(IDCANCEL);
    m_h.Key(Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(m_h.Messages().Texts(), (std::vector<std::string>{"Save changes to Source1?"}));
    EXPECT_TRUE(m_h.Frame().isVisible());
    EXPECT_EQ(m_h.App().GetDocuments().size(), 1u);

    // No closes the document unsaved and the window with it.
    m_h.Messages().Clear();
    m_h.Messages().Answer(IDNO);
    m_h.Key(Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(m_h.Messages().Texts(), (std::vector<std::string>{"Save changes to Source1?"}));
    EXPECT_FALSE(m_h.Frame().isVisible());
    EXPECT_TRUE(m_h.App().GetDocuments().empty());
}

TEST_F(AppTest, CtrlQClosesTheWindowWithoutADocumentToo)
{
    ASSERT_TRUE(m_h.Start());
    m_h.ActiveFrame()->close();
    m_h.Idle();
    ASSERT_FALSE(m_h.App().HasDocuments());
    m_h.Key(Qt::Key_Q, Qt::ControlModifier);
    EXPECT_TRUE(m_h.Messages().Shown().empty());
    EXPECT_FALSE(m_h.Frame().isVisible());
}

}  // namespace
