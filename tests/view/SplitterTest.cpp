// Text views as panes of a splitter window: panes of a row keep one top line, panes of a
// column one first column, and a new pane starts where its neighbours are.
#include "tests/support/RecordingView.h"
#include "tests/support/ViewProbe.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using Lines = std::vector<std::string>;

namespace {

// The window is declared first and so destroyed last, which keeps it alive for as long as the view
// that points to it.
struct CPane {
    CFakeWindow wnd{640, 320};  // 20 rows of 77 columns
    CProbeView view;
};

// One buffer shown in the panes of a splitter; a pane is created like the frame creates it:
// put into the splitter, then created, initially updated and sized.
class ViewSplitter : public testing::Test {
protected:
    ViewSplitter() : m_splitter(2, 2)
    {
        std::vector<std::string> lines{std::string(200, 'x')};
        for (int i = 1; i < 100; ++i)
            lines.push_back("line " + std::to_string(i));
        FillBuffer(m_buffer, lines);
    }
    ~ViewSplitter() override
    {
        // OnDestroy detaches the view from the buffer, so this must come before the text is
        // released and the members go.
        for (auto& pPane : m_panes)
            pPane->view.OnDestroy();
        m_buffer.ReleaseAll();
    }

    CPane& AddPane(int nRow, int nColumn)
    {
        // The splitter and the tests keep pointers and references to panes. Each pane is allocated
        // on its own, so these stay valid when the vector grows.
        m_panes.push_back(std::make_unique<CPane>());
        CPane& pane = *m_panes.back();
        pane.view.m_pTestBuffer = &m_buffer;
        pane.view.SetWindow(&pane.wnd);
        // The pane takes its place before the view is set up, since a new view reads its start
        // position from its neighbours and needs the splitter to find them.
        m_splitter.SetPane(nRow, nColumn, &pane.view, &pane.wnd);
        pane.view.OnCreate();
        pane.view.OnInitialUpdate();
        pane.view.OnSize(640, 320);
        return pane;
    }
    void ClearLogs()
    {
        for (auto& pPane : m_panes)
            pPane->wnd.ClearLog();
    }

