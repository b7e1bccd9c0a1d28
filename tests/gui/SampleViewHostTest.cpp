// The assembler view in a real host with its settings in a temporary file: the colours and the
// Backspace option across windows and restarts, typing a routine with Enter, Tab and Undo, cut
// and paste through the desktop clipboard, and no context menu.
#include "asmview/SampleView.h"

#include "platform/qt/QtProfile.h"
#include "platform/qt/QtSurface.h"
#include "platform/qt/ViewHost.h"
#include "res/Resource.h"
#include "tests/asmview/TestDocument.h"
#include "tests/gui/HostedTextView.h"
#include "tests/support/MemoryProfile.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdlib>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// A top-level window holding one host with an assembler view on the given document.
class CHostedSampleView {
public:
    explicit CHostedSampleView(CTextDocument& doc, int cx = 640, int cy = 480)
    {
        auto pView = std::make_unique<CSampleView>();
        m_pView = pView.get();
        m_pView->SetDocument(&doc);
        m_pWindow = std::make_unique<QWidget>();
        auto* pLayout = new QVBoxLayout(m_pWindow.get());
        pLayout->setContentsMargins(0, 0, 0, 0);
        m_pHost = new ViewHost(std::move(pView), m_pWindow.get());
        pLayout->addWidget(m_pHost);
        m_pWindow->resize(cx, cy);
    }

    // Shows and activates the window, gives the view its initial update and the focus.
    bool Show() { return ShowHostedView(*m_pWindow, *m_pHost); }
    static void Settle() { SettleEvents(); }

    void Type(const char* pszText) { QTest::keyClicks(m_pHost, QString::fromLatin1(pszText)); }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, int nTimes = 1)
    {
        for (int i = 0; i < nTimes; ++i)
            QTest::keyClick(m_pHost, key, modifiers);
    }
    // The Edit menu opens: the item is refreshed; its check mark.
    int MenuCheck(unsigned nID)
    {
        CCmdUI ui(nID);
        ui.m_bEnabled = true;
        m_pView->RouteCmdMsg(nID, &ui);
        return ui.m_nCheck;
    }
    // The item is chosen from the menu.
    void Choose(unsigned nID) { m_pView->RouteCmdMsg(nID, nullptr); }

    // The text in caret notation (tests/support/BufferText.h).
    std::string Text() const { return WithCaret(*m_pView->GetBuffer(), m_pView->CaretPosition()); }
    QImage Render() const { return RenderViewport(*m_pHost); }
    // The paints so far, which may have drawn only parts of the view.
    QImage Screen() const { return ScreenOfViewport(*m_pWindow, *m_pHost); }

    CSampleView& View() { return *m_pView; }
    ViewHost& Host() { return *m_pHost; }

private:
    std::unique_ptr<QWidget> m_pWindow;
    CSampleView* m_pView = nullptr;
    ViewHost* m_pHost = nullptr;
};

// Every test has its own settings file, installed as the program's settings.
class SampleViewHost : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.IsValid());
        Restart();
    }
    QString SettingsPath() const { return QString::fromStdString(dir / "Kestrix Editor.conf"); }
    // The program ends and starts again: a new settings object on the same file.
    void Restart()
    {
        scope.reset();
        pProfile = std::make_unique<QtProfile>(SettingsPath());
        scope.emplace(*pProfile);
    }

    CTempDir dir;
    std::unique_ptr<QtProfile> pProfile;
    std::optional<CProfileScope> scope;
};

