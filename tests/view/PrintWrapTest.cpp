// Wrapping UTF-8 text into printed rows: rows break between characters, never inside one, and
// measure each character by its code point.
#include "platform/PrintSurface.h"
#include "platform/Utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct WrapCase {
    const char* name;
    std::string_view text;
    int nWidth;        // device units; a character is 10 per cell
    TextRows expected;  // [first byte, byte count)
};

void PrintTo(const WrapCase& c, std::ostream* pOut)
{
    *pOut << c.name;
}

const WrapCase kWrapCases[] = {
    {"ascii_at_a_space", "ld a,b nop", 60, {{0, 6}, {7, 3}}},
    {"wide_characters_two_cells_each", "日本語", 45, {{0, 6}, {6, 3}}},
    {"word_of_wide_characters_after_a_space", "ab 日本", 30, {{0, 2}, {3, 3}, {6, 3}}},
    {"two_byte_characters_break_whole", "éééé", 25, {{0, 4}, {4, 4}}},
    {"four_byte_character_alone", "\xf0\x9f\x98\x80x", 15, {{0, 4}, {4, 1}}},
    {"combining_mark_stays_with_its_base", "e\xcc\x81" "e\xcc\x81", 10, {{0, 3}, {3, 3}}},
    {"stray_latin1_byte_is_one_character", "caf\xe9 x", 40, {{0, 4}, {5, 1}}},
    {"character_wider_than_the_row_still_shows", "日x", 5, {{0, 3}, {3, 1}}},
};

class PrintWrap : public testing::TestWithParam<WrapCase> {};

TEST_P(PrintWrap, RowsEndBetweenCharacters)
{
    const WrapCase& c = GetParam();
    const TextRows rows = WrapTextRows(c.text, c.nWidth, [](char32_t cp) { return 10 * utf8::CellsOf(cp); });
    EXPECT_EQ(rows, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Texts, PrintWrap, testing::ValuesIn(kWrapCases),
                         [](const testing::TestParamInfo<WrapCase>& info) { return std::string(info.param.name); });

}  // namespace
