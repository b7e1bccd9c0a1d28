// The caret, focus changes and the mouse cursor's shape.
#include "tests/support/ViewProbe.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

using Lines = std::vector<std::string>;

namespace {

// The three log entries of a refresh that shows the caret, in the order the window receives them.
// The tests clear the log first and compare it whole, so an extra entry or another order fails as
// well.
Lines Shown(int x, int y)
{
    return {"caret create 2x16", "caret pos " + std::to_string(x) + "," + std::to_string(y), "caret show"};
}

// ---- Caret ----------------------------------------------------------------------------------

TEST(ViewCaret, HiddenWithoutFocus)
{
    CViewHarness<CProbeView> h("abc");
    // Focus() has not been called on this harness, so the refresh must end in a lone hide, with no
    // create or position entry.
    h.wnd.ClearLog();
    h.view.RefreshCaret();
    EXPECT_EQ(h.wnd.m_log, Lines{"caret hide"});
}

TEST(ViewCaret, CreatedAnewOnEveryRefresh)
{
    CViewHarness<CProbeView> h("abc\n\tdef");
    h.Focus();
    // Character 2 of "\tdef" stands behind the tab and the 'd', at screen column 5 with tab stops
    // every 4 columns, so x is 20 + 5 * 8 = 60 and y is 1 * 16 = 16.
    h.view.m_ptCaret = CPoint(2, 1);
    h.wnd.ClearLog();
    h.view.RefreshCaret();
    // Nothing has changed since the first refresh, yet all three entries are expected again.
    h.view.RefreshCaret();
    Lines expected = Shown(60, 16);
    for (const std::string& s : Shown(60, 16))
        expected.push_back(s);
    EXPECT_EQ(h.wnd.m_log, expected);
}

struct CaretCase {
    const char* name;
    int nTop;
    int nFirst;
    CPoint caret;
    bool bShown;
    CPoint pt;  // client position when shown
};

// GoogleTest prints a failing parameter through this function; it finds it by argument lookup, so
// it must stay in the namespace of the type.
void PrintTo(const CaretCase& c, std::ostream* os) { *os << c.name; }

// 60 lines, line 0 is 300 columns long; 30 rows of 77 columns.
const CaretCase kCaretCases[] = {
    {"at_start", 0, 0, {0, 0}, true, {20, 0}},
    {"below_the_window_is_placed_outside", 0, 0, {2, 50}, true, {36, 800}},
    {"above_the_window_is_placed_outside", 10, 0, {1, 2}, true, {28, -128}},
    {"right_of_the_window", 0, 0, {200, 0}, true, {1620, 0}},
    {"at_the_first_column", 0, 5, {5, 0}, true, {20, 0}},
    {"left_of_the_first_column_is_hidden", 0, 5, {4, 0}, false, {}},
};

class CaretPlacement : public testing::TestWithParam<CaretCase> {};

TEST_P(CaretPlacement, ShownWhereTheTextIs)
{
    const CaretCase& c = GetParam();
    CViewHarness<CProbeView> h(std::string(300, 'x') + "\n" + NumberedLines(59));
    h.Focus();
    h.view.m_nTopLine = c.nTop;
    h.view.m_nFirstColumn = c.nFirst;
    h.view.m_ptCaret = c.caret;
    h.wnd.ClearLog();
    h.view.RefreshCaret();
    EXPECT_EQ(h.wnd.m_log, c.bShown ? Shown(c.pt.x, c.pt.y) : Lines{"caret hide"});
}

// GoogleTest wants these names unique and made of letters, digits and underscores, which binds the
// names in the table.
INSTANTIATE_TEST_SUITE_P(ViewCaret, CaretPlacement, testing::ValuesIn(kCaretCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ViewCaret, SuspendedCaretStaysHiddenUntilResumed)
{
    CViewHarness<CProbeView> h("abc\ndef");
    h.Focus();
    h.wnd.ClearLog();
    h.view.SuspendCaret();
    // The move made while suspended is not lost: ResumeCaret below shows the caret at (1,1), which
    // is pixel 28,16.
    h.view.PlaceCaret(CPoint(1, 1));
    // The extra parentheses keep the macro from splitting the braced list at its comma.
    EXPECT_EQ(h.wnd.m_log, (Lines{"caret hide", "caret hide"}));
    EXPECT_FALSE(h.wnd.m_bCaretShown);

    h.wnd.ClearLog();
    h.view.ResumeCaret();
    EXPECT_EQ(h.wnd.m_log, Shown(28, 16));
    EXPECT_TRUE(h.wnd.m_bCaretShown);
}

// ---- Focus ----------------------------------------------------------------------------------

TEST(ViewCaret, GainingFocusRepaintsTheSelectionAndShowsTheCaret)
{
    CViewHarness<CProbeView> h(NumberedLines(10));
    h.view.SetSelRange(CPoint(3, 4), CPoint(1, 2));
    h.view.m_ptCaret = CPoint(1, 2);
    h.wnd.ClearLog();
    h.view.OnSetFocus();
    EXPECT_TRUE(h.view.m_bHasFocus);
    Lines expected{"invalidate 0,32,640,80"};
    for (const std::string& s : Shown(28, 32))
        expected.push_back(s);
    EXPECT_EQ(h.wnd.m_log, expected);

    // An empty selection needs no repaint.
    h.view.OnKillFocus();
    // Focus was taken away first, so that the next OnSetFocus is a real gain; clearing the log
    // afterwards drops what these two calls wrote.
    h.view.SetSelRange(CPoint(1, 2), CPoint(1, 2));
    h.wnd.ClearLog();
    h.view.OnSetFocus();
    EXPECT_EQ(h.wnd.m_log, Shown(28, 32));
}

TEST(ViewCaret, LosingFocusHidesTheCaretAndRepaintsTheSelection)
{
    CViewHarness<CProbeView> h(NumberedLines(10));
    h.Focus();
    h.view.SetSelRange(CPoint(0, 6), CPoint(2, 5));
    h.wnd.ClearLog();
    h.view.OnKillFocus();
    EXPECT_FALSE(h.view.m_bHasFocus);
    EXPECT_EQ(h.wnd.m_log, (Lines{"caret hide", "invalidate 0,80,640,112"}));
}

TEST(ViewCaret, LosingFocusEndsAMouseSelection)
{
    CViewHarness<CProbeView> h(NumberedLines(10));
    h.Focus();
    // A mouse selection in progress: button held, mouse captured, auto-scroll timer running.
    h.wnd.SetCapture();
    // The view keeps the timer's id in this field; the test expects the kill to name that same
    // timer.
    h.view.m_uAutoScrollTimer = h.wnd.SetTimer(AUTOSCROLL_TIMER_ID, 100);
    h.view.m_bMouseSelecting = true;
    h.wnd.ClearLog();

    h.view.OnKillFocus();
    EXPECT_FALSE(h.view.m_bMouseSelecting);
    EXPECT_FALSE(h.wnd.m_bCaptured);
    EXPECT_TRUE(h.wnd.m_timers.empty());
    // No invalidate entry, because nothing is selected here.
    EXPECT_EQ(h.wnd.m_log, (Lines{"caret hide", "release capture", "timer kill 1001"}));

    // Without a mouse selection neither the capture nor a timer is touched.
    h.Focus();
    h.wnd.ClearLog();
    h.view.OnKillFocus();
    EXPECT_EQ(h.wnd.m_log, Lines{"caret hide"});
}

// ---- Cursor shape ---------------------------------------------------------------------------

struct CursorCase {
    const char* name;
    // Client pixels: column n covers x from 20 + 8n to 27 + 8n. Selected columns 2 and 3 therefore
    // reach from 36 to 51, and 52 is the first pixel behind them.
    CPoint ptMouse;
    CursorShape shape;
};

void PrintTo(const CursorCase& c, std::ostream* os) { *os << c.name; }

// Lines "abcdef" and "\tx" with (2,0)-(4,0) selected.
const CursorCase kCursorCases[] = {
    {"margin_left", {0, 5}, CursorShape::Margin},
    {"margin_right_edge", {19, 5}, CursorShape::Margin},
    {"margin_next_to_selection", {10, 5}, CursorShape::Margin},
    {"unselected_character", {20, 5}, CursorShape::IBeam},
    {"first_selected_character", {36, 5}, CursorShape::Arrow},
    {"right_half_of_last_selected_character", {51, 5}, CursorShape::Arrow},
    {"character_after_the_selection", {52, 5}, CursorShape::IBeam},
    {"beyond_the_line_end", {300, 5}, CursorShape::IBeam},
    {"second_line", {40, 20}, CursorShape::IBeam},
    {"below_the_text", {36, 400}, CursorShape::IBeam},
};

class CursorShapes : public testing::TestWithParam<CursorCase> {};

TEST_P(CursorShapes, FollowTheMouse)
{
    const CursorCase& c = GetParam();
    CViewHarness<CProbeView> h("abcdef\n\tx");
    h.Focus();
    h.view.SetSelRange(CPoint(4, 0), CPoint(2, 0));
    // OnSetCursor takes no position, so the mouse is placed in the fake window beforehand.
    h.wnd.m_ptMouse = c.ptMouse;
    h.wnd.ClearLog();
    EXPECT_TRUE(h.view.OnSetCursor());
    // Exactly one cursor change per call; a shape set first and then replaced would count as two.
    EXPECT_EQ(h.wnd.LogOf("cursor").size(), 1u);
    EXPECT_EQ(h.wnd.m_cursor, c.shape);
}

INSTANTIATE_TEST_SUITE_P(ViewCaret, CursorShapes, testing::ValuesIn(kCursorCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ViewCaret, CursorOverASelectionOnAScrolledView)
{
    CViewHarness<CProbeView> h("0\n1\n2\nabcdefgh");
    h.view.m_nTopLine = 3;
    h.view.m_nFirstColumn = 4;
    h.view.SetSelRange(CPoint(5, 3), CPoint(7, 3));
    h.wnd.m_ptMouse = CPoint(20 + 8 + 3, 4);  // column 5
    h.view.OnSetCursor();
    EXPECT_EQ(h.wnd.m_cursor, CursorShape::Arrow);
    h.wnd.m_ptMouse = CPoint(20 + 3, 4);  // column 4
    h.view.OnSetCursor();
    EXPECT_EQ(h.wnd.m_cursor, CursorShape::IBeam);
}

}  // namespace
