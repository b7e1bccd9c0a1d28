// The dynamic splitter with assembler views of one document: splitting by call and by dragging
// the split boxes, typing seen in every pane, shared bars that scroll their row or column,
// keyboard scrolling kept in step, new panes starting where their neighbours are, dividers
// dragged to an edge that remove panes (whose views let go of the buffer), the minimum pane
// size, F6 and the active pane. Also the shared bars of the hosts on their own.
#include "platform/qt/SplitterWidget.h"

#include "asmview/SampleView.h"
#include "platform/qt/ViewHost.h"
#include "res/Resource.h"
#include "tests/asmview/TestDocument.h"
#include "tests/support/BufferText.h"
#include "tests/support/MemoryProfile.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// A buffer that tells how many views it notifies of its changes.
class CCountingBuffer : public CVantorTextBuffer {
public:
    // The size of the base class's own list, so a view that is destroyed without detaching from
    // the buffer would still be counted here. The tests compare it with the number of live views.
    int ViewCount() const { return int(m_views.size()); }
};

// Holds the one buffer that all panes of a test show. It has to outlive the views attached to that
// buffer, which the fixture ensures by destroying the window first.
class CSplitDocument : public CTextDocument {
public:
    explicit CSplitDocument(std::string_view text) { FillBuffer(m_buffer, text); }
    // The destructor body runs while m_buffer is still a complete object, so its contents can be
    // released here before the member itself goes.
    ~CSplitDocument() override { m_buffer.ReleaseAll(); }

    // Hands out the address of the member, so every view given this document works on the same
    // buffer. The tests rely on that when they compare GetBuffer() with &m_buffer.
    CVantorTextBuffer* GetTextBuffer() override { return &m_buffer; }
    const LOGFONT& GetDefaultFont() override { return m_font; }

    CCountingBuffer m_buffer;
    // The tests compare its height with the font of each pane's view to see that the document
    // reached the view.
    LOGFONT m_font = DocumentDefaultFont();
};

// The assembler view, counting the views that are alive.
class CPaneView : public CSampleView {
public:
    // The counter is held by reference and must outlive the view, because the destructor still
    // writes to it.
    explicit CPaneView(int& nLive) : m_nLive(nLive) { ++m_nLive; }
    ~CPaneView() override { --m_nLive; }

private:
    int& m_nLive;
};

// 200 lines, each much wider than a pane.
std::string LongText()
{
    std::string text;
    for (int i = 0; i < 200; ++i) {
        // The newline goes between lines and not after the last one. The text therefore has
        // exactly 200 lines, a number that the scroll ranges in the tests are computed from.
        if (i > 0)
            text += '\n';
        text += "\tld a," + std::to_string(i) + " ; " + std::string(150, char('a' + i % 26));
    }
    return text;
}

// Lets queued work such as layout, focus changes and repaints finish before a test looks at the
// result. The last pass picks up events that handlers in the earlier passes have queued
// themselves.
void Settle()
{
    QApplication::processEvents();
    QApplication::sendPostedEvents();
    QApplication::processEvents();
}

