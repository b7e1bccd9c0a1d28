// The keyword table and the token tests the parser applies to completed words: the .kas keyword
// test, the common dialect's and the number test.
#include "z80/LineParser.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::vector<std::string> KeywordList()
{
    std::vector<std::string> words;
    for (const char* const* ppsz = KeywordTable; *ppsz; ++ppsz)
        words.emplace_back(*ppsz);
    return words;
}

TEST(KeywordTable, Holds119DistinctLowerCaseWordsInOrder)
{
    const std::vector<std::string> words = KeywordList();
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
    EXPECT_EQ(std::set<std::string>(words.begin(), words.end()).size(), 119u);
    for (const std::string& word : words) {
        EXPECT_EQ(word.find_first_not_of("abcdefghijklmnopqrstuvwxyz"), std::string::npos) << word;
        EXPECT_TRUE(IsKeywordToken(word.data(), int(word.size()))) << word;
    }
}

struct TokenCase {
    const char* token;
    bool bExpected;
};

void PrintTo(const TokenCase& c, std::ostream* os)
{
    *os << '"' << c.token << '"';
}

// Names for parameterised tests: letters and digits kept, everything else as _XX.
std::string TokenName(std::string_view token, size_t nIndex)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string name = std::to_string(nIndex) + "_";
    for (char c : token) {
        const unsigned char u = static_cast<unsigned char>(c);
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
            name += c;
        else
            name += std::string("_") + kHex[u >> 4] + kHex[u & 15];
    }
    return name;
}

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

// The common dialect: every word of the table in any case, and the common assemblers' words.
TEST(CommonKeywords, EveryTableWordInAnyCase)
{
    for (const std::string& word : KeywordList()) {
        std::string upper = word;
        for (char& c : upper)
            c = char(c - 'a' + 'A');
        std::string mixed = upper;
        mixed[0] = word[0];
        for (const std::string& spelling : {word, upper, mixed})
            EXPECT_TRUE(IsCommonKeywordToken(spelling.data(), int(spelling.size()))) << spelling;
    }
}

const TokenCase kCommonKeywordCases[] = {
    {"defb", true},      {"DEFB", true},       {"DefS", true},     {"include", true},  {"INCLUDE", true},
    {"incbin", true},    {"binary", true},     {"macro", true},    {"ENDM", true},     {"rept", true},
    {"ifdef", true},     {"else", true},       {"end", true},      {"ENDMODULE", true}, {"dephase", true},
    {"public", true},    {"ds", true},         {"dc", true},       {"ixh", true},      {"IYL", true},
    {"hx", true},        {"LY", true},         {"sll", true},      {"sl1", true},      {"SLI", true},
    {"endmodules", false}, {"endmodul", false}, {".include", false}, {"includes", false}, {"def", false},
    {"ixhl", false},     {"sl2", false},       {"l", true},        {"loop", false},    {"_end", false},
    {"ENDÉ", false},  {"ÄND", false},    {"dé" "fb", false},
};

class CommonKeywordToken : public testing::TestWithParam<TokenCase> {};

TEST_P(CommonKeywordToken, MatchesWholeWordsInAnyCase)
{
    const TokenCase& c = GetParam();
    EXPECT_EQ(IsCommonKeywordToken(c.token, int(std::strlen(c.token))), c.bExpected);
}

INSTANTIATE_TEST_SUITE_P(IsCommonKeywordToken, CommonKeywordToken, testing::ValuesIn(kCommonKeywordCases),
                         [](const auto& info) { return TokenName(info.param.token, info.index); });

TEST(CommonKeywords, TheKasTestStaysCaseSensitiveAndWithoutThem)
{
    for (const char* word : {"LD", "Ld", "defb", "include", "ixh", "hx", "end", "macro"})
        EXPECT_FALSE(IsKeywordToken(word, int(std::strlen(word)))) << word;
}

TEST(CommonKeywords, LookOnlyAtTheGivenLengthAndRefuseNul)
{
    EXPECT_TRUE(IsCommonKeywordToken("ENDMODULE,", 9));
    EXPECT_TRUE(IsCommonKeywordToken("LDIR", 2));
    EXPECT_FALSE(IsCommonKeywordToken("LD", 0));
    EXPECT_FALSE(IsCommonKeywordToken("ENDMODULEX", 10));
    const char end[] = {'E', 'N', 'D', '\0'};
    EXPECT_FALSE(IsCommonKeywordToken(end, 4));
    const char a[] = {'A', '\0'};
    EXPECT_FALSE(IsCommonKeywordToken(a, 2));
}

// Tokens are pieces of a line, so only the given length counts, never a terminating NUL.
TEST(TokenTests, LookOnlyAtTheGivenLength)
{
    EXPECT_TRUE(IsKeywordToken("ldir", 2));
    EXPECT_TRUE(IsKeywordToken("ldir", 3));
    EXPECT_FALSE(IsKeywordToken("ldx", 3));
    EXPECT_TRUE(IsKeywordToken("hl,de", 2));
    EXPECT_FALSE(IsKeywordToken("ld", 0));
    EXPECT_TRUE(IsNumberToken("12ab", 2));
    EXPECT_FALSE(IsNumberToken("12ab", 3));
    EXPECT_TRUE(IsNumberToken("0x1Fz", 4));
    EXPECT_TRUE(IsNumberToken("FFhx", 3));
    EXPECT_FALSE(IsNumberToken("5", 0));
}

TEST(TokenTests, NulByteInsideATokenMatchesNothing)
{
    const char ld[] = {'l', 'd', '\0', 'x'};
    EXPECT_FALSE(IsKeywordToken(ld, 4));
    const char a[] = {'a', '\0'};
    EXPECT_FALSE(IsKeywordToken(a, 2));
    const char num[] = {'1', '\0', '2'};
    EXPECT_FALSE(IsNumberToken(num, 3));
}

}  // namespace
