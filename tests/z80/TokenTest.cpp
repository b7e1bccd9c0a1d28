// The keyword table and the two token tests the parser applies to completed words.
#include "z80/LineParser.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Checks the keyword table as a whole, then the two functions that decide whether a word is a
// keyword or a number. KeywordList turns the table into strings for the first test; the TokenCase
// tables feed one parameterised suite for each function, with test names built by TokenName. The
// closing tests pass explicit lengths, to show that the length alone ends a token and that a NUL
// byte is an ordinary character that matches nothing.
std::vector<std::string> KeywordList()
{
    std::vector<std::string> words;
    // The table carries no count; a null pointer marks its end, so an entry added after that would
    // go unseen.
    for (const char* const* ppsz = KeywordTable; *ppsz; ++ppsz)
        words.emplace_back(*ppsz);
    return words;
}

TEST(KeywordTable, Holds119DistinctLowerCaseWordsInOrder)
{
    const std::vector<std::string> words = KeywordList();
    // Compared as vectors, so a moved word fails as well as a missing one; a change to the table
    // has to be repeated here in the same place.
    const std::vector<std::string> expected = {
        "org",  "struc", "endstruc", "ustruc", "section", "adc",  "times",  "jz",   "jnz",  "jc",   "jnc",  "exa",
        "add",  "and",   "bit",      "call",   "ccf",     "cp",   "cpd",    "cpdr", "cpi",  "cpir", "cpl",  "daa",
        "db",   "dd",    "dec",      "di",     "djnz",    "dq",   "dt",     "dw",   "ei",   "equ",  "ex",   "exx",
        "halt", "im",    "in",       "inc",    "incbin",  "ind",  "indr",   "inf",  "ini",  "inir", "jp",   "jr",
        "ld",   "ldd",   "lddr",     "ldi",    "ldir",    "neg",  "nop",    "or",   "otdr", "otir", "out",  "outd",
        "outi", "pop",   "push",     "res",    "resb",    "resd", "resq",   "rest", "resw", "ret",  "reti", "retn",
        "rl",   "rla",   "rlc",      "rlca",   "rld",     "rr",   "rra",    "rrc",  "rrca", "rrd",  "rst",  "sbc",
        "scf",  "set",   "sla",      "sli",    "sra",     "srl",  "sub",    "xor",  "a",    "af",   "b",    "bc",
        "c",    "d",     "de",       "e",      "h",       "hl",   "i",      "ix",   "iy",   "l",    "m",    "nc",
        "nz",   "p",     "pe",       "po",     "r",       "sp",   "xh",     "xl",   "yh",   "yl",   "z",
    };
    EXPECT_EQ(words, expected);
    EXPECT_EQ(words.size(), 119u);
    // A set drops repeats, so the sizes agree only when no word occurs twice.
    EXPECT_EQ(std::set<std::string>(words.begin(), words.end()).size(), 119u);
    for (const std::string& word : words) {
        EXPECT_EQ(word.find_first_not_of("abcdefghijklmnopqrstuvwxyz"), std::string::npos) << word;
        // Ties the table to the lookup: each listed word must also be found by the function the
        // parser calls.
        EXPECT_TRUE(IsKeywordToken(word.data(), int(word.size()))) << word;
    }
}

struct TokenCase {
    const char* token;
    // Meaning depends on the table: "h" is true among the keywords and false among the numbers.
    bool bExpected;
};

// The quotes make a trailing space visible, as in "nop ".
void PrintTo(const TokenCase& c, std::ostream* os)
{
    *os << '"' << c.token << '"';
}

// Names for parameterised tests: letters and digits kept, everything else as _XX.
std::string TokenName(std::string_view token, size_t nIndex)
{
    static const char kHex[] = "0123456789ABCDEF";
    // The index keeps names apart even if a token is listed twice.
    std::string name = std::to_string(nIndex) + "_";
    for (char c : token) {
        // Plain char may be signed; without the cast a byte such as 0xE9 could give a negative
        // index into kHex.
        const unsigned char u = static_cast<unsigned char>(c);
        // The underscore is escaped too, so it cannot be confused with the escape mark: "ix." at
        // index 10 becomes 10_ix_2E and "jp_" at 14 becomes 14_jp_5F.
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
            name += c;
        else
            name += std::string("_") + kHex[u >> 4] + kHex[u & 15];
    }
    return name;
}

