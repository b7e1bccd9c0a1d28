// The regular-expression matcher of one line: anchors, classes, groups, case, whole words,
// UTF-8 characters, empty hits, errors with their place, the step limit, and the replacement
// template.
#include "editor/view/RegexFinder.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using kxtest::PrintTo;

// Compiles patterns with CRegexFinder, runs them over single lines and compares the byte offset
// and length of the hit with values worked out by hand. One table drives the first-hit checks and
// a second one drives ExpandRegexReplacement; the tests between them cover compile errors, the
// step from one hit to the next and the step limit. Each test builds its own finder and calls
// Compile first, since the options given there also decide how the later calls read the line. A
// RegexMatch is read only after a result of Match.
struct RegexCase {
    const char* name;
    const char* line;
    const char* pattern;
    RegexOptions options;
    // Byte offset where the search begins. The text before it still counts for anchors and word
    // checks: "^ld" from 1 in "ld ld" misses, because offset 1 is not the line start.
    size_t nFrom;
    int nStart;  // -1: no hit
    // In bytes, also for UTF-8: "a.z" over a, a two-byte letter and z gives 4. Not looked at when
    // nStart is -1.
    int nLength;
};

constexpr RegexOptions kPlain{};
constexpr RegexOptions kCase{.bMatchCase = true};
constexpr RegexOptions kWord{.bWholeWord = true};
constexpr RegexOptions kUtf8{.bUtf8 = true};
// Needs both switches: by characters the bytes C3 A9 before "ld" are one letter and block the
// word, while in 8-bit mode a high byte does not.
constexpr RegexOptions kUtf8Word{.bWholeWord = true, .bUtf8 = true};

// Offsets count from the line start, not from nFrom. In "  ld  a , 7" the hit starts after two
// blanks at 2 and runs 9 bytes to the digit. With "ld|ldir" as a whole word on "ldir", the first
// alternative is followed by a letter, so the second one has to be tried and gives length 4.
const RegexCase kRegexCases[] = {
    {"caret_is_the_line_start", "  ld a,1", "^ld", kPlain, 0, -1, 0},
    {"caret_after_blanks", "  ld a,1", "^\\s*ld", kPlain, 0, 0, 4},
    {"caret_not_at_the_search_start", "ld ld", "^ld", kPlain, 1, -1, 0},
    {"dollar_is_the_line_end", "ld a,1 ; x", "x$", kPlain, 0, 9, 1},
    {"class_and_quantifiers", "  ld  a , 7", "ld\\s+a\\s*,\\s*[0-9]", kPlain, 0, 2, 9},
    {"digit_class_misses", "ld a,b", "ld\\s+a\\s*,\\s*[0-9]", kPlain, 0, -1, 0},
    {"alternation_and_group", "jp (hl)", "(jp|jr) \\((hl|ix)\\)", kPlain, 0, 0, 7},
    {"caseless_by_default", "LD A,B", "ld a", kPlain, 0, 0, 4},
    {"match_case_refuses_other_case", "LD A,B", "ld a", kCase, 0, -1, 0},
    {"match_case_same_case", "ld A,B", "ld A", kCase, 0, 0, 4},
    {"whole_word_not_inside_ldir", "ldir", "ld", kWord, 0, -1, 0},
    {"whole_word_later_hit", "ldir ld", "ld", kWord, 0, 5, 2},
    {"whole_word_alternatives_tried", "ldir", "ld|ldir", kWord, 0, 0, 4},
    {"whole_word_sees_text_before_from", "xld ld", "ld", kWord, 1, 4, 2},
    {"whole_word_digits_are_word_chars", "ld2 ld", "ld", kWord, 0, 4, 2},
    {"whole_word_8bit_high_byte_is_no_word_char", "\xe9ld", "ld", kWord, 0, 1, 2},
    {"whole_word_utf8_letter_is_a_word_char", "\xc3\xa9ld ld", "ld", kUtf8Word, 0, 5, 2},
    {"utf8_dot_is_one_character", "a\xc3\xa9z", "a.z", kUtf8, 0, 0, 4},
    {"bytes_dot_is_one_byte", "a\xc3\xa9z", "a..z", kPlain, 0, 0, 4},
    {"utf8_caseless_beyond_ascii", "\xc3\x89t\xc3\xa9", "\xc3\xa9t", kUtf8, 0, 0, 3},
    {"empty_hit_at_from", "abc", "x*", kPlain, 1, 1, 0},
    {"empty_line_matches_anchors", "", "^$", kPlain, 0, 0, 0},
    {"unclosed_quote_still_whole_word", "a.b a", "\\Qa.b", kWord, 0, 0, 3},
};

