// How the view follows the changes of its buffer: positions moved by the change, the per-line
// caches of expanded lengths and parse states, the longest line, repainting and the scroll bars.
#include "tests/support/ViewProbe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

using Lines = std::vector<std::string>;

namespace {

int Expanded(std::string_view line)
{
    int c = 0;
    for (char ch : line)
        c = ch == '\t' ? c + 4 - c % 4 : c + 1;
    return c;
}

template <class View>
void Insert(CViewHarness<View>& h, int nLine, int nChar, std::string_view text)
{
    int nEndLine = 0, nEndChar = 0;
    ASSERT_TRUE(h.buffer.InsertRaw(nullptr, nLine, nChar, text, nEndLine, nEndChar));
}

template <class View>
void Delete(CViewHarness<View>& h, int nStartLine, int nStartChar, int nEndLine, int nEndChar)
{
    ASSERT_TRUE(h.buffer.DeleteRaw(nullptr, nStartLine, nStartChar, nEndLine, nEndChar));
}

// ---- Positions ------------------------------------------------------------------------------

TEST(ViewNotify, InsertionMovesCaretSelectionAnchorAndTopLine)
{
    CViewHarness<CProbeView> h(NumberedLines(60), 640, 160);
    CProbeView& v = h.view;
    v.m_nTopLine = 10;
    v.m_ptCaret = CPoint(5, 12);
    v.m_ptSelFrom = CPoint(2, 12);
    v.m_ptSelTo = CPoint(5, 12);
    v.m_ptSelOrigin = CPoint(2, 12);
    v.m_ptDragFrom = CPoint(1, 12);
    v.m_ptDragTo = CPoint(3, 12);

    // Two characters before the positions on their line.
    Insert(h, 12, 1, "xy");
    EXPECT_EQ(v.m_ptCaret, CPoint(7, 12));
    EXPECT_EQ(v.m_ptSelFrom, CPoint(4, 12));
    EXPECT_EQ(v.m_ptSelTo, CPoint(7, 12));
    EXPECT_EQ(v.m_ptSelOrigin, CPoint(4, 12));
    EXPECT_EQ(v.m_nTopLine, 10);
    EXPECT_EQ(v.m_ptDragFrom, CPoint(1, 12)) << "the drag range moves only while a drag is on";
    EXPECT_EQ(v.m_ptDragTo, CPoint(3, 12));

    // Three line breaks above the window.
    Insert(h, 3, 0, "a\r\nb\r\nc\r\n");
    EXPECT_EQ(v.m_nTopLine, 13);
    EXPECT_EQ(v.m_ptCaret, CPoint(7, 15));
    EXPECT_EQ(v.m_ptSelFrom, CPoint(4, 15));
    EXPECT_EQ(v.m_ptSelOrigin, CPoint(4, 15));

    // A break exactly at the start of the top line keeps the top line where it is; one inside
    // the line before moves it down.
    Insert(h, 13, 0, "\r\n");
    EXPECT_EQ(v.m_nTopLine, 13);
    Insert(h, 12, 2, "\r\n");
    EXPECT_EQ(v.m_nTopLine, 14);
}

TEST(ViewNotify, DeletionMovesPositionsAndTheDragRangeWhileDragging)
{
    CViewHarness<CProbeView> h(NumberedLines(60), 640, 160);
    CProbeView& v = h.view;
    v.m_nTopLine = 20;
    v.m_ptCaret = CPoint(3, 25);
    v.m_ptSelFrom = CPoint(0, 24);
    v.m_ptSelTo = CPoint(3, 25);
    v.m_ptSelOrigin = CPoint(0, 24);
    v.m_bDragSourceActive = true;
    v.m_ptDragFrom = CPoint(0, 24);
    v.m_ptDragTo = CPoint(3, 25);

    Delete(h, 5, 0, 10, 0);  // five whole lines above
    EXPECT_EQ(v.m_nTopLine, 15);
    EXPECT_EQ(v.m_ptCaret, CPoint(3, 20));
    EXPECT_EQ(v.m_ptSelFrom, CPoint(0, 19));
    EXPECT_EQ(v.m_ptSelTo, CPoint(3, 20));
    EXPECT_EQ(v.m_ptSelOrigin, CPoint(0, 19));
    EXPECT_EQ(v.m_ptDragFrom, CPoint(0, 19));
    EXPECT_EQ(v.m_ptDragTo, CPoint(3, 20));

    // A range that holds the top line: the top line goes to the start of the range.
    Delete(h, 12, 2, 17, 1);
    EXPECT_EQ(v.m_nTopLine, 12);
    EXPECT_EQ(v.m_ptCaret, CPoint(3, 15));
    v.m_bDragSourceActive = false;
}

TEST(ViewNotify, ChangeWithContextRefreshesTheCaret)
{
    CViewHarness<CProbeView> h("abc\ndef");
    h.Focus();
    h.view.m_ptCaret = CPoint(2, 1);
    h.wnd.ClearLog();
    Insert(h, 1, 0, "\t");
    EXPECT_EQ(h.view.m_ptCaret, CPoint(3, 1));
    EXPECT_EQ(h.wnd.LogOf("caret"), (Lines{"caret create 2x16", "caret pos 68,16", "caret show"}));
}

// ---- Repainting and scroll bars -------------------------------------------------------------

TEST(ViewNotify, LineInsertionMovesTheRowsBelowAndUpdatesBothBars)
{
    CViewHarness<CProbeView> h("abc\ndef\nghi");
    h.wnd.ClearLog();
    Insert(h, 1, 1, "123456\r\nx");
    // Rows 2 and 3 move down a row, only as far right as the longest line reaches (margin 20,
    // "d123456" and its line end in 8-pixel cells); the two changed rows are painted again.
    EXPECT_EQ(h.wnd.m_log, (Lines{
                               "scroll 0,16 rect 0,32,84,480 clip 0,32,84,480",
                               "invalidate 0,16,640,48",
                               "update",
                               "caret hide",
                               "scrollbar V range 0..3 page 30 pos 0 disablenoscroll",
                               "scrollbar H range 0..6 page 77 pos 0 disablenoscroll",
                           }));
}

// Lines added or removed from a line in view on: what moves and what is painted again, in a
// window of ten 16-pixel rows on 60 lines "line N" with line 10 on top.
struct LineShiftCase {
    const char* name;
    bool bInsert;
    CPoint ptStart, ptEnd;  // inserted: where, and the text's line breaks; removed: the range
    Lines log;              // what the window is asked before the caret and the bars
};

void PrintTo(const LineShiftCase& c, std::ostream* os) { *os << c.name; }

class LineShift : public testing::TestWithParam<LineShiftCase> {};

TEST_P(LineShift, MovesOnlyTheRowsThatStayAndPaintsTheRest)
{
    const LineShiftCase& c = GetParam();
    CViewHarness<CProbeView> h(NumberedLines(60), 640, 160);
    h.view.m_nTopLine = 10;
    h.wnd.ClearLog();
    if (c.bInsert) {
        std::string text;
        for (int i = c.ptStart.y; i < c.ptEnd.y; ++i)
            text += "\r\n";
        Insert(h, c.ptStart.y, c.ptStart.x, text);
    }
    else
        Delete(h, c.ptStart.y, c.ptStart.x, c.ptEnd.y, c.ptEnd.x);
    Lines log;
    for (const std::string& s : h.wnd.m_log)
        if (s.rfind("caret", 0) != 0 && s.rfind("scrollbar", 0) != 0)
            log.push_back(s);
    EXPECT_EQ(log, c.log);
    EXPECT_EQ(h.view.m_nTopLine, c.bInsert && c.ptStart.y < 10 ? 10 + c.ptEnd.y - c.ptStart.y
                                 : !c.bInsert && c.ptStart.y < 10 ? std::max(c.ptStart.y, 10 - (c.ptEnd.y - c.ptStart.y))
                                                                   : 10);
}

// "line 1N" reaches 20 + 8 * 8 = 84, "line 12line 13" 140; the entering rows and the removed
// line's row right of the moved part are painted across the whole width.
const LineShiftCase kLineShiftCases[] = {
    {"enter_on_the_top_line", true, CPoint(0, 10), CPoint(0, 11),
     {"scroll 0,16 rect 0,16,84,160 clip 0,16,84,160", "invalidate 0,0,640,32", "update"}},
    {"three_lines_pasted_mid_view", true, CPoint(3, 12), CPoint(0, 15),
     {"scroll 0,48 rect 0,48,84,160 clip 0,48,84,160", "invalidate 0,32,640,96", "update"}},
    {"lines_joined_mid_view", false, CPoint(7, 12), CPoint(0, 13),
     {"scroll 0,-16 rect 0,48,140,160 clip 0,48,140,160", "invalidate 0,32,640,48", "invalidate 0,144,640,160",
      "invalidate 140,48,640,64", "update"}},
    {"two_lines_removed_on_the_top_line", false, CPoint(0, 10), CPoint(0, 12),
     {"scroll 0,-32 rect 0,16,84,160 clip 0,16,84,160", "invalidate 0,0,640,16", "invalidate 0,128,640,160",
      "invalidate 84,16,640,48", "update"}},
    // Every row shows another line, or none of the rows below stays: painted from the line down.
    {"enter_above_the_view", true, CPoint(0, 4), CPoint(0, 5), {"invalidate 0,-96,640,160"}},
    {"removal_that_takes_the_top_line", false, CPoint(2, 8), CPoint(0, 11), {"invalidate 0,-32,640,160"}},
    {"enter_on_the_last_row", true, CPoint(7, 19), CPoint(0, 20), {"invalidate 0,144,640,160"}},
    {"more_lines_than_the_rows_below", true, CPoint(7, 15), CPoint(0, 30), {"invalidate 0,80,640,160"}},
    {"change_below_the_view", true, CPoint(0, 40), CPoint(0, 42), {"invalidate 0,480,640,160"}},
};

INSTANTIATE_TEST_SUITE_P(Edits, LineShift, testing::ValuesIn(kLineShiftCases),
                         [](const testing::TestParamInfo<LineShiftCase>& info) { return info.param.name; });

TEST(ViewNotify, ChangeInOneLineRepaintsFromItAndUpdatesOnlyTheHorizontalBar)
{
    CViewHarness<CProbeView> h("abc\ndef\nghi");
    h.view.m_nTopLine = 1;
    h.wnd.ClearLog();
    Insert(h, 2, 0, "12");
    EXPECT_EQ(h.wnd.m_log, (Lines{
                               "invalidate 0,16,640,480",
                               "caret hide",
                               "scrollbar H range 0..4 page 77 pos 0 disablenoscroll",
                           }));
}

TEST(ViewNotify, FlagChangeRepaintsFromItsLineOnly)
{
    CViewHarness<CProbeView> h("abc\ndef\nghi");
    h.wnd.ClearLog();
    h.buffer.ChangeLineFlag(1, LINEFLAG_MARK, true, false);
    EXPECT_EQ(h.wnd.m_log, Lines{"invalidate 0,16,640,480"});
}

TEST(ViewNotify, HeldHorizontalBarIsNotRecomputedButTheLongestLineIs)
{
    CViewHarness<CProbeView> h("abc\ndef");
    h.view.m_bHoldHorzScroll = true;
    h.wnd.ClearLog();
    Insert(h, 0, 0, "123456\r\n");
    EXPECT_EQ(h.wnd.LogOf("scrollbar"), Lines{"scrollbar V range 0..2 page 30 pos 0 disablenoscroll"});
    EXPECT_EQ(h.view.LongestLineColumns(), 6);
    h.view.m_bHoldHorzScroll = false;
    h.view.UpdateHorzScrollBar(false);
    EXPECT_EQ(h.wnd.LogOf("scrollbar H"), Lines{"scrollbar H range 0..5 page 77 pos 0 disablenoscroll"});
}

// ---- Expanded lengths and the longest line --------------------------------------------------

TEST(ViewNotify, ChangeInOneLineKeepsTheExpandedLengthsOfTheOtherLines)
{
    CViewHarness<CProbeView> h("a\n\tb\nccc\ndddd\neeeee");
    CProbeView& v = h.view;
    ASSERT_EQ(v.LongestLineColumns(), 5);
    // Marked entries show which ones the change left alone.
    v.m_pwLineWidths[1] = 105;
    v.m_pwLineWidths[3] = 103;

    Insert(h, 2, 1, "\t");
    EXPECT_EQ(v.m_pwLineWidths[1], 105);
    EXPECT_EQ(v.m_pwLineWidths[3], 103);
    EXPECT_EQ(v.m_nExpandedLengthCount, 5);
    // With the true values back, the changed line counts.
    v.m_pwLineWidths[1] = 5;
    v.m_pwLineWidths[3] = 4;
    v.m_nLongestLine = -1;
    EXPECT_EQ(v.ExpandedLineLength(2), 6);
    EXPECT_EQ(v.LongestLineColumns(), 6);
}

TEST(ViewNotify, LineInsertionAndRemovalKeepEntriesBeforeTheLineAndCountLines)
{
    CViewHarness<CProbeView> h("a\n\tb\nccc\ndddd\neeeee\nf");
    CProbeView& v = h.view;
    ASSERT_EQ(v.LongestLineColumns(), 5);
    v.m_pwLineWidths[0] = 101;
    v.m_pwLineWidths[1] = 105;

    Insert(h, 2, 1, "xx\r\nyyyyyyy\r\n");
    EXPECT_EQ(v.m_nExpandedLengthCount, 8);
    EXPECT_EQ(v.m_pwLineWidths.Count(), 8);
    EXPECT_EQ(v.m_pwLineWidths[0], 101);
    EXPECT_EQ(v.m_pwLineWidths[1], 105);
    const int kAfterInsert[] = {3, 7, 2, 4, 5, 1};  // lines 2 to 7
    for (int i = 2; i < 8; ++i)
        EXPECT_EQ(v.ExpandedLineLength(i), kAfterInsert[i - 2]) << "line " << i;

    Delete(h, 3, 2, 6, 1);
    EXPECT_EQ(v.m_nExpandedLengthCount, 5);
    EXPECT_EQ(v.m_pwLineWidths.Count(), 5);
    EXPECT_EQ(v.m_pwLineWidths[0], 101);
    EXPECT_EQ(v.m_pwLineWidths[1], 105);
    const int kAfterDelete[] = {3, 6, 1};  // "cxx", "yyeeee", "f"
    for (int i = 2; i < 5; ++i)
        EXPECT_EQ(v.ExpandedLineLength(i), kAfterDelete[i - 2]) << "line " << i;
}

TEST(ViewNotify, LineCountChangeWithoutALineRecomputesEveryLine)
{
    CViewHarness<CProbeView> h("a\nbb\nccc");
    ASSERT_EQ(h.view.LongestLineColumns(), 3);
    // Lines were added somewhere; the notification names no line, so every line may have moved.
    h.buffer.InsertLine("zzzzzzzzzz", -1, -1);
    h.buffer.InsertLine("\t", -1, 0);
    h.view.OnBufferChanged(nullptr, nullptr, HINT_LINE_COUNT | HINT_HORZ_EXTENT, -1);

    const int kExpected[] = {4, 1, 2, 3, 10};
    ASSERT_EQ(h.view.m_nExpandedLengthCount, 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(h.view.ExpandedLineLength(i), kExpected[i]) << "line " << i;
    EXPECT_EQ(h.view.LongestLineColumns(), 10);
}

struct LongestCase {
    const char* name;
    const char* text;
    CPoint from;  // deleted range, when to is not (-1, -1)
    CPoint to;
    const char* inserted;  // inserted at from otherwise
    int nLongest;
};

const LongestCase kLongestCases[] = {
    {"line_grows", "aaaa\nbb\nccc", {2, 1}, {-1, -1}, "123", 5},
    {"line_grows_with_tab", "aaaa\nbb\nccc", {0, 2}, {-1, -1}, "\t\t", 11},
    {"longest_shortened_gives_next", "aaaaaaaaaa\nbbbbbbb\nccc", {2, 0}, {7, 0}, "", 7},
    {"one_of_two_longest_shortened", "aaaaaaaaaa\nbbbbbbb\ncccccccccc", {0, 2}, {9, 2}, "", 10},
    {"longest_removed_with_its_lines", "ab\naaaaaaaaaa\nbbbbbbbbb\nccc\ndddddd", {1, 0}, {1, 3}, "", 6},
    {"long_lines_inserted", "ab\ncd", {1, 0}, {-1, -1}, "x\r\n123456789012\r\ny", 12},
    {"lines_joined", "aaaaa\nbbbbbb\ncc", {5, 0}, {0, 1}, "", 11},
    {"everything_removed", "aaaaa\nbbbbbb\ncc", {0, 0}, {2, 2}, "", 0},
    {"tab_removed_from_longest", "\t\tx\nabcdefg", {0, 0}, {1, 0}, "", 7},
};

void PrintTo(const LongestCase& c, std::ostream* os) { *os << c.name; }

class LongestLine : public testing::TestWithParam<LongestCase> {};

TEST_P(LongestLine, FollowsTheEdit)
{
    const LongestCase& c = GetParam();
    CViewHarness<CProbeView> h(c.text);
    h.view.LongestLineColumns();
    h.wnd.ClearLog();
    if (c.to.x >= 0)
        Delete(h, c.from.y, c.from.x, c.to.y, c.to.x);
    else
        Insert(h, c.from.y, c.from.x, c.inserted);
    EXPECT_EQ(h.view.LongestLineColumns(), c.nLongest);
    EXPECT_EQ(h.wnd.LogOf("scrollbar H"), Lines{"scrollbar H range 0.." + std::to_string(c.nLongest - 1) +
                                                " page 77 pos 0 disablenoscroll"});
}

INSTANTIATE_TEST_SUITE_P(ViewNotify, LongestLine, testing::ValuesIn(kLongestCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Parse states ---------------------------------------------------------------------------

// 40 lines; lines 3 and 20 open a parenthesis, line 30 closes one.
std::vector<std::string> ParseLines()
{
    std::vector<std::string> lines;
    for (int i = 0; i < 40; ++i) {
        std::string s = "line " + std::to_string(i);
        if (i == 3 || i == 20)
            s += " (";
        if (i == 30)
            s += " )";
        lines.push_back(s);
    }
    return lines;
}

std::vector<uint32_t> ExpectedStates(const CVantorTextBuffer& buf)
{
    std::vector<uint32_t> states;
    uint32_t dw = 0;
    for (int i = 0; i < buf.LineCount(); ++i)
        states.push_back(dw = NestingAfter(dw, buf.LineText(i)));
    return states;
}

// The calls a paint of the rows [first, last] makes when the state of first - 1 is known.
std::vector<ParseCall> DrawnCalls(const CVantorTextBuffer& buf, int nFirst, int nLast)
{
    const std::vector<uint32_t> states = ExpectedStates(buf);
    std::vector<ParseCall> calls;
    for (int i = nFirst; i <= nLast; ++i)
        calls.push_back({i, i ? states[size_t(i - 1)] : 0u, true});
    return calls;
}

class ViewParseStates : public testing::Test {
protected:
    ViewParseStates() : h("", 640, 320)  // 20 rows
    {
        h.buffer.ReleaseAll();
        FillBuffer(h.buffer, ParseLines());
        h.buffer.NotifyViews(nullptr, nullptr, HINT_RESET, -1);
    }
    CViewHarness<CParseCountView> h;
};

TEST_F(ViewParseStates, FirstPaintParsesEachDrawnLineOnce)
{
    h.wnd.Paint(h.view);
    EXPECT_EQ(h.view.TakeCalls(), DrawnCalls(h.buffer, 0, 19));
    EXPECT_EQ(h.view.m_nLineEndStateCount, 40);
}

TEST_F(ViewParseStates, ChangeRecomputesStatesFromItsLineOnlyAsFarAsTheRowsNeed)
{
    h.view.m_nTopLine = 15;
    h.wnd.Paint(h.view);  // lines 0 to 14 for their states, then the drawn rows
    h.view.TakeCalls();

    Insert(h, 10, 0, "(");  // every state from line 10 on goes up by one
    h.wnd.Paint(h.view);

    const std::vector<uint32_t> states = ExpectedStates(h.buffer);
    std::vector<ParseCall> expected;
    for (int i = 10; i < 15; ++i)
        expected.push_back({i, states[size_t(i - 1)], false});
    for (const ParseCall& call : DrawnCalls(h.buffer, 15, 34))
        expected.push_back(call);
    EXPECT_EQ(h.view.TakeCalls(), expected);
}

TEST_F(ViewParseStates, ChangeBelowTheWindowIsNotParsedUntilDrawn)
{
    h.wnd.Paint(h.view);
    h.view.TakeCalls();
    Insert(h, 10, 0, "(");
    h.wnd.Paint(h.view);
    // Lines before 10 keep their states; from 10 on each drawn line is parsed once, and the state
    // a drawn line produced serves the next.
    EXPECT_EQ(h.view.TakeCalls(), DrawnCalls(h.buffer, 0, 19));

    h.view.m_nTopLine = 20;
    h.wnd.Paint(h.view);
    EXPECT_EQ(h.view.TakeCalls(), DrawnCalls(h.buffer, 20, 39)) << "states up to 19 are known from drawing";
}

TEST_F(ViewParseStates, LineEndStateComputesTheUnknownStretchOnce)
{
    EXPECT_EQ(h.view.LineEndState(-1), 0u);
    EXPECT_EQ(h.view.LineEndState(25), 2u);
    const std::vector<uint32_t> states = ExpectedStates(h.buffer);
    std::vector<ParseCall> expected;
    for (int i = 0; i <= 25; ++i)
        expected.push_back({i, i ? states[size_t(i - 1)] : 0u, false});
    EXPECT_EQ(h.view.TakeCalls(), expected);

    EXPECT_EQ(h.view.LineEndState(25), 2u);
    EXPECT_EQ(h.view.LineEndState(30), 1u);
    EXPECT_EQ(h.view.TakeCalls(), (std::vector<ParseCall>{{26, 2, false}, {27, 2, false}, {28, 2, false},
                                                          {29, 2, false}, {30, 2, false}}));
}

TEST_F(ViewParseStates, LinesInsertedOrRemovedKeepTheStatesBeforeThem)
{
    EXPECT_EQ(h.view.LineEndState(39), 1u);
    h.view.TakeCalls();

    Insert(h, 8, 2, "x\r\ny\r\n(");  // two more lines, one more parenthesis
    EXPECT_EQ(h.view.m_nLineEndStateCount, 42);
    EXPECT_EQ(h.view.LineEndState(41), 2u);
    std::vector<ParseCall> calls = h.view.TakeCalls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front().nLine, 8) << "lines before the change keep their states";
    EXPECT_EQ(calls.back().nLine, 41);

    Delete(h, 2, 0, 12, 0);  // removes the parenthesis of line 3 and the inserted one
    EXPECT_EQ(h.view.m_nLineEndStateCount, 32);
    const std::vector<uint32_t> states = ExpectedStates(h.buffer);
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(h.view.LineEndState(i), states[size_t(i)]) << "line " << i;
    calls = h.view.TakeCalls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front().nLine, 2);
}

TEST_F(ViewParseStates, DrawnRowsShowTheStateCarriedIntoThem)
{
    // The parser colours a line that starts nested as a comment (grey).
    h.view.m_nTopLine = 18;
    auto rows = PaintRows(h.wnd, h.view);
    ASSERT_GE(rows.size(), 4u);
    EXPECT_EQ(rows[0][1], "text 20,0 clip 20,0,640,16 bk #ffffff fg #808080 \"line 18\"");

    Insert(h, 3, 8, ")");  // line 3 closes its own parenthesis: lines 4 to 20 start at depth 0
    rows = PaintRows(h.wnd, h.view);
    EXPECT_EQ(rows[0][1], "text 20,0 clip 20,0,640,16 bk #ffffff fg #000000 \"line 18\"");
    EXPECT_EQ(rows[2][1], "text 20,0 clip 20,0,640,16 bk #ffffff fg #000000 \"line 20 (\"");
    EXPECT_EQ(rows[3][1], "text 20,0 clip 20,0,640,16 bk #ffffff fg #808080 \"line 21\"");
}

TEST_F(ViewParseStates, ResetForgetsTheStates)
{
    h.wnd.Paint(h.view);
    h.view.TakeCalls();
    h.buffer.NotifyViews(nullptr, nullptr, HINT_RESET, -1);
    EXPECT_EQ(h.view.m_nLineEndStateCount, 0);
    h.wnd.Paint(h.view);
    EXPECT_EQ(h.view.TakeCalls(), DrawnCalls(h.buffer, 0, 19));
}

// ---- Random edits ---------------------------------------------------------------------------

TEST(ViewNotify, CachesStayRightThroughRandomEdits)
{
    CViewHarness<CParseCountView> h("", 640, 160);
    std::mt19937 rng(20240611);
    const char* const kPieces[] = {"a", "bc", "\t", "(", ")", "\r\n", "x\r\n(\t", "\r\n\r\n"};
    auto pick = [&](int n) { return int(rng() % unsigned(n)); };

    for (int nStep = 0; nStep < 400; ++nStep) {
        const int nLines = h.buffer.LineCount();
        if (pick(3) != 0 || nLines == 1) {
            const int y = pick(nLines);
            const int x = pick(h.buffer.LineLength(y) + 1);
            Insert(h, y, x, kPieces[pick(8)]);
        } else {
            int y1 = pick(nLines), y2 = pick(nLines);
            if (y2 < y1)
                std::swap(y1, y2);
            int x1 = pick(h.buffer.LineLength(y1) + 1), x2 = pick(h.buffer.LineLength(y2) + 1);
            if (y1 == y2 && x2 < x1)
                std::swap(x1, x2);
            if (y2 - y1 > 3)
                y2 = y1 + 3, x2 = std::min(x2, h.buffer.LineLength(y2));
            Delete(h, y1, x1, y2, x2);
        }
        if (pick(4) == 0) {
            h.view.m_nTopLine = pick(h.buffer.LineCount());
            h.wnd.Paint(h.view);
        }
        if (HasFatalFailure())
            return;

        const int n = h.buffer.LineCount();
        ASSERT_EQ(h.view.CountLines(), n);
        int nLongest = 0;
        for (int i = 0; i < n; ++i) {
            const int nExpected = Expanded(h.buffer.LineText(i));
            nLongest = std::max(nLongest, nExpected);
            ASSERT_EQ(h.view.ExpandedLineLength(i), nExpected) << "step " << nStep << " line " << i;
        }
        ASSERT_EQ(h.view.LongestLineColumns(), nLongest) << "step " << nStep;
        ASSERT_EQ(h.view.m_nExpandedLengthCount, n) << "step " << nStep;
        if (pick(2) == 0) {
            const std::vector<uint32_t> expected = ExpectedStates(h.buffer);
            const int i = pick(n);
            ASSERT_EQ(h.view.LineEndState(i), expected[size_t(i)]) << "step " << nStep << " line " << i;
            ASSERT_EQ(h.view.m_nLineEndStateCount, n) << "step " << nStep;
        }
        const std::vector<uint32_t> states = ExpectedStates(h.buffer);
        for (const ParseCall& call : h.view.TakeCalls()) {
            ASSERT_EQ(call.dwState, call.nLine ? states[size_t(call.nLine - 1)] : 0u)
                << "step " << nStep << ": line " << call.nLine << " parsed from a stale state";
        }
    }
}

}  // namespace