int Distance(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

// The colour of the character at a text position: the pixel of its cell farthest from the
// background, which a stem of the glyph covers fully.
std::string InkAt(CHostedSampleView& hosted, CPoint ptText)
{
    const QImage image = hosted.Render();
    CSampleView& view = hosted.View();
    const CPoint pt = view.TextPosToPoint(ptText);
    const QRect rcCell(pt.x, pt.y, view.CellWidth(), view.RowHeight());
    const QRgb rgbBackground = QColorFromColorRef(view.ColorFor(CI_TEXTBKGND)).rgb();
    QRgb ink = rgbBackground;
    for (int y = rcCell.top(); y <= rcCell.bottom(); ++y)
        for (int x = rcCell.left() + 1; x < rcCell.right(); ++x)
            if (image.rect().contains(x, y) && Distance(image.pixel(x, y), rgbBackground) > Distance(ink, rgbBackground))
                ink = image.pixel(x, y);
    return QColor(ink).name().toStdString();
}

// ---- Settings -------------------------------------------------------------------------------

TEST_F(SampleViewHost, FirstRunWritesTheFourColoursToANewSettingsFile)
{
    ASSERT_FALSE(QFileInfo::exists(SettingsPath()));
    CTestDocument doc("ld a,1");
    CHostedSampleView hosted(doc);
    ASSERT_TRUE(hosted.Show());

    ASSERT_TRUE(QFileInfo::exists(SettingsPath()));
    QtProfile reader(SettingsPath());
    EXPECT_EQ(reader.GetProfileInt("Colors", "Comment", -1), 0x808080);
    EXPECT_EQ(reader.GetProfileInt("Colors", "Number", -1), 0x000080);
    EXPECT_EQ(reader.GetProfileInt("Colors", "Keyword", -1), 0xFF0000);
    EXPECT_EQ(reader.GetProfileInt("Colors", "Preproc", -1), 0xC08000);
    EXPECT_EQ(reader.GetProfileInt("Settings", "BSASOL", -1), -1) << "the option is stored by its menu item only";
}

TEST_F(SampleViewHost, KeywordColourChangedInTheFileTurnsKeywordsOfLaterWindowsRed)
{
    CTestDocument firstDoc("\tld a,b");
    CHostedSampleView first(firstDoc);
    ASSERT_TRUE(first.Show());
    const CPoint ptKeyword(1, 0);  // the l of ld
    EXPECT_EQ(InkAt(first, ptKeyword), "#0000ff");

    // The user edits the settings file while the program runs.
    const std::string path = SettingsPath().toStdString();
    std::string text = ReadFileBytes(path);
    const size_t nAt = text.find("Keyword=16711680");
    ASSERT_NE(nAt, std::string::npos) << text;
    ASSERT_TRUE(WriteFileBytes(path, text.replace(nAt, 16, "Keyword=255")));

    CTestDocument secondDoc("\tld a,b");
    CHostedSampleView second(secondDoc);
    ASSERT_TRUE(second.Show());
    EXPECT_EQ(InkAt(second, ptKeyword), "#ff0000");
    EXPECT_EQ(InkAt(first, ptKeyword), "#0000ff") << "an open window keeps its colour";
}

TEST_F(SampleViewHost, BackspaceOptionChosenOnceSurvivesARestart)
{
    {
        CTestDocument doc("ld a,b\nret");
        CHostedSampleView hosted(doc);
        ASSERT_TRUE(hosted.Show());
        EXPECT_EQ(hosted.MenuCheck(CMD_BACKSPACE_AT_LINE_START), 1);
        hosted.Key(Qt::Key_Down);
        hosted.Key(Qt::Key_Backspace);
        EXPECT_EQ(hosted.Text(), "ld a,b|ret") << "Backspace at the start of a line joins it to the line above";

        hosted.Choose(CMD_BACKSPACE_AT_LINE_START);
        EXPECT_EQ(hosted.MenuCheck(CMD_BACKSPACE_AT_LINE_START), 0);
    }
    Restart();
    CTestDocument doc("ld a,b\nret");
    CHostedSampleView hosted(doc);
    ASSERT_TRUE(hosted.Show());
    EXPECT_EQ(hosted.MenuCheck(CMD_BACKSPACE_AT_LINE_START), 0);
    hosted.Key(Qt::Key_Down);
    hosted.Key(Qt::Key_Backspace);
    EXPECT_EQ(hosted.Text(), "ld a,b\n|ret");
}

// ---- Typing ---------------------------------------------------------------------------------

// A short routine typed as a user would: Tab indents the first instruction, Enter carries the
// indentation on to the next lines.
void TypeRoutine(CHostedSampleView& hosted)
{
    hosted.Type("loop:");
    hosted.Key(Qt::Key_Return);
    hosted.Key(Qt::Key_Tab);
    hosted.Type("ld a,(hl)");
    hosted.Key(Qt::Key_Return);
    hosted.Type("inc hl");
    hosted.Key(Qt::Key_Return);
    hosted.Type("djnz loop");
    hosted.Key(Qt::Key_Return);
}

TEST_F(SampleViewHost, EnterKeepsTheIndentationOfTheLineAbove)
{
    CTestDocument doc;
    CHostedSampleView hosted(doc);
    ASSERT_TRUE(hosted.Show());
    TypeRoutine(hosted);
    EXPECT_EQ(hosted.Text(), "loop:\n\tld a,(hl)\n\tinc hl\n\tdjnz loop\n\t|");
}

TEST_F(SampleViewHost, UndoTakesBackIndentationThenLineBreakThenWordsUpToTheLastSpace)
{
    CTestDocument doc;
    CHostedSampleView hosted(doc);
    ASSERT_TRUE(hosted.Show());
    TypeRoutine(hosted);
    const std::string typed = hosted.Text();

    // The text after each Ctrl+Z. A word typed straight after Enter joins the step of the
    // indentation before it, and the first word of a line joins the Tab before it.
    const char* const kSteps[] = {
        "loop:\n\tld a,(hl)\n\tinc hl\n\tdjnz loop\n|",  // the indentation of the new line
        "loop:\n\tld a,(hl)\n\tinc hl\n\tdjnz loop|",    // the line break
        "loop:\n\tld a,(hl)\n\tinc hl\n\tdjnz|",         // " loop"
        "loop:\n\tld a,(hl)\n\tinc hl\n|",               // indentation and "djnz"
        "loop:\n\tld a,(hl)\n\tinc hl|",
        "loop:\n\tld a,(hl)\n\tinc|",
        "loop:\n\tld a,(hl)\n|",
        "loop:\n\tld a,(hl)|",
        "loop:\n\tld|",  // " a,(hl)"
        "loop:\n|",      // the Tab and "ld"
        "loop:|",
        "|",
        "|",  // nothing is left to undo
    };
    for (const char* pszStep : kSteps) {
        hosted.Key(Qt::Key_Z, Qt::ControlModifier);
        ASSERT_EQ(hosted.Text(), pszStep);
    }
    EXPECT_FALSE(doc.m_buffer.HasUndo());

    hosted.Key(Qt::Key_Y, Qt::ControlModifier, int(std::size(kSteps)));
    EXPECT_EQ(hosted.Text(), typed) << "Ctrl+Y redoes every step";
}

TEST_F(SampleViewHost, TabAndShiftTabIndentTheSelectedLinesAsOneStep)
{
    CTestDocument doc("loop:\nld a,(hl)\ninc hl\ndjnz loop");
    CHostedSampleView hosted(doc);
    ASSERT_TRUE(hosted.Show());
    hosted.Key(Qt::Key_Down);
    hosted.Key(Qt::Key_Down, Qt::ShiftModifier, 2);  // lines 1 and 2, up to the start of line 3

    hosted.Key(Qt::Key_Tab);
    EXPECT_EQ(hosted.Text(), "loop:\n\tld a,(hl)\n\tinc hl\n|djnz loop");
    CPoint ptFirst, ptLast;
    hosted.View().GetSelRange(ptFirst, ptLast);
    EXPECT_EQ(ptFirst, CPoint(0, 1));
    EXPECT_EQ(ptLast, CPoint(0, 3));

    hosted.Key(Qt::Key_Tab);
    EXPECT_EQ(hosted.Text(), "loop:\n\t\tld a,(hl)\n\t\tinc hl\n|djnz loop");
    hosted.Key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(hosted.Text(), "loop:\n\tld a,(hl)\n\tinc hl\n|djnz loop");

    hosted.Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(BufferText(doc.m_buffer), "loop:\n\t\tld a,(hl)\n\t\tinc hl\ndjnz loop");
    hosted.Key(Qt::Key_Z, Qt::ControlModifier, 2);
    EXPECT_EQ(BufferText(doc.m_buffer), "loop:\nld a,(hl)\ninc hl\ndjnz loop");
}

// ---- Desktop clipboard ----------------------------------------------------------------------

TEST_F(SampleViewHost, CutGivesTheDesktopLinesWithLfAndPasteBringsThemBack)
{
    CTestDocument doc("loop:\n\tld a,(hl)\n\tinc hl\n\tdjnz loop");
    CHostedSampleView hosted(doc);
    ASSERT_TRUE(hosted.Show());
    QGuiApplication::clipboard()->clear();
    hosted.Key(Qt::Key_Down);
    hosted.Key(Qt::Key_Down, Qt::ShiftModifier, 2);

    hosted.Key(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(hosted.Text(), "loop:\n|\tdjnz loop");
    const QMimeData* pData = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(pData, nullptr);
    EXPECT_EQ(pData->data(QStringLiteral("text/plain")), QByteArray("\tld a,(hl)\n\tinc hl\n"));

    hosted.Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(hosted.Text(), "loop:\n\tld a,(hl)\n\tinc hl\n|\tdjnz loop");
    EXPECT_FALSE(hosted.View().HasSelection());
    EXPECT_EQ(doc.m_buffer.LineCount(), 4);
}

TEST_F(SampleViewHost, LinesAnotherProgramPutOnTheClipboardPasteAsSeparateLines)
{
    CTestDocument doc("xy");
    CHostedSampleView hosted(doc);
    ASSERT_TRUE(hosted.Show());
    hosted.Key(Qt::Key_Right);
    QGuiApplication::clipboard()->setText(QStringLiteral("a\nb\nc"));

    hosted.Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(BufferLines(doc.m_buffer), (std::vector<std::string>{"xa", "b", "cy"}));
    EXPECT_EQ(hosted.View().CaretPosition(), CPoint(1, 2));

    hosted.Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(hosted.Text(), "x|y") << "the paste is one step";
}

// ---- Context menu ---------------------------------------------------------------------------

// Paints draw only the rows that meet the region to repaint: after typing, Enter, Backspace and
// scrolling, each painted as it comes, the screen is the view painted from scratch, caret hidden.
TEST_F(SampleViewHost, PartialPaintsAfterTypingAndScrollingShowWhatAFullPaintShows)
{
    std::string strText;
    for (int i = 0; i < 80; ++i)
        strText += "\tld a,(ix+" + std::to_string(i) + ")\t; row " + std::to_string(i) + "\n";
    CTestDocument doc(strText);
    CHostedSampleView hosted(doc, 420, 300);
    ASSERT_TRUE(hosted.Show());
    const auto settledAndEqual = [&](const char* pszStep) {
        CHostedSampleView::Settle();
        // The caret blinks: compare with it hidden on both sides.
        hosted.Host().HideCaret();
        CHostedSampleView::Settle();
        EXPECT_TRUE(hosted.Screen() == hosted.Render()) << pszStep;
        hosted.Host().ShowCaret();
    };
    hosted.Key(Qt::Key_Down, Qt::NoModifier, 3);
    hosted.Key(Qt::Key_End);
    hosted.Type(" ; typed");
    settledAndEqual("typing at a line's end");
    hosted.Key(Qt::Key_Return);
    hosted.Type("\tcp 10");
    settledAndEqual("Enter and a new line");
    hosted.Key(Qt::Key_Backspace, Qt::NoModifier, 4);
    settledAndEqual("Backspace");
    hosted.Key(Qt::Key_PageDown, Qt::NoModifier, 2);
    hosted.Key(Qt::Key_Down, Qt::NoModifier, 5);
    settledAndEqual("paging and scrolling down");
    hosted.Type("xyz");
    hosted.Key(Qt::Key_Home);
    settledAndEqual("typing after scrolling");
}

// Lines added or removed in view move the rows below them instead of painting them again: after
// each such edit, with a bookmark icon and a coloured line below it, a line reaching past the right
// edge and a selection shown, the settled screen is a full paint, the caret where its position is.
TEST_F(SampleViewHost, RowsMovedByLinesAddedOrRemovedShowWhatAFullPaintShows)
{
    std::string strText;
    for (int i = 0; i < 60; ++i)
        strText += "\tld a,(ix+" + std::to_string(i) + ")" + (i == 9 ? "\t; " + std::string(200, 'x') : "") + "\n";
    CTestDocument doc(strText);
    doc.m_buffer.ChangeLineFlag(6, LineFlagBookmark(1), true, false);
    doc.m_buffer.ChangeLineFlag(11, LINEFLAG_ARROW, true, false);
    CHostedSampleView hosted(doc, 420, 300);
    ASSERT_TRUE(hosted.Show());
    CSampleView& view = hosted.View();
    ASSERT_GT(view.VisibleLineCount(), 14);

    const auto key = [](Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier, int nTimes = 1) {
        return [=](CHostedSampleView& h) { h.Key(k, modifiers, nTimes); };
    };
    const auto caretThen = [](CPoint pt, std::function<void(CHostedSampleView&)> act) {
        return [=](CHostedSampleView& h) {
            h.View().PlaceCaret(pt);
            act(h);
        };
    };
    // An edit that does not come from the view's keys, so that the view's selection stays.
    const auto bufferEdit = [&doc](bool bInsert, int nLine) {
        return [=, &doc](CHostedSampleView&) {
            int nEndLine = 0, nEndChar = 0;
            if (bInsert) {
                ASSERT_TRUE(doc.m_buffer.InsertString(nullptr, nLine, 0, "\tnop\r\n\tnop\r\n", nEndLine, nEndChar));
            }
            else
                ASSERT_TRUE(doc.m_buffer.DeleteRange(nullptr, nLine, 0, nLine + 2, 0));
        };
    };
    struct Step {
        const char* what;
        std::function<void(CHostedSampleView&)> act;
    };
    const std::vector<Step> steps = {
        {"Enter at the top", caretThen(CPoint(0, 0), key(Qt::Key_Return))},
        {"Enter in the middle of a line", caretThen(CPoint(4, 4), key(Qt::Key_Return))},
        {"Enter at the end of a line", caretThen(CPoint(view.LineLengthAt(8), 8), key(Qt::Key_Return))},
        {"Enter at the end of the text",
         [](CHostedSampleView& h) {
             h.Key(Qt::Key_End, Qt::ControlModifier);
             h.Key(Qt::Key_Return);
         }},
        {"Backspace joining two lines", caretThen(CPoint(0, 3), key(Qt::Key_Backspace))},
        {"Delete joining two lines", caretThen(CPoint(view.LineLengthAt(7), 7), key(Qt::Key_Delete))},
        {"paste of several lines",
         caretThen(CPoint(2, 5),
                   [](CHostedSampleView& h) {
                       QGuiApplication::clipboard()->setText(QStringLiteral("a\nb\nc\nd"));
                       h.Key(Qt::Key_V, Qt::ControlModifier);
                   })},
        {"undo of the paste", key(Qt::Key_Z, Qt::ControlModifier)},
        {"undo of the joins and the Enters", key(Qt::Key_Z, Qt::ControlModifier, 6)},
        {"a selection over lines", caretThen(CPoint(3, 13), key(Qt::Key_Down, Qt::ShiftModifier, 3))},
        {"lines inserted above the selection", bufferEdit(true, 2)},
        {"lines removed above the selection", bufferEdit(false, 1)},
        {"Enter replacing the selection", key(Qt::Key_Return)},
        {"undo of it", key(Qt::Key_Z, Qt::ControlModifier)},
        {"scrolled down, Enter on the top row",
         [](CHostedSampleView& h) {
             h.View().ScrollToTopLine(20, true, true);
             h.View().PlaceCaret(CPoint(1, 20));
             h.Key(Qt::Key_Return);
         }},
        {"Enter on the last row, the view follows the caret",
         [](CHostedSampleView& h) {
             h.View().PlaceCaret(CPoint(0, h.View().GetTopLine() + h.View().VisibleLineCount() - 1));
             h.Key(Qt::Key_Return);
         }},
    };
    for (const Step& step : steps) {
        step.act(hosted);
        CHostedSampleView::Settle();
        EXPECT_TRUE(hosted.Screen() == hosted.Render()) << step.what;
        const CPoint pt = view.TextPosToPoint(view.CaretPosition());
        if (hosted.Host().IsCaretShown()) {
            EXPECT_EQ(hosted.Host().CaretRect().topLeft(), QPoint(pt.x, pt.y)) << step.what;
        }
    }
    EXPECT_FALSE(hosted.View().HasSelection()) << "the selection went with Enter";
}

TEST_F(SampleViewHost, RightClickShowsNoContextMenu)
{
    CTestDocument doc("ld a,b\nret");
    CHostedSampleView hosted(doc);
    ASSERT_TRUE(hosted.Show());
    QWidget* pViewport = hosted.Host().viewport();
    const QPoint pt(60, 8);

    QTest::mouseClick(pViewport, Qt::RightButton, Qt::NoModifier, pt);
    QContextMenuEvent event(QContextMenuEvent::Mouse, pt, pViewport->mapToGlobal(pt));
    QApplication::sendEvent(pViewport, &event);
    CHostedSampleView::Settle();

    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_TRUE(event.isAccepted()) << "the view takes the request, so no widget around it shows a menu";
    EXPECT_EQ(BufferText(doc.m_buffer), "ld a,b\nret");
}

}  // namespace
