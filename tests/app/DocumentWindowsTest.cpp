// Document windows in the main window: Ctrl+W and Ctrl+F4 close the active one wherever the
// focus is in the main window; a window the user never moved or resized follows the size of
// the area, one the user placed keeps its place; Print suggests a PDF file of the document's name
// in its folder.
#include "tests/app/AppHarness.h"

#include "app/DocumentWindows.h"
#include "app/PrintJob.h"
#include "res/Resource.h"

#include <QDockWidget>
#include <QLineEdit>
#include <QMenuBar>
#include <QPrinter>
#include <QStyle>
#include <QToolBar>

namespace {

// Where the focus goes before the key: a place outside every document window.
struct FocusCase {
    const char* name;
    QWidget* (*focus)(CMainFrame& frame);
};

void PrintTo(const FocusCase& c, std::ostream* os)
{
    *os << c.name;
}

QWidget* FocusMenuBar(CMainFrame& frame)
{
    // Where Alt or F10 puts it.
    frame.menuBar()->setFocus(Qt::MenuBarFocusReason);
    return frame.menuBar();
}

QWidget* FocusToolBar(CMainFrame& frame)
{
    QWidget* pButton = frame.ToolBar()->widgetForAction(frame.ToolBarAction(ID_FILE_SAVE));
    pButton->setFocusPolicy(Qt::StrongFocus);
    pButton->setFocus(Qt::TabFocusReason);
    return pButton;
}

QWidget* FocusDock(CMainFrame& frame)
{
    auto* pDock = new QDockWidget(QStringLiteral("Dock"), &frame);
    auto* pEdit = new QLineEdit(pDock);
    pDock->setWidget(pEdit);
    frame.addDockWidget(Qt::BottomDockWidgetArea, pDock);
    pDock->show();
    pEdit->setFocus(Qt::OtherFocusReason);
    return pEdit;
}

const FocusCase kFocusCases[] = {
    {"menu_bar", &FocusMenuBar},
    {"toolbar", &FocusToolBar},
    {"dock", &FocusDock},
};

class CloseKeysTest : public testing::TestWithParam<FocusCase> {
protected:
    CAppHarness m_h;
};

TEST_P(CloseKeysTest, CloseTheActiveDocumentWindowWhereverTheFocusIs)
{
    const std::string path = m_h.MakeFile("keys.kas", "\tret\n");
    ASSERT_TRUE(m_h.Start({QString::fromStdString(path)}));
    ASSERT_TRUE(m_h.Frame().ExecuteCommand(ID_WINDOW_NEW));
    ASSERT_TRUE(m_h.Frame().ExecuteCommand(ID_WINDOW_NEW));
    ASSERT_EQ(m_h.Frames().size(), 3u);

    for (Qt::Key key : {Qt::Key_W, Qt::Key_F4}) {
        QWidget* pFocus = GetParam().focus(m_h.Frame());
        CAppHarness::Idle();
        ASSERT_EQ(QApplication::focusWidget(), pFocus);
        CChildFrame* pActive = m_h.ActiveFrame();
        const size_t nBefore = m_h.Frames().size();
        QTest::keyClick(pFocus, key, Qt::ControlModifier);
        CAppHarness::Idle();
        const std::vector<CChildFrame*> frames = m_h.Frames();
        EXPECT_EQ(frames.size(), nBefore - 1) << QKeySequence(key).toString().toStdString();
        EXPECT_EQ(std::count(frames.begin(), frames.end(), pActive), 0) << "the active one went";
    }
    EXPECT_TRUE(m_h.Messages().Shown().empty());
}

INSTANTIATE_TEST_SUITE_P(Focus, CloseKeysTest, testing::ValuesIn(kFocusCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Following the area ------------------------------------------------------------------------

void SendMouse(QWidget* pWidget, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(at), QPointF(pWidget->mapToGlobal(at)), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(pWidget, &event);
}

// Drags the window by its caption, as the user moves it.
void DragCaption(CChildFrame* pFrame, QPoint by)
{
    const QPoint at(pFrame->width() / 2, pFrame->style()->pixelMetric(QStyle::PM_TitleBarHeight) / 2);
    SendMouse(pFrame, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
    SendMouse(pFrame, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    SendMouse(pFrame, QEvent::MouseMove, at + by, Qt::NoButton, Qt::LeftButton);
    SendMouse(pFrame, QEvent::MouseButtonRelease, at + by, Qt::LeftButton, Qt::NoButton);
    CAppHarness::Idle();
}

TEST_F(AppTest, WindowsTheUserNeverPlacedFollowTheAreaPlacedOnesStay)
{
    const std::string first = m_h.MakeFile("first.kas", "\tret\n");
    const std::string second = m_h.MakeFile("second.kas", "\tret\n");
    ASSERT_TRUE(m_h.Start({QString::fromStdString(first), QString::fromStdString(second)}));
    std::vector<CChildFrame*> frames = m_h.Frames();
    ASSERT_EQ(frames.size(), 2u);
    QWidget* pViewport = m_h.Frame().MdiArea()->viewport();
    EXPECT_EQ(frames[0]->size(), DefaultChildSize(pViewport->size()));

    const QPoint ptBefore = frames[1]->pos();
    DragCaption(frames[1], QPoint(15, 10));
    ASSERT_EQ(frames[1]->pos(), ptBefore + QPoint(15, 10)) << "the drag moved the window";
    EXPECT_TRUE(frames[1]->IsPlacedByUser());
    EXPECT_FALSE(frames[0]->IsPlacedByUser());
    const QSize placedSize = frames[1]->size();

    // The main window made larger, as maximizing it does.
    const QSize oldArea = pViewport->size();
    m_h.Frame().resize(m_h.Frame().size() + QSize(300, 200));
    CAppHarness::Idle();
    ASSERT_NE(pViewport->size(), oldArea);
    EXPECT_EQ(frames[0]->size(), DefaultChildSize(pViewport->size()));
    EXPECT_NE(frames[0]->size(), DefaultChildSize(oldArea));
    EXPECT_EQ(frames[1]->size(), placedSize);
}

// A double click on the caption maximizes between the press and the release of the button: a
// new state, not a place the user chose.
TEST_F(AppTest, MaximizingFromTheCaptionPlacesNothing)
{
    ASSERT_TRUE(m_h.Start());
    CChildFrame* pFrame = m_h.ActiveFrame();
    const QPoint at(pFrame->width() / 2, pFrame->style()->pixelMetric(QStyle::PM_TitleBarHeight) / 2);
    SendMouse(pFrame, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    pFrame->showMaximized();
    SendMouse(pFrame, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    CAppHarness::Idle();
    ASSERT_NE(pFrame->geometry(), pFrame->NormalGeometry());
    EXPECT_FALSE(pFrame->IsPlacedByUser());
}

// ---- The PDF file Print suggests -----------------------------------------------------------------

struct PdfNameCase {
    const char* name;
    const char* path;
    const char* title;
    const char* suggested;
};

void PrintTo(const PdfNameCase& c, std::ostream* os)
{
    *os << c.name;
}

const PdfNameCase kPdfNameCases[] = {
    {"extension_replaced", "/src/game/main.kas", "main.kas", "/src/game/main.pdf"},
    {"last_extension_only", "/src/x.tar.asm", "x.tar.asm", "/src/x.tar.pdf"},
    {"no_extension", "/src/Makefile", "Makefile", "/src/Makefile.pdf"},
    {"dot_file", "/src/.init", ".init", "/src/.init.pdf"},
    {"untitled_in_the_folder_given", "", "Source1", "/home/user/Source1.pdf"},
};

class SuggestedPdfNameTest : public testing::TestWithParam<PdfNameCase> {};

TEST_P(SuggestedPdfNameTest, IsTheDocumentsNameInItsFolder)
{
    EXPECT_EQ(SuggestedPdfName(GetParam().path, GetParam().title, QStringLiteral("/home/user")),
              QString::fromUtf8(GetParam().suggested));
}

INSTANTIATE_TEST_SUITE_P(Names, SuggestedPdfNameTest, testing::ValuesIn(kPdfNameCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The printer of the run keeps the file the last job went to; the next document's Print still
// suggests that document's own name.
TEST_F(AppTest, PrintSuggestsTheDocumentsNameAsThePdfFile)
{
    const std::string first = m_h.MakeFile("first.kas", "\tret\n");
    const std::string second = m_h.MakeFile("second.asm", "\tnop\n");
    ASSERT_TRUE(m_h.Start({QString::fromStdString(first), QString::fromStdString(second)}));
    m_h.App().Printer().setOutputFormat(QPrinter::PdfFormat);
    std::vector<QString> suggested;
    PrintDialogRunner previous = SetPrintDialogRunner([&](QPrinter& printer, QWidget*) {
        suggested.push_back(printer.outputFileName());
        printer.setOutputFileName(QString::fromStdString(m_h.Dir() / "chosen.pdf"));
        return false;
    });
    EXPECT_TRUE(m_h.Frame().ExecuteCommand(ID_FILE_PRINT));
    m_h.Frame().ActivateFrame(m_h.Frames()[0]);
    EXPECT_TRUE(m_h.Frame().ExecuteCommand(ID_FILE_PRINT));
    SetPrintDialogRunner(std::move(previous));
    EXPECT_EQ(suggested, (std::vector<QString>{QString::fromStdString(m_h.Dir() / "second.pdf"),
                                               QString::fromStdString(m_h.Dir() / "first.pdf")}));
}

}  // namespace
