// Tab expansion and the conversions between character indexes, screen columns and client
// pixels. Cells are 8 × 16 pixels and the margin is 20 pixels wide.
#include "tests/support/ViewProbe.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

// Makes tabs, control bytes and high bytes visible in failure messages. The casts to unsigned char
// matter where char is signed: a byte such as 0xff would otherwise be negative and fail the
// comparison with 0x80.
std::string Show(std::string_view text)
{
    std::string out;
    for (char c : text) {
        if (c == '\t')
            out += "\\t";
        else if ((unsigned char)c < 0x20 || (unsigned char)c >= 0x80)
            out += "\\x" + std::to_string((unsigned char)c);
        else
            out += c;
    }
    return out;
}

// ---- Columns of character indexes -----------------------------------------------------------

struct ColumnCase {
    const char* name;
    const char* line;
    int nChar;
    int nColumn;
    TextEncoding enc = TextEncoding::Undecided;
};

constexpr TextEncoding kUtf8 = TextEncoding::Utf8;

void PrintTo(const ColumnCase& c, std::ostream* os)
{
    *os << '"' << Show(c.line) << "\" index " << c.nChar;
}

const ColumnCase kColumnCases[] = {
    {"tab_first_index_0", "\tab", 0, 0},
    {"tab_first_index_1", "\tab", 1, 4},
    {"tab_first_index_2", "\tab", 2, 5},
    {"tab_first_line_end", "\tab", 3, 6},
    {"tab_at_column_2_goes_to_4", "ab\tc", 3, 4},
    {"after_tab_at_column_2", "ab\tc", 4, 5},
    {"tab_at_column_4_goes_to_8", "abcd\te", 5, 8},
    {"tab_at_column_3_goes_to_4", "abc\t", 4, 4},
    {"two_tabs", "\t\tx", 2, 8},
    {"control_and_high_bytes_count_one", "a\x01\xff\x1b" "b", 4, 4},
    {"cr_inside_a_line_counts_one", "a\rb", 2, 2},
    // In UTF-8 the index is a byte offset at a character start; the column counts cells.
    {"utf8_after_a_wide_character", "日x", 3, 2, kUtf8},
    {"utf8_tab_after_a_wide_character_goes_from_2_to_4", "日\tx", 4, 4, kUtf8},
    {"utf8_e_acute_takes_one_cell", "é\tx", 3, 4, kUtf8},
    {"utf8_combining_mark_takes_none", "e\xcc\x81x", 3, 1, kUtf8},
    {"utf8_four_byte_wide", "\xf0\x9f\x98\x80" "a", 4, 2, kUtf8},
    {"utf8_line_end", "café → ─ 日本", 20, 13, kUtf8},
    {"latin1_bytes_count_one", "\xe6\x97\xa5x", 3, 3, TextEncoding::EightBit},
};

class ScreenColumn : public testing::TestWithParam<ColumnCase> {};

TEST_P(ScreenColumn, FollowsTheTabRule)
{
    const ColumnCase& c = GetParam();
    CViewHarness<CProbeView> h(std::string("x\n") + c.line);
    UseEncoding(h, c.enc);
    EXPECT_EQ(h.view.ScreenColumnOf(1, c.nChar), c.nColumn);
}

