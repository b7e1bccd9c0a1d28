// The UTF-8 rules on their own: which byte sequences are characters, how many cells a code point
// takes, validation of text that arrives in parts, character steps and the Latin-1 mapping.
#include "platform/Utf8.h"
#include "tests/support/CaseName.h"
#include "tests/support/SampleSources.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

using kxtest::PrintTo;

const auto RowName = [](const auto& info) { return std::string(info.param.name); };

struct DecodeCase {
    const char* name;
    std::string_view bytes;
    int nLength;  // 0: no valid sequence at the start
    char32_t cp;
};

const DecodeCase kDecodeCases[] = {
    {"ascii", "a", 1, U'a'},
    {"nul", std::string_view("\0", 1), 1, 0},
    {"two_bytes", "\xc3\xa9", 2, U'é'},
    {"three_bytes", "\xe6\x97\xa5", 3, U'日'},
    {"four_bytes", "\xf0\x9f\x98\x80", 4, U'\U0001F600'},
    {"only_the_first_character", "\xc3\xa9x", 2, U'é'},
    {"largest", "\xf4\x8f\xbf\xbf", 4, U'\U0010FFFF'},
    {"overlong_nul", "\xc0\x80", 0, 0},
    {"overlong_c1", "\xc1\xbf", 0, 0},
    {"overlong_three", "\xe0\x9f\xbf", 0, 0},
    {"overlong_four", "\xf0\x8f\xbf\xbf", 0, 0},
    {"surrogate", "\xed\xa0\x80", 0, 0},
    {"past_10ffff", "\xf4\x90\x80\x80", 0, 0},
    {"lead_f5", "\xf5\x80\x80\x80", 0, 0},
    {"cut_short", "\xe2\x86", 0, 0},
    {"cut_by_ascii", "\xe2\x86 ", 0, 0},
    {"stray_continuation", "\x80", 0, 0},
    {"latin1_e_acute", "caf\xe9", 1, U'c'},
    {"lone_latin1_byte", "\xe9", 0, 0},
};

class Decoding : public testing::TestWithParam<DecodeCase> {};

TEST_P(Decoding, FindsTheSequenceOrNone)
{
    const DecodeCase& c = GetParam();
    char32_t cp = 0;
    EXPECT_EQ(utf8::Decode(c.bytes.data(), c.bytes.size(), cp), c.nLength);
    if (c.nLength > 0) {
        EXPECT_EQ(cp, c.cp);
        char out[4];
        ASSERT_EQ(utf8::EncodeUtf8(cp, out), c.nLength) << "encoding gives the bytes back";
        EXPECT_EQ(std::string_view(out, size_t(c.nLength)), c.bytes.substr(0, size_t(c.nLength)));
    }
    // Whole-text validity agrees with the decoder for text of one sequence.
    if (c.bytes.size() == size_t(c.nLength)) {
        EXPECT_TRUE(utf8::IsValid(c.bytes));
    }
    if (c.nLength == 0) {
        EXPECT_FALSE(utf8::IsValid(c.bytes));
    }
}

INSTANTIATE_TEST_SUITE_P(Sequences, Decoding, testing::ValuesIn(kDecodeCases), RowName);

TEST(Utf8Encode, RefusesWhatIsNoCharacter)
{
    char out[4];
    EXPECT_EQ(utf8::EncodeUtf8(0xD800, out), 0);
    EXPECT_EQ(utf8::EncodeUtf8(0xDFFF, out), 0);
    EXPECT_EQ(utf8::EncodeUtf8(0x110000, out), 0);
}

struct CellCase {
    const char* name;
    char32_t cp;
    int nCells;
};

const CellCase kCellCases[] = {
    {"ascii_a", U'a', 1},
    {"control_nul", 0, 1},
    {"c1_next_line", 0x85, 1},
    {"soft_hyphen", 0xAD, 1},  // a format character, but Latin-1 stays one cell
    {"e_acute", U'é', 1},
    {"combining_acute", 0x301, 0},
    {"combining_enclosing_circle", 0x20DD, 0},
    {"zero_width_space", 0x200B, 0},
    {"byte_order_mark", 0xFEFF, 0},
    {"hangul_medial_jamo", 0x1161, 0},
    {"arrow", U'→', 1},
    {"box_drawing", U'─', 1},
    {"em_dash", U'—', 1},
    {"kanji_hi", U'日', 2},
    {"hiragana_a", U'あ', 2},
    {"hangul_syllable", 0xAC00, 2},
    {"fullwidth_exclamation", 0xFF01, 2},
    {"halfwidth_katakana", 0xFF71, 1},
    {"emoji", 0x1F600, 2},
    {"cjk_extension_b", 0x20000, 2},
    {"unassigned", 0x0378, 1},
    {"unassigned_in_plane_3", 0x3FFF0, 2},
    {"unassigned_in_plane_14", 0xE0000, 1},
    {"largest", 0x10FFFF, 1},
};