// A document window: a top-level widget whose only child is the splitter, with an F6 and a
// Shift+F6 shortcut that move between panes as the main window's accelerators do.
class SplitterTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The window has no parent and is owned by the pointer. Everything created below is its
        // child and is deleted with it, which is why the raw pointers here need no delete.
        m_pWindow = std::make_unique<QWidget>();
        auto* pLayout = new QVBoxLayout(m_pWindow.get());
        // Without margins the splitter covers the whole window, so splitter coordinates and window
        // coordinates agree.
        pLayout->setContentsMargins(0, 0, 0, 0);
        // The splitter gets two callbacks: one makes a view for a new pane, the other ties that
        // view to the shared document. Both run for every pane made later by a split, so the
        // fixture members they use must stay alive as long as the window.
        m_pSplitter = new SplitterWidget(
            [this] { return std::make_unique<CPaneView>(m_nLiveViews); },
            [this](CView& view) { dynamic_cast<CSampleView&>(view).SetDocument(&m_doc); }, m_pWindow.get());
        pLayout->addWidget(m_pSplitter);
        auto* pNext = new QAction(m_pWindow.get());
        pNext->setShortcut(QKeySequence(Qt::Key_F6));
        // With the splitter as context object, the connection ends when the splitter is destroyed,
        // so the lambda can't run on a dead pointer.
        QObject::connect(pNext, &QAction::triggered, m_pSplitter, [this] { m_pSplitter->ActivateNextPane(false); });
        auto* pPrevious = new QAction(m_pWindow.get());
        pPrevious->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F6));
        QObject::connect(pPrevious, &QAction::triggered, m_pSplitter,
                         [this] { m_pSplitter->ActivateNextPane(true); });
        // A shortcut works only once its action belongs to a widget. Adding both to the window
        // makes them fire wherever the focus is inside it.
        m_pWindow->addAction(pNext);
        m_pWindow->addAction(pPrevious);
        // Large enough that a row split at 200 and a column split at 300 leave more than the
        // minimum pane size on both sides.
        m_pWindow->resize(640, 480);
    }
    // Destroys the views while the document and the counter still exist. A test that has closed
    // the window already is fine, since resetting an empty pointer does nothing.
    void TearDown() override { m_pWindow.reset(); }

    // Returns false when the window doesn't come up, doesn't become active or doesn't pass the
    // focus to its first pane. Callers wrap it in ASSERT_TRUE, as nothing after it would be
    // meaningful then.
    bool Show()
    {
        m_pWindow->show();
        m_pWindow->activateWindow();
        // Focus goes to a widget only while its window is active, and the screen can be grabbed
        // only once the window is exposed, so both are waited for.
        if (!QTest::qWaitForWindowExposed(m_pWindow.get()) || !QTest::qWaitForWindowActive(m_pWindow.get()))
            return false;
        // The focus is given to the splitter and not to a pane. The return value below checks that
        // the splitter has handed it on to the pane at row 0, column 0.
        m_pSplitter->setFocus();
        Settle();
        return Host(0, 0).hasFocus();
    }
    // Shows the window split into four panes about the middle.
    bool ShowFour()
    {
        if (!Show())
            return false;
        // The row split comes first, and the column split is not tried if it is refused. The
        // result has the top left pane at 300 by 200 pixels.
        const bool bSplit = m_pSplitter->SplitRow(200) && m_pSplitter->SplitColumn(300);
        Settle();
        return bSplit;
    }

    // Dereferences without a check, so the row and column must be below the current counts. After
    // a split or a deletion the same indexes can mean another pane.
    ViewHost& Host(int nRow, int nColumn) { return *m_pSplitter->PaneHost(nRow, nColumn); }
    CSampleView& View(int nRow, int nColumn)
    {
        // A cast to a reference throws if the pane holds some other kind of view, so a wrong view
        // ends the test instead of being used.
        return dynamic_cast<CSampleView&>(*m_pSplitter->GetPane(nRow, nColumn));
    }
    // Asks the row's first pane for the bar. The other panes of the row share the same object,
    // which the four-pane test checks by address.
    QScrollBar& VertBar(int nRow) { return *Host(nRow, 0).SharedBar(SB_VERT); }
    QScrollBar& HorzBar(int nColumn) { return *Host(0, nColumn).SharedBar(SB_HORZ); }
    // A pane's place in the splitter.
    QRect PaneRect(int nRow, int nColumn)
    {
        // A host's geometry is relative to its direct parent, so the corner is mapped up to the
        // splitter to make all panes comparable. QRect's right() and bottom() are inclusive: a
        // pane 300 wide at x 0 has right() 299, hence the "+ 1" wherever a neighbour's edge is
        // compared.
        ViewHost& host = Host(nRow, nColumn);
        return QRect(host.mapTo(m_pSplitter, QPoint(0, 0)), host.size());
    }
    // The top lines and first columns of all panes, row by row: "t,f t,f / t,f t,f".
    std::string Positions()
    {
        std::string text;
        for (int r = 0; r < m_pSplitter->GetRowCount(); ++r) {
            if (r > 0)
                text += " / ";
            for (int c = 0; c < m_pSplitter->GetColumnCount(); ++c) {
                if (c > 0)
                    text += ' ';
                text += std::to_string(View(r, c).GetTopLine()) + "," + std::to_string(View(r, c).GetFirstColumn());
            }
        }
        return text;
    }
    std::vector<int> Ids()
    {
        // Row by row, so in a splitter of two by two the entry at index 1 is the right pane of the
        // first row, and in one of two rows and one column it is the second row.
        std::vector<int> ids;
        for (int r = 0; r < m_pSplitter->GetRowCount(); ++r)
            for (int c = 0; c < m_pSplitter->GetColumnCount(); ++c)
                ids.push_back(Host(r, c).GetDlgCtrlID());
        return ids;
    }

    // The widget that a press at a point of pWidget reaches, and the point in its coordinates.
    static QWidget* PressTarget(QWidget* pWidget, QPoint& pt)
    {
        // childAt finds the innermost visible child and skips those transparent for the mouse, as
        // a real press would. Where there is no child, the widget itself is the target and the
        // point stays as it is.
        QWidget* pTarget = pWidget->childAt(pt);
        if (!pTarget)
            return pWidget;
        pt = pTarget->mapFrom(pWidget, pt);
        return pTarget;
    }
    // Drags with the left button from one point of a widget to another, through a point between;
    // the widget pressed has the mouse until the button is released.
    static void Drag(QWidget* pWidget, QPoint ptFrom, QPoint ptTo)
    {
        // pt starts in pWidget's coordinates and is changed by PressTarget to those of the widget
        // found.
        QPoint pt = ptFrom;
        QWidget* pTarget = PressTarget(pWidget, pt);
        // The constant shift between the two coordinate systems, applied to the later points as
        // well. For a child at (0, 200), a press at (20, 202) becomes (20, 2) and the shift is (0,
        // -200), so a drop at y 300 is sent as y 100. This holds as long as the target does not
        // move during the drag.
        const QPoint ptOffset = pt - ptFrom;
        QTest::mousePress(pTarget, Qt::LeftButton, Qt::NoModifier, pt);
        // The point half way lets the target see movement before it reaches the end point. These
        // events go straight to the target even where the point lies outside it.
        QTest::mouseMove(pTarget, (ptFrom + ptTo) / 2 + ptOffset);
        QTest::mouseMove(pTarget, ptTo + ptOffset);
        QTest::mouseRelease(pTarget, Qt::LeftButton, Qt::NoModifier, ptTo + ptOffset);
        Settle();
    }
    // Searches all descendants by object name and returns null when there is none of that name.
    QWidget* SplitBox(const char* pszName) { return m_pSplitter->findChild<QWidget*>(QString::fromLatin1(pszName)); }
    // Drags a split box to a point of the splitter.
    void DragSplitBox(const char* pszName, QPoint ptTo)
    {
        QWidget* pBox = SplitBox(pszName);
        // A failed ASSERT leaves only this helper. The calling test runs on and has to notice by
        // its own checks that nothing was split.
        ASSERT_NE(pBox, nullptr);
        ASSERT_TRUE(pBox->isVisible());
        // The drop point is given in splitter coordinates, while Drag expects both points in those
        // of the widget it presses, the box itself.
        Drag(pBox, pBox->rect().center(), pBox->mapFrom(m_pSplitter, ptTo));
    }
    // The point in the middle of the row divider, left of the column divider.
    QPoint RowDivider()
    {
        // The divider fills the gap between the two rows. With the upper pane ending at 199 and
        // the lower one starting at 204, the middle is (200 + 204) / 2 = 202. Needs two rows.
        const int yTop = PaneRect(0, 0).bottom() + 1;
        return QPoint(20, (yTop + PaneRect(1, 0).top()) / 2);
    }
    QPoint ColumnDivider()
    {
        // The same computation for the gap between the columns, at a height of 20 so that the
        // point stays above the row divider. Needs two columns.
        const int xLeft = PaneRect(0, 0).right() + 1;
        return QPoint((xLeft + PaneRect(0, 1).left()) / 2, 20);
    }

    // grab() makes the viewport paint itself afresh, so this shows what a full paint gives,
    // whatever is on the screen. Render and Screen convert to the same format so that their images
    // can be compared pixel by pixel.
    QImage Render(ViewHost& host) { return host.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    QImage Screen(ViewHost& host)
    {
        // Reads back the pixels really on the screen, so a part that was not repainted shows its
        // old contents here but not in Render. The window has to be exposed.
        QWidget* pViewport = host.viewport();
        // grabWindow takes a region relative to the window, so the viewport's corner is mapped
        // there first.
        const QPoint pt = pViewport->mapTo(m_pWindow.get(), QPoint(0, 0));
        return m_pWindow->screen()
            ->grabWindow(m_pWindow->winId(), pt.x(), pt.y(), pViewport->width(), pViewport->height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }

    // The order of the members matters: they are built from here down and destroyed in reverse.
    // The scope needs the profile, and the window with its views goes before the counter, the
    // document and the profile.
    CRecordingProfile m_profile;
    CProfileScope m_scope{m_profile};
    CSplitDocument m_doc{LongText()};
    int m_nLiveViews = 0;
    std::unique_ptr<QWidget> m_pWindow;
    // Owned by the window, and dangling once m_pWindow has been reset.
    SplitterWidget* m_pSplitter = nullptr;
};

using SplitterPanes = SplitterTest;
using SplitterBars = SplitterTest;
using SplitterDrag = SplitterTest;
using SplitterFocus = SplitterTest;

// ---- Panes --------------------------------------------------------------------------------------

TEST_F(SplitterPanes, StartsWithOnePaneThatUsesTheSplittersBars)
{
    ASSERT_TRUE(Show());
    EXPECT_EQ(m_pSplitter->GetRowCount(), 1);
    EXPECT_EQ(m_pSplitter->GetColumnCount(), 1);
    EXPECT_EQ(Host(0, 0).GetDlgCtrlID(), AFX_IDW_PANE_FIRST);
    EXPECT_EQ(Host(0, 0).GetParentSplitter(), m_pSplitter);
    EXPECT_EQ(m_pSplitter->GetPane(0, 0), Host(0, 0).GetView());
    // Asking for a pane that doesn't exist gives null, so callers can use it to test for one.
    EXPECT_EQ(m_pSplitter->GetPane(0, 1), nullptr);
    EXPECT_EQ(m_pSplitter->GetPane(1, 0), nullptr);
    EXPECT_EQ(m_pSplitter->ActivePane(), &Host(0, 0));
    EXPECT_EQ(View(0, 0).GetBuffer(), &m_doc.m_buffer);

    // No bars of its own: the splitter's, beside and below it, show the view's text.
    for (int nBar : {SB_VERT, SB_HORZ}) {
        EXPECT_TRUE(Host(0, 0).HasSharedScrollBar(nBar));
        ASSERT_NE(Host(0, 0).SharedBar(nBar), nullptr);
        EXPECT_TRUE(Host(0, 0).SharedBar(nBar)->isVisible());
    }
    EXPECT_FALSE(Host(0, 0).verticalScrollBar()->isVisible());
    EXPECT_FALSE(Host(0, 0).horizontalScrollBar()->isVisible());
    // The viewport is as large as the host, so neither a frame nor the hidden bars take any room
    // from the text.
    EXPECT_EQ(Host(0, 0).viewport()->size(), Host(0, 0).size());
    EXPECT_EQ(VertBar(0).maximum(), 200 - View(0, 0).VisibleLineCount());
    EXPECT_EQ(VertBar(0).pageStep(), View(0, 0).VisibleLineCount());
    EXPECT_TRUE(VertBar(0).isEnabled());
    // The bar begins in the pixel column right after the pane's last one, with neither gap nor
    // overlap.
    EXPECT_EQ(VertBar(0).geometry().left(), PaneRect(0, 0).right() + 1);
    EXPECT_EQ(HorzBar(0).geometry().top(), PaneRect(0, 0).bottom() + 1);
}

TEST_F(SplitterPanes, SplitsIntoFourViewsOfOneBufferWithIdsByRowAndColumn)
{
    ASSERT_TRUE(Show());
    ASSERT_TRUE(m_pSplitter->SplitRow(200));
    EXPECT_FALSE(m_pSplitter->SplitRow(100)) << "two rows at most";
    ASSERT_TRUE(m_pSplitter->SplitColumn(300));
    EXPECT_FALSE(m_pSplitter->SplitColumn(100)) << "two columns at most";
    Settle();

    EXPECT_EQ(m_pSplitter->GetRowCount(), 2);
    EXPECT_EQ(m_pSplitter->GetColumnCount(), 2);
    // Expected in the order of Ids(), row by row. The ids come from the row and column alone, not
    // from the order in which the panes were made: the row was split first here, yet pane (0, 1)
    // comes second.
    EXPECT_EQ(Ids(), (std::vector<int>{CSplitter::IdFromRowCol(0, 0), CSplitter::IdFromRowCol(0, 1),
                                       CSplitter::IdFromRowCol(1, 0), CSplitter::IdFromRowCol(1, 1)}));
    // One view and one attachment to the buffer per pane. A split that made a view too many or
    // attached one twice would show in one of the two counts.
    EXPECT_EQ(m_nLiveViews, 4);
    EXPECT_EQ(m_doc.m_buffer.ViewCount(), 4);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c) {
            SCOPED_TRACE("pane " + std::to_string(r) + "," + std::to_string(c));
            EXPECT_EQ(View(r, c).GetBuffer(), &m_doc.m_buffer);
            EXPECT_EQ(m_pSplitter->GetPane(r, c), Host(r, c).GetView());
            EXPECT_TRUE(Host(r, c).isVisible());
            // The vertical bar is picked by row and the horizontal one by column, so the four
            // panes share four bars between them, each used by two panes.
            EXPECT_EQ(Host(r, c).SharedBar(SB_VERT), &VertBar(r));
            EXPECT_EQ(Host(r, c).SharedBar(SB_HORZ), &HorzBar(c));
            EXPECT_EQ(View(r, c).GetViewFont().lfHeight, m_doc.m_font.lfHeight) << "set up before its initial update";
        }
    EXPECT_NE(&VertBar(0), &VertBar(1));
    EXPECT_NE(&HorzBar(0), &HorzBar(1));

    // The divider is where it was asked for; the panes tile the window without overlapping.
    EXPECT_EQ(PaneRect(0, 0), QRect(0, 0, 300, 200));
    EXPECT_EQ(PaneRect(0, 1).top(), 0);
    EXPECT_EQ(PaneRect(1, 0).left(), 0);
    // Strictly greater, because the divider takes up some pixels between the panes. Its width is
    // left open here.
    EXPECT_GT(PaneRect(0, 1).left(), 300);
    EXPECT_GT(PaneRect(1, 0).top(), 200);
    // The last pane is lined up with the column above it and the row beside it, so both dividers
    // run straight through.
    EXPECT_EQ(PaneRect(1, 1).topLeft(), QPoint(PaneRect(0, 1).left(), PaneRect(1, 0).top()));
    EXPECT_EQ(PaneRect(0, 1).right() + 1, VertBar(0).geometry().left());
    EXPECT_EQ(PaneRect(1, 0).bottom() + 1, HorzBar(0).geometry().top());
    EXPECT_EQ(VertBar(1).geometry().top(), PaneRect(1, 0).top());
    EXPECT_EQ(HorzBar(1).geometry().left(), PaneRect(0, 1).left());
    // Split boxes go once their direction is split.
    EXPECT_FALSE(SplitBox("rowSplitBox")->isVisible());
    EXPECT_FALSE(SplitBox("columnSplitBox")->isVisible());
}

