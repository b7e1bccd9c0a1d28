// The mouse in the text view: clicks and drags by characters, words and lines, Shift and Ctrl,
// the press on the selection that may become a drag, the right button, the auto-scroll timer,
// the loss of focus, and dragging the selection out with the drop scripted.
#include "editor/buffer/UndoGroup.h"
#include "res/Accelerators.h"
#include "res/Resource.h"
#include "tests/support/CaseName.h"
#include "tests/support/ViewProbe.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

using Lines = std::vector<std::string>;

namespace {

using kxtest::PrintTo;

// The fake window's cells are 8 × 16 pixels and the text starts right of the 20-pixel margin.
// L and R are points in the left and right half of the cell of a column; M is in the margin.
constexpr CPoint L(int nColumn, int nLine)
{
    return CPoint(20 + 8 * nColumn + 1, 16 * nLine + 4);
}
constexpr CPoint R(int nColumn, int nLine)
{
    return CPoint(20 + 8 * nColumn + 6, 16 * nLine + 4);
}
constexpr CPoint M(int nLine)
{
    return CPoint(5, 16 * nLine + 4);
}
constexpr CPoint Off(CPoint pt, int dx, int dy)
{
    return CPoint(pt.x + dx, pt.y + dy);
}

// A view that tells what a drag did to it.
class CMouseView : public CProbeView {
public:
    using CVantorTextView::m_bDragPending;
    using CVantorTextView::m_bSelectByLine;
    using CVantorTextView::m_bSelectByWord;

    void OnDragSourceDone(DROPEFFECT effect) override
    {
        std::string text;
        ExtractText(m_ptDragFrom, m_ptDragTo, text);
        m_events.push_back("done " + std::to_string(effect) + (m_bDragSourceActive ? " active" : "") + " \"" +
                           text + "\"");
    }
    void OnAfterEdit(int, std::string_view) override
    {
        m_events.push_back(std::string("group closed") + (m_bDragSourceActive ? " active" : ""));
    }