class Cells : public testing::TestWithParam<CellCase> {};

TEST_P(Cells, OfTheCodePoint)
{
    EXPECT_EQ(utf8::CellsOf(GetParam().cp), GetParam().nCells);
}

INSTANTIATE_TEST_SUITE_P(CodePoints, Cells, testing::ValuesIn(kCellCases), RowName);

TEST(Utf8Cells, OfTextCountCharactersNotBytes)
{
    EXPECT_EQ(utf8::TextCells(""), 0);
    EXPECT_EQ(utf8::TextCells("ld a,1"), 6);
    EXPECT_EQ(utf8::TextCells("café → ─ 日本"), 13);
    EXPECT_EQ(utf8::TextCells("e\xcc\x81"), 1);
    // A long ASCII stretch before the first high byte (the vector path) still counts it.
    EXPECT_EQ(utf8::TextCells(std::string(100, 'x') + "日"), 102);
    // An invalid byte is shown as one replacement character.
    EXPECT_EQ(utf8::TextCells("caf\xe9"), 4);
}

// The validator fed a text in two parts, cut at every offset, answers as for the whole: a
// sequence cut at a part's end goes on in the next part.
TEST(Utf8Validator, GivesTheWholeAnswerWhereverTheTextIsCut)
{
    struct Sample {
        const char* name;
        std::string text;
        bool bValid;
        bool bHigh;
    };
    const Sample samples[] = {
        {"utf8_fixture", ReadFileBytes(FixturePath("encoding/utf8.kas")), true, true},
        {"invalid_fixture", ReadFileBytes(FixturePath("encoding/invalid.kas")), false, true},
        {"latin1_fixture", ReadFileBytes(FixturePath("encoding/latin1.kas")), false, true},
        {"ascii_fixture", ReadFileBytes(FixturePath("encoding/ascii.kas")), true, false},
        {"emoji_after_a_long_ascii_run", std::string(70, 'a') + "\xf0\x9f\x98\x80" + std::string(20, 'b'), true, true},
        {"surrogate_in_the_middle", "ab\xed\xa0\x80" "cd", false, true},
        {"overlong_in_the_middle", "ab\xe0\x80\x80" "cd", false, true},
        {"cut_at_the_very_end", "ab\xe6\x97", false, true},
        {"continuation_after_a_whole_one", "\xc3\xa9\xa9", false, true},
    };
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.name);
        ASSERT_FALSE(s.text.empty());
        for (size_t nCut = 0; nCut <= s.text.size(); ++nCut) {
            utf8::CValidator v;
            v.Feed(s.text.data(), nCut);
            v.Feed(s.text.data() + nCut, s.text.size() - nCut);
            EXPECT_EQ(v.Valid(), s.bValid) << "cut at " << nCut;
            EXPECT_EQ(v.SawHigh(), s.bHigh) << "cut at " << nCut;
        }
        // And byte by byte.
        utf8::CValidator v;
        for (char c : s.text)
            v.Feed(&c, 1);
        EXPECT_EQ(v.Valid(), s.bValid) << "byte by byte";
    }
}