TEST_F(SplitterPanes, CharacterTypedInOnePaneShowsOnTheScreenInAllFour)
{
    ASSERT_TRUE(ShowFour());
    // The first cell of the text area in every pane: the margin and the first character, left
    // of where the caret stands after typing.
    auto cell = [this](int r, int c) {
        CSampleView& view = View(r, c);
        const CPoint pt = view.TextPosToPoint(CPoint(0, 0));
        return QRect(0, pt.y, pt.x + view.CellWidth(), view.RowHeight());
    };
    // Filled row by row, in the same order in which the index i walks the panes further down.
    std::vector<QImage> before;
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c)
            before.push_back(Render(Host(r, c)).copy(cell(r, c)));

    Host(1, 1).setFocus();
    Settle();
    ASSERT_TRUE(Host(1, 1).hasFocus());
    // Puts the caret at the very start, so the typed character lands in the one cell that is
    // compared.
    QTest::keyClick(&Host(1, 1), Qt::Key_Home, Qt::ControlModifier);
    ASSERT_EQ(View(1, 1).CaretPosition(), CPoint(0, 0));
    QTest::keyClicks(&Host(1, 1), QStringLiteral("Z"));
    Settle();

    // The first line began with a tab and "ld", so after typing it starts with 'Z', the tab and
    // 'l'.
    ASSERT_EQ(std::string(m_doc.m_buffer.LineChars(0), 3), "Z\tl");
    // A full paint of the pane typed into is the reference for all four. Its caret is to the right
    // of the copied cell, so it can't make this pane differ from those without the focus.
    const QImage typed = Render(Host(1, 1)).copy(cell(1, 1));
    int i = 0;
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c, ++i) {
            SCOPED_TRACE("pane " + std::to_string(r) + "," + std::to_string(c));
            // Taken from the screen, since a fresh paint would look right even if the pane had
            // never been told to repaint.
            const QImage shown = Screen(Host(r, c)).copy(cell(r, c));
            EXPECT_NE(shown, before[size_t(i)]) << "the pane was repainted";
            EXPECT_EQ(shown, typed);
            EXPECT_EQ(Render(Host(r, c)).copy(cell(r, c)), typed);
        }
}

TEST_F(SplitterPanes, NewPanesStartAtTheTopLineOfTheirRowAndTheFirstColumnOfTheirColumn)
{
    ASSERT_TRUE(Show());
    // Gives the first pane a position that differs from 0 in both directions, so a value that was
    // taken over can be told from a default.
    View(0, 0).ScrollToTopLine(50, true, true);
    View(0, 0).ScrollToFirstColumn(7, true, true);
    ASSERT_EQ(Positions(), "50,7");

    // A pane in column 1 takes the top line of the pane left of it, not its first column.
    ASSERT_TRUE(m_pSplitter->SplitColumn(300));
    EXPECT_EQ(Positions(), "50,7 50,0");
    EXPECT_EQ(VertBar(0).value(), 50) << "the new pane's bar update leaves the row where it is";
    EXPECT_EQ(HorzBar(0).value(), 7);
    EXPECT_EQ(HorzBar(1).value(), 0);

    // Column 1 now stands at 3 and column 0 at 7, so the next split shows whether each new pane
    // takes the first column of its own column.
    View(0, 1).ScrollToFirstColumn(3, true, true);
    // Panes in row 1 take the first column of the pane above; the second also the top line
    // of the first.
    ASSERT_TRUE(m_pSplitter->SplitRow(200));
    EXPECT_EQ(Positions(), "50,7 50,3 / 0,7 0,3");
    EXPECT_EQ(VertBar(1).value(), 0);
    EXPECT_EQ(HorzBar(0).value(), 7);
    EXPECT_EQ(HorzBar(1).value(), 3);

    // Split into columns once there are two rows: each new pane takes its own row's top line.
    m_pSplitter->DeleteColumn(1);
    // Moving the slider position makes Qt report a slider action, the way a user's move does.
    // setValue() alone would only change the value.
    VertBar(1).setSliderPosition(30);
    ASSERT_EQ(Positions(), "50,7 / 30,7");
    ASSERT_TRUE(m_pSplitter->SplitColumn(300));
    EXPECT_EQ(Positions(), "50,7 50,0 / 30,7 30,0");
    EXPECT_EQ(VertBar(0).value(), 50);
    EXPECT_EQ(VertBar(1).value(), 30);
}