    CVantorTextBuffer m_buffer;
    CFakeSplitter m_splitter;
    std::vector<std::unique_ptr<CPane>> m_panes;
};

TEST_F(ViewSplitter, KeyboardScrollSidewaysInTheLowerPaneScrollsTheUpperPaneAlike)
{
    CPane& upper = AddPane(0, 0);
    CPane& lower = AddPane(1, 0);
    ClearLogs();
    // Column 150 must come into view with 77 columns shown, which gives 150 - 77 = 73 as the first
    // one.
    lower.view.MakePosVisible(CPoint(150, 0));
    EXPECT_EQ(lower.view.GetFirstColumn(), 73);
    // The pixels move by 73 columns of 8, which is 584. The scrolled rectangle begins at 20 so
    // that the margin stays in place.
    EXPECT_EQ(upper.view.GetFirstColumn(), 73);
    // The shared bar was set by the pane that scrolled; the other only moves its pixels.
    EXPECT_EQ(upper.wnd.m_log,
              (Lines{"scroll -584,0 rect 20,0,640,320 clip 20,0,640,320", "update", "caret hide"}));
    EXPECT_EQ(upper.view.GetTopLine(), 0);
}

TEST_F(ViewSplitter, VerticalScrollMovesOnlyThePanesOfTheSameRow)
{
    CPane& p00 = AddPane(0, 0);
    CPane& p01 = AddPane(0, 1);
    CPane& p10 = AddPane(1, 0);
    CPane& p11 = AddPane(1, 1);
    ClearLogs();
    p10.view.MakePosVisible(CPoint(0, 50));
    EXPECT_EQ(p10.view.GetTopLine(), 31);
    EXPECT_EQ(p11.view.GetTopLine(), 31);
    EXPECT_EQ(p11.wnd.m_log, (Lines{"scroll 0,-496", "update", "caret hide"}));
    EXPECT_EQ(p00.view.GetTopLine(), 0);
    EXPECT_EQ(p01.view.GetTopLine(), 0);
    EXPECT_EQ(p00.wnd.m_log, Lines{});
    EXPECT_EQ(p01.wnd.m_log, Lines{});
}

TEST_F(ViewSplitter, HorizontalScrollMovesOnlyThePanesOfTheSameColumn)
{
    CPane& p00 = AddPane(0, 0);
    CPane& p01 = AddPane(0, 1);
    CPane& p10 = AddPane(1, 0);
    CPane& p11 = AddPane(1, 1);
    ClearLogs();
    p10.view.MakePosVisible(CPoint(100, 0));
    EXPECT_EQ(p10.view.GetFirstColumn(), 23);
    EXPECT_EQ(p00.view.GetFirstColumn(), 23);
    EXPECT_EQ(p01.view.GetFirstColumn(), 0);
    EXPECT_EQ(p11.view.GetFirstColumn(), 0);
    EXPECT_EQ(p01.wnd.m_log, Lines{});
    EXPECT_EQ(p11.wnd.m_log, Lines{});
}

TEST_F(ViewSplitter, ScrollBarMessagesAreLeftToTheSplitterToShare)
{
    CPane& p10 = AddPane(1, 0);
    CPane& p11 = AddPane(1, 1);
    ClearLogs();
    // A page is the 20 rows less one, so the line that was last becomes the first.
    p10.view.OnVScroll(SB_PAGEDOWN, 0);
    EXPECT_EQ(p10.view.GetTopLine(), 19);
    EXPECT_EQ(p11.view.GetTopLine(), 0) << "the splitter sends the message to every pane of the row";
    EXPECT_EQ(p11.wnd.m_log, Lines{});
}

TEST_F(ViewSplitter, NewPanesStartAtTheirNeighboursPositions)
{
    CPane& p00 = AddPane(0, 0);
    p00.view.ScrollToTopLine(40, true, true);
    p00.view.ScrollToFirstColumn(10, true, true);

    CPane& p01 = AddPane(0, 1);
    EXPECT_EQ(p01.view.GetTopLine(), 40) << "the top line of column 0's pane in the same row";
    // p01 is itself the row 0 pane of its column and has no one to take a first column from.
    EXPECT_EQ(p01.view.GetFirstColumn(), 0);
    EXPECT_EQ(p01.wnd.LogOf("scroll "), Lines{}) << "the members are copied, the window is not scrolled";

    CPane& p10 = AddPane(1, 0);
    EXPECT_EQ(p10.view.GetTopLine(), 0);
    EXPECT_EQ(p10.view.GetFirstColumn(), 10) << "the first column of row 0's pane in the same column";

    CPane& p11 = AddPane(1, 1);
    EXPECT_EQ(p11.view.GetTopLine(), 0) << "pane (1, 0) is at the top";
    EXPECT_EQ(p11.view.GetFirstColumn(), 0) << "pane (0, 1) is at column 0";
}

TEST_F(ViewSplitter, SiblingIsATextViewInThatPaneOrNothing)
{
    CPane& p00 = AddPane(0, 0);
    CPane& p01 = AddPane(0, 1);
    CRecordingView other;
    CFakeWindow otherWnd;
    // A view of another class fills this pane, so the lookup has to check the type and not just
    // whether the pane is taken.
    m_splitter.SetPane(1, 0, &other, &otherWnd);

    EXPECT_EQ(p00.view.SplitterSibling(0, 1), &p01.view);
    EXPECT_EQ(p01.view.SplitterSibling(0, 0), &p00.view);
    EXPECT_EQ(p00.view.SplitterSibling(1, 0), nullptr) << "not a text view";
    EXPECT_EQ(p00.view.SplitterSibling(1, 1), nullptr) << "an empty pane";

    // The panes that are no text views are passed over when scrolling.
    p00.view.MakePosVisible(CPoint(180, 0));
    // The call before needed a sideways scroll past the foreign view in column 0. This one goes
    // back to column 0 and gives the row 60 - 19 = 41 as its top line.
    p00.view.MakePosVisible(CPoint(0, 60));
    EXPECT_EQ(p00.view.GetFirstColumn(), 0);
    EXPECT_EQ(p01.view.GetTopLine(), 41);
}

TEST_F(ViewSplitter, SiblingScrolledAdoptsOnlyDifferentPositionsOfOtherViews)
{
    CPane& p00 = AddPane(0, 0);
    CPane& p01 = AddPane(0, 1);
    // Set directly, because scrolling would bring p01 along and leave no difference to adopt.
    p00.view.m_nTopLine = 7;
    ClearLogs();
    // A view ignores its own notice. The flag tells the direction: true for the top line, false
    // for the first column.
    p00.view.OnSiblingScrolled(&p00.view, true);
    p01.view.OnSiblingScrolled(&p00.view, false);  // same first column
    EXPECT_EQ(p00.wnd.m_log, Lines{});
    EXPECT_EQ(p01.wnd.m_log, Lines{});
    p01.view.OnSiblingScrolled(&p00.view, true);
    EXPECT_EQ(p01.view.GetTopLine(), 7);
    // 7 lines of 16 pixels make 112, which leaves the band from 320 - 112 = 208 down to be
    // painted.
    EXPECT_EQ(p01.wnd.m_log, (Lines{"scroll 0,-112 rect 0,0,640,320 clip 0,0,640,320", "invalidate 0,208,640,320",
                                    "update", "caret hide"}));
}

TEST_F(ViewSplitter, PaneEnablesTheSharedBarsItNeeds)
{
    CPane& pane = AddPane(0, 0);
    EXPECT_EQ(pane.wnd.LogOf("sharedbar"), (Lines{"sharedbar V enable", "sharedbar H enable"}));

    // Exactly as many lines as rows, and a line exactly as wide as the pane: nothing to scroll.
    std::string text = std::string(77, 'y');
    for (int i = 1; i < 20; ++i)
        text += "\nret";
    CVantorTextBuffer shortText;
    FillBuffer(shortText, text);
    pane.wnd.ClearLog();
    pane.view.ConnectBuffer(&shortText);
    EXPECT_EQ(pane.wnd.LogOf("sharedbar"), (Lines{"sharedbar V disable", "sharedbar H disable"}));
    // Moves the view off shortText before that buffer is released and goes out of scope.
    pane.view.ConnectBuffer(&m_buffer);
    shortText.ReleaseAll();
}

TEST_F(ViewSplitter, ViewOutsideASplitterHasNoSiblings)
{
    CViewHarness<CProbeView> h(std::string(200, 'x'));
    EXPECT_EQ(h.view.SplitterSibling(0, 0), nullptr);
    // Outside a splitter both calls have to find nothing to do.
    h.view.SyncSplitterSiblings(true);
    h.view.SyncSplitterSiblings(false);
    h.wnd.ClearLog();
    h.view.MakePosVisible(CPoint(150, 0));
    EXPECT_EQ(h.view.GetFirstColumn(), 73);
    EXPECT_EQ(h.wnd.LogOf("sharedbar"), Lines{});
}

}  // namespace