INSTANTIATE_TEST_SUITE_P(ViewLayout, ScreenColumn, testing::ValuesIn(kColumnCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Expanded line lengths ------------------------------------------------------------------

TEST(ViewLayout, ExpandedLineLengthsOfEachLine)
{
    CViewHarness<CProbeView> h("\tab\n\nabcd\t\n\x80\x1b\n\t\t\nabc\t");
    const int kExpected[] = {6, 0, 8, 2, 8, 4};
    // Stops the test on a wrong count, since the loop below asks for six fixed line numbers.
    ASSERT_EQ(h.view.CountLines(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(h.view.ExpandedLineLength(i), kExpected[i]) << "line " << i;
    EXPECT_EQ(h.view.LongestLineColumns(), 8);
}

TEST(ViewLayout, ExpandedLengthsAreCachedPerLineOnFirstUse)
{
    CViewHarness<CProbeView> h("a\n\tb\nccc");
    // The scroll bars of the initial update already needed the longest line.
    ASSERT_EQ(h.view.m_nExpandedLengthCount, 3);
    // Must hold before the entries are indexed. The widths are expanded ones: "\tb" is 4 columns
    // of tab and one letter, which makes 5.
    ASSERT_EQ(h.view.m_pwLineWidths.Count(), 3);
    EXPECT_EQ(h.view.m_pwLineWidths[0], 1);
    EXPECT_EQ(h.view.m_pwLineWidths[1], 5);
    EXPECT_EQ(h.view.m_pwLineWidths[2], 3);

    // A cached entry is what the view answers with.
    h.view.m_pwLineWidths[1] = 42;
    // The true width of the line is still 5, so 42 can only come from the stored entry and not
    // from a new count.
    EXPECT_EQ(h.view.ExpandedLineLength(1), 42);
}

// ---- Character index at a column ------------------------------------------------------------

struct IndexCase {
    const char* name;
    const char* line;
    int nColumn;
    int nChar;
    TextEncoding enc = TextEncoding::Undecided;
};

void PrintTo(const IndexCase& c, std::ostream* os)
{
    *os << '"' << Show(c.line) << "\" column " << c.nColumn;
}

const IndexCase kIndexCases[] = {
    // A column inside a tab goes before it in the tab's first half (ties included).
    {"tab_col_0", "\ta", 0, 0},
    {"tab_col_1", "\ta", 1, 0},
    {"tab_col_2_tie_goes_before", "\ta", 2, 0},
    {"tab_col_3_goes_after", "\ta", 3, 1},
    {"tab_col_4_is_the_letter", "\ta", 4, 1},
    {"tab_col_5_is_the_end", "\ta", 5, 2},
    {"tab_col_9_past_the_end", "\ta", 9, 2},
    {"plain_col_1", "ab\tc", 1, 1},
    {"plain_col_2_is_the_tab", "ab\tc", 2, 2},
    {"short_tab_second_cell", "ab\tc", 3, 3},
    {"after_short_tab", "ab\tc", 4, 3},
    {"last_letter", "ab\tc", 5, 4},
    {"one_cell_tab", "abc\td", 4, 4},
    {"empty_line_col_0", "", 0, 0},
    {"empty_line_col_5", "", 5, 0},
    // A column inside a wide character goes before it, as in a tab's first half.
    {"utf8_wide_col_1_goes_before", "日本", 1, 0, kUtf8},
    {"utf8_wide_col_2_is_the_second", "日本", 2, 3, kUtf8},
    {"utf8_wide_col_3_goes_before_the_second", "日本", 3, 3, kUtf8},
    {"utf8_wide_col_4_is_the_end", "日本", 4, 6, kUtf8},
    {"utf8_after_e_acute", "éa", 1, 2, kUtf8},
    {"utf8_tab_after_wide_col_3_goes_after_the_short_tab", "日\tx", 3, 4, kUtf8},
    {"utf8_tab_after_wide_col_4_is_x", "日\tx", 4, 4, kUtf8},
    {"utf8_goes_past_the_combining_mark_too", "e\xcc\x81x", 1, 3, kUtf8},
    {"latin1_column_2_is_byte_2", "\xe6\x97\xa5", 2, 2, TextEncoding::EightBit},
};

class IndexAtColumn : public testing::TestWithParam<IndexCase> {};

TEST_P(IndexAtColumn, RoundsInsideTabs)
{
    const IndexCase& c = GetParam();
    CViewHarness<CProbeView> h(std::string("x\n") + c.line);
    UseEncoding(h, c.enc);
    EXPECT_EQ(h.view.CharIndexAtColumn(1, c.nColumn), c.nChar);
}

INSTANTIATE_TEST_SUITE_P(ViewLayout, IndexAtColumn, testing::ValuesIn(kIndexCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Tab expansion of a stretch -------------------------------------------------------------

struct ExpandCase {
    const char* name;
    const char* line;
    int nOffset;
    int nCount;
    const char* expanded;
    TextEncoding enc = TextEncoding::Undecided;
};

void PrintTo(const ExpandCase& c, std::ostream* os)
{
    *os << '"' << Show(c.line) << "\" from " << c.nOffset << " count " << c.nCount;
}

const ExpandCase kExpandCases[] = {
    {"leading_tab", "\tab", 0, 3, "    ab"},
    {"tab_after_letter", "a\tb", 0, 3, "a   b"},
    {"stretch_starting_at_tab_keeps_line_columns", "a\tb", 1, 2, "   b"},
    {"two_tabs_from_column_2", "ab\t\tc", 2, 3, "      c"},
    {"stretch_after_tab", "x\tyz", 2, 2, "yz"},
    {"no_tabs_copied", "abc", 1, 1, "b"},
    {"control_bytes_copied", "\x01\tz", 0, 3, "\x01   z"},
    {"count_zero_is_empty", "a\tb", 1, 0, ""},
    {"negative_count_is_empty", "a\tb", 1, -2, ""},
    {"utf8_tab_after_a_wide_character", "日\tx", 0, 5, "日  x", kUtf8},
    {"utf8_stretch_after_a_wide_character_keeps_line_columns", "日\tx", 3, 2, "  x", kUtf8},
    {"utf8_tab_after_a_combining_mark", "e\xcc\x81\tx", 0, 5, "e\xcc\x81   x", kUtf8},
    {"latin1_tab_after_three_bytes", "\xe6\x97\xa5\tx", 0, 5, "\xe6\x97\xa5 x", TextEncoding::EightBit},
};

class ExpandTabs : public testing::TestWithParam<ExpandCase> {};

TEST_P(ExpandTabs, AlignsToTheLineColumns)
{
    const ExpandCase& c = GetParam();
    CViewHarness<CProbeView> h(c.line);
    UseEncoding(h, c.enc);
    std::string out = "previous";
    h.view.ExpandTabs(h.view.LineTextAt(0), c.nOffset, c.nCount, out);
    EXPECT_EQ(Show(out), Show(c.expanded));
}

INSTANTIATE_TEST_SUITE_P(ViewLayout, ExpandTabs, testing::ValuesIn(kExpandCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Client points to text positions --------------------------------------------------------

struct PointCase {
    const char* name;
    int nTopLine;
    int nFirstColumn;
    bool bRound;  // RoundPointToCharEdge first, as the mouse handlers do
    CPoint ptClient;
    CPoint ptText;
};

void PrintTo(const PointCase& c, std::ostream* os)
{
    *os << "(" << c.ptClient.x << "," << c.ptClient.y << ") top " << c.nTopLine << " first column "
        << c.nFirstColumn << (c.bRound ? " rounded" : "");
}

// Lines: 0 "\ta", 1 "abcdef", 2 "\tabc", 3 "". Text area starts at x = 20.
const PointCase kPointCases[] = {
    {"first_cell_of_tab", 0, 0, false, {20, 5}, {0, 0}},
    {"last_cell_of_tab", 0, 0, false, {51, 5}, {0, 0}},
    {"fifth_cell_is_letter", 0, 0, false, {52, 5}, {1, 0}},
    {"letter_right_half", 0, 0, false, {59, 5}, {1, 0}},
    {"right_of_letter", 0, 0, false, {60, 5}, {2, 0}},
    {"far_right", 0, 0, false, {600, 5}, {2, 0}},
    {"rounded_before_tab_middle_of_last_cell", 0, 0, true, {47, 5}, {0, 0}},
    {"rounded_middle_of_tab_last_cell", 0, 0, true, {48, 5}, {1, 0}},
    {"rounded_before_middle_of_letter", 0, 0, true, {55, 5}, {1, 0}},
    {"rounded_middle_of_letter", 0, 0, true, {56, 5}, {2, 0}},
    {"margin_left_edge", 0, 0, false, {0, 20}, {0, 1}},
    {"margin_right_edge", 0, 0, false, {19, 20}, {0, 1}},
    {"third_char", 0, 0, false, {39, 20}, {2, 1}},
    {"above_the_window", 0, 0, false, {60, -40}, {2, 0}},
    {"below_the_last_line", 0, 0, false, {36, 1000}, {0, 3}},
    {"second_row_with_top_line", 1, 0, false, {52, 20}, {1, 2}},
    {"first_column_2_inside_tab", 0, 2, false, {20, 36}, {0, 2}},
    {"first_column_2_third_cell_is_a", 0, 2, false, {36, 36}, {1, 2}},
    {"first_column_2_fourth_cell_is_b", 0, 2, false, {44, 36}, {2, 2}},
    {"first_column_3_margin_edge", 0, 3, false, {19, 20}, {3, 1}},
    // Further left in the margin the division would give column 2 or 1: the first visible
    // column it stays.
    {"first_column_3_margin_x_12", 0, 3, false, {12, 20}, {3, 1}},
    {"first_column_3_margin_left_edge", 0, 3, false, {0, 20}, {3, 1}},
    {"first_column_3_margin_rounded", 0, 3, true, {4, 20}, {3, 1}},
    {"first_column_3_left_of_the_window", 0, 3, false, {-30, 20}, {3, 1}},
};

// Without rounding, a point names the character whose cells it lies in, and a tab owns all its
// cells: x = 51 is column 3, (51 - 20) / 8, and still gives the tab, index 0. This differs from
// CharIndexAtColumn, which puts column 3 of such a tab after it. Points above or below the text go
// to the first or last line, and points in the margin to the first visible column.
class PointToText : public testing::TestWithParam<PointCase> {};

TEST_P(PointToText, NamesTheCharacterUnderThePoint)
{
    const PointCase& c = GetParam();
    CViewHarness<CProbeView> h("\ta\nabcdef\n\tabc\n");
    // Set directly, so a row can use any scroll position, whatever the short text would allow by
    // scrolling.
    h.view.m_nTopLine = c.nTopLine;
    h.view.m_nFirstColumn = c.nFirstColumn;
    CPoint pt = c.ptClient;
    // Changes the point in place, so it must come before the conversion. x = 48 becomes 52, which
    // is column 4 and so the letter after the tab; x = 47 becomes 51 and stays in the tab.
    if (c.bRound)
        h.view.RoundPointToCharEdge(pt);
    const CPoint text = h.view.PointToTextPos(pt);
    EXPECT_EQ(text.x, c.ptText.x);
    EXPECT_EQ(text.y, c.ptText.y);
}

INSTANTIATE_TEST_SUITE_P(ViewLayout, PointToText, testing::ValuesIn(kPointCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ViewLayout, RoundPointToCharEdgeAddsHalfACell)
{
    CViewHarness<CProbeView> h("abc");
    // x = 10 lies in the margin and is still moved by 4, half of an 8 pixel cell; y is kept.
    CPoint pt(10, 5);
    h.view.RoundPointToCharEdge(pt);
    EXPECT_EQ(pt, CPoint(14, 5));
}

TEST(ViewLayout, TextPosToPointUsesColumnsTopLineAndFirstColumn)
{
    CViewHarness<CProbeView> h("\tab\nx\n\tab");
    // The margin plus 8 pixels per column: index 2 of "\tab" is at column 5, so x is 20 + 5 * 8 =
    // 60.
    EXPECT_EQ(h.view.TextPosToPoint(CPoint(0, 0)), CPoint(20, 0));
    EXPECT_EQ(h.view.TextPosToPoint(CPoint(2, 0)), CPoint(60, 0));
    EXPECT_EQ(h.view.TextPosToPoint(CPoint(1, 2)), CPoint(52, 32));

    h.view.m_nTopLine = 1;
    h.view.m_nFirstColumn = 3;
    EXPECT_EQ(h.view.TextPosToPoint(CPoint(1, 2)), CPoint(28, 16));
    EXPECT_EQ(h.view.TextPosToPoint(CPoint(0, 0)), CPoint(-4, -16)) << "left of and above the window";
}

TEST(ViewLayout, PointAndTextPositionRoundTripOverEveryCharacter)
{
    // Tabs of several widths: the one after "(ix+5)" starts at column 15 and is one cell wide,
    // while the second one in "ab\t\tc" is a full four.
    CViewHarness<CProbeView> h("\tld a,(ix+5)\t; c\nab\t\tc\n\x01\x80\t");
    // First column 3 lies inside the leading tab of the first line, so that tab is partly scrolled
    // out.
    for (int nFirst : {0, 3}) {
        h.view.m_nFirstColumn = nFirst;
        for (int y = 0; y < h.view.CountLines(); ++y) {
            for (int x = 0; x < h.view.LineLengthAt(y); ++x) {
                // A character that starts left of the first visible column has its point in the
                // margin or further left, where PointToTextPos answers with the first visible
                // column, so it cannot come back.
                if (h.view.ScreenColumnOf(y, x) < nFirst)
                    continue;
                // The point is the left edge of the character's first cell, so the way back needs
                // no rounding.
                const CPoint pt = h.view.TextPosToPoint(CPoint(x, y));
                EXPECT_EQ(h.view.PointToTextPos(pt), CPoint(x, y)) << "first column " << nFirst;
                // The column where a tab starts must give the tab itself, not the character after
                // it, even when the tab is one cell wide.
                EXPECT_EQ(h.view.CharIndexAtColumn(y, h.view.ScreenColumnOf(y, x)), x);
            }
        }
    }
}

}  // namespace