TEST_F(SplitterPanes, DeletingARowOrColumnDestroysItsViewsAndRenumbersTheRest)
{
    // Pairs a deletion with the places its remaining panes had before it. Deleting the first row
    // leaves the old (1, 0) and (1, 1), which are then found at (0, 0) and (0, 1).
    struct Case {
        const char* pszName;
        bool bRow;
        int nIndex;
        // Where each remaining pane was before, row by row.
        std::vector<std::pair<int, int>> survivors;
    };
    const Case cases[] = {
        {"first row", true, 0, {{1, 0}, {1, 1}}},
        {"second row", true, 1, {{0, 0}, {0, 1}}},
        {"first column", false, 0, {{0, 1}, {1, 1}}},
        {"second column", false, 1, {{0, 0}, {1, 0}}},
    };
    // The window is shown once and reused. Each case has to end with a single pane at position
    // 0,0, or the splits of the next one would fail.
    ASSERT_TRUE(Show());
    for (const Case& test : cases) {
        SCOPED_TRACE(test.pszName);
        ASSERT_TRUE(m_pSplitter->SplitRow(200));
        ASSERT_TRUE(m_pSplitter->SplitColumn(300));
        Settle();
        // The view pointers are noted before the deletion. Comparing them afterwards proves that
        // the remaining views are the same objects and were not made anew.
        std::vector<CView*> before;
        for (auto [r, c] : test.survivors)
            before.push_back(m_pSplitter->GetPane(r, c));

        if (test.bRow)
            m_pSplitter->DeleteRow(test.nIndex);
        else
            m_pSplitter->DeleteColumn(test.nIndex);
        Settle();

        EXPECT_EQ(m_pSplitter->GetRowCount(), test.bRow ? 1 : 2);
        EXPECT_EQ(m_pSplitter->GetColumnCount(), test.bRow ? 2 : 1);
        EXPECT_EQ(m_nLiveViews, 2);
        EXPECT_EQ(m_doc.m_buffer.ViewCount(), 2) << "the removed views let go of the buffer";
        std::vector<CView*> after;
        for (int r = 0; r < m_pSplitter->GetRowCount(); ++r)
            for (int c = 0; c < m_pSplitter->GetColumnCount(); ++c)
                after.push_back(m_pSplitter->GetPane(r, c));
        EXPECT_EQ(after, before);
        const std::vector<int> ids =
            test.bRow ? std::vector<int>{CSplitter::IdFromRowCol(0, 0), CSplitter::IdFromRowCol(0, 1)}
                      : std::vector<int>{CSplitter::IdFromRowCol(0, 0), CSplitter::IdFromRowCol(1, 0)};
        EXPECT_EQ(Ids(), ids);
        // Two rows and one column need two vertical bars and one horizontal bar, and one row with
        // two columns needs the reverse, so three are right in either case.
        EXPECT_EQ(m_pSplitter->findChildren<SharedScrollBar*>().size(), 3u) << "the removed bar went too";

        // What is left fills the window and scrolls with the bars it now has.
        const QRect rcArea =
            PaneRect(0, 0).united(PaneRect(m_pSplitter->GetRowCount() - 1, m_pSplitter->GetColumnCount() - 1));
        EXPECT_EQ(rcArea.topLeft(), QPoint(0, 0));
        EXPECT_EQ(rcArea.right() + 1, VertBar(0).geometry().left());
        EXPECT_EQ(rcArea.bottom() + 1, HorzBar(0).geometry().top());
        // A single step on each bar shows that the bars left over are still connected to the panes
        // left over, also when the first row or column was the one removed.
        VertBar(0).triggerAction(QAbstractSlider::SliderSingleStepAdd);
        HorzBar(0).triggerAction(QAbstractSlider::SliderSingleStepAdd);
        EXPECT_EQ(View(0, 0).GetTopLine(), 1);
        EXPECT_EQ(View(0, 0).GetFirstColumn(), 1);
        if (test.bRow)
            EXPECT_EQ(View(0, 1).GetTopLine(), 1) << "still one row, one bar";
        else
            EXPECT_EQ(View(1, 0).GetFirstColumn(), 1) << "still one column, one bar";
        // Back to the start, so that the next case can again expect a single step to lead to 1.
        VertBar(0).triggerAction(QAbstractSlider::SliderToMinimum);
        HorzBar(0).triggerAction(QAbstractSlider::SliderToMinimum);

        // Back to one pane for the next case.
        if (test.bRow)
            m_pSplitter->DeleteColumn(1);
        else
            m_pSplitter->DeleteRow(1);
        ASSERT_EQ(m_nLiveViews, 1);
    }
    // Nothing happens to the last pane.
    m_pSplitter->DeleteRow(0);
    m_pSplitter->DeleteColumn(0);
    EXPECT_EQ(m_nLiveViews, 1);
    EXPECT_EQ(m_pSplitter->GetRowCount(), 1);
    EXPECT_EQ(Host(0, 0).GetDlgCtrlID(), AFX_IDW_PANE_FIRST);
}

TEST_F(SplitterPanes, ClosingTheWindowDetachesEveryView)
{
    ASSERT_TRUE(ShowFour());
    ASSERT_EQ(m_doc.m_buffer.ViewCount(), 4);
    // Deletes the splitter, its hosts and their views in one go, while the buffer lives on in the
    // fixture. From here on m_pSplitter must not be used.
    m_pWindow.reset();
    EXPECT_EQ(m_nLiveViews, 0);
    EXPECT_EQ(m_doc.m_buffer.ViewCount(), 0);
}

TEST_F(SplitterPanes, SplitIsRefusedWhenAPaneWouldBeSmallerThanTheMinimum)
{
    ASSERT_TRUE(Show());
    const int nHeight = PaneRect(0, 0).height();
    const int nWidth = PaneRect(0, 0).width();

    // One pixel less than the minimum for the first row or column is already refused.
    EXPECT_FALSE(m_pSplitter->SplitRow(SplitterWidget::kMinPaneSize - 1));
    EXPECT_FALSE(m_pSplitter->SplitColumn(SplitterWidget::kMinPaneSize - 1));
    // Room for exactly the minimum is left below this position, but the divider takes part of it,
    // so the lower pane would come out too small.
    EXPECT_FALSE(m_pSplitter->SplitRow(nHeight - SplitterWidget::kMinPaneSize));
    EXPECT_FALSE(m_pSplitter->SplitColumn(nWidth - SplitterWidget::kMinPaneSize));
    // The size has to be checked before the view is made, otherwise a refused split would have
    // created one for nothing.
    EXPECT_EQ(m_nLiveViews, 1) << "no view was made for a refused split";

    // The limits themselves are allowed: at the top a first row of exactly the minimum ...
    ASSERT_TRUE(m_pSplitter->SplitRow(SplitterWidget::kMinPaneSize));
    ASSERT_TRUE(m_pSplitter->SplitColumn(SplitterWidget::kMinPaneSize));
    EXPECT_EQ(PaneRect(0, 0).size(), QSize(SplitterWidget::kMinPaneSize, SplitterWidget::kMinPaneSize));
    // Back to one pane, so the other limit can be tried from the same starting point.
    m_pSplitter->DeleteRow(1);
    m_pSplitter->DeleteColumn(1);

    // ... and at the bottom: the lowest accepted divider leaves exactly the minimum below it.
    int y = nHeight;
    while (y > 0 && !m_pSplitter->SplitRow(y))
        --y;
    ASSERT_EQ(m_pSplitter->GetRowCount(), 2);
    EXPECT_EQ(PaneRect(1, 0).height(), SplitterWidget::kMinPaneSize);
    int x = nWidth;
    while (x > 0 && !m_pSplitter->SplitColumn(x))
        --x;
    ASSERT_EQ(m_pSplitter->GetColumnCount(), 2);
    EXPECT_EQ(PaneRect(0, 1).width(), SplitterWidget::kMinPaneSize);
    EXPECT_EQ(m_nLiveViews, 4);
}

TEST_F(SplitterPanes, WindowTooSmallForTwoPanesCannotBeSplit)
{
    m_pWindow->resize(120, 70);
    ASSERT_TRUE(Show());
    // Measured after showing, since the height of the lower bar is already taken off and the
    // layout may not give the size asked for.
    const int nHeight = PaneRect(0, 0).height();
    // Checks the test's own premise: if the pane were higher than two minimum panes, the refusals
    // below would prove nothing.
    ASSERT_LT(nHeight, 2 * SplitterWidget::kMinPaneSize);
    // Every possible position is tried, both edges included, so no rounding at one particular
    // place can let a split through.
    for (int y = 0; y <= nHeight; ++y)
        EXPECT_FALSE(m_pSplitter->SplitRow(y)) << y;
    // The same limit has to hold when the split comes from the mouse. Half the height is the most
    // favourable place to drop it.
    DragSplitBox("rowSplitBox", QPoint(5, nHeight / 2));
    EXPECT_EQ(m_pSplitter->GetRowCount(), 1);
    EXPECT_EQ(m_nLiveViews, 1);
}

// ---- Shared bars --------------------------------------------------------------------------------

