// Bookmarks from the keys and menu commands: numbered bookmarks that move between lines, jumps
// to the start of a line, the marks with wrap-around, the two clear commands, the enabled state
// of each view, the margin badges, and a view without a buffer.
#include "res/Accelerators.h"
#include "res/Resource.h"
#include "tests/support/ViewProbe.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

using Lines = std::vector<std::string>;

namespace {

// The flags a test can see, line by line: "2:0,3,M 5:9" is bookmarks 0 and 3 and a mark on
// line 2 and bookmark 9 on line 5; lines without flags are left out.
std::string FlagsOf(const CVantorTextBuffer& buffer)
{
    std::string out;
    for (int i = 0; i < buffer.LineCount(); ++i) {
        const uint32_t dwFlags = buffer.LineFlags(i);
        if (!dwFlags)
            continue;
        std::string line;
        for (int n = 0; n <= 9; ++n)
            if (dwFlags & LineFlagBookmark(n))
                line += (line.empty() ? "" : ",") + std::to_string(n);
        if (dwFlags & LINEFLAG_MARK)
            line += line.empty() ? "M" : ",M";
        out += (out.empty() ? "" : " ") + std::to_string(i) + ":" + line;
    }
    return out;
}

// The caret's line in caret notation after its number: "9: |line 9", or "2: [li|ne 2" while
// the selection of two characters that every step starts from is still there.
std::string CaretLine(CProbeView& view, const CVantorTextBuffer& buffer)
{
    CPoint ptFirst, ptLast;
    view.GetSelRange(ptFirst, ptLast);
    const CPoint ptCaret = view.CaretPosition();
    std::string text(buffer.LineText(ptCaret.y));
    if (ptFirst != ptLast) {
        if (ptFirst.y != ptCaret.y || ptLast.y != ptCaret.y)
            return "selection beyond the caret's line";
        text.insert(size_t(ptLast.x), ptLast == ptCaret ? "|" : "[");
        text.insert(size_t(ptFirst.x), ptFirst == ptCaret ? "|" : "[");
    } else {
        text.insert(size_t(ptCaret.x), "|");
    }
    return std::to_string(ptCaret.y) + ": " + text;
}

// One press of a key of the view, or one menu command, with the caret on a line.
struct Step {
    int nLine;
    unsigned vk;  // 0: run nCmd as a menu item would
    unsigned fModifiers = 0;
    unsigned nCmd = 0;
};

constexpr unsigned CTRL = FCONTROL;
constexpr unsigned ALT = FALT;
constexpr unsigned SHIFT = FSHIFT;

Step ClearNumbered(int nLine) { return {nLine, 0, 0, CMD_CLEAR_NUMBERED_BOOKMARKS}; }

struct BookmarkCase {
    const char* name;
    std::vector<Step> steps;
    const char* pszFlags;  // FlagsOf the buffer after the steps
    const char* pszCaret;  // CaretLine after the steps
};

void PrintTo(const BookmarkCase& c, std::ostream* os) { *os << c.name; }

// The text is "line 0" … "line 11". Before each step the caret is put on the step's line at
// column 2 with the first two characters selected, so a jump shows that it lands at column 0
// with nothing selected, and a step that does nothing leaves "[li|ne".
const BookmarkCase kBookmarkCases[] = {
    {"ctrl3_on_line5_then_on_line9_moves_it", {{5, '3', CTRL}, {9, '3', CTRL}, {2, '3', ALT}}, "9:3",
     "9: |line 9"},
    {"ctrl3_twice_on_a_line_removes_it_and_alt3_does_nothing",
     {{5, '3', CTRL}, {5, '3', CTRL}, {2, '3', ALT}}, "", "2: [li|ne 2"},
    {"digits_0_and_9_end_the_two_ranges", {{1, '0', CTRL}, {10, '9', CTRL}, {4, '9', ALT}}, "1:0 10:9",
     "10: |line 10"},
    {"alt0_goes_to_bookmark_0", {{1, '0', CTRL}, {10, '9', CTRL}, {4, '0', ALT}}, "1:0 10:9", "1: |line 1"},
    {"a_line_carries_several_and_moving_one_leaves_the_others",
     {{4, '0', CTRL}, {4, '3', CTRL}, {4, '7', CTRL}, {6, '3', CTRL}, {0, '7', ALT}}, "4:0,7 6:3", "4: |line 4"},
    {"moving_a_bookmark_leaves_the_mark_on_its_old_line",
     {{3, VK_F2, CTRL}, {3, '5', CTRL}, {8, '5', CTRL}, {0, '5', ALT}}, "3:M 8:5", "8: |line 8"},
    {"jump_on_the_caret_line_goes_to_column_0", {{7, '2', CTRL}, {7, '2', ALT}}, "7:2", "7: |line 7"},
    {"alt_digit_never_set_does_nothing", {{7, '2', CTRL}, {1, '4', ALT}}, "7:2", "1: [li|ne 1"},

    {"f2_from_the_last_mark_wraps_to_the_first", {{3, VK_F2, CTRL}, {8, VK_F2, CTRL}, {8, VK_F2}}, "3:M 8:M",
     "3: |line 3"},
    {"shift_f2_from_the_first_mark_wraps_to_the_last",
     {{3, VK_F2, CTRL}, {8, VK_F2, CTRL}, {3, VK_F2, SHIFT}}, "3:M 8:M", "8: |line 8"},
    {"f2_between_marks_goes_down", {{3, VK_F2, CTRL}, {8, VK_F2, CTRL}, {5, VK_F2}}, "3:M 8:M", "8: |line 8"},
    {"shift_f2_between_marks_goes_up", {{3, VK_F2, CTRL}, {8, VK_F2, CTRL}, {5, VK_F2, SHIFT}}, "3:M 8:M",
     "3: |line 3"},
    {"f2_on_the_line_just_above_a_mark_goes_to_it", {{3, VK_F2, CTRL}, {8, VK_F2, CTRL}, {7, VK_F2}}, "3:M 8:M",
     "8: |line 8"},
    {"shift_f2_on_the_line_just_below_a_mark_goes_to_it",
     {{3, VK_F2, CTRL}, {8, VK_F2, CTRL}, {4, VK_F2, SHIFT}}, "3:M 8:M", "3: |line 3"},
    {"f2_below_the_last_mark_wraps", {{3, VK_F2, CTRL}, {8, VK_F2, CTRL}, {11, VK_F2}}, "3:M 8:M", "3: |line 3"},
    {"shift_f2_above_the_first_mark_wraps", {{3, VK_F2, CTRL}, {8, VK_F2, CTRL}, {0, VK_F2, SHIFT}}, "3:M 8:M",
     "8: |line 8"},
    {"f2_on_the_only_mark_stays_on_its_line_at_column_0", {{6, VK_F2, CTRL}, {6, VK_F2}}, "6:M", "6: |line 6"},
    {"shift_f2_on_the_only_mark_stays_on_its_line_at_column_0", {{6, VK_F2, CTRL}, {6, VK_F2, SHIFT}}, "6:M",
     "6: |line 6"},
    {"f2_ignores_numbered_bookmarks", {{2, '1', CTRL}, {6, VK_F2, CTRL}, {9, VK_F2}}, "2:1 6:M", "6: |line 6"},
    {"ctrl_f2_twice_removes_the_mark_and_f2_does_nothing", {{4, VK_F2, CTRL}, {4, VK_F2, CTRL}, {1, VK_F2}}, "",
     "1: [li|ne 1"},

    {"clear_all_bookmarks_leaves_the_marks",
     {{2, '0', CTRL}, {2, '3', CTRL}, {2, VK_F2, CTRL}, {5, '9', CTRL}, {5, VK_F2, CTRL}, {11, '4', CTRL},
      ClearNumbered(0)},
     "2:M 5:M", "0: [li|ne 0"},
    {"ctrl_shift_f2_clears_the_marks_only",
     {{2, '0', CTRL}, {2, '3', CTRL}, {2, VK_F2, CTRL}, {5, '9', CTRL}, {5, VK_F2, CTRL}, {11, '4', CTRL},
      {0, VK_F2, CTRL | SHIFT}},
     "2:0,3 5:9 11:4", "0: [li|ne 0"},
    {"after_clear_all_bookmarks_alt_digits_do_nothing", {{5, '3', CTRL}, ClearNumbered(0), {1, '3', ALT}}, "",
     "1: [li|ne 1"},
    {"after_ctrl_shift_f2_f2_does_nothing", {{5, VK_F2, CTRL}, {0, VK_F2, CTRL | SHIFT}, {1, VK_F2}}, "",
     "1: [li|ne 1"},
};

class BookmarkKeys : public testing::TestWithParam<BookmarkCase> {};

TEST_P(BookmarkKeys, SetMoveJumpAndClear)
{
    const BookmarkCase& c = GetParam();
    CViewHarness<CProbeView> h(NumberedLines(12), 640, 96);
    h.Focus();
    for (const Step& step : c.steps) {
        SetMarked(h, Marked{"", CPoint(2, step.nLine), CPoint(0, step.nLine)});
        if (step.vk)
            ASSERT_TRUE(h.view.PreTranslateKey(step.vk, step.fModifiers)) << "a key of the view";
        else
            h.Command(step.nCmd);
    }
    EXPECT_EQ(FlagsOf(h.buffer), c.pszFlags);
    EXPECT_EQ(CaretLine(h.view, h.buffer), c.pszCaret);
    EXPECT_EQ(BufferText(h.buffer), NumberedLines(12)) << "bookmarks never change the text";
}

INSTANTIATE_TEST_SUITE_P(ViewBookmarks, BookmarkKeys, testing::ValuesIn(kBookmarkCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Scrolling and repainting ----------------------------------------------------------------

TEST(ViewBookmarks, AJumpScrollsTheLineIntoView)
{
    // Six rows show; the line of the bookmark is far below them and then far above.
    CViewHarness<CProbeView> h(NumberedLines(100), 640, 96);
    h.Focus();
    h.view.PlaceCaret(CPoint(3, 70));
    h.Command(CMD_BOOKMARK_4);
    h.view.PlaceCaret(CPoint(0, 0));
    h.view.ScrollToTopLine(0, true, true);

    h.Command(CMD_GOTO_BOOKMARK_4);
    EXPECT_EQ(h.view.CaretPosition(), CPoint(0, 70));
    EXPECT_LE(h.view.GetTopLine(), 70);
    EXPECT_GT(h.view.GetTopLine() + 6, 70);

    h.view.PlaceCaret(CPoint(2, 5));
    h.Command(CMD_TOGGLE_MARK);
    h.Command(CMD_GOTO_BOOKMARK_4);
    h.Command(CMD_NEXT_MARK);
    EXPECT_EQ(h.view.CaretPosition(), CPoint(0, 5));
    EXPECT_LE(h.view.GetTopLine(), 5);
    EXPECT_GT(h.view.GetTopLine() + 6, 5);
}

// A second view in a window of its own on the harness's buffer, as a second window of the same
// document is.
using CSecondView = CExtraPane<CProbeView>;

TEST(ViewBookmarks, EveryViewOfTheTextRepaintsTheLinesWhoseBookmarksChange)
{
    CViewHarness<CProbeView> h(NumberedLines(4), 640, 64);
    CSecondView other(h.buffer, 640, 64);
    h.view.PlaceCaret(CPoint(0, 1));
    h.Command(CMD_BOOKMARK_3);
    h.view.PlaceCaret(CPoint(0, 3));
    other.wnd.ClearLog();
    h.wnd.ClearLog();

    // Bookmark 3 leaves line 1 (row 1) for line 3 (row 3): each view repaints from both rows.
    h.Command(CMD_BOOKMARK_3);
    const Lines expected{"invalidate 0,16,640,64", "invalidate 0,48,640,64"};
    EXPECT_EQ(other.wnd.LogOf("invalidate"), expected);
    EXPECT_EQ(h.wnd.LogOf("invalidate"), expected);
}

// ---- The enabled state of each view --------------------------------------------------------------

struct CommandState {
    bool bHandled;
    bool bEnabled;
    friend bool operator==(const CommandState&, const CommandState&) = default;
    friend void PrintTo(const CommandState& s, std::ostream* os)
    {
        *os << (s.bHandled ? (s.bEnabled ? "enabled" : "disabled") : "not handled");
    }
};

CommandState StateOf(CView& view, unsigned nID)
{
    CCmdUI ui(nID);
    const bool bHandled = view.OnCmdMsg(nID, &ui);
    return {bHandled, ui.m_bEnabled};
}

// Next, Previous and Clear All of the marks, in that order: "+" enabled, "-" disabled.
std::string MarkCommands(CView& view)
{
    std::string out;
    for (unsigned nID : {CMD_NEXT_MARK, CMD_PREV_MARK, CMD_CLEAR_MARKS}) {
        const CommandState s = StateOf(view, nID);
        out += !s.bHandled ? '?' : s.bEnabled ? '+' : '-';
    }
    return out;
}

TEST(ViewBookmarks, NumberedCommandsAndToggleAreAlwaysEnabled)
{
    CViewHarness<CProbeView> h(NumberedLines(3));
    std::vector<unsigned> ids;
    for (unsigned nID = CMD_BOOKMARK_0; nID <= CMD_CLEAR_NUMBERED_BOOKMARKS; ++nID)
        ids.push_back(nID);
    ids.push_back(CMD_TOGGLE_MARK);
    for (unsigned nID : ids)
        EXPECT_EQ(StateOf(h.view, nID), (CommandState{true, true})) << nID;
    EXPECT_EQ(MarkCommands(h.view), "---");
}

TEST(ViewBookmarks, MarkCommandsFollowWhatThisViewDid)
{
    CViewHarness<CProbeView> h(NumberedLines(6));
    CSecondView other(h.buffer, 640, 480);

    // A mark set in the first view enables its commands only.
    h.view.PlaceCaret(CPoint(0, 2));
    h.Command(CMD_TOGGLE_MARK);
    EXPECT_EQ(MarkCommands(h.view), "+++");
    EXPECT_EQ(MarkCommands(other.view), "---") << "the other view has toggled nothing";

    // The other view toggles a mark on and off again: another line still carries one.
    other.view.PlaceCaret(CPoint(0, 4));
    other.view.OnCmdMsg(CMD_TOGGLE_MARK, nullptr);
    other.view.OnCmdMsg(CMD_TOGGLE_MARK, nullptr);
    EXPECT_EQ(FlagsOf(h.buffer), "2:M");
    EXPECT_EQ(MarkCommands(other.view), "+++");

    // Numbered bookmarks do not count as marks.
    h.Command(CMD_TOGGLE_MARK);
    EXPECT_EQ(MarkCommands(h.view), "---") << "no line carries a mark any more";
    h.Command(CMD_BOOKMARK_1);
    EXPECT_EQ(MarkCommands(h.view), "---");

    // Clear All Bookmarks disables them in its own view; the other keeps its state.
    h.Command(CMD_TOGGLE_MARK);
    EXPECT_EQ(MarkCommands(h.view), "+++");
    h.Command(CMD_CLEAR_MARKS);
    EXPECT_EQ(MarkCommands(h.view), "---");
    EXPECT_EQ(MarkCommands(other.view), "+++");
    EXPECT_EQ(FlagsOf(h.buffer), "2:1");
}

TEST(ViewBookmarks, DeletingTheOnlyMarkedLineLeavesTheCommandsEnabledAndDoingNothing)
{
    CViewHarness<CProbeView> h(NumberedLines(6));
    h.Focus();
    h.view.PlaceCaret(CPoint(0, 3));
    h.Command(CMD_TOGGLE_MARK);
    ASSERT_TRUE(h.buffer.DeleteRaw(nullptr, 2, 6, 3, 6));  // line 3 goes, and its mark with it
    EXPECT_EQ(FlagsOf(h.buffer), "");
    EXPECT_EQ(MarkCommands(h.view), "+++");

    SetMarked(h, Marked{"", CPoint(2, 1), CPoint(0, 1)});
    for (unsigned nID : {CMD_NEXT_MARK, CMD_PREV_MARK, CMD_CLEAR_MARKS}) {
        h.Command(nID);
        EXPECT_EQ(CaretLine(h.view, h.buffer), "1: [li|ne 1") << nID;
    }
    EXPECT_EQ(MarkCommands(h.view), "---") << "Clear All Bookmarks still clears the view's state";
}

TEST(ViewBookmarks, ANewTextTakesTheBookmarksAndTheViewsMarkState)
{
    CViewHarness<CProbeView> h(NumberedLines(6));
    h.view.PlaceCaret(CPoint(0, 3));
    h.Command(CMD_TOGGLE_MARK);
    h.Command(CMD_BOOKMARK_5);
    h.buffer.ReleaseAll();
    FillBuffer(h.buffer, NumberedLines(6));
    EXPECT_EQ(FlagsOf(h.buffer), "");
    EXPECT_EQ(MarkCommands(h.view), "---");
    h.Command(CMD_GOTO_BOOKMARK_5);
    EXPECT_EQ(h.view.CaretPosition(), CPoint(0, 0));
}

// ---- The margin -----------------------------------------------------------------------------------

// The margin image each row shows, as its index in the strip, or "" for none.
Lines MarginIcons(CViewHarness<CProbeView>& h)
{
    Lines icons;
    for (const auto& row : PaintRows(h.wnd, h.view)) {
        std::string icon;
        for (const std::string& s : row)
            if (s.starts_with("icon "))
                icon = s.substr(5, s.find(" at") - 5);
        icons.push_back(icon);
    }
    return icons;
}

TEST(ViewBookmarks, TheMarginShowsTheBadgeOfTheFirstFlagInImageOrder)
{
    CViewHarness<CProbeView> h(NumberedLines(5), 640, 80);
    auto on = [&h](int nLine, std::initializer_list<unsigned> ids) {
        h.view.PlaceCaret(CPoint(0, nLine));
        for (unsigned nID : ids)
            h.Command(nID);
    };
    on(0, {CMD_BOOKMARK_0, CMD_BOOKMARK_3});   // badge 3 comes before badge 0
    on(1, {CMD_BOOKMARK_5, CMD_TOGGLE_MARK});  // a numbered badge before the mark's
    on(2, {CMD_TOGGLE_MARK});                  // the badge without a digit
    on(3, {CMD_BOOKMARK_9, CMD_BOOKMARK_1});
    EXPECT_EQ(MarginIcons(h), (Lines{"5", "7", "13", "3", ""}));

    // Clearing one kind uncovers the badge of the other.
    h.Command(CMD_CLEAR_NUMBERED_BOOKMARKS);
    EXPECT_EQ(MarginIcons(h), (Lines{"", "13", "13", "", ""}));
    on(4, {CMD_BOOKMARK_0});
    h.Command(CMD_CLEAR_MARKS);
    EXPECT_EQ(MarginIcons(h), (Lines{"", "", "", "", "12"}));
}

// ---- No buffer ---------------------------------------------------------------------------------

TEST(ViewBookmarks, WithoutABufferEveryCommandDoesNothing)
{
    CFakeWindow wnd(640, 480);
    CProbeView view;  // finds no buffer
    view.SetWindow(&wnd);
    view.OnCreate();
    view.OnInitialUpdate();
    view.OnSize(640, 480);
    ASSERT_EQ(view.GetBuffer(), nullptr);
    for (unsigned nID = CMD_BOOKMARK_0; nID <= CMD_CLEAR_MARKS; ++nID) {
        view.OnCmdMsg(nID, nullptr);
        EXPECT_EQ(view.CaretPosition(), CPoint(0, 0)) << nID;
    }
    EXPECT_EQ(MarkCommands(view), "---");
    view.OnDestroy();
}

}  // namespace
