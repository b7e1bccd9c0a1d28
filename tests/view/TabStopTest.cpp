// The tab rule in tables: where a tab from a column ends, the stop before a column, the columns
// of characters on a line with tabs, and the character that covers a column.
#include "editor/buffer/TabStop.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

// Every row of the tables below names its test by its name.
struct RowName {
    template <class Info>
    std::string operator()(const Info& info) const
    {
        return info.param.name;
    }
};

struct StopCase {
    const char* name;
    int nTabSize;
    int nColumn;
    int nNext;  // where a tab at nColumn ends
    int nPrev;  // the stop that Shift+Tab goes back to from nColumn
};

const StopCase kStopCases[] = {
    {"column_0", 4, 0, 4, 0},
    {"one_before_a_stop", 4, 3, 4, 0},
    {"exactly_on_a_stop", 4, 4, 8, 0},
    {"just_past_a_stop", 4, 5, 8, 4},
    {"far_right_on_a_stop", 4, 1024, 1028, 1020},
    {"tab_size_1_column_0", 1, 0, 1, 0},
    {"tab_size_1_every_column_is_a_stop", 1, 7, 8, 6},
    {"tab_size_2_odd_column", 2, 3, 4, 2},
    {"tab_size_8_mid_step", 8, 13, 16, 8},
    {"tab_size_8_on_a_stop", 8, 16, 24, 8},
};

void PrintTo(const StopCase& c, std::ostream* os)
{
    *os << c.name;
}

class TabStops : public testing::TestWithParam<StopCase> {};

TEST_P(TabStops, NextAndPreviousStop)
{
    const StopCase& c = GetParam();
    EXPECT_EQ(NextTabStop(c.nColumn, c.nTabSize), c.nNext);
    EXPECT_EQ(PrevTabStop(c.nColumn, c.nTabSize), c.nPrev);
    EXPECT_EQ(ColumnAfter('\t', c.nColumn, c.nTabSize), c.nNext);
    EXPECT_EQ(ColumnAfter('x', c.nColumn, c.nTabSize), c.nColumn + 1) << "any other character takes one column";
}

INSTANTIATE_TEST_SUITE_P(Stops, TabStops, testing::ValuesIn(kStopCases), RowName());

// The column at which a caret before character nChar stands.
struct CaretCase {
    const char* name;
    const char* line;
    int nTabSize;
    int nChar;
    int nColumn;
};

const CaretCase kCaretCases[] = {
    {"start_of_line", "\tld a,b", 4, 0, 0},
    {"after_leading_tab", "\tld a,b", 4, 1, 4},
    {"tab_after_three_chars_takes_one_column", "abc\tx", 4, 4, 4},
    {"tab_on_a_stop_takes_a_whole_step", "abcd\tx", 4, 5, 8},
    {"two_tabs", "\t\tx", 4, 2, 8},
    {"text_between_tabs", "a\tbc\td", 4, 5, 8},
    {"tab_size_1_counts_tabs_as_characters", "a\t\tb", 1, 4, 4},
    {"tab_size_8", "ld\ta,b\tret", 8, 7, 16},
    {"zero_byte_is_one_column", "a\0\tb", 4, 3, 4},
};

void PrintTo(const CaretCase& c, std::ostream* os)
{
    *os << c.name;
}

class CaretColumns : public testing::TestWithParam<CaretCase> {};

TEST_P(CaretColumns, ColumnOfCharacter)
{
    const CaretCase& c = GetParam();
    EXPECT_EQ(ColumnOf(c.line, c.nChar, c.nTabSize), c.nColumn);
}

INSTANTIATE_TEST_SUITE_P(Lines, CaretColumns, testing::ValuesIn(kCaretCases), RowName());

// The character whose cells reach a column, and the column where that character ends.
struct ReachCase {
    const char* name;
    const char* line;
    int nTabSize;
    int nColumn;
    int nChar;
    int nEndColumn;
};