TEST_F(SplitterBars, ARowsBarScrollsEveryPaneOfTheRowAndAColumnsBarEveryPaneOfTheColumn)
{
    ASSERT_TRUE(ShowFour());
    // Read before any scrolling. The expected positions are computed from it, because the number
    // of visible lines depends on the font and the style.
    const int nPage = View(0, 0).VisibleLineCount();
    VertBar(0).triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(Positions(), std::to_string(nPage - 1) + ",0 " + std::to_string(nPage - 1) + ",0 / 0,0 0,0");
    EXPECT_EQ(VertBar(0).value(), nPage - 1);
    EXPECT_EQ(VertBar(1).value(), 0);

    for (int i = 0; i < 3; ++i)
        HorzBar(1).triggerAction(QAbstractSlider::SliderSingleStepAdd);
    // The rows keep the lines they had, since the horizontal bar of the second column changes only
    // the first column of the two panes in it.
    const std::string t = std::to_string(nPage - 1);
    EXPECT_EQ(Positions(), t + ",0 " + t + ",3 / 0,0 0,3");
    EXPECT_EQ(HorzBar(1).value(), 3);
    EXPECT_EQ(HorzBar(0).value(), 0);

    // Dragging the thumb: both panes follow while it moves, and stay where it is let go.
    VertBar(1).setSliderDown(true);
    VertBar(1).setSliderPosition(40);
    EXPECT_EQ(View(1, 0).GetTopLine(), 40);
    EXPECT_EQ(View(1, 1).GetTopLine(), 40);
    VertBar(1).setSliderPosition(60);
    VertBar(1).setSliderDown(false);
    EXPECT_EQ(Positions(), t + ",0 " + t + ",3 / 60,0 60,3");
    EXPECT_EQ(VertBar(1).value(), 60);

    VertBar(0).triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(View(0, 0).GetTopLine(), 200 - nPage + 1);
    EXPECT_EQ(View(0, 1).GetTopLine(), 200 - nPage + 1);
    // The jump to the end in the first row must not touch the second, which is still where its own
    // thumb was let go.
    EXPECT_EQ(View(1, 0).GetTopLine(), 60);
}

// The thumb of a bar in widget coordinates.
QRect ThumbRect(QScrollBar& bar)
{
    // The style option is filled by hand, because QScrollBar's own function for it is protected.
    // The style computes the thumb from the range, page and position given here, so they must all
    // match the bar.
    QStyleOptionSlider option;
    option.initFrom(&bar);
    option.subControls = QStyle::SC_All;
    option.orientation = bar.orientation();
    option.minimum = bar.minimum();
    option.maximum = bar.maximum();
    option.sliderPosition = bar.sliderPosition();
    option.sliderValue = bar.value();
    option.singleStep = bar.singleStep();
    option.pageStep = bar.pageStep();
    // Styles look at this flag as well as at the orientation when they lay out a scroll bar.
    if (bar.orientation() == Qt::Horizontal)
        option.state |= QStyle::State_Horizontal;
    // The rectangle is in the bar's own coordinates and can be used directly for mouse events sent
    // to the bar.
    return bar.style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, &bar);
}