    std::vector<std::string> m_events;
};

using Harness = CViewHarness<CMouseView>;

// Caret and selection as the mouse leaves them: '[' and ']' enclose the selection (when not
// empty), '|' is the caret, which need not be an end of it. After the text: "selecting" while
// the button holds a mouse selection, "drag-pending" after a press on the selection, and
// "dragged" when the step ran the drag loop.
std::string Shown(Harness& h)
{
    auto& v = h.view;
    CPoint ptFirst, ptLast;
    v.GetSelRange(ptFirst, ptLast);
    const bool bSelection = !(ptFirst == ptLast);
    std::string out;
    for (int nLine = 0; nLine < h.buffer.LineCount(); ++nLine) {
        if (nLine > 0)
            out += '\n';
        const std::string_view line = h.buffer.LineText(nLine);
        for (int nChar = 0; nChar <= int(line.size()); ++nChar) {
            const CPoint pt(nChar, nLine);
            if (bSelection && pt == ptLast)
                out += ']';
            if (bSelection && pt == ptFirst)
                out += '[';
            if (v.m_ptCaret == pt)
                out += '|';
            if (nChar < int(line.size()))
                out += line[size_t(nChar)];
        }
    }
    if (v.m_bMouseSelecting)
        out += " selecting";
    if (v.m_bDragPending)
        out += " drag-pending";
    if (!h.wnd.LogOf("drag start").empty())
        out += " dragged";
    return out;
}

enum class Ev { Down, ShiftDown, CtrlDown, CtrlShiftDown, Move, Up, DblClk, Right, ShiftRight };

struct Step {
    Ev ev;
    CPoint pt;
    const char* shown;
};

struct GestureCase {
    const char* name;
    const char* before;  // caret notation: '[' the anchor, '|' the caret
    std::vector<Step> steps;
    int nDragDistance = 0;
    int nFirstColumn = 0;
};

void Perform(Harness& h, const Step& s)
{
    h.wnd.m_keysDown.clear();
    if (s.ev == Ev::ShiftDown || s.ev == Ev::CtrlShiftDown)
        h.wnd.m_keysDown[VK_SHIFT] = true;
    if (s.ev == Ev::CtrlDown || s.ev == Ev::CtrlShiftDown)
        h.wnd.m_keysDown[VK_CONTROL] = true;
    switch (s.ev) {
    case Ev::Down:
    case Ev::ShiftDown:
    case Ev::CtrlDown:
    case Ev::CtrlShiftDown: h.view.OnLButtonDown(s.pt); break;
    case Ev::Move: h.view.OnMouseMove(s.pt); break;
    case Ev::Up: h.view.OnLButtonUp(s.pt); break;
    case Ev::DblClk: h.view.OnLButtonDblClk(s.pt); break;
    case Ev::Right: h.view.OnRButtonDown(s.pt); break;
    case Ev::ShiftRight: h.Command(CMD_EXT_CHAR_RIGHT); break;
    }
    h.wnd.m_keysDown.clear();
}

// Ten one-letter lines (line 4 has two), for the margin.
constexpr const char* kLetters = "a\nb\nc\nd\nee\nf\ng\nh\ni\nj";

const GestureCase kGestures[] = {
    // ---- The margin: whole lines ----
    {"margin_click_selects_the_line_with_its_break", "a|b\ncd\nef",
     {{Ev::Down, M(1), "ab\n[|cd\n]ef selecting"}, {Ev::Up, M(1), "ab\n[cd\n]|ef"}}},
    {"margin_click_on_the_last_line_ends_at_its_end", "|ab\ncd\nef",
     {{Ev::Down, M(2), "ab\ncd\n[|ef] selecting"}, {Ev::Up, M(2), "ab\ncd\n[ef]|"}}},
    {"margin_drag_down_selects_lines_3_to_7", kLetters,
     {{Ev::Down, M(3), "a\nb\nc\n[|d\n]ee\nf\ng\nh\ni\nj selecting"},
      {Ev::Move, M(7), "a\nb\nc\n[d\nee\nf\ng\n|h\n]i\nj selecting"},
      {Ev::Up, M(7), "a\nb\nc\n[d\nee\nf\ng\nh\n]|i\nj"}}},
    {"margin_drag_up_ends_at_the_upper_line", kLetters,
     {{Ev::Down, M(7), "a\nb\nc\nd\nee\nf\ng\n[|h\n]i\nj selecting"},
      {Ev::Move, M(3), "a\nb\nc\n[|d\nee\nf\ng\nh\n]i\nj selecting"},
      {Ev::Up, M(3), "a\nb\nc\n[|d\nee\nf\ng\nh\n]i\nj"}}},
    {"margin_drag_leaving_the_margin_goes_on_by_characters", kLetters,
     {{Ev::Down, M(3), "a\nb\nc\n[|d\n]ee\nf\ng\nh\ni\nj selecting"},
      {Ev::Move, L(1, 4), "a\nb\nc\n[d\ne]|e\nf\ng\nh\ni\nj selecting"},
      // Back in the margin it stays a character selection.
      {Ev::Move, M(5), "a\nb\nc\n[d\nee\n]|f\ng\nh\ni\nj selecting"},
      {Ev::Up, M(9), "a\nb\nc\n[d\nee\n]|f\ng\nh\ni\nj"}}},
    {"shift_margin_click_below_the_anchor", "a\nb\nc\nd\ne|e\nf\ng\nh\ni\nj",
     {{Ev::ShiftDown, M(9), "a\nb\nc\nd\n[ee\nf\ng\nh\ni\n|j] selecting"},
      {Ev::Up, M(9), "a\nb\nc\nd\n[ee\nf\ng\nh\ni\nj]|"}}},
    {"shift_margin_click_above_the_anchor", "a\nb\nc\nd\ne|e\nf\ng\nh\ni\nj",
     {{Ev::ShiftDown, M(2), "a\nb\n[|c\nd\nee\n]f\ng\nh\ni\nj selecting"},
      {Ev::Up, M(2), "a\nb\n[|c\nd\nee\n]f\ng\nh\ni\nj"}}},
    {"ctrl_margin_click_selects_everything_without_a_mouse_selection", "a|b\ncd",
     {{Ev::CtrlDown, M(0), "[ab\ncd]|"}, {Ev::Up, M(0), "[ab\ncd]|"}}},
    // Scrolled right, a margin point is the first visible column: the drag that comes back
    // into the margin ends there, not one or two columns to the left of it.
    {"margin_point_on_a_scrolled_view_is_the_first_visible_column", "|abcdefgh\nabcdefgh",
     {{Ev::Down, L(2, 0), "abcde|fgh\nabcdefgh selecting"},
      {Ev::Move, CPoint(3, 4), "abc[|de]fgh\nabcdefgh selecting"}},
     0, 3},

    // ---- Characters ----
    {"click_places_the_caret_before_the_cell", "|ld value_2,b",
     {{Ev::Down, L(3, 0), "ld |value_2,b selecting"}, {Ev::Up, L(3, 0), "ld |value_2,b"}}},
    {"click_in_the_right_half_places_it_after", "|ld value_2,b", {{Ev::Down, R(3, 0), "ld v|alue_2,b selecting"}}},
    {"drag_forward", "|ld value_2,b",
     {{Ev::Down, L(3, 0), "ld |value_2,b selecting"},
      {Ev::Move, L(7, 0), "ld [valu]|e_2,b selecting"},
      {Ev::Up, L(7, 0), "ld [valu]|e_2,b"}}},
    {"drag_backward_and_the_release_point_is_not_used", "|ld value_2,b",
     {{Ev::Down, L(7, 0), "ld valu|e_2,b selecting"},
      {Ev::Move, L(3, 0), "ld [|valu]e_2,b selecting"},
      {Ev::Up, L(10, 0), "ld [|valu]e_2,b"}}},
    {"shift_click_extends_from_the_anchor", "ld |value_2,b",
     {{Ev::ShiftDown, L(10, 0), "ld [value_2]|,b selecting"}, {Ev::Up, L(10, 0), "ld [value_2]|,b"}}},
    {"click_beyond_the_line_end_and_below_the_text", "|ab\ncd",
     {{Ev::Down, L(30, 0), "ab|\ncd selecting"}, {Ev::Move, L(1, 9), "ab[\nc]|d selecting"}}},

    // ---- Words ----
    {"double_click_inside_a_word", "|ld value_2,b",
     {{Ev::Down, L(5, 0), "ld va|lue_2,b selecting"},
      {Ev::Up, L(5, 0), "ld va|lue_2,b"},
      {Ev::DblClk, L(5, 0), "ld [value_2]|,b selecting"},
      {Ev::Up, L(5, 0), "ld [value_2]|,b"}}},
    {"double_click_just_after_the_comma_selects_b", "|ld value_2,b", {{Ev::DblClk, R(10, 0), "ld value_2,[b]| selecting"}}},
    {"double_click_between_two_blanks_only_moves_the_caret", "|ld  a",
     {{Ev::DblClk, R(2, 0), "ld | a selecting"}, {Ev::Up, R(2, 0), "ld | a"}}},
    {"double_click_then_drag_extends_by_words", "|one two three",
     {{Ev::DblClk, L(5, 0), "one [two]| three selecting"},
      {Ev::Move, L(9, 0), "one [two three]| selecting"},
      {Ev::Move, L(1, 0), "[one two]| three selecting"}}},
    {"ctrl_drag_selects_both_words_whole", "|one two three four",
     {{Ev::CtrlDown, L(1, 0), "[one]| two three four selecting"},
      {Ev::Move, L(10, 0), "[one two three]| four selecting"},
      {Ev::Up, L(10, 0), "[one two three]| four"}}},
    {"ctrl_drag_backwards_ends_at_the_first_clicked_word", "|one two three four",
     {{Ev::CtrlDown, L(10, 0), "one two [three]| four selecting"},
      {Ev::Move, L(1, 0), "[one two three]| four selecting"},
      {Ev::Up, L(1, 0), "[one two three]| four"}}},
    {"word_characters_stop_at_punctuation_and_high_bytes", "|(ab_9\xe9x)",
     {{Ev::DblClk, L(2, 0), "([ab_9]|\xe9x) selecting"}}},

    // ---- A press on the selection ----
    {"press_on_the_selection_and_release_places_the_caret", "ld [value_2|,b",
     {{Ev::Down, L(5, 0), "ld [value_2]|,b drag-pending"},
      {Ev::Up, R(5, 0), "ld val|ue_2,b"},
      {Ev::ShiftRight, {}, "ld val[u]|e_2,b"}}},
    {"shift_or_ctrl_press_on_the_selection_is_the_same", "ld [value_2|,b",
     {{Ev::ShiftDown, L(5, 0), "ld [value_2]|,b drag-pending"},
      {Ev::Up, L(5, 0), "ld va|lue_2,b"}}},
    {"a_move_shorter_than_the_drag_distance_does_nothing", "ld [value_2|,b",
     {{Ev::Down, L(5, 0), "ld [value_2]|,b drag-pending"},
      {Ev::Move, Off(L(5, 0), 2, 1), "ld [value_2]|,b drag-pending"},
      {Ev::Up, Off(L(5, 0), 2, 1), "ld va|lue_2,b"}},
     4},
    {"a_move_of_the_drag_distance_starts_the_drag", "ld [value_2|,b",
     {{Ev::Down, L(5, 0), "ld [value_2]|,b drag-pending"},
      {Ev::Move, Off(L(5, 0), 3, 1), "ld [value_2]|,b dragged"},
      {Ev::Up, Off(L(5, 0), 3, 1), "ld [value_2]|,b"}},
     4},
    {"a_press_just_after_the_selection_starts_a_new_one", "ld [value_2|,b",
     {{Ev::Down, L(10, 0), "ld value_2|,b selecting"}}},

    // ---- The right button ----
    {"right_click_on_the_selection_keeps_it", "ld [value_2|,b", {{Ev::Right, L(5, 0), "ld [value_2]|,b"}}},
    {"right_click_outside_moves_the_caret_and_clears_it", "ld [value_2|,b", {{Ev::Right, L(11, 0), "ld value_2,|b"}}},
    {"right_click_rounds_like_the_left_button", "ld [value_2|,b", {{Ev::Right, R(9, 0), "ld value_2|,b"}}},
};

// The step kinds for a failure message.
const char* EvName(Ev ev)
{
    static const char* const kNames[] = {"down",  "shift+down", "ctrl+down", "ctrl+shift+down", "move",
                                         "up",    "dblclk",     "right",     "shift+right key"};
    return kNames[int(ev)];
}

class MouseGestures : public testing::TestWithParam<GestureCase> {};

TEST_P(MouseGestures, LeaveCaretAndSelection)
{
    const GestureCase& c = GetParam();
    CMarkedHarness<CMouseView> h(c.before);
    h.wnd.m_nDragDistance = c.nDragDistance;
    h.view.m_nFirstColumn = c.nFirstColumn;
    for (size_t i = 0; i < c.steps.size(); ++i) {
        h.wnd.ClearLog();
        Perform(h, c.steps[i]);
        EXPECT_EQ(Shown(h), c.steps[i].shown) << "step " << i + 1 << ": " << EvName(c.steps[i].ev);
        // Whatever a step leaves, the wanted column is the caret's.
        EXPECT_EQ(h.view.m_nWantedColumn, h.view.ScreenColumnOf(h.view.m_ptCaret.y, h.view.m_ptCaret.x));
    }
}

INSTANTIATE_TEST_SUITE_P(ViewMouse, MouseGestures, testing::ValuesIn(kGestures),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Capture, timer and cursor --------------------------------------------------------------

TEST(ViewMouse, ASelectionHoldsTheCaptureAndTheTimerUntilTheRelease)
{
    Harness h("ld value_2,b");
    h.Focus();
    h.wnd.ClearLog();
    h.view.OnLButtonDown(L(3, 0));
    EXPECT_EQ(h.wnd.LogOf("capture"), Lines{"capture"});
    EXPECT_EQ(h.wnd.LogOf("timer"), Lines{"timer set 1001 100"});
    EXPECT_TRUE(h.wnd.m_bCaptured);
    h.wnd.ClearLog();
    h.view.OnLButtonUp(L(3, 0));
    EXPECT_EQ(h.wnd.LogOf("release"), Lines{"release capture"});
    EXPECT_EQ(h.wnd.LogOf("timer"), Lines{"timer kill 1001"});
    EXPECT_FALSE(h.wnd.m_bCaptured);
    EXPECT_TRUE(h.wnd.m_timers.empty());

    // Neither a press on the selection, nor Ctrl in the margin, nor a double click during a
    // selection takes the capture or starts a timer.
    h.view.OnLButtonDown(L(3, 0));
    h.view.OnMouseMove(L(8, 0));
    h.view.OnLButtonUp(L(8, 0));
    h.wnd.ClearLog();
    h.view.OnLButtonDown(L(5, 0));
    h.view.OnLButtonUp(L(5, 0));
    h.wnd.m_keysDown[VK_CONTROL] = true;
    h.view.OnLButtonDown(M(0));
    h.wnd.m_keysDown.clear();
    EXPECT_TRUE(h.wnd.LogOf("capture").empty());
    EXPECT_TRUE(h.wnd.LogOf("timer").empty());
    h.view.SetSelRange(CPoint(0, 0), CPoint(0, 0));
    h.view.OnLButtonDown(L(1, 0));
    h.wnd.ClearLog();
    h.view.OnLButtonDblClk(L(5, 0));
    EXPECT_TRUE(h.wnd.LogOf("capture").empty());
    EXPECT_EQ(Shown(h), "l|d value_2,b selecting") << "a double click during a selection changes nothing";
}

TEST(ViewMouse, LeavingTheMarginDuringALineSelectionShowsTheIBeamOnce)
{
    Harness h("ab\ncd\nef");
    h.Focus();
    h.view.OnLButtonDown(M(0));
    h.wnd.ClearLog();
    h.view.OnMouseMove(M(1));
    EXPECT_TRUE(h.wnd.LogOf("cursor").empty());
    h.view.OnMouseMove(L(1, 1));
    EXPECT_EQ(h.wnd.LogOf("cursor"), Lines{"cursor ibeam"});
    EXPECT_FALSE(h.view.m_bSelectByLine);
    EXPECT_FALSE(h.view.m_bSelectByWord);
    h.view.OnMouseMove(L(1, 2));
    EXPECT_EQ(h.wnd.LogOf("cursor").size(), 1u);
}

TEST(ViewMouse, MovesWithoutAButtonDoNothing)
{
    Harness h("ld value_2,b");
    h.Focus();
    h.view.SetSelRange(CPoint(3, 0), CPoint(10, 0));
    h.wnd.ClearLog();
    h.view.OnMouseMove(L(5, 0));
    h.view.OnLButtonUp(L(5, 0));
    EXPECT_EQ(h.wnd.m_log, Lines{});
}

TEST(ViewMouse, LosingTheFocusEndsTheSelectionAndKeepsIt)
{
    Harness h("ld value_2,b");
    h.Focus();
    h.view.OnLButtonDown(L(3, 0));
    h.view.OnMouseMove(L(6, 0));
    h.view.OnKillFocus();
    EXPECT_FALSE(h.wnd.m_bCaptured);
    EXPECT_TRUE(h.wnd.m_timers.empty());
    EXPECT_EQ(Shown(h), "ld [val]|ue_2,b");
    // The release that follows somewhere else finds nothing to finish.
    h.view.OnMouseMove(L(9, 0));
    h.view.OnLButtonUp(L(9, 0));
    EXPECT_EQ(Shown(h), "ld [val]|ue_2,b");

    // Nor does a press on the selection become a drag once the focus has gone.
    h.Focus();
    h.view.OnLButtonDown(L(4, 0));
    EXPECT_EQ(Shown(h), "ld [val]|ue_2,b drag-pending");
    h.view.OnKillFocus();
    h.wnd.ClearLog();
    h.view.OnMouseMove(L(9, 0));
    EXPECT_EQ(Shown(h), "ld [val]|ue_2,b");
}

TEST(ViewMouse, ANewTextEndsAMouseSelection)
{
    Harness h("ld value_2,b");
    h.Focus();
    h.view.OnLButtonDown(L(3, 0));
    h.wnd.ClearLog();
    h.buffer.NotifyViews(nullptr, nullptr, HINT_RESET, -1);
    EXPECT_FALSE(h.wnd.m_bCaptured) << "the mouse is not left held by the view";
    EXPECT_TRUE(h.wnd.m_timers.empty());
    EXPECT_EQ(h.wnd.LogOf("release"), Lines{"release capture"});
    h.wnd.ClearLog();
    h.view.OnMouseMove(L(8, 0));
    h.view.OnLButtonUp(L(8, 0));
    EXPECT_EQ(Shown(h), "|ld value_2,b");
    EXPECT_TRUE(h.wnd.LogOf("release").empty());
}

// ---- Auto-scroll ------------------------------------------------------------------------------

struct ScrollCase {
    const char* name;
    CPoint ptMouse;  // client area 640 × 480, rows of 16 pixels
    int nTopBefore;
    int nFirstBefore;
    int nTopAfter;
    int nFirstAfter;
};

const ScrollCase kScrollCases[] = {
    {"inside_nothing", {300, 200}, 50, 10, 50, 10},
    {"just_above_one_line", {300, -1}, 50, 10, 49, 10},
    {"one_row_above_still_one_line", {300, -16}, 50, 10, 49, 10},
    {"more_than_a_row_above_three_lines", {300, -17}, 50, 10, 47, 10},
    {"at_the_bottom_edge_one_line", {300, 480}, 50, 10, 51, 10},
    {"less_than_a_row_below_one_line", {300, 495}, 50, 10, 51, 10},
    {"a_row_below_three_lines", {300, 496}, 50, 10, 53, 10},
    {"left_one_column", {-1, 200}, 50, 10, 50, 9},
    {"far_left_still_one_column", {-200, 200}, 50, 10, 50, 9},
    {"right_one_column", {640, 200}, 50, 10, 50, 11},
    {"above_and_left_both", {-5, -40}, 50, 10, 47, 9},
    {"three_up_stops_at_the_first_line", {300, -40}, 1, 10, 0, 10},
    {"three_down_stops_at_the_last_line", {300, 600}, 98, 10, 99, 10},
    {"left_stops_at_column_0", {-1, 200}, 50, 0, 50, 0},
    {"right_stops_at_the_last_column", {700, 200}, 50, 116, 50, 116},
};

class AutoScroll : public testing::TestWithParam<ScrollCase> {};

TEST_P(AutoScroll, OneTickScrollsByThePointersPlace)
{
    const ScrollCase& c = GetParam();
    Harness h(NumberedLines(100) + std::string(110, 'x'));  // the last line is the longest: 117 columns
    h.Focus();
    h.view.OnLButtonDown(L(2, 5));
    h.view.m_nTopLine = c.nTopBefore;
    h.view.m_nFirstColumn = c.nFirstBefore;
    const std::string before = Shown(h);
    h.wnd.m_ptMouse = c.ptMouse;
    h.view.OnTimer(AUTOSCROLL_TIMER_ID);
    EXPECT_EQ(h.view.m_nTopLine, c.nTopAfter);
    EXPECT_EQ(h.view.m_nFirstColumn, c.nFirstAfter);
    if (c.nTopAfter == c.nTopBefore && c.nFirstAfter == c.nFirstBefore) {
        EXPECT_EQ(Shown(h), before) << "a tick that scrolls nothing changes nothing";
    } else {
        // The caret follows the pointer into the scrolled text.
        CPoint pt = c.ptMouse;
        h.view.RoundPointToCharEdge(pt);
        EXPECT_EQ(h.view.m_ptCaret, h.view.PointToTextPos(pt));
        EXPECT_EQ(h.view.m_ptSelTo, h.view.m_ptCaret);
        EXPECT_EQ(h.view.m_ptSelFrom, h.view.m_ptSelOrigin);
    }
}

INSTANTIATE_TEST_SUITE_P(ViewMouse, AutoScroll, testing::ValuesIn(kScrollCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ViewMouse, ATickSelectsByCharactersAndTheNextMoveByLinesAgain)
{
    Harness h(NumberedLines(100));
    h.Focus();
    h.view.m_nTopLine = 10;
    h.view.OnLButtonDown(M(2));  // line 12
    h.wnd.m_ptMouse = CPoint(5 + 8 * 3, -1);
    h.view.OnTimer(AUTOSCROLL_TIMER_ID);
    // One line up: the pointer is over line 9, and x 29 rounds to the edge after column 0.
    EXPECT_EQ(h.view.m_nTopLine, 9);
    EXPECT_EQ(h.view.m_ptCaret, CPoint(1, 9));
    EXPECT_EQ(h.view.m_ptSelFrom, CPoint(0, 12));
    EXPECT_EQ(h.view.m_ptSelTo, CPoint(1, 9));
    // Back over the margin the line rule applies again: the anchor's line and line 10 whole.
    h.view.OnMouseMove(M(1));
    EXPECT_EQ(h.view.m_ptSelFrom, CPoint(0, 10));
    EXPECT_EQ(h.view.m_ptSelTo, CPoint(0, 13));

    // The scroll is logged as a scroll of the window and a bar position, and ticks of other
    // timers are not the view's.
    h.wnd.ClearLog();
    h.view.OnTimer(AUTOSCROLL_TIMER_ID + 1);
    EXPECT_EQ(h.wnd.m_log, Lines{});
    h.wnd.m_ptMouse = CPoint(300, 500);
    h.view.OnTimer(AUTOSCROLL_TIMER_ID);
    EXPECT_EQ(h.wnd.LogOf("scroll"), (Lines{"scroll 0,-48 rect 0,0,84,480 clip 0,0,84,480", "scrollbar V pos 12"}));
}

TEST(ViewMouse, ATickScrollsTheOtherPanesOfTheSplitter)
{
    CFakeSplitter splitter(2, 2);
    Harness h(NumberedLines(100) + std::string(110, 'x'));
    Harness right(NumberedLines(3));
    Harness below(NumberedLines(3));
    right.view.ConnectBuffer(&h.buffer);
    below.view.ConnectBuffer(&h.buffer);
    splitter.SetPane(0, 0, &h.view, &h.wnd);
    splitter.SetPane(0, 1, &right.view, &right.wnd);
    splitter.SetPane(1, 0, &below.view, &below.wnd);
    h.Focus();
    h.view.m_nTopLine = 20;
    h.view.m_nFirstColumn = 5;
    h.view.OnLButtonDown(L(2, 2));
    h.wnd.m_ptMouse = CPoint(-1, 500);
    h.view.OnTimer(AUTOSCROLL_TIMER_ID);
    EXPECT_EQ(right.view.m_nTopLine, 23) << "the pane of the same row follows the top line";
    EXPECT_EQ(below.view.m_nFirstColumn, 4) << "the pane of the same column follows the first column";
    EXPECT_EQ(right.view.m_nFirstColumn, 0);
    EXPECT_EQ(below.view.m_nTopLine, 0);
    right.view.DisconnectBuffer();
    below.view.DisconnectBuffer();
}

// ---- Dragging the selection out ---------------------------------------------------------------

// Presses on the selected "value_2" of line 1 and moves: the drag starts with the scripted loop.
void DragValue(Harness& h)
{
    h.view.OnLButtonDown(L(5, 1));
    h.view.OnMouseMove(L(7, 1));
}

Harness& Selected(Harness& h)
{
    h.Focus();
    h.view.SetSelOrigin(CPoint(3, 1));
    h.view.PlaceCaret(CPoint(10, 1));
    h.view.SetSelRange(CPoint(3, 1), CPoint(10, 1));
    // One step of history, so that closing a group tells the view.
    int nLine = 0, nChar = 0;
    {
        CUndoGroup group(h.buffer, nullptr);
        h.buffer.InsertString(nullptr, 2, 0, ";", nLine, nChar);
    }
    h.wnd.ClearLog();
    return h;
}

TEST(ViewMouseDrag, ARefusedDragChangesNothingAndClosesItsGroup)
{
    Harness h("start\nld value_2,b\nret");
    Selected(h);
    std::vector<std::string> seen;
    h.wnd.m_dragLoop = [&](std::string_view text, DROPEFFECT allowed) {
        seen.push_back(std::string(text) + " allowed " + std::to_string(allowed) +
                       (h.view.m_bDragSourceActive ? " active" : ""));
        return DROPEFFECT_NONE;
    };
    DragValue(h);
    EXPECT_EQ(seen, Lines{"value_2 allowed 1 active"});
    EXPECT_EQ(h.view.m_events, Lines{"group closed"}) << "no OnDragSourceDone, and the group closed after the drag";
    EXPECT_FALSE(h.view.m_bDragSourceActive);
    EXPECT_EQ(Shown(h), "start\nld [value_2]|,b\n;ret dragged");
    EXPECT_EQ(h.view.m_ptDragFrom, CPoint(3, 1));
    EXPECT_EQ(h.view.m_ptDragTo, CPoint(10, 1));
    EXPECT_EQ(h.buffer.UndoRecordCount(), 1);

    // The release that follows (the loop ate the real one) and further moves start nothing.
    h.wnd.ClearLog();
    h.view.OnMouseMove(L(8, 1));
    h.view.OnLButtonUp(L(8, 1));
    EXPECT_EQ(Shown(h), "start\nld [value_2]|,b\n;ret");
}

TEST(ViewMouseDrag, ACopyTellsTheViewWithTheRangeKeptOverAnInsertionBeforeIt)
{
    Harness h("start\nld value_2,b\nret");
    Selected(h);
    h.wnd.m_dragLoop = [&](std::string_view text, DROPEFFECT) {
        // The drop lands before the dragged text, in this buffer: a line and a half of it.
        int nLine = 0, nChar = 0;
        h.buffer.InsertString(nullptr, 1, 1, std::string(text) + "\r\nX", nLine, nChar);
        h.buffer.InsertString(nullptr, 0, 0, "++", nLine, nChar);
        return DROPEFFECT_COPY;
    };
    DragValue(h);
    EXPECT_EQ(BufferText(h.buffer), "++start\nlvalue_2\nXd value_2,b\n;ret");
    EXPECT_EQ(h.view.m_events, (Lines{"done 1 active \"value_2\"", "group closed"}));
    EXPECT_EQ(h.view.m_ptDragFrom, CPoint(3, 2));
    EXPECT_EQ(h.view.m_ptDragTo, CPoint(10, 2));
    // Both insertions of the drop are one step, undone together; the step before stays.
    CPoint pt;
    ASSERT_TRUE(h.buffer.UndoStep(pt));
    EXPECT_EQ(BufferText(h.buffer), "start\nld value_2,b\n;ret");
    EXPECT_TRUE(h.buffer.HasUndo());

    // Once the drag is over the range no longer follows the text.
    int nLine = 0, nChar = 0;
    h.buffer.InsertString(nullptr, 2, 0, "zz", nLine, nChar);
    EXPECT_EQ(h.view.m_ptDragFrom, CPoint(3, 2));
}

TEST(ViewMouseDrag, ATextViewOffersCopyAndIgnoresTheEnd)
{
    CViewHarness<CProbeView> h("ld value_2,b");
    h.Focus();
    h.view.SetSelRange(CPoint(3, 0), CPoint(10, 0));
    DROPEFFECT offered = DROPEFFECT_NONE;
    h.wnd.m_dragLoop = [&](std::string_view, DROPEFFECT allowed) {
        offered = allowed;
        return DROPEFFECT_MOVE;
    };
    h.view.OnLButtonDown(L(4, 0));
    h.view.OnMouseMove(L(4, 0));
    EXPECT_EQ(offered, DROPEFFECT_COPY);
    EXPECT_EQ(BufferText(h.buffer), "ld value_2,b") << "the read-only view deletes nothing, whatever the target said";
    EXPECT_EQ(h.view.AllowedDropEffects(), DROPEFFECT_COPY);
}

TEST(ViewMouseDrag, TheDraggedTextHasCrLfBetweenLines)
{
    Harness h("ab\ncd\nef", 640, 480, EOL_UNIX);
    h.Focus();
    std::string dragged;
    h.wnd.m_dragLoop = [&](std::string_view text, DROPEFFECT) {
        dragged = text;
        return DROPEFFECT_NONE;
    };
    h.view.OnLButtonDown(M(0));
    h.view.OnMouseMove(M(1));
    h.view.OnLButtonUp(M(1));
    h.view.OnLButtonDown(L(0, 1));
    h.view.OnMouseMove(L(0, 2));
    EXPECT_EQ(dragged, "ab\r\ncd\r\n");
}

}  // namespace
