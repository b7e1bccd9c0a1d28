// The session: what closing the main window writes and a start without file names reopens
// (windows, places, panes, carets, top lines, the active window), the bookmarks of open and
// closed files, files that have gone, the setting that turns it off, a start with names, and
// stored values that cannot be used.
#include "tests/app/AppHarness.h"

#include "app/Session.h"
#include "editor/buffer/VantorTextBuffer.h"
#include "res/Resource.h"

#include <QMdiArea>

#include <filesystem>

namespace {

// nLines numbered lines, each with its line end.
std::string NumberedLines(int nLines)
{
    std::string text;
    for (int i = 0; i < nLines; ++i)
        text += "\tld a," + std::to_string(i) + "\n";
    return text;
}

class SessionTest : public AppTest {
protected:
    QString Arg(const std::string& path) { return QString::fromStdString(path); }

    // Closes the main window as its close button, File > Exit and Ctrl+Q do, and ends the run.
    void CloseMainWindow()
    {
        m_h.Frame().close();
        CAppHarness::Idle();
        m_h.Stop();
    }

    CChildFrame* FrameOf(const std::string& path)
    {
        for (CChildFrame* pFrame : m_h.Frames())
            if (pFrame->GetDocument()->GetPathName() == path)
                return pFrame;
        return nullptr;
    }

    static CPaneView* PaneView(CChildFrame* pFrame, int nRow, int nColumn)
    {
        ViewHost* pHost = pFrame->GetSplitter()->PaneHost(nRow, nColumn);
        return pHost ? static_cast<CPaneView*>(pHost->GetView()) : nullptr;
    }

    static void PlaceCaretAndTop(CPaneView* pView, CPoint ptCaret, int nTopLine)
    {
        pView->SetSelOrigin(ptCaret);
        pView->SetSelRange(ptCaret, ptCaret);
        pView->PlaceCaret(ptCaret);
        pView->ScrollToTopLine(nTopLine, true, true);
    }