TEST_F(SplitterBars, MouseOnTheBarsAndTheWheelOverAPaneMoveThePanesThatShareTheBar)
{
    ASSERT_TRUE(ShowFour());
    // The thumb of the second row's bar dragged half way down.
    QScrollBar& bar = VertBar(1);
    const QRect rcThumb = ThumbRect(bar);
    // If the style gave a rectangle outside the bar, the press would miss the thumb and the drag
    // would test something else.
    ASSERT_TRUE(bar.rect().contains(rcThumb));
    Drag(&bar, rcThumb.center(), rcThumb.center() + QPoint(0, bar.height() / 2));
    const int nTop = View(1, 0).GetTopLine();
    // Only a lower bound, because the exact line depends on the lengths of the bar and its thumb.
    // Half the bar's height is still far more than 20 lines of a 200-line text.
    EXPECT_GT(nTop, 20);
    EXPECT_EQ(View(1, 1).GetTopLine(), nTop);
    EXPECT_EQ(bar.value(), nTop);
    EXPECT_EQ(View(0, 0).GetTopLine(), 0);
    EXPECT_EQ(View(0, 1).GetTopLine(), 0);

    // A click on the arrow at the right end of the second column's bar.
    QScrollBar& horz = HorzBar(1);
    // Three pixels from the right end and half way up, which lies on the arrow button. One click
    // there is a single step of one column.
    QTest::mouseClick(&horz, Qt::LeftButton, Qt::NoModifier, QPoint(horz.width() - 3, horz.height() / 2));
    Settle();
    EXPECT_EQ(View(0, 1).GetFirstColumn(), 1);
    EXPECT_EQ(View(1, 1).GetFirstColumn(), 1);
    EXPECT_EQ(View(0, 0).GetFirstColumn(), 0);

    // One notch of the wheel over the top right pane: three lines for the whole first row.
    QWidget* pViewport = Host(0, 1).viewport();
    const QPoint pt(40, 40);
    // An angle of 120 is one notch of a usual wheel, and a negative y turns it towards the user,
    // which scrolls down. The pixel distance is left empty, so only the angle counts.
    QWheelEvent wheel(pt, pViewport->mapToGlobal(pt), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(pViewport, &wheel);
    Settle();
    EXPECT_EQ(View(0, 0).GetTopLine(), 3);
    EXPECT_EQ(View(0, 1).GetTopLine(), 3);
    EXPECT_EQ(VertBar(0).value(), 3);
    // The wheel was over the first row, so the second one stays where the thumb drag has put it.
    EXPECT_EQ(View(1, 0).GetTopLine(), nTop);
}

TEST_F(SplitterBars, KeyboardScrollingInOnePaneScrollsItsRowOrColumnAlong)
{
    ASSERT_TRUE(ShowFour());
    Host(1, 0).setFocus();
    Settle();
    ASSERT_TRUE(Host(1, 0).hasFocus());

    // End of the first line, far right: the pane above follows, the other column does not.
    QTest::keyClick(&Host(1, 0), Qt::Key_End);
    Settle();
    const int nFirst = View(1, 0).GetFirstColumn();
    // The first line has 160 characters with its tab, and a pane of 300 pixels shows only a small
    // part of them. The view has to scroll far to the right to bring the end of the line into
    // sight.
    ASSERT_GT(nFirst, 100);
    // The exact column depends on the cell width, so it is read from the pane that was scrolled
    // and then expected in the one above it.
    const std::string f = std::to_string(nFirst);
    EXPECT_EQ(Positions(), "0," + f + " 0,0 / 0," + f + " 0,0");
    EXPECT_EQ(HorzBar(0).value(), nFirst);
    EXPECT_EQ(HorzBar(1).value(), 0);

    // Ctrl+Down scrolls a line: the pane beside follows, the row above does not.
    QTest::keyClick(&Host(1, 0), Qt::Key_Down, Qt::ControlModifier);
    QTest::keyClick(&Host(1, 0), Qt::Key_Down, Qt::ControlModifier);
    Settle();
    EXPECT_EQ(Positions(), "0," + f + " 0,0 / 2," + f + " 2,0");
    EXPECT_EQ(VertBar(1).value(), 2);
    EXPECT_EQ(VertBar(0).value(), 0);

    // And the pane that followed paints what a full paint of it shows.
    EXPECT_EQ(Screen(Host(1, 1)), Render(Host(1, 1)));
    EXPECT_EQ(Screen(Host(0, 0)), Render(Host(0, 0)));
}

// ---- Dragging -----------------------------------------------------------------------------------

TEST_F(SplitterDrag, SplitBoxesDraggedIntoTheWindowSplitWhereTheyAreDropped)
{
    ASSERT_TRUE(Show());
    // The pointers stay valid through both splits, because a box is hidden once its direction is
    // split. That makes the checks of isVisible() after each drag possible.
    QWidget* pRowBox = SplitBox("rowSplitBox");
    QWidget* pColumnBox = SplitBox("columnSplitBox");
    ASSERT_NE(pRowBox, nullptr);
    ASSERT_NE(pColumnBox, nullptr);
    // At the top of the vertical bar and the left of the horizontal one.
    EXPECT_EQ(pRowBox->geometry().bottom() + 1, VertBar(0).geometry().top());
    EXPECT_EQ(pRowBox->geometry().left(), VertBar(0).geometry().left());
    EXPECT_EQ(pColumnBox->geometry().right() + 1, HorzBar(0).geometry().left());
    EXPECT_EQ(pColumnBox->geometry().top(), HorzBar(0).geometry().top());

    // The box is pulled straight down along the bar it sits on. For the new divider only the y of
    // the drop matters, here 150.
    const QPoint ptRowDrop(pRowBox->geometry().center().x(), 150);
    DragSplitBox("rowSplitBox", ptRowDrop);
    ASSERT_EQ(m_pSplitter->GetRowCount(), 2);
    // The divider lies under the mouse.
    EXPECT_LE(PaneRect(0, 0).bottom(), 150);
    EXPECT_GT(PaneRect(1, 0).top(), 150);
    EXPECT_LT(PaneRect(1, 0).top() - PaneRect(0, 0).bottom(), 12);
    EXPECT_FALSE(pRowBox->isVisible());

    DragSplitBox("columnSplitBox", QPoint(250, pColumnBox->geometry().center().y()));
    ASSERT_EQ(m_pSplitter->GetColumnCount(), 2);
    EXPECT_LE(PaneRect(0, 0).right(), 250);
    EXPECT_GT(PaneRect(0, 1).left(), 250);
    EXPECT_FALSE(pColumnBox->isVisible());
    EXPECT_EQ(m_nLiveViews, 4);
    EXPECT_EQ(m_doc.m_buffer.ViewCount(), 4);
}

TEST_F(SplitterDrag, SplitBoxDroppedNearAnEdgeOrOnTheBarsDoesNotSplit)
{
    ASSERT_TRUE(Show());
    const QRect rcPane = PaneRect(0, 0);
    // The drops are aimed at the middle of the bars' own strips, so a box that is dragged along
    // its bar stays on it. The values are read once and hold for all cases as long as none of them
    // splits.
    const int xBars = VertBar(0).geometry().center().x();
    const int yBars = HorzBar(0).geometry().center().y();
    struct Case {
        const char* pszName;
        const char* pszBox;
        QPoint ptDrop;
    };
    const Case cases[] = {
        {"row box near the top", "rowSplitBox", QPoint(xBars, 12)},
        {"row box near the bottom", "rowSplitBox", QPoint(xBars, rcPane.bottom() - 12)},
        {"row box onto the lower bar", "rowSplitBox", QPoint(xBars, yBars)},
        {"row box below the window", "rowSplitBox", QPoint(xBars, rcPane.bottom() + 200)},
        {"row box right of the window", "rowSplitBox", QPoint(xBars + 100, rcPane.center().y())},
        {"column box near the left", "columnSplitBox", QPoint(12, yBars)},
        {"column box near the right", "columnSplitBox", QPoint(rcPane.right() - 12, yBars)},
        {"column box onto the right bar", "columnSplitBox", QPoint(xBars, yBars)},
        {"column box below the window", "columnSplitBox", QPoint(rcPane.center().x(), yBars + 100)},
    };
    // All cases run on the same window. If one of them did split, its box would be hidden and the
    // drags of the same box after it would fail too.
    for (const Case& test : cases) {
        SCOPED_TRACE(test.pszName);
        DragSplitBox(test.pszBox, test.ptDrop);
        EXPECT_EQ(m_pSplitter->GetRowCount(), 1);
        EXPECT_EQ(m_pSplitter->GetColumnCount(), 1);
        EXPECT_EQ(m_nLiveViews, 1);
    }
}

TEST_F(SplitterDrag, DividerDroppedInsideMovesAndDroppedNearAnEdgeRemovesThePaneThere)
{
    struct Case {
        const char* pszName;
        bool bRowDivider;
        // Where the divider is dropped: this far from the top or left edge, or when negative
        // this far from the bottom or right edge, of the panes' area.
        int nDrop;
        // Where each remaining pane was before, row by row.
        std::vector<std::pair<int, int>> survivors;
    };
    const Case cases[] = {
        {"row divider to the top", true, 10, {{1, 0}, {1, 1}}},
        {"row divider above the window", true, -1000, {{1, 0}, {1, 1}}},
        {"row divider to the bottom", true, -10, {{0, 0}, {0, 1}}},
        {"column divider to the left", false, 10, {{0, 1}, {1, 1}}},
        {"column divider to the right", false, -10, {{0, 0}, {1, 0}}},
    };
    ASSERT_TRUE(Show());
    for (const Case& test : cases) {
        SCOPED_TRACE(test.pszName);
        ASSERT_TRUE(m_pSplitter->SplitRow(200));
        ASSERT_TRUE(m_pSplitter->SplitColumn(300));
        Settle();
        std::vector<CView*> before;
        for (auto [r, c] : test.survivors)
            before.push_back(m_pSplitter->GetPane(r, c));
        // The area of all four panes together, dividers included. After the removal the remaining
        // panes have to fill just this height or width.
        const QRect rcArea = PaneRect(0, 0).united(PaneRect(1, 1));

        const QPoint ptFrom = test.bRowDivider ? RowDivider() : ColumnDivider();
        QPoint ptTo = ptFrom;
        const int nEdge = test.bRowDivider ? rcArea.bottom() : rcArea.right();
        // Turns nDrop into a coordinate: -1000 stands for 50 pixels above the window, zero or more
        // counts from the top or left edge, and other negative values count back from the far
        // edge. With a bottom of 460, -10 gives 450.
        const int nTo = test.nDrop == -1000 ? -50 : test.nDrop >= 0 ? test.nDrop : nEdge + test.nDrop;
        (test.bRowDivider ? ptTo.ry() : ptTo.rx()) = nTo;
        Drag(m_pSplitter, ptFrom, ptTo);

        // An ASSERT, because Ids()[1] below needs a second pane to exist.
        ASSERT_EQ(m_nLiveViews, 2);
        EXPECT_EQ(m_doc.m_buffer.ViewCount(), 2);
        std::vector<CView*> after;
        for (int r = 0; r < m_pSplitter->GetRowCount(); ++r)
            for (int c = 0; c < m_pSplitter->GetColumnCount(); ++c)
                after.push_back(m_pSplitter->GetPane(r, c));
        EXPECT_EQ(after, before);
        // The second pane left is the right one after a row was removed and the lower one after a
        // column was removed, so its id shows that the panes were renumbered.
        EXPECT_EQ(Ids()[1], test.bRowDivider ? CSplitter::IdFromRowCol(0, 1) : CSplitter::IdFromRowCol(1, 0));
        EXPECT_EQ(PaneRect(0, 0).topLeft(), QPoint(0, 0));
        EXPECT_EQ(test.bRowDivider ? PaneRect(0, 0).height() : PaneRect(0, 0).width(),
                  test.bRowDivider ? rcArea.height() : rcArea.width())
            << "the remaining panes take the room";

        if (test.bRowDivider)
            m_pSplitter->DeleteColumn(1);
        else
            m_pSplitter->DeleteRow(1);
    }

    // Dropped with room on both sides, the divider moves and every pane stays.
    ASSERT_TRUE(m_pSplitter->SplitRow(200));
    ASSERT_TRUE(m_pSplitter->SplitColumn(300));
    Settle();
    // Taken anew here, since the splits just made decide where the divider is now.
    const QPoint ptRow = RowDivider();
    Drag(m_pSplitter, ptRow, ptRow + QPoint(0, 100));
    // The divider moves by the distance dragged and does not jump to the pointer: 200 + 100 = 300,
    // although the press was in the middle of the divider and not at its edge.
    EXPECT_EQ(PaneRect(0, 0).height(), 300);
    EXPECT_EQ(PaneRect(0, 1).height(), 300);
    EXPECT_EQ(RowDivider().y(), ptRow.y() + 100);
    const QPoint ptColumn = ColumnDivider();
    Drag(m_pSplitter, ptColumn, ptColumn - QPoint(120, 0));
    // 300 - 120 = 180, in both rows, since the column divider is shared by them.
    EXPECT_EQ(PaneRect(0, 0).width(), 180);
    EXPECT_EQ(PaneRect(1, 0).width(), 180);
    EXPECT_EQ(m_nLiveViews, 4);

    // Where the dividers cross, both move at once.
    const QPoint ptCross(ColumnDivider().x(), RowDivider().y());
    Drag(m_pSplitter, ptCross, ptCross + QPoint(40, -60));
    EXPECT_EQ(PaneRect(0, 0).size(), QSize(220, 240));
    EXPECT_EQ(m_nLiveViews, 4);
}

TEST_F(SplitterDrag, DividerShowsWhereItGoesAndMovesOnlyWhenLetGo)
{
    ASSERT_TRUE(ShowFour());
    const QPoint ptFrom = RowDivider();
    QPoint pt = ptFrom;
    // The steps of Drag are written out here, because the checks have to come between the move and
    // the release.
    QWidget* pTarget = PressTarget(m_pSplitter, pt);
    const QPoint ptOffset = pt - ptFrom;
    QTest::mousePress(pTarget, Qt::LeftButton, Qt::NoModifier, pt);
    QTest::mouseMove(pTarget, ptFrom + QPoint(0, 50) + ptOffset);
    Settle();
    EXPECT_EQ(PaneRect(0, 0).height(), 200) << "the panes keep their size while the divider is dragged";
    // The band that shows the new place lies across the panes at the mouse.
    const QWidget* pTracker = nullptr;
    // The band is recognised by being visible and transparent for the mouse. It has to be
    // transparent, or it would take the events meant for the divider beneath the pointer.
    for (QWidget* pChild : m_pSplitter->findChildren<QWidget*>())
        if (pChild->isVisible() && pChild->testAttribute(Qt::WA_TransparentForMouseEvents))
            pTracker = pChild;
    ASSERT_NE(pTracker, nullptr);
    const QRect rcTracker(pTracker->mapTo(m_pSplitter, QPoint(0, 0)), pTracker->size());
    EXPECT_TRUE(rcTracker.contains(QPoint(100, ptFrom.y() + 50)));
    // right() is inclusive, so a width greater than it means that the band spans both columns up
    // to the last pixel of the right pane.
    EXPECT_GT(rcTracker.width(), PaneRect(0, 1).right());
    QTest::mouseRelease(pTarget, Qt::LeftButton, Qt::NoModifier, ptFrom + QPoint(0, 50) + ptOffset);
    Settle();
    // Only the release applies the move: 200 + 50 = 250.
    EXPECT_EQ(PaneRect(0, 0).height(), 250);
    // The band is hidden and not deleted, so the pointer found during the drag can still be used
    // here.
    EXPECT_FALSE(pTracker->isVisible());
}

// ---- Focus --------------------------------------------------------------------------------------

TEST_F(SplitterFocus, F6AndShiftF6MoveThroughThePanesRowByRow)
{
    ASSERT_TRUE(ShowFour());
    // Created after the splits and the first focus change, so only the changes caused by the keys
    // are counted.
    QSignalSpy spy(m_pSplitter, &SplitterWidget::activePaneChanged);
    ASSERT_TRUE(Host(0, 0).hasFocus());

    // Starts after the pane that has the focus, goes along each row and wraps from the last pane
    // to the first. The backward list is the same round in reverse.
    const std::pair<int, int> forward[] = {{0, 1}, {1, 0}, {1, 1}, {0, 0}};
    for (auto [r, c] : forward) {
        // The key goes to whichever pane has the focus at that moment, as it would from a real
        // keyboard. The window's shortcut takes it before the view does.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
        Settle();
        EXPECT_TRUE(Host(r, c).hasFocus()) << r << "," << c;
        EXPECT_EQ(m_pSplitter->ActivePane(), &Host(r, c));
    }
    const std::pair<int, int> backward[] = {{1, 1}, {1, 0}, {0, 1}, {0, 0}};
    for (auto [r, c] : backward) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6, Qt::ShiftModifier);
        Settle();
        EXPECT_TRUE(Host(r, c).hasFocus()) << r << "," << c;
        EXPECT_EQ(m_pSplitter->ActivePane(), &Host(r, c));
    }
    // Four changes forward and four back. A signal sent twice, for the focus and again for the
    // activation, would raise the count.
    ASSERT_EQ(spy.count(), 8) << "one signal per change";
    EXPECT_EQ(spy.at(0).at(0).value<ViewHost*>(), &Host(0, 1));
    EXPECT_EQ(spy.at(7).at(0).value<ViewHost*>(), &Host(0, 0));
    EXPECT_EQ(m_nLiveViews, 4) << "F6 reached no view as a key of its own";
}