// Random texts of valid and broken sequences, long enough for the validator's 64-byte groups:
// fed whole or in two parts, it answers as a plain walk with the decoder does.
TEST(Utf8Validator, AgreesWithTheDecoderOnRandomText)
{
    const std::string_view pieces[] = {"a", "\t", " ", "\xc3\xa9", "\xe6\x97\xa5", "\xf0\x9f\x98\x80", "\x80", "\xbf",
                                       "\xc2", "\xdf", "\xe0", "\xe0\xa0\x80", "\xed\x9f\xbf", "\xed\xa0\x80",
                                       "\xf0\x90\x80\x80", "\xf4\x8f\xbf\xbf", "\xf4\x90\x80\x80", "\xc0\x80", "\xf5", "\xff"};
    std::mt19937 random(2022);
    int nValid = 0;
    for (int nCase = 0; nCase < 4000; ++nCase) {
        std::string text(random() % 100, 'x');
        const int nPieces = int(random() % 6);
        for (int i = 0; i < nPieces; ++i) {
            text.insert(random() % (text.size() + 1), pieces[random() % std::size(pieces)]);
            // Mostly valid text: the broken pieces only now and then.
            if (random() % 3 != 0)
                text.insert(random() % (text.size() + 1), pieces[3 + random() % 3]);
        }
        bool bExpected = true;
        for (size_t i = 0; i < text.size() && bExpected;) {
            char32_t cp;
            const int n = utf8::Decode(text.data() + i, text.size() - i, cp);
            bExpected = n > 0;
            i += size_t(n);
        }
        nValid += bExpected;
        EXPECT_EQ(utf8::IsValid(text), bExpected) << testing::PrintToString(text);
        const size_t nCut = text.empty() ? 0 : random() % text.size();
        utf8::CValidator v;
        v.Feed(text.data(), nCut);
        v.Feed(text.data() + nCut, text.size() - nCut);
        EXPECT_EQ(v.Valid(), bExpected) << testing::PrintToString(text) << " cut at " << nCut;
    }
    // Both answers were tried often.
    EXPECT_GT(nValid, 400);
    EXPECT_LT(nValid, 3600);
}

// Character steps in "a日é\xcc\x81b": a (0), 日 (1..3), é (4..5), the combining mark (6..7), b (8).
TEST(Utf8Steps, GoFromCharacterStartToCharacterStart)
{
    const std::string s = "a日é\xcc\x81" "b";
    const int n = int(s.size());
    ASSERT_EQ(n, 9);
    std::vector<int> forward{0};
    for (int i = 0; i < n;)
        forward.push_back(i = utf8::NextCharStart(s.data(), n, i));
    EXPECT_EQ(forward, (std::vector<int>{0, 1, 4, 6, 8, 9}));
    std::vector<int> back{n};
    for (int i = n; i > 0;)
        back.push_back(i = utf8::PrevCharStart(s.data(), i));
    EXPECT_EQ(back, (std::vector<int>{9, 8, 6, 4, 1, 0}));
    // From inside a character a step reaches the next or the own start.
    EXPECT_EQ(utf8::NextCharStart(s.data(), n, 2), 4);
    EXPECT_EQ(utf8::PrevCharStart(s.data(), 3), 1);
    EXPECT_EQ(utf8::NextCharStart(s.data(), n, n), n);
    EXPECT_EQ(utf8::PrevCharStart(s.data(), 0), 0);
    EXPECT_EQ(utf8::CharCount(s.data(), n), 5);
    EXPECT_EQ(utf8::CharCount(s.data(), 4), 2);
    // Invalid text: a run of continuation bytes is crossed four bytes at a time at most.
    const std::string bad(6, '\x80');
    EXPECT_EQ(utf8::NextCharStart(bad.data(), 6, 0), 4);
    EXPECT_EQ(utf8::PrevCharStart(bad.data(), 6), 2);
}

TEST(Utf8Latin1, EveryByteSurvivesTheRoundTrip)
{
    std::string all;
    for (int i = 0; i < 256; ++i)
        all.push_back(char(i));
    const std::string u = utf8::Latin1ToUtf8(all);
    EXPECT_TRUE(utf8::IsValid(u));
    EXPECT_EQ(u.size(), 128u + 2 * 128u);
    EXPECT_EQ(u.substr(128 + 2 * (0xE9 - 0x80), 2), "é");
    std::string back;
    ASSERT_TRUE(utf8::Utf8ToLatin1(u, back));
    EXPECT_EQ(back, all);
    EXPECT_EQ(utf8::Latin1ToUtf8("ld a,1"), "ld a,1");
}

TEST(Utf8Latin1, RefusesWhatLatin1CannotHoldAndSaysWhat)
{
    std::string out;
    char32_t refused = 0;
    EXPECT_FALSE(utf8::Utf8ToLatin1("ü→日", out, &refused));
    EXPECT_EQ(refused, U'→');
    EXPECT_FALSE(utf8::Utf8ToLatin1("ab\xe9", out, &refused));
    EXPECT_EQ(refused, char32_t(0xFFFD)) << "invalid input is refused as well";
    EXPECT_TRUE(utf8::Utf8ToLatin1("café ÿ", out, &refused));
    EXPECT_EQ(out, "caf\xe9 \xff");
}

}  // namespace
