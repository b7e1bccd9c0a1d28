// The byte rules of Z80 source text: the class of each kind of byte, ASCII case folding that
// leaves bytes past ASCII alone whatever the locale, the case-folded compares and the tables.
#include "z80/ByteRules.h"

#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using kxtest::PrintTo;

// One byte and the classes it is in.
struct ByteCase {
    const char* name;
    char c;
    // The two space classes differ: bBlank takes the blank and the tab, bCSpace also the line
    // feed, vertical tab, form feed and carriage return. The label characters are the token
    // characters with "$", "?" and "@" added.
    bool bLetter, bDigit, bHex, bCSpace, bBlank, bToken, bLabel;
    // The expected results of both foldings; a byte without case comes back unchanged from each.
    char lower, upper;
};

// Many rows stand at the edge of a range, where a comparison off by one shows: f and g part the
// hex digits from the other letters, "@", "[", "`" and "{" touch the letter ranges, and bytes 8
// and 14 lie just outside the run of spaces from 9 to 13. The rows past 0x7f are negative where
// char is signed.
const ByteCase kByteCases[] = {
    // name            c       letter digit  hex    cspace blank  token  label  lower   upper
    {"lower_a",        'a',    true,  false, true,  false, false, true,  true,  'a',    'A'},
    {"lower_f",        'f',    true,  false, true,  false, false, true,  true,  'f',    'F'},
    {"lower_g",        'g',    true,  false, false, false, false, true,  true,  'g',    'G'},
    {"lower_z",        'z',    true,  false, false, false, false, true,  true,  'z',    'Z'},
    {"upper_A",        'A',    true,  false, true,  false, false, true,  true,  'a',    'A'},
    {"upper_F",        'F',    true,  false, true,  false, false, true,  true,  'f',    'F'},
    {"upper_G",        'G',    true,  false, false, false, false, true,  true,  'g',    'G'},
    {"upper_Z",        'Z',    true,  false, false, false, false, true,  true,  'z',    'Z'},
    {"digit_0",        '0',    false, true,  true,  false, false, true,  true,  '0',    '0'},
    {"digit_9",        '9',    false, true,  true,  false, false, true,  true,  '9',    '9'},
    {"underscore",     '_',    false, false, false, false, false, true,  true,  '_',    '_'},
    {"dot",            '.',    false, false, false, false, false, true,  true,  '.',    '.'},
    {"dollar",         '$',    false, false, false, false, false, false, true,  '$',    '$'},
    {"question",       '?',    false, false, false, false, false, false, true,  '?',    '?'},
    {"at",             '@',    false, false, false, false, false, false, true,  '@',    '@'},
    {"space",          ' ',    false, false, false, true,  true,  false, false, ' ',    ' '},
    {"tab",            '\t',   false, false, false, true,  true,  false, false, '\t',   '\t'},
    {"line_feed",      '\n',   false, false, false, true,  false, false, false, '\n',   '\n'},
    {"vertical_tab",   '\v',   false, false, false, true,  false, false, false, '\v',   '\v'},
    {"form_feed",      '\f',   false, false, false, true,  false, false, false, '\f',   '\f'},
    {"carriage_ret",   '\r',   false, false, false, true,  false, false, false, '\r',   '\r'},
    {"nul",            '\0',   false, false, false, false, false, false, false, '\0',   '\0'},
    {"backspace_8",    '\b',   false, false, false, false, false, false, false, '\b',   '\b'},
    {"byte_14",        '\x0e', false, false, false, false, false, false, false, '\x0e', '\x0e'},
    {"bracket_after_Z", '[',   false, false, false, false, false, false, false, '[',    '['},
    {"backquote",      '`',    false, false, false, false, false, false, false, '`',    '`'},
    {"brace_after_z",  '{',    false, false, false, false, false, false, false, '{',    '{'},
    {"semicolon",      ';',    false, false, false, false, false, false, false, ';',    ';'},
    {"minus",          '-',    false, false, false, false, false, false, false, '-',    '-'},
    {"del",            '\x7f', false, false, false, false, false, false, false, '\x7f', '\x7f'},
    {"nbsp_a0",        '\xa0', false, false, false, false, false, false, false, '\xa0', '\xa0'},
    {"latin1_e_acute", '\xe9', false, false, false, false, false, false, false, '\xe9', '\xe9'},
    {"latin1_E_acute", '\xc9', false, false, false, false, false, false, false, '\xc9', '\xc9'},
    {"byte_85",        '\x85', false, false, false, false, false, false, false, '\x85', '\x85'},
    {"byte_ff",        '\xff', false, false, false, false, false, false, false, '\xff', '\xff'},
};