TEST_F(SplitterFocus, ActivePaneFollowsTheFocusAndPassesToTheNeighbourWhenItGoes)
{
    ASSERT_TRUE(ShowFour());
    QSignalSpy spy(m_pSplitter, &SplitterWidget::activePaneChanged);

    // The click goes to the viewport, the part of the host that a user hits, and has to end with
    // the focus on the host itself.
    QTest::mouseClick(Host(1, 1).viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(60, 10));
    Settle();
    EXPECT_TRUE(Host(1, 1).hasFocus());
    EXPECT_EQ(m_pSplitter->ActivePane(), &Host(1, 1));
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).value<ViewHost*>(), &Host(1, 1));

    // The focus leaves the window's panes and comes back through the splitter: to the pane
    // that had it last.
    m_pWindow->setFocus();
    Settle();
    EXPECT_EQ(m_pSplitter->ActivePane(), &Host(1, 1));
    m_pSplitter->setFocus();
    Settle();
    EXPECT_TRUE(Host(1, 1).hasFocus());

    // The active pane's column goes: the pane beside it takes over, focus and all.
    ViewHost* pBeside = &Host(1, 0);
    m_pSplitter->DeleteColumn(1);
    Settle();
    EXPECT_EQ(m_pSplitter->ActivePane(), pBeside);
    EXPECT_TRUE(pBeside->hasFocus());
    // One signal from the click and one from the deletion. Leaving the panes and returning to the
    // same one added none, because the active pane did not change.
    EXPECT_EQ(spy.count(), 2);
    // Its row goes: the one above takes over.
    ViewHost* pAbove = &Host(0, 0);
    m_pSplitter->DeleteRow(1);
    Settle();
    EXPECT_EQ(m_pSplitter->ActivePane(), pAbove);
    EXPECT_TRUE(pAbove->hasFocus());
    EXPECT_EQ(spy.count(), 3);
}

// ---- The shared bars on their own ---------------------------------------------------------------

// A view that logs its scroll codes with the bar as it finds it, and moves the bar one step
// on SB_LINEDOWN as a scrolling view does.
class CBarView : public CView {
public:
    // The log belongs to the fixture and is shared by both views, so it also records the order in
    // which they are called.
    CBarView(std::string strName, std::vector<std::string>& log) : m_strName(std::move(strName)), m_log(log) {}

    void OnVScroll(int nCode, int nPos) override
    {
        // Reads the bar before touching it. The log then shows what each view finds on entry, nPos
        // being the position still in force and nTrackPos the one the user has moved to.
        SCROLLINFO si;
        m_pWnd->GetScrollInfo(SB_VERT, si);
        m_log.push_back(m_strName + " code " + std::to_string(nCode) + " arg " + std::to_string(nPos) + " pos " +
                        std::to_string(si.nPos) + " track " + std::to_string(si.nTrackPos));
        SCROLLINFO set;
        // Only the position is marked as valid, so the range and the page of the bar stay as they
        // are.
        set.fMask = SIF_POS;
        if (nCode == SB_LINEDOWN)
            set.nPos = si.nPos + 1;
        else if (nCode == SB_THUMBTRACK || nCode == SB_THUMBPOSITION)
            set.nPos = si.nTrackPos;
        else
            return;
        // Reached only for a line down and the two thumb codes. With any other code the view has
        // returned and left the bar alone.
        m_pWnd->SetScrollInfo(SB_VERT, set, true);
    }

private:
    std::string m_strName;
    std::vector<std::string>& m_log;
};

