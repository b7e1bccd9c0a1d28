// Scrolling: the scroll-bar messages, the two scrolling primitives, the scroll bars themselves
// and bringing a text position into view.
#include "tests/support/ViewProbe.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

using Lines = std::vector<std::string>;

namespace {

// ---- Vertical scroll-bar messages -----------------------------------------------------------

struct VScrollCase {
    const char* name;
    int nTopBefore;
    int nCode;
    // Matters for the two thumb codes; the other cases leave it at 0.
    int nTrackPos;
    int nTopAfter;
    // Where the rows that show text end, before or after: the window's bottom unless the text
    // ends above it.
    int nShownBottom = 320;
};

// GoogleTest finds this overload by the argument's type and shows the case's name in its messages
// in place of the raw bytes.
void PrintTo(const VScrollCase& c, std::ostream* os) { *os << c.name; }

// 100 lines in 20 rows.
const VScrollCase kVScrollCases[] = {
    {"line_up", 10, SB_LINEUP, 0, 9},
    {"line_down", 10, SB_LINEDOWN, 0, 11},
    {"page_up_keeps_one_line", 30, SB_PAGEUP, 0, 11},
    {"page_down_keeps_one_line", 30, SB_PAGEDOWN, 0, 49},
    {"top", 30, SB_TOP, 0, 0},
    {"bottom_leaves_the_last_row_empty", 30, SB_BOTTOM, 0, 81},
    {"thumb_track", 30, SB_THUMBTRACK, 42, 42},
    {"thumb_position", 30, SB_THUMBPOSITION, 43, 43},
    {"page_up_clamped_at_0", 5, SB_PAGEUP, 0, 0},
    {"page_down_clamped_at_the_last_line", 95, SB_PAGEDOWN, 0, 99, 80},
    {"thumb_beyond_the_text", 30, SB_THUMBTRACK, 500, 99},
    {"line_down_on_the_last_line_stays", 99, SB_LINEDOWN, 0, 99},
    {"line_up_at_the_top_stays", 0, SB_LINEUP, 0, 0},
    {"end_scroll_does_nothing", 30, SB_ENDSCROLL, 0, 30},
};

class VScroll : public testing::TestWithParam<VScrollCase> {};

// Checks the new top line and the exact drawing it causes, so a repaint beyond the rows and
// columns with text would fail too.
TEST_P(VScroll, MovesTheTopLine)
{
    const VScrollCase& c = GetParam();
    CViewHarness<CProbeView> h(NumberedLines(100), 640, 320);
    // Setting the member places the view without scrolling, so the message under test is the first
    // movement.
    h.view.m_nTopLine = c.nTopBefore;
    // The thumb position is given both to the window and with the message, so the two agree
    // whichever one the view reads.
    h.wnd.m_nTrackPos = c.nTrackPos;
    // Drops what building the view and its window has logged.
    h.wnd.ClearLog();
    h.view.OnVScroll(c.nCode, c.nTrackPos);
    EXPECT_EQ(h.view.GetTopLine(), c.nTopAfter);
    // The rows of "line 10" to "line 99" reach 20 + 8 × 8 pixels; the rest of each row is the
    // window's colour and stays where it is.
    Lines expected;
    // A message that leaves the top line where it was must log nothing at all, not even a new bar
    // position.
    if (c.nTopBefore != c.nTopAfter) {
        expected = VerticalScrollLog(c.nTopBefore - c.nTopAfter, 84, c.nShownBottom, 640, 320);
        expected.push_back("scrollbar V pos " + std::to_string(c.nTopAfter));
    }
    EXPECT_EQ(h.wnd.m_log, expected);
}

INSTANTIATE_TEST_SUITE_P(ViewScroll, VScroll, testing::ValuesIn(kVScrollCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The page step comes from the bar and the bottom from the window. A stored page of 5 moves 5 - 1
// = 4 lines, from 30 to 34, while SB_BOTTOM still gives 100 - 20 + 1 = 81.
TEST(ViewScroll, PageStepUsesThePageStoredInTheBar)
{
    CViewHarness<CProbeView> h(NumberedLines(100), 640, 320);
    h.wnd.m_bars[SB_VERT].nPage = 5;  // the bar as another pane of the splitter last set it
    h.view.m_nTopLine = 30;
    h.view.OnVScroll(SB_PAGEDOWN, 0);
    EXPECT_EQ(h.view.GetTopLine(), 34);
    h.view.OnVScroll(SB_BOTTOM, 0);
    EXPECT_EQ(h.view.GetTopLine(), 81) << "the bottom is found from the visible rows";
}

// ---- Horizontal scroll-bar messages ---------------------------------------------------------

struct HScrollCase {
    // One message and the first column it should lead to. A page moves 77 - 1 = 76 columns, so 100
    // goes back to 24. The right end is 200 - 77 + 1 = 124, and a thumb position beyond the text
    // is held to 199, the last column.
    const char* name;
    int nFirstBefore;
    int nCode;
    int nTrackPos;
    int nFirstAfter;
    // The rectangle that moves, from the margin's right edge at x = 20: the rows whose text
    // shows before or after, as far right as any of it.
    int nRight;
    // 32 when "abc" in the second row shows before or after the move, 16 when only the long line
    // does, as between columns 10 and 9. It is 0 where nothing moves.
    int nBottom;
};

void PrintTo(const HScrollCase& c, std::ostream* os) { *os << c.name; }

// A longest line of 200 columns in 77 visible columns above "abc"; the window is 640 × 320.
const HScrollCase kHScrollCases[] = {
    {"line_right", 0, SB_LINERIGHT, 0, 1, 640, 32},
    {"line_left", 10, SB_LINELEFT, 0, 9, 640, 16},
    {"page_right", 0, SB_PAGERIGHT, 0, 76, 640, 32},
    {"page_left", 100, SB_PAGELEFT, 0, 24, 640, 16},
    {"left", 100, SB_LEFT, 0, 0, 640, 32},
    {"right", 0, SB_RIGHT, 0, 124, 640, 32},
    {"thumb", 0, SB_THUMBTRACK, 33, 33, 640, 32},
    {"thumb_beyond", 0, SB_THUMBTRACK, 900, 199, 640, 32},
    // The long line's last column and its end: 20 + 3 × 8.
    {"line_left_near_the_end", 199, SB_LINELEFT, 0, 198, 44, 16},
    {"line_left_at_0_stays", 0, SB_LINELEFT, 0, 0, 0, 0},
    {"line_right_at_the_last_column_stays", 199, SB_LINERIGHT, 0, 199, 0, 0},
    {"end_scroll", 10, SB_ENDSCROLL, 0, 10, 0, 0},
};

class HScroll : public testing::TestWithParam<HScrollCase> {};

// The scrolled rectangle and its clip both begin at x = 20, so the margin to the left of the text
// stays in place.
TEST_P(HScroll, MovesTheFirstColumnAndKeepsTheMargin)
{
    const HScrollCase& c = GetParam();
    CViewHarness<CProbeView> h(std::string(200, 'x') + "\nabc", 640, 320);
    h.view.m_nFirstColumn = c.nFirstBefore;
    h.wnd.m_nTrackPos = c.nTrackPos;
    h.wnd.ClearLog();
    h.view.OnHScroll(c.nCode, c.nTrackPos);
    EXPECT_EQ(h.view.GetFirstColumn(), c.nFirstAfter);
    // Positive when the first column gets smaller, which moves the text to the right by 8 pixels a
    // column.
    const int d = c.nFirstBefore - c.nFirstAfter;
    Lines expected;
    if (d != 0) {
        const std::string rc = "20,0," + std::to_string(c.nRight) + "," + std::to_string(c.nBottom);
        expected = {"scroll " + std::to_string(8 * d) + ",0 rect " + rc + " clip " + rc, "update",
                    "scrollbar H pos " + std::to_string(c.nFirstAfter)};
    }
    Lines log;
    // Scrolling sideways also refreshes the caret. Those entries are left out here and checked in
    // HorizontalScrollRefreshesTheCaret.
    for (const std::string& s : h.wnd.m_log)
        if (!s.starts_with("caret"))
            log.push_back(s);
    EXPECT_EQ(log, expected);
}

INSTANTIATE_TEST_SUITE_P(ViewScroll, HScroll, testing::ValuesIn(kHScrollCases),
                         [](const auto& info) { return std::string(info.param.name); });

// With no columns to scroll over, every target must come out as 0, including SB_RIGHT, whose usual
// target is counted back from the longest line.
TEST(ViewScroll, HorizontalScrollOfAnEmptyTextStaysAtColumn0)
{
    CViewHarness<CProbeView> h("", 640, 320);
    for (int nCode : {SB_LINERIGHT, SB_PAGERIGHT, SB_RIGHT, SB_LINELEFT}) {
        h.wnd.ClearLog();
        h.view.OnHScroll(nCode, 0);
        EXPECT_EQ(h.view.GetFirstColumn(), 0) << "code " << nCode;
        EXPECT_EQ(h.wnd.LogOf("scroll"), Lines{}) << "code " << nCode;
    }
}

TEST(ViewScroll, HorizontalScrollRefreshesTheCaret)
{
    CViewHarness<CProbeView> h(std::string(200, 'x'), 640, 320);
    // The focus is needed to see a caret being created; tests that leave it out log "caret hide"
    // instead.
    h.Focus();
    h.view.m_ptCaret = CPoint(10, 0);
    h.view.m_nFirstColumn = 2;
    h.wnd.m_nTrackPos = 5;
    h.wnd.ClearLog();
    h.view.OnHScroll(SB_THUMBTRACK, 5);
    // From column 2 to 5 the text moves 3 × 8 = 24 pixels to the left. The caret in column 10 is
    // then five columns in, at 20 + 5 × 8 = 60.
    EXPECT_EQ(h.wnd.m_log, (Lines{"scroll -24,0 rect 20,0,640,16 clip 20,0,640,16", "update", "scrollbar H pos 5",
                                  "caret create 2x16", "caret pos 60,0", "caret show"}));
    h.wnd.ClearLog();
    h.view.OnHScroll(SB_ENDSCROLL, 0);
    EXPECT_EQ(h.wnd.m_log, Lines{}) << "a code that scrolls nothing leaves the caret alone";
    // The first column becomes 11, one past the caret's column 10.
    h.wnd.m_nTrackPos = 11;
    h.wnd.ClearLog();
    h.view.OnHScroll(SB_THUMBTRACK, 11);
    EXPECT_EQ(h.wnd.LogOf("caret"), Lines{"caret hide"}) << "the caret's column scrolled out on the left";
}

// ---- Scrolling primitives -------------------------------------------------------------------

TEST(ViewScroll, PrimitivesScrollInOneStepAndDoNothingForTheCurrentPosition)
{
    // The last line of 300 columns makes the text wide enough to scroll sideways. It lies below
    // the window throughout, so it does not widen the rectangles that move.
    CViewHarness<CProbeView> h(NumberedLines(100) + "\n" + std::string(300, 'y'), 640, 320);
    h.wnd.ClearLog();
    h.view.ScrollToTopLine(0, false, true);
    h.view.ScrollToFirstColumn(0, false, true);
    EXPECT_EQ(h.wnd.m_log, Lines{});

    h.view.ScrollToTopLine(3, false, false);
    h.view.ScrollToTopLine(1, true, true);
    h.view.ScrollToFirstColumn(7, false, true);
    h.view.ScrollToFirstColumn(4, true, false);
    // "line 10" and on reach 20 + 8 × 8 pixels at column 0; at column 7 only they show, one
    // cell each; at column 4 they reach 20 + 4 × 8.
    Lines expected = VerticalScrollLog(-3, 84, 320, 640, 320);
    for (const std::string& s : VerticalScrollLog(2, 84, 320, 640, 320))
        expected.push_back(s);
    for (const char* psz : {"scrollbar V pos 1", "scroll -56,0 rect 20,0,84,320 clip 20,0,84,320", "update",
                            "scrollbar H pos 7", "scroll 24,0 rect 20,0,52,320 clip 20,0,52,320", "update"})
        expected.push_back(psz);
    EXPECT_EQ(h.wnd.m_log, expected);
    EXPECT_EQ(h.view.GetTopLine(), 1);
    EXPECT_EQ(h.view.GetFirstColumn(), 4);
}

// ---- Scroll bars ----------------------------------------------------------------------------

TEST(ViewScroll, BarsDescribeTheTextAndTheWindow)
{
    CViewHarness<CProbeView> h(NumberedLines(100) + "\n" + std::string(200, 'y'), 640, 320);
    h.view.m_nTopLine = 12;
    h.view.m_nFirstColumn = 3;
    h.wnd.ClearLog();
    // With false the whole bar is described, with true only the position is set. The flag for
    // disabling keeps a bar that is not needed in sight, so the window's inner size does not
    // change.
    h.view.UpdateVertScrollBar(false);
    h.view.UpdateHorzScrollBar(false);
    h.view.UpdateVertScrollBar(true);
    h.view.UpdateHorzScrollBar(true);
    EXPECT_EQ(h.wnd.m_log, (Lines{
                               "scrollbar V range 0..100 page 20 pos 12 disablenoscroll",
                               "scrollbar H range 0..199 page 77 pos 3 disablenoscroll",
                               "scrollbar V pos 12",
                               "scrollbar H pos 3",
                           }));
}

// The limit itself counts as fitting: 30 lines of 16 pixels fill the height of 480, and 77 columns
// of 8 pixels end at 636 in a width of 640.
TEST(ViewScroll, FullBarUpdateScrollsBackWhenTheTextFitsExactly)
{
    CViewHarness<CProbeView> h(NumberedLines(30), 640, 480);
    h.view.m_nTopLine = 1;
    h.view.UpdateVertScrollBar(false);
    EXPECT_EQ(h.view.GetTopLine(), 0);

    CViewHarness<CProbeView> w(std::string(77, 'x'), 640, 480);
    w.view.m_nFirstColumn = 1;
    w.view.UpdateHorzScrollBar(false);
    EXPECT_EQ(w.view.GetFirstColumn(), 0);
}

// Only the full update corrects the scroll position. It repaints the window instead of scrolling
// it, and does so before describing the bar, which is why the bar already gets position 0.
TEST(ViewScroll, FullBarUpdateScrollsBackWhenTheTextFits)
{
    CViewHarness<CProbeView> h(NumberedLines(10), 640, 480);
    h.view.m_nTopLine = 5;
    h.wnd.ClearLog();
    h.view.UpdateVertScrollBar(true);
    EXPECT_EQ(h.view.GetTopLine(), 5) << "a position update leaves the top line";
    EXPECT_EQ(h.wnd.m_log, Lines{"scrollbar V pos 5"});

    h.wnd.ClearLog();
    h.view.UpdateVertScrollBar(false);
    EXPECT_EQ(h.view.GetTopLine(), 0);
    EXPECT_EQ(h.wnd.m_log, (Lines{"invalidate all erase", "caret hide",
                                  "scrollbar V range 0..9 page 30 pos 0 disablenoscroll"}));
}

// The longest line decides: ten columns give the range 0..9 and fit into 77, so the first column
// returns to 0.
TEST(ViewScroll, FullBarUpdateScrollsBackWhenTheLinesFitTheWidth)
{
    CViewHarness<CProbeView> h("abcdefghij\nabc", 640, 480);
    h.view.m_nFirstColumn = 4;
    h.wnd.ClearLog();
    h.view.UpdateHorzScrollBar(false);
    EXPECT_EQ(h.view.GetFirstColumn(), 0);
    EXPECT_EQ(h.wnd.m_log, (Lines{"invalidate all erase", "caret hide",
                                  "scrollbar H range 0..9 page 77 pos 0 disablenoscroll"}));
}

// One line more than the 30 rows is enough to keep the position. The log holds the bar alone, so
// nothing is repainted either.
TEST(ViewScroll, FullBarUpdateKeepsTheTopLineWhenTheTextDoesNotFit)
{
    CViewHarness<CProbeView> h(NumberedLines(31), 640, 480);
    h.view.m_nTopLine = 5;
    h.wnd.ClearLog();
    h.view.UpdateVertScrollBar(false);
    EXPECT_EQ(h.view.GetTopLine(), 5);
    EXPECT_EQ(h.wnd.m_log, Lines{"scrollbar V range 0..30 page 30 pos 5 disablenoscroll"});
}

TEST(ViewScroll, LineCountChangeThatMakesTheTextFitScrollsBack)
{
    CViewHarness<CProbeView> h(NumberedLines(40), 640, 480);
    h.view.m_nTopLine = 8;
    ASSERT_TRUE(h.buffer.DeleteRaw(nullptr, 20, 0, 39, 7));  // 21 lines are left: they fit
    EXPECT_EQ(h.view.GetTopLine(), 0);
}

// ---- Bringing a position into view ----------------------------------------------------------

struct VisibleCase {
    const char* name;
    int nTop;
    int nFirst;
    CPoint pos;
    int nTopAfter;
    int nFirstAfter;
};

void PrintTo(const VisibleCase& c, std::ostream* os) { *os << c.name; }

// 100 lines in 20 rows; line 0 is 300 columns long and the window shows 80 columns.
const VisibleCase kVisibleCases[] = {
    {"visible_already", 10, 0, {3, 15}, 10, 0},
    {"last_whole_row", 10, 0, {0, 29}, 10, 0},
    {"one_below", 10, 0, {0, 30}, 11, 0},
    {"two_below_scrolls_two", 10, 0, {0, 31}, 12, 0},
    {"far_below_becomes_the_last_row", 10, 0, {0, 90}, 71, 0},
    {"above_becomes_the_top", 10, 0, {0, 5}, 5, 0},
    {"top_line_itself", 10, 0, {0, 10}, 10, 0},
    {"column_80_counts_as_visible", 0, 0, {80, 0}, 0, 0},
    {"column_81_scrolls_one", 0, 0, {81, 0}, 0, 1},
    {"far_right", 0, 0, {250, 0}, 0, 170},
    {"left_of_the_first_column", 0, 100, {30, 0}, 0, 30},
    {"first_column_itself", 0, 100, {100, 0}, 0, 100},
    {"both_directions", 50, 0, {200, 0}, 0, 120},
};

class MakePosVisible : public testing::TestWithParam<VisibleCase> {};

TEST_P(MakePosVisible, ScrollsAsLittleAsNeeded)
{
    const VisibleCase& c = GetParam();
    CViewHarness<CProbeView> h(std::string(300, 'x') + "\n" + NumberedLines(99), 660, 320);
    // The expected columns all rest on this width: (660 - 20) / 8 = 80. If it differed, the
    // comparisons below would say nothing useful.
    ASSERT_EQ(h.view.VisibleColumnCount(), 80);
    h.view.m_nTopLine = c.nTop;
    h.view.m_nFirstColumn = c.nFirst;
    h.wnd.ClearLog();
    h.view.MakePosVisible(c.pos);
    EXPECT_EQ(h.view.GetTopLine(), c.nTopAfter);
    EXPECT_EQ(h.view.GetFirstColumn(), c.nFirstAfter);

    Lines expected;
    if (c.nTopAfter != c.nTop) {
        // Line 0 is not in view before or after: "line 98" is the widest, 20 + 8 × 8.
        expected = VerticalScrollLog(c.nTop - c.nTopAfter, 84, 320, 660, 320);
        expected.push_back("scrollbar V pos " + std::to_string(c.nTopAfter));
    }
    // The sideways move is logged after the vertical one, so its entries have to be appended
    // second.
    if (c.nFirstAfter != c.nFirst) {
        // Only line 0 is long enough to show beyond column 7, and it is in view: its row moves,
        // or every row when the view comes back to column 0.
        const std::string rc = std::min(c.nFirst, c.nFirstAfter) < 8 ? "20,0,660,320" : "20,0,660,16";
        for (const std::string& s :
             {"scroll " + std::to_string(8 * (c.nFirst - c.nFirstAfter)) + ",0 rect " + rc + " clip " + rc,
              std::string("update"), "scrollbar H pos " + std::to_string(c.nFirstAfter), std::string("caret hide")})
            expected.push_back(s);
    }
    EXPECT_EQ(h.wnd.m_log, expected);
}

INSTANTIATE_TEST_SUITE_P(ViewScroll, MakePosVisible, testing::ValuesIn(kVisibleCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Character 22 comes after 21 tabs and the 'a', at column 21 × 4 + 1 = 85, so the first column has
// to be 85 - 80 = 5. Counted in characters it would be 22, well in view, and nothing would scroll.
TEST(ViewScroll, MakePosVisibleMeasuresColumnsWithTabs)
{
    CViewHarness<CProbeView> h("\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\tab", 660, 320);  // 21 tabs: 'a' at 84
    h.view.MakePosVisible(CPoint(22, 0));
    EXPECT_EQ(h.view.GetFirstColumn(), 5);
}

}  // namespace