    std::vector<std::string> OpenPaths()
    {
        std::vector<std::string> paths;
        for (CChildFrame* pFrame : m_h.Frames())
            paths.push_back(pFrame->GetDocument()->GetPathName());
        return paths;
    }
};

// Two files, the first in a window split into two rows with a caret and a top line in each
// pane, the second moved by the user; the first active. All of it comes back.
TEST_F(SessionTest, ClosingTheMainWindowWritesWhatAStartWithoutNamesReopens)
{
    const std::string first = m_h.MakeFile("first.kas", NumberedLines(200));
    const std::string second = m_h.MakeFile("second.kas", NumberedLines(50));
    ASSERT_TRUE(m_h.Start({Arg(first), Arg(second)}));

    CChildFrame* pSecond = FrameOf(second);
    ASSERT_NE(pSecond, nullptr);
    pSecond->setGeometry(QRect(40, 30, 420, 300));
    pSecond->SetPlacedByUser(true);

    CChildFrame* pFirst = FrameOf(first);
    ASSERT_NE(pFirst, nullptr);
    m_h.Frame().ActivateFrame(pFirst);
    ASSERT_TRUE(pFirst->GetSplitter()->SplitRow(150));
    CAppHarness::Idle();
    PlaceCaretAndTop(PaneView(pFirst, 0, 0), CPoint(3, 12), 10);
    PlaceCaretAndTop(PaneView(pFirst, 1, 0), CPoint(2, 120), 100);
    pFirst->GetSplitter()->ActivateNextPane(false);
    ASSERT_EQ(pFirst->GetActivePane(), pFirst->GetSplitter()->PaneHost(1, 0));
    const QRect rcFirst = pFirst->geometry();
    const int nRowSplit = pFirst->GetSplitter()->RowSplit();
    CloseMainWindow();

    ASSERT_TRUE(m_h.Start());
    EXPECT_EQ(OpenPaths(), (std::vector<std::string>{first, second}));
    EXPECT_TRUE(m_h.Messages().Shown().empty());
    pFirst = FrameOf(first);
    pSecond = FrameOf(second);
    ASSERT_TRUE(pFirst && pSecond);
    EXPECT_EQ(m_h.ActiveFrame(), pFirst);
    EXPECT_EQ(pSecond->geometry(), QRect(40, 30, 420, 300));
    EXPECT_TRUE(pSecond->IsPlacedByUser());
    EXPECT_EQ(pFirst->geometry(), rcFirst);
    EXPECT_FALSE(pFirst->IsPlacedByUser());

    SplitterWidget* pSplitter = pFirst->GetSplitter();
    ASSERT_EQ(pSplitter->GetRowCount(), 2);
    EXPECT_EQ(pSplitter->GetColumnCount(), 1);
    EXPECT_EQ(pSplitter->RowSplit(), nRowSplit);
    EXPECT_EQ(pFirst->GetActivePane(), pSplitter->PaneHost(1, 0));
    EXPECT_EQ(PaneView(pFirst, 0, 0)->CaretPosition(), CPoint(3, 12));
    EXPECT_EQ(PaneView(pFirst, 0, 0)->GetTopLine(), 10);
    EXPECT_EQ(PaneView(pFirst, 1, 0)->CaretPosition(), CPoint(2, 120));
    EXPECT_EQ(PaneView(pFirst, 1, 0)->GetTopLine(), 100);
    // The recent files are as the user left them, not in the order the session reopened them.
    EXPECT_EQ(m_h.App().GetRecentFiles(), (std::vector<std::string>{second, first}));
}

TEST_F(SessionTest, MaximizedWindowsComeBackMaximizedAndUntitledDocumentsStayOut)
{
    const std::string file = m_h.MakeFile("max.kas", NumberedLines(5));
    ASSERT_TRUE(m_h.Start({Arg(file)}));
    ASSERT_TRUE(m_h.Frame().ExecuteCommand(ID_FILE_NEW));
    m_h.Frame().ActivateFrame(FrameOf(file));
    FrameOf(file)->setGeometry(QRect(20, 10, 400, 250));
    FrameOf(file)->showMaximized();
    CAppHarness::Idle();
    CloseMainWindow();

    ASSERT_TRUE(m_h.Start());
    ASSERT_EQ(OpenPaths(), std::vector<std::string>{file});
    EXPECT_TRUE(m_h.ActiveFrame()->isMaximized());
    // Restored, it goes back to where it was before it was maximized.
    m_h.ActiveFrame()->showNormal();
    CAppHarness::Idle();
    EXPECT_EQ(m_h.ActiveFrame()->geometry(), QRect(20, 10, 400, 250));
}

// A second window of a file (Window > New Window) comes back as a second window of the same
// document, each with its own caret.
TEST_F(SessionTest, TwoWindowsOfOneFileComeBackOnOneDocument)
{
    const std::string file = m_h.MakeFile("twice.kas", NumberedLines(30));
    ASSERT_TRUE(m_h.Start({Arg(file)}));
    PlaceCaretAndTop(m_h.ActiveView(), CPoint(1, 5), 0);
    ASSERT_TRUE(m_h.Frame().ExecuteCommand(ID_WINDOW_NEW));
    PlaceCaretAndTop(m_h.ActiveView(), CPoint(2, 25), 0);
    CloseMainWindow();

    ASSERT_TRUE(m_h.Start());
    const std::vector<CChildFrame*> frames = m_h.Frames();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(m_h.App().GetDocuments().size(), 1u);
    EXPECT_EQ(frames[0]->GetDocument(), frames[1]->GetDocument());
    EXPECT_EQ(frames[0]->GetActiveView()->CaretPosition(), CPoint(1, 5));
    EXPECT_EQ(frames[1]->GetActiveView()->CaretPosition(), CPoint(2, 25));
    EXPECT_EQ(m_h.ActiveFrame(), frames[1]);
}

TEST_F(SessionTest, TheBookmarksOfOpenAndClosedFilesComeBackWithTheirFiles)
{
    const std::string open = m_h.MakeFile("open.kas", NumberedLines(20));
    const std::string closed = m_h.MakeFile("closed.kas", NumberedLines(20));
    ASSERT_TRUE(m_h.Start({Arg(closed), Arg(open)}));
    CVantorTextBuffer* pClosed = FrameOf(closed)->GetDocument()->GetTextBuffer();
    pClosed->ChangeLineFlag(7, LineFlagBookmark(5), true, true);
    pClosed->ChangeLineFlag(9, LINEFLAG_MARK, true, false);
    FrameOf(closed)->close();
    CAppHarness::Idle();
    CVantorTextBuffer* pOpen = FrameOf(open)->GetDocument()->GetTextBuffer();
    pOpen->ChangeLineFlag(3, LineFlagBookmark(3), true, true);
    pOpen->ChangeLineFlag(4, LINEFLAG_MARK, true, false);
    pOpen->ChangeLineFlag(11, LINEFLAG_MARK, true, false);
    CloseMainWindow();

    // The session holds only the file that was open; the closed one gets its marks on opening.
    ASSERT_TRUE(m_h.Start());
    ASSERT_EQ(OpenPaths(), std::vector<std::string>{open});
    FileMarks openMarks;
    openMarks.anNumbered[3] = 3;
    openMarks.marks = {4, 11};
    EXPECT_EQ(FormatFileMarks(MarksOfBuffer(*m_h.ActiveDocument()->GetTextBuffer())), FormatFileMarks(openMarks));
    // F2 goes to the marks that came back.
    m_h.Key(Qt::Key_F2);
    EXPECT_EQ(m_h.ActiveView()->CaretPosition(), CPoint(0, 4));

    ASSERT_NE(m_h.App().OpenDocumentFile(closed), nullptr);
    FileMarks closedMarks;
    closedMarks.anNumbered[5] = 7;
    closedMarks.marks = {9};
    EXPECT_EQ(FormatFileMarks(MarksOfBuffer(*m_h.ActiveDocument()->GetTextBuffer())), FormatFileMarks(closedMarks));
    m_h.Key(Qt::Key_3, Qt::AltModifier);
    EXPECT_EQ(m_h.ActiveView()->CaretPosition(), CPoint(0, 0)) << "bookmark 3 is the other file's";
    m_h.Key(Qt::Key_5, Qt::AltModifier);
    EXPECT_EQ(m_h.ActiveView()->CaretPosition(), CPoint(0, 7));
}

// A file changed elsewhere keeps its bookmarks and carets by line number, those past its new end
// on its last line; a caret in the middle of a character moves to its start.
TEST_F(SessionTest, AFileChangedElsewhereKeepsWhatFitsAndTheRestOnItsLastLine)
{
    const std::string file = m_h.MakeFile("shrinks.kas", NumberedLines(40));
    ASSERT_TRUE(m_h.Start({Arg(file)}));
    CVantorTextBuffer* pBuffer = m_h.ActiveDocument()->GetTextBuffer();
    pBuffer->ChangeLineFlag(2, LineFlagBookmark(1), true, true);
    pBuffer->ChangeLineFlag(30, LineFlagBookmark(2), true, true);
    pBuffer->ChangeLineFlag(35, LINEFLAG_MARK, true, false);
    PlaceCaretAndTop(m_h.ActiveView(), CPoint(4, 33), 20);
    CloseMainWindow();

    m_h.MakeFile("shrinks.kas", "a\n\xC3\xA9t\xC3\xA9\nb\n\xC3\xA9t\xC3\xA9 \xC3\xA9t\xC3\xA9");
    ASSERT_TRUE(m_h.Start());
    ASSERT_EQ(OpenPaths(), std::vector<std::string>{file});
    FileMarks expected;
    expected.anNumbered[1] = 2;
    expected.anNumbered[2] = 3;
    expected.marks = {3};
    EXPECT_EQ(FormatFileMarks(MarksOfBuffer(*m_h.ActiveDocument()->GetTextBuffer())), FormatFileMarks(expected));
    // Byte 4 of "été été" is the second byte of the second "é".
    EXPECT_EQ(m_h.ActiveView()->CaretPosition(), CPoint(3, 3));
    EXPECT_EQ(m_h.ActiveView()->GetTopLine(), 3);
}

TEST_F(SessionTest, FilesThatHaveGoneAreNamedInOneMessageAndTheOthersOpen)
{
    const std::string kept = m_h.MakeFile("kept.kas", NumberedLines(3));
    const std::string gone1 = m_h.MakeFile("gone1.kas", NumberedLines(3));
    const std::string gone2 = m_h.MakeFile("gone2.kas", NumberedLines(3));
    ASSERT_TRUE(m_h.Start({Arg(gone1), Arg(kept), Arg(gone2)}));
    CloseMainWindow();
    std::filesystem::remove(gone1);
    std::filesystem::remove(gone2);

    ASSERT_TRUE(m_h.Start());
    EXPECT_EQ(OpenPaths(), std::vector<std::string>{kept});
    EXPECT_EQ(m_h.Messages().Texts(), std::vector<std::string>{
                                          "These files of the last session no longer exist and were not opened:\n\n" +
                                          gone1 + "\n" + gone2});
}

TEST_F(SessionTest, WhenEveryFileHasGoneANewDocumentOpens)
{
    const std::string gone = m_h.MakeFile("gone.kas", NumberedLines(3));
    ASSERT_TRUE(m_h.Start({Arg(gone)}));
    CloseMainWindow();
    std::filesystem::remove(gone);

    ASSERT_TRUE(m_h.Start());
    ASSERT_EQ(m_h.Frames().size(), 1u);
    EXPECT_EQ(m_h.ActiveDocument()->GetTitle(), "Source1");
    const std::string expected = "This file of the last session no longer exists and was not opened:\n\n" + gone;
    EXPECT_EQ(m_h.Messages().Texts(), std::vector<std::string>{expected});
}

TEST_F(SessionTest, TheSettingOffOrFileNamesGivenOpenNoSession)
{
    const std::string first = m_h.MakeFile("first.kas", NumberedLines(3));
    const std::string other = m_h.MakeFile("other.kas", NumberedLines(3));
    ASSERT_TRUE(m_h.Start({Arg(first)}));
    CloseMainWindow();

    ASSERT_TRUE(m_h.Start({Arg(other)}));
    EXPECT_EQ(OpenPaths(), std::vector<std::string>{other});
    m_h.Stop();  // ends without writing a session: the one with first.kas stays

    QtProfile(m_h.SettingsFile(), QSettings::IniFormat).WriteProfileInt("Session", "Restore", 0);
    ASSERT_TRUE(m_h.Start());
    ASSERT_EQ(m_h.Frames().size(), 1u);
    EXPECT_EQ(m_h.ActiveDocument()->GetTitle(), "Source1");
    m_h.Stop();

    QtProfile(m_h.SettingsFile(), QSettings::IniFormat).WriteProfileInt("Session", "Restore", 1);
    ASSERT_TRUE(m_h.Start());
    EXPECT_EQ(OpenPaths(), std::vector<std::string>{first});
}

// Values edited by hand or cut short: what cannot be used is left out, nothing fails.
TEST_F(SessionTest, ASessionThatCannotBeReadIsIgnored)
{
    const std::string file = m_h.MakeFile("file.kas", NumberedLines(10));
    {
        QtProfile profile(m_h.SettingsFile(), QSettings::IniFormat);
        profile.WriteProfileString("Session", "Windows", "many");
    }
    ASSERT_TRUE(m_h.Start());
    EXPECT_EQ(m_h.ActiveDocument()->GetTitle(), "Source1");
    m_h.Stop();
    {
        QtProfile profile(m_h.SettingsFile(), QSettings::IniFormat);
        profile.WriteProfileInt("Session", "Windows", 4);
        profile.WriteProfileInt("Session", "Active", 99);
        profile.WriteProfileString("Session", "File1", "relative/name.kas");
        profile.WriteProfileString("Session", "File2", file);
        profile.WriteProfileString("Session", "Window2",
                                   "place=0,0,-5,9 rows=7,3 columns=2,x pane=0,0,999,999,999,0 pane=1,1,1,1,1,1 junk");
        profile.WriteProfileString("Session", "File3", "");
        profile.WriteProfileString("Bookmarks", "File1", file);
        profile.WriteProfileString("Bookmarks", "Marks1", "12:3 x:1 4:-2 2:999 7");
    }
    ASSERT_TRUE(m_h.Start());
    ASSERT_EQ(OpenPaths(), std::vector<std::string>{file});
    EXPECT_TRUE(m_h.Messages().Shown().empty());
    CChildFrame* pFrame = m_h.ActiveFrame();
    EXPECT_EQ(pFrame->GetSplitter()->GetRowCount(), 1);
    EXPECT_EQ(pFrame->GetSplitter()->GetColumnCount(), 1);
    // Ten lines and the empty one after the last line end.
    EXPECT_EQ(m_h.ActiveView()->CaretPosition(), CPoint(0, 10));
    FileMarks expected;
    expected.anNumbered[2] = 10;
    expected.marks = {7};
    EXPECT_EQ(FormatFileMarks(MarksOfBuffer(*m_h.ActiveDocument()->GetTextBuffer())), FormatFileMarks(expected));
}

// ---- The stored text ---------------------------------------------------------------------------

TEST(SessionText, AWindowReadsBackAsItWasWritten)
{
    SessionWindow window;
    window.rcNormal = QRect(-10, 20, 650, 420);
    window.show = SessionShow::Minimized;
    window.bPlaced = true;
    window.nStack = 3;
    window.nRows = 2;
    window.nRowSplit = 180;
    window.nColumns = 2;
    window.nColumnSplit = 300;
    window.nActiveRow = 1;
    window.nActiveColumn = 1;
    window.panes = {{0, 0, CPoint(1, 2), 0, 0}, {0, 1, CPoint(3, 4), 0, 7}, {1, 0, CPoint(5, 60), 50, 0},
                    {1, 1, CPoint(0, 61), 50, 7}};
    const std::string text = FormatSessionWindow(window);
    EXPECT_EQ(text, "place=-10,20,650,420 show=minimized placed=1 stack=3 rows=2,180 columns=2,300 active=1,1 "
                    "pane=0,0,2,1,0,0 pane=0,1,4,3,0,7 pane=1,0,60,5,50,0 pane=1,1,61,0,50,7");
    const std::optional<SessionWindow> back = ParseSessionWindow(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(FormatSessionWindow(*back), text);
}

struct BadWindowCase {
    const char* name;
    const char* text;
    const char* read;  // what it reads as, written again
};

void PrintTo(const BadWindowCase& c, std::ostream* os)
{
    *os << c.name;
}

const BadWindowCase kBadWindowCases[] = {
    {"empty", "", "show=normal placed=0 stack=0 rows=1,0 columns=1,0 active=0,0"},
    {"no_size", "place=1,2,0,5", "show=normal placed=0 stack=0 rows=1,0 columns=1,0 active=0,0"},
    {"three_rows", "rows=3,10 columns=2,40", "show=normal placed=0 stack=0 rows=1,0 columns=2,40 active=0,0"},
    {"pane_outside", "pane=1,0,1,1,1,1 pane=0,0,5,1,2,0",
     "show=normal placed=0 stack=0 rows=1,0 columns=1,0 active=0,0 pane=0,0,5,1,2,0"},
    {"negative_line", "pane=0,0,-1,0,0,0", "show=normal placed=0 stack=0 rows=1,0 columns=1,0 active=0,0"},
    {"active_outside", "active=1,0", "show=normal placed=0 stack=0 rows=1,0 columns=1,0 active=0,0"},
    {"words_cut_short", "place=1,2,3 placed=2 show=big stack=x pane=0,0,1",
     "show=normal placed=0 stack=0 rows=1,0 columns=1,0 active=0,0"},
};

class SessionBadWindow : public testing::TestWithParam<BadWindowCase> {};

TEST_P(SessionBadWindow, WhatCannotBeUsedIsLeftOut)
{
    const std::optional<SessionWindow> window = ParseSessionWindow(GetParam().text);
    ASSERT_TRUE(window);
    EXPECT_EQ(FormatSessionWindow(*window), GetParam().read);
}

INSTANTIATE_TEST_SUITE_P(Cases, SessionBadWindow, testing::ValuesIn(kBadWindowCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Up to 100 files keep their bookmarks; the file closed longest ago makes room, and a file
// closed again is the newest.
TEST(ClosedFileMarks, TheFileClosedLongestAgoMakesRoomForTheHundredAndFirst)
{
    CMemoryProfile profile;
    FileMarks marks;
    marks.marks = {1};
    for (int i = 0; i < kMarkedFileCount; ++i)
        StoreFileMarks(profile, "/f" + std::to_string(i), marks);
    marks.marks = {2};
    StoreFileMarks(profile, "/f0", marks);  // closed again: now the newest
    StoreFileMarks(profile, "/new", marks);
    EXPECT_FALSE(LoadFileMarks(profile, "/f1"));
    ASSERT_TRUE(LoadFileMarks(profile, "/f0"));
    EXPECT_EQ(LoadFileMarks(profile, "/f0")->marks, std::vector<int>{2});
    EXPECT_TRUE(LoadFileMarks(profile, "/f2"));
    EXPECT_TRUE(LoadFileMarks(profile, "/new"));

    // A file closed without bookmarks forgets those it had.
    StoreFileMarks(profile, "/f0", FileMarks());
    EXPECT_FALSE(LoadFileMarks(profile, "/f0"));
}

}  // namespace