class RegexTable : public testing::TestWithParam<RegexCase> {};

TEST_P(RegexTable, FirstHitFromOffset)
{
    const RegexCase& c = GetParam();
    CRegexFinder finder;
    ASSERT_TRUE(finder.Compile(c.pattern, c.options)) << finder.ErrorText();
    RegexMatch match;
    const RegexResult result = finder.FindInLine(c.line, c.nFrom, match);
    // A miss must be exactly NoMatch, so a search that ends in Error fails the case instead of
    // passing as a miss.
    if (c.nStart < 0) {
        EXPECT_EQ(result, RegexResult::NoMatch);
        return;
    }
    ASSERT_EQ(result, RegexResult::Match);
    EXPECT_EQ(match.Start(), size_t(c.nStart));
    EXPECT_EQ(match.Length(), size_t(c.nLength));
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, RegexTable, testing::ValuesIn(kRegexCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RegexFinder, InvalidPatternGivesMessageAndOffset)
{
    CRegexFinder finder;
    EXPECT_FALSE(finder.Compile("ld (a", kPlain));
    EXPECT_EQ(finder.ErrorText(), "missing closing parenthesis");
    // The parenthesis is missed at the end of the pattern, and "ld (a" is 5 bytes long.
    EXPECT_EQ(finder.ErrorOffset(), 5u);
    EXPECT_FALSE(finder.IsCompiled());
    // The same place is reported with whole words, whose look-arounds the user never typed.
    EXPECT_FALSE(finder.Compile("a)b", kWord));
    EXPECT_EQ(finder.ErrorText(), "unmatched closing parenthesis");
    EXPECT_EQ(finder.ErrorOffset(), 1u);
}

TEST(RegexFinder, EightBitTextRefusesUtfModeAndUtf8ModeRefusesBrokenPatterns)
{
    CRegexFinder finder;
    EXPECT_FALSE(finder.Compile("(*UTF)a", kPlain));
    EXPECT_TRUE(finder.Compile("(*UTF)a", kUtf8));
    // In UTF-8 the byte E9 opens a three-byte sequence, and here nothing follows it. The same
    // pattern compiles below as 8-bit text, which also shows that a failed Compile does not spoil
    // the finder for the next one.
    EXPECT_FALSE(finder.Compile("a\xe9", kUtf8)) << "a lone Latin-1 byte is no UTF-8";
    EXPECT_FALSE(finder.ErrorText().empty());
    EXPECT_TRUE(finder.Compile("a\xe9", kPlain));
}

TEST(RegexFinder, NotEmptyAtFromMovesPastAnEmptyHit)
{
    CRegexFinder finder;
    ASSERT_TRUE(finder.Compile("b*", kPlain));
    RegexMatch match;
    // The last argument refuses an empty hit at the start offset only. At 0 "b*" matches nothing
    // before the a, so the search moves on to "bb" at 1.
    ASSERT_EQ(finder.FindInLine("abba", 0, match, true), RegexResult::Match);
    EXPECT_EQ(match.Start(), 1u);
    EXPECT_EQ(match.Length(), 2u);
    // The empty hit at 3 is refused, but the one at 4, the line end, is not at the start offset
    // and counts. Starting from 4 refuses that one too, and nothing is left.
    ASSERT_EQ(finder.FindInLine("abba", 3, match, true), RegexResult::Match);
    EXPECT_EQ(match.Start(), 4u);
    EXPECT_EQ(match.Length(), 0u);
    EXPECT_EQ(finder.FindInLine("abba", 4, match, true), RegexResult::NoMatch);
}

TEST(RegexFinder, NextCharStartStepsOverWholeCharacters)
{
    // Characters start at 0, 1 and 3, and the line ends at 6. By characters 1 steps to 3; by bytes
    // it steps to 2, into the middle of a character.
    const std::string line = "a\xc3\xa9\xe2\x82\xac";
    CRegexFinder utf8;
    ASSERT_TRUE(utf8.Compile("x", kUtf8));
    EXPECT_EQ(utf8.NextCharStart(line, 1), 3u);
    EXPECT_EQ(utf8.NextCharStart(line, 3), 6u);
    CRegexFinder bytes;
    ASSERT_TRUE(bytes.Compile("x", kPlain));
    EXPECT_EQ(bytes.NextCharStart(line, 1), 2u);
}

TEST(RegexFinder, CatastrophicPatternEndsWithAnError)
{
    CRegexFinder finder;
    // The nested plus can split the 40 letters in 2^39 ways, and each one fails at the "!". The
    // search has to stop with Error, not run on or claim NoMatch.
    ASSERT_TRUE(finder.Compile("^(a+)+$", kPlain));
    RegexMatch match;
    EXPECT_EQ(finder.FindInLine(std::string(40, 'a') + "!", 0, match), RegexResult::Error);
    EXPECT_FALSE(finder.ErrorText().empty());
}

TEST(RegexFinder, GroupsAndUnsetGroups)
{
    CRegexFinder finder;
    ASSERT_TRUE(finder.Compile("(ld) (x)?(a),(\\d+)", kPlain));
    RegexMatch match;
    const std::string line = "  ld a,12";
    ASSERT_EQ(finder.FindInLine(line, 0, match), RegexResult::Match);
    EXPECT_EQ(match.groups[1].nStart, 2u);
    // The optional group took no part in the match, so its start is npos; the groups after it keep
    // their numbers.
    EXPECT_EQ(match.groups[2].nStart, std::string_view::npos);
    EXPECT_EQ(match.groups[4].nStart, 7u);
    EXPECT_EQ(match.groups[4].nLength, 2u);
}

struct ExpandCase {
    const char* name;
    const char* templ;
    const char* expected;
};

// The backslashes are doubled for C++: "\\2 \\1" is the template \2 \1. A line break written as \n
// comes out as the line end handed in by the caller, here CR LF. Unknown escapes, a lone $ and a
// backslash at the end are copied as they stand.
const ExpandCase kExpandCases[] = {
    {"backslash_groups", "\\2 \\1", "12 ld"},
    {"dollar_groups", "$1=$2", "ld=12"},
    {"whole_hit", "[\\0][$0]", "[ld a,12][ld a,12]"},
    {"unset_group_is_empty", "<\\5>", "<>"},
    {"escapes", "a\\\\b\\tc\\nd", "a\\b\tc\r\nd"},
    {"other_characters_stay", "\\x $ $a \\", "\\x $ $a \\"},
};

class ExpandTable : public testing::TestWithParam<ExpandCase> {};

TEST_P(ExpandTable, Expands)
{
    const ExpandCase& c = GetParam();
    CRegexFinder finder;
    ASSERT_TRUE(finder.Compile("(ld) a,(\\d+)", kPlain));
    const std::string line = "  ld a,12";
    RegexMatch match;
    ASSERT_EQ(finder.FindInLine(line, 0, match), RegexResult::Match);
    // The match holds offsets, not text, so the line passed here must be the one that was
    // searched.
    EXPECT_EQ(ExpandRegexReplacement(c.templ, line, match, "\r\n"), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ExpandTable, testing::ValuesIn(kExpandCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