const ReachCase kReachCases[] = {
    {"column_0_is_reached_by_the_first_character", "ab", 4, 0, 0, 1},
    {"plain_text", "ld a,b", 4, 3, 2, 3},
    {"inside_a_tab", "a\tb", 4, 2, 1, 4},
    {"exactly_on_the_stop_after_a_tab", "a\tb", 4, 4, 1, 4},
    {"first_column_after_a_tab", "a\tb", 4, 5, 2, 5},
    {"past_the_end", "a\tb", 4, 9, 3, 5},
    {"empty_line", "", 4, 2, 0, 0},
    {"tab_size_1", "\t\tx", 1, 2, 1, 2},
};

void PrintTo(const ReachCase& c, std::ostream* os)
{
    *os << c.name;
}

class ReachedColumns : public testing::TestWithParam<ReachCase> {};

TEST_P(ReachedColumns, CharacterAndItsEnd)
{
    const ReachCase& c = GetParam();
    int nEnd = -1;
    EXPECT_EQ(CharReachingColumn(c.line, int(std::char_traits<char>::length(c.line)), c.nColumn, c.nTabSize, nEnd),
              c.nChar);
    EXPECT_EQ(nEnd, c.nEndColumn);
}

INSTANTIATE_TEST_SUITE_P(Lines, ReachedColumns, testing::ValuesIn(kReachCases), RowName());

// The width of a stretch and the last byte after which every byte takes one column, under
// both rules: the same bytes are characters of different widths in UTF-8 and 8-bit text.
struct EncodedCase {
    const char* name;
    const char* line;
    TextEncoding enc;
    int nWidth;        // from column 0, tab size 4
    int nLastSpecial;  // -1: none
    int nChars;        // characters of the whole line
};

const EncodedCase kEncodedCases[] = {
    {"ascii_with_a_tab", "ab\tc", TextEncoding::Undecided, 5, 2, 4},
    {"utf8_accent_and_wide", "café 日本", TextEncoding::Utf8, 9, 11, 7},
    {"eight_bit_same_bytes", "café 日本", TextEncoding::EightBit, 12, -1, 12},
    {"utf8_tab_stop_after_a_wide_character", "日\tx", TextEncoding::Utf8, 5, 3, 3},
    {"utf8_tab_stop_after_a_combining_mark", "e\xcc\x81\tx", TextEncoding::Utf8, 5, 3, 4},
    {"utf8_four_byte_wide_then_ascii", "\xf0\x9f\x98\x80" "ab", TextEncoding::Utf8, 4, 3, 3},
    // Not valid UTF-8 (no UTF-8 document holds it): a cut sequence and a stray byte are each a
    // character of one cell, for the caret's steps as for the columns.
    {"utf8_invalid_bytes_step_and_measure_alike", "a\xe2\x86 \xff", TextEncoding::Utf8, 4, 4, 4},
};

void PrintTo(const EncodedCase& c, std::ostream* os)
{
    *os << c.name;
}

class EncodedWidths : public testing::TestWithParam<EncodedCase> {};

TEST_P(EncodedWidths, WidthLastSpecialAndCharacters)
{
    const EncodedCase& c = GetParam();
    const int nLength = int(std::char_traits<char>::length(c.line));
    EXPECT_EQ(WidthFrom(c.line, size_t(nLength), 0, 4, c.enc), c.nWidth);
    EXPECT_EQ(ColumnOf(c.line, nLength, 4, c.enc), c.nWidth);
    EXPECT_EQ(LastSpecial(c.line, nLength, c.enc), c.nLastSpecial);
    int nSteps = 0;
    for (int i = 0; i < nLength; i = NextCharStart(c.line, nLength, i, c.enc))
        ++nSteps;
    EXPECT_EQ(nSteps, c.nChars);
    int nBack = 0;
    for (int i = nLength; i > 0; i = PrevCharStart(c.line, i, c.enc))
        ++nBack;
    EXPECT_EQ(nBack, c.nChars) << "the same characters backwards";
    // Stepping character by character adds up to the width of the whole.
    int nColumn = 0;
    for (int i = 0; i < nLength;)
        nColumn = ColumnAfterChar(c.line, nLength, i, nColumn, 4, c.enc);
    EXPECT_EQ(nColumn, c.nWidth);
}

INSTANTIATE_TEST_SUITE_P(Lines, EncodedWidths, testing::ValuesIn(kEncodedCases), RowName());

}  // namespace