// The false rows differ from an entry by case, by an extra character or by punctuation, so neither
// a prefix match nor a case-blind one would pass.
const TokenCase kKeywordCases[] = {
    {"ld", true},      {"ldir", true},   {"ldi", true},     {"incbin", true}, {"h", true},
    {"z", true},       {"LD", false},    {"Ld", false},     {"lD", false},    {"ldirx", false},
    {"ix.", false},    {"ixh", false},   {"x", false},      {"af'", false},   {"jp_", false},
    {"_start", false}, {".loop", false}, {"db\"a\"", false}, {"equ5", false}, {"nop ", false},
};

class KeywordToken : public testing::TestWithParam<TokenCase> {};

TEST_P(KeywordToken, MatchesWholeEntriesOnly)
{
    const TokenCase& c = GetParam();
    EXPECT_EQ(IsKeywordToken(c.token, int(std::strlen(c.token))), c.bExpected);
}

INSTANTIATE_TEST_SUITE_P(IsKeywordToken, KeywordToken, testing::ValuesIn(kKeywordCases),
                         [](const auto& info) { return TokenName(info.param.token, info.index); });

// "each" is a number because "eac" before the final h is all hexadecimal digits, while "h" alone
// has no digit before it. "0b101" fails as b is not allowed in a decimal and no h follows.
const TokenCase kNumberCases[] = {
    // Decimal: a digit first, then digits, full stops, e, E, + or -.
    {"0", true},
    {"12", true},
    {"1.5e3", true},
    {"1E5", true},
    {"1.2.3", true},
    {"5.", true},
    {"9e", true},
    {"1e+5", true},
    {"1-2", true},
    {"10d", false},
    {"1x", false},
    {"0b101", false},
    {".5", false},
    {"_1", false},
    {"a", false},
    {"e5", false},
    // A lower-case "0x" prefix, then hexadecimal digits only.
    {"0x1F", true},
    {"0xff", true},
    {"0x0", true},
    {"0x1G", false},
    {"0x1.", false},
    {"0X1F", false},
    {"0x", false},
    // An h or H suffix after hexadecimal digits.
    {"0FFh", true},
    {"FFh", true},
    {"ffH", true},
    {"each", true},
    {"0h", true},
    {"12h", true},
    {"Gh", false},
    {"1h2", false},
    {"0.5h", false},
    {"h", false},
    {"H", false},
};

class NumberToken : public testing::TestWithParam<TokenCase> {};

TEST_P(NumberToken, FollowsTheThreeNotations)
{
    const TokenCase& c = GetParam();
    EXPECT_EQ(IsNumberToken(c.token, int(std::strlen(c.token))), c.bExpected);
}

INSTANTIATE_TEST_SUITE_P(IsNumberToken, NumberToken, testing::ValuesIn(kNumberCases),
                         [](const auto& info) { return TokenName(info.param.token, info.index); });

// Tokens are pieces of a line, so only the given length counts, never a terminating NUL.
TEST(TokenTests, LookOnlyAtTheGivenLength)
{
    // Length 2 leaves "ld" and length 3 leaves "ldi", both entries in their own right.
    EXPECT_TRUE(IsKeywordToken("ldir", 2));
    EXPECT_TRUE(IsKeywordToken("ldir", 3));
    EXPECT_FALSE(IsKeywordToken("ldx", 3));
    EXPECT_TRUE(IsKeywordToken("hl,de", 2));
    EXPECT_FALSE(IsKeywordToken("ld", 0));
    EXPECT_TRUE(IsNumberToken("12ab", 2));
    // The third character brings in "a", which a decimal may not hold, and there is no h suffix to
    // make it hexadecimal.
    EXPECT_FALSE(IsNumberToken("12ab", 3));
    EXPECT_TRUE(IsNumberToken("0x1Fz", 4));
    // The suffix is the last character within the length, here the h at index 2, not the x after
    // it.
    EXPECT_TRUE(IsNumberToken("FFhx", 3));
    EXPECT_FALSE(IsNumberToken("5", 0));
}

TEST(TokenTests, NulByteInsideATokenMatchesNothing)
{
    // A comparison that stopped at the NUL would see "ld" and wrongly match; the length of 4 takes
    // in the bytes after it.
    const char ld[] = {'l', 'd', '\0', 'x'};
    EXPECT_FALSE(IsKeywordToken(ld, 4));
    const char a[] = {'a', '\0'};
    EXPECT_FALSE(IsKeywordToken(a, 2));
    // Likewise "1" alone would pass as a decimal, but the NUL at index 1 is not a character a
    // number may hold.
    const char num[] = {'1', '\0', '2'};
    EXPECT_FALSE(IsNumberToken(num, 3));
}

}  // namespace