class ByteClasses : public testing::TestWithParam<ByteCase> {};

TEST_P(ByteClasses, AreTheCLocalesClasses)
{
    const ByteCase& c = GetParam();
    // Non-fatal checks throughout, so a wrong byte shows every rule it breaks in one run.
    EXPECT_EQ(IsAsciiLetter(c.c), c.bLetter);
    EXPECT_EQ(IsAsciiDigit(c.c), c.bDigit);
    EXPECT_EQ(IsHexDigit(c.c), c.bHex);
    EXPECT_EQ(IsCSpace(c.c), c.bCSpace);
    EXPECT_EQ(IsBlank(c.c), c.bBlank);
    EXPECT_EQ(IsTokenChar(c.c), c.bToken);
    EXPECT_EQ(IsLabelChar(c.c), c.bLabel);
    EXPECT_EQ(AsciiLower(c.c), c.lower);
    EXPECT_EQ(AsciiUpper(c.c), c.upper);
}

INSTANTIATE_TEST_SUITE_P(ByteRules, ByteClasses, testing::ValuesIn(kByteCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ByteRules, NoByteBeyondAsciiIsInAnyClassOrHasACase)
{
    // The counter is an int because a char cannot count to 0xff where it is signed, and an
    // unsigned one would wrap to 0 and never end the loop.
    for (int n = 0x80; n <= 0xff; ++n) {
        const char c = char(n);
        // One check covers all seven classes, so a failure names the byte but not the class that
        // took it.
        EXPECT_FALSE(IsAsciiLetter(c) || IsAsciiDigit(c) || IsHexDigit(c) || IsCSpace(c) || IsBlank(c) ||
                     IsTokenChar(c) || IsLabelChar(c))
            << "byte " << n;
        EXPECT_EQ(AsciiLower(c), c) << "byte " << n;
        EXPECT_EQ(AsciiUpper(c), c) << "byte " << n;
    }
}

TEST(ByteRules, CaseFoldsEveryLetterBothWaysAndNothingElse)
{
    // The loop checks only bytes that some folding changes, so a letter left unfolded would pass
    // unseen there; this count is what catches it.
    int nFolded = 0;
    for (int n = 0; n < 256; ++n) {
        const char c = char(n);
        if (AsciiLower(c) != c || AsciiUpper(c) != c) {
            ++nFolded;
            EXPECT_TRUE(IsAsciiLetter(c)) << "byte " << n;
            // Folding one way first must not alter the result of folding the other way: "q" stays
            // "q" and then gives "Q", the same as folding it up directly.
            EXPECT_EQ(AsciiUpper(AsciiLower(c)), AsciiUpper(c)) << "byte " << n;
            EXPECT_EQ(AsciiLower(AsciiUpper(c)), AsciiLower(c)) << "byte " << n;
        }
    }
    // 26 small letters change in AsciiUpper and 26 capitals in AsciiLower, so 52 bytes have a
    // case.
    EXPECT_EQ(nFolded, 52);
}

// The order of the two strings matters: pszPart is looked for in pszText, so "lo" does not contain
// "loop" though "loop" begins with it.
struct CompareCase {
    const char* name;
    const char* pszText;
    const char* pszPart;
    // Each flag implies the ones after it: equal strings also start with and contain each other,
    // and a prefix is also contained.
    bool bEquals, bStartsWith, bContains;
};

// An empty part begins and lies in every text but equals only an empty one. The Latin-1 and
// neighbour rows use bytes 0x20 apart, as the two cases of a letter are (0xc9 and 0xe9, 0x40 and
// 0x60), so folding by that bit without a check for a letter would make them match. The t after
// \xc9 is no hex digit and so ends the escape.
const CompareCase kCompareCases[] = {
    {"same",             "Loop",     "Loop",   true,  true,  true},
    {"other_case",       "LOOP",     "loop",   true,  true,  true},
    {"prefix",           "LoopEnd",  "loop",   false, true,  true},
    {"inside",           "theLOOP2", "loop",   false, false, true},
    {"at_the_end",       "outerLoop", "LOOP",  false, false, true},
    {"longer_part",      "lo",       "loop",   false, false, false},
    {"absent",           "start",    "loop",   false, false, false},
    {"empty_part",       "start",    "",       false, true,  true},
    {"both_empty",       "",         "",       true,  true,  true},
    {"empty_text",       "",         "a",      false, false, false},
    // The folding is ASCII's: a Latin-1 capital is not the small letter.
    {"latin1_no_fold",   "\xc9t\xe9", "\xe9T\xe9", false, false, false},
    {"latin1_same",      "\xe9t\xe9", "\xe9T\xe9", true,  true,  true},
    // '@' and '`' sit beside the letters; folding must not turn them into each other or '['.
    {"neighbours",       "@[",       "`{",     false, false, false},
};

class NoCaseCompares : public testing::TestWithParam<CompareCase> {};

TEST_P(NoCaseCompares, FoldAsciiLettersOnly)
{
    const CompareCase& c = GetParam();
    EXPECT_EQ(EqualsNoCase(c.pszText, c.pszPart), c.bEquals);
    EXPECT_EQ(StartsWithNoCase(c.pszText, c.pszPart), c.bStartsWith);
    EXPECT_EQ(ContainsNoCase(c.pszText, c.pszPart), c.bContains);
}

INSTANTIATE_TEST_SUITE_P(ByteRules, NoCaseCompares, testing::ValuesIn(kCompareCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ByteRules, SkipBlanksStopsAtTheFirstOtherByteOrTheEnd)
{
    // The result is a position in the text, not a number of blanks skipped: the next line starts
    // at 2, passes one blank and gives 3.
    EXPECT_EQ(SkipBlanks(" \t ld", 0), 3u);
    EXPECT_EQ(SkipBlanks("ld a", 2), 3u);
    EXPECT_EQ(SkipBlanks("ld", 0), 0u);
    // With nothing but blanks left the result is the text's length, so a caller must compare it
    // with the length before reading a byte there.
    EXPECT_EQ(SkipBlanks(" \t", 0), 2u);
    EXPECT_EQ(SkipBlanks(" \r\n", 0), 1u) << "a line end is no blank";
    EXPECT_EQ(SkipBlanks("ab", 5), 5u) << "a start past the end stays where it is";
}

TEST(ByteRules, ATableHoldsEachRulesBitForExactlyItsBytes)
{
    // constexpr makes the compiler build the table, so the rules must be usable in constant
    // expressions. The bits of several rules combine: "5" is a digit and a label character and
    // gets 0x05, "$" gets 0x04 and a blank 0.
    constexpr std::array<uint8_t, 256> table = MakeByteTable({{IsAsciiDigit, 0x01}, {IsLabelChar, 0x04}});
    for (int n = 0; n < 256; ++n) {
        const char c = char(n);
        const uint8_t nExpected = uint8_t((IsAsciiDigit(c) ? 0x01 : 0) | (IsLabelChar(c) ? 0x04 : 0));
        // The index is made from the int, not from c, which may be negative for bytes past 0x7f
        // and would then lie far outside the 256 entries.
        EXPECT_EQ(table[size_t(n)], nExpected) << "byte " << n;
    }
    // No rules still make a valid table, with no bit set for "a"; a failure here stops the build
    // rather than a test.
    static_assert(MakeByteTable({})['a'] == 0);
}

}  // namespace