// Two hosts and one vertical bar without a splitter around them, so the passing on of scroll codes
// can be tested without any text or document.
class SplitterSharedBar : public testing::Test {
protected:
    void SetUp() override
    {
        m_pWindow = std::make_unique<QWidget>();
        auto* pLayout = new QVBoxLayout(m_pWindow.get());
        // The bar asks this callback for its panes whenever it needs them. It gives an empty list
        // until ShareAndShow fills it, so a test can look at the hosts before they share anything.
        m_pBar = new SharedScrollBar(
            Qt::Vertical, [this](const SharedScrollBar&) { return m_sharers; }, m_pWindow.get());
        for (const char* pszName : {"left", "right"}) {
            auto* pHost = new ViewHost(std::make_unique<CBarView>(pszName, m_log), m_pWindow.get());
            pLayout->addWidget(pHost);
            m_hosts.push_back(pHost);
        }
        pLayout->addWidget(m_pBar);
        m_pWindow->resize(300, 300);
    }
    void ShareAndShow()
    {
        for (ViewHost* pHost : m_hosts) {
            // Null for the horizontal bar means that each host keeps its own there, which the
            // tests use as the contrast to the shared vertical one.
            pHost->SetSharedScrollBars(m_pBar, nullptr);
            pHost->InitialUpdate();
        }
        // Set only after both hosts have the bar and their initial update, so no scroll code can
        // reach a pane that isn't ready.
        m_sharers = m_hosts;
        m_pWindow->show();
        Settle();
    }
    // Fills every field, but only those named in fMask count. The zeros that the tests pass for
    // the others are placeholders.
    static SCROLLINFO Info(unsigned fMask, int nMin, int nMax, unsigned nPage, int nPos)
    {
        SCROLLINFO si;
        si.fMask = fMask;
        si.nMin = nMin;
        si.nMax = nMax;
        si.nPage = nPage;
        si.nPos = nPos;
        return si;
    }

    // Declared before the window, so it is destroyed after the views that hold a reference to it.
    std::vector<std::string> m_log;
    std::unique_ptr<QWidget> m_pWindow;
    SharedScrollBar* m_pBar = nullptr;
    std::vector<ViewHost*> m_hosts;
    std::vector<ViewHost*> m_sharers;
};

TEST_F(SplitterSharedBar, PaneSetsAndReadsTheSharedBarInPlaceOfItsOwn)
{
    ViewHost& host = *m_hosts[0];
    EXPECT_FALSE(host.HasSharedScrollBar(SB_VERT));
    ShareAndShow();
    EXPECT_TRUE(host.HasSharedScrollBar(SB_VERT));
    EXPECT_FALSE(host.HasSharedScrollBar(SB_HORZ));
    EXPECT_EQ(host.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(host.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_FALSE(host.verticalScrollBar()->isVisible());
    EXPECT_TRUE(host.horizontalScrollBar()->isVisible());

    host.SetScrollInfo(SB_VERT, Info(SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 10, 95), true);
    EXPECT_EQ(m_pBar->minimum(), 0);
    // The range goes to the last line and the page takes part of it: 99 - 10 + 1 = 90 is the
    // highest position. The 95 asked for is therefore cut to 90.
    EXPECT_EQ(m_pBar->maximum(), 90);
    EXPECT_EQ(m_pBar->pageStep(), 10);
    EXPECT_EQ(m_pBar->value(), 90) << "the position stays within what the page leaves";
    EXPECT_EQ(host.verticalScrollBar()->maximum(), 0) << "its own bar is left alone";
    SCROLLINFO si;
    // Read through the other host, which has set nothing itself. The values come from the shared
    // bar, and the end of the range is worked back from it: 90 + 10 - 1 = 99.
    ASSERT_TRUE(m_hosts[1]->GetScrollInfo(SB_VERT, si));
    EXPECT_EQ(si.nMax, 99);
    EXPECT_EQ(si.nPage, 10u);
    EXPECT_EQ(si.nPos, 90);
    EXPECT_EQ(si.nTrackPos, 90);

    // Its own bar again: it shows what the shared bar showed.
    host.SetSharedScrollBars(nullptr, nullptr);
    EXPECT_FALSE(host.HasSharedScrollBar(SB_VERT));
    EXPECT_EQ(host.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(host.verticalScrollBar()->maximum(), 90);
    EXPECT_EQ(host.verticalScrollBar()->value(), 90);
}

TEST_F(SplitterSharedBar, EnablingFollowsTheCallsAndTheRangeAsAWindowsBarControlDoes)
{
    ShareAndShow();
    ViewHost& host = *m_hosts[0];
    // The steps run one after another on the same bar, and each expects the state that the one
    // before has left. Changing their order changes what they test.
    struct Step {
        const char* pszWhat;
        std::function<void()> call;
        bool bEnabled;
    };
    // Once disabled, the bar stays so through a new position and a new page, and only a new range
    // enables it again. A range of 0 to 9 with a page of 20 leaves nothing to scroll and disables
    // it. The last step names a bar that isn't shared, so the vertical one must keep its state.
    const Step steps[] = {
        {"a range to scroll",
         [&] { host.SetScrollInfo(SB_VERT, Info(SIF_RANGE | SIF_PAGE, 0, 99, 10, 0), true); }, true},
        {"disabled", [&] { host.EnableSharedScrollBar(SB_VERT, false); }, false},
        {"a new position", [&] { host.SetScrollInfo(SB_VERT, Info(SIF_POS, 0, 0, 0, 5), true); }, false},
        {"a new page alone", [&] { host.SetScrollInfo(SB_VERT, Info(SIF_PAGE, 0, 0, 20, 0), true); }, false},
        {"the range again", [&] { host.SetScrollInfo(SB_VERT, Info(SIF_RANGE, 0, 99, 0, 0), true); }, true},
        {"everything fits",
         [&] { host.SetScrollInfo(SB_VERT, Info(SIF_ALL | SIF_DISABLENOSCROLL, 0, 9, 20, 0), true); }, false},
        {"enabled though it fits", [&] { host.EnableSharedScrollBar(SB_VERT, true); }, true},
        {"the horizontal bar is its own", [&] { host.EnableSharedScrollBar(SB_HORZ, false); }, true},
    };
    for (const Step& step : steps) {
        step.call();
        EXPECT_EQ(m_pBar->isEnabled(), step.bEnabled) << step.pszWhat;
    }
}

TEST_F(SplitterSharedBar, WhatTheUserDoesReachesEveryPaneWithTheBarAsTheUserLeftIt)
{
    ShareAndShow();
    m_hosts[0]->SetScrollInfo(SB_VERT, Info(SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 10, 20), true);
    // Drops whatever the setup has logged, so that the comparisons below see only the user's
    // actions.
    m_log.clear();

    // The left view moves the bar on; the right one still finds it at 20.
    m_pBar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(m_log, (std::vector<std::string>{"left code 1 arg 21 pos 20 track 21",
                                               "right code 1 arg 21 pos 20 track 21"}));
    EXPECT_EQ(m_pBar->value(), 21);
    m_log.clear();

    m_pBar->setSliderDown(true);
    m_pBar->setSliderPosition(50);
    m_pBar->setSliderDown(false);
    // Codes 5, 4 and 8 are SB_THUMBTRACK, SB_THUMBPOSITION and SB_ENDSCROLL. The first is sent
    // while the thumb moves, with the bar still at 21. The views then set it to 50, so the two
    // codes of the release find it there. Each code reaches both views before the next one is
    // sent.
    EXPECT_EQ(m_log, (std::vector<std::string>{
                         "left code 5 arg 50 pos 21 track 50",
                         "right code 5 arg 50 pos 21 track 50",
                         "left code 4 arg 50 pos 50 track 50",
                         "right code 4 arg 50 pos 50 track 50",
                         "left code 8 arg 50 pos 50 track 50",
                         "right code 8 arg 50 pos 50 track 50",
                     }));
    EXPECT_EQ(m_pBar->value(), 50);

    // Panes that do not follow leave the bar where it was.
    m_log.clear();
    // Code 6 is SB_TOP, which CBarView ignores. The bar has to go back to 50 then, since the
    // position belongs to the views and not to the user's action.
    m_pBar->triggerAction(QAbstractSlider::SliderToMinimum);
    EXPECT_EQ(m_log, (std::vector<std::string>{"left code 6 arg 0 pos 50 track 0",
                                               "right code 6 arg 0 pos 50 track 0"}));
    EXPECT_EQ(m_pBar->value(), 50);

    // A pane's wheel goes through the bar to both.
    m_log.clear();
    QWidget* pViewport = m_hosts[1]->viewport();
    // A positive angle turns the wheel away from the user, which scrolls up: three lines from 50
    // give 47. The event goes to the right host only, yet the log shows it with code 4 for both,
    // left first as in the other cases.
    QWheelEvent wheel(QPointF(10, 10), pViewport->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(pViewport, &wheel);
    EXPECT_EQ(m_log, (std::vector<std::string>{"left code 4 arg 47 pos 50 track 47",
                                               "right code 4 arg 47 pos 50 track 47"}));
    EXPECT_EQ(m_pBar->value(), 47);
}

}  // namespace
