// The view's search with regular expressions: anchors at each line's ends, hits of their own
// length, empty hits passed over at the start point, wrap-around in both directions, UTF-8
// documents by characters and 8-bit ones by bytes, and the errors a search reports.
#include "editor/view/VantorTextView.h"
#include "tests/support/CaseName.h"
#include "tests/support/ViewHarness.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using kxtest::PrintTo;

// Runs SearchText with SEARCH_REGEX on a view over a small text and checks the point found, the
// length of the hit and the error text. Points hold the byte column in x and the line in y. The
// encoding is set after the view is built and before the search, because it decides whether a
// pattern works by characters or by bytes. An error and a miss both return false; only SearchError
// tells them apart, so the tests read it as well.
constexpr CPoint kMiss(-1, -1);
constexpr unsigned RX = SEARCH_REGEX;

// Being a literal of its own, it can be joined to its neighbours without the hex escape swallowing
// a following digit or a letter from a to f.
#define E_ACUTE "\xc3\xa9"

struct RegexSearchCase {
    const char* name;
    TextEncoding encoding;
    const char* text;  // lines joined by LF
    const char* pattern;
    CPoint ptStart;
    unsigned uFlags;
    CPoint ptExpected;  // x = -1: no hit
    // In bytes: "f.!" over f, a two-byte letter and "!" gives 4.
    int nLength;
};

// Wrap-around is on for each row, which explains some hits before the start: "^ld" from column 1
// finds nothing in the rest of the line and comes back to {0, 0}. In the row where "x?" meets a
// two-byte letter, the empty hit at 0 is refused and the next try is at byte 2, the next
// character, where the x is.
const RegexSearchCase kCases[] = {
    {"caret_anchor_on_a_later_line", TextEncoding::EightBit, "x ld\nld a", "^ld", {0, 0}, RX, {0, 1}, 2},
    {"dollar_anchor_at_each_line_end", TextEncoding::EightBit, "ld a\nld b", "[ab]$", {0, 0}, RX, {3, 0}, 1},
    {"caret_not_matched_from_inside_the_line", TextEncoding::EightBit, "ld ld", "^ld", {1, 0}, RX, {0, 0}, 2},
    {"class_of_the_issue", TextEncoding::EightBit, "ld a,b\n  ld  a , 7", "ld\\s+a\\s*,\\s*[0-9]", {0, 0}, RX,
     {2, 1}, 9},
    {"no_hit_across_a_line_end", TextEncoding::EightBit, "ld\na", "ld\\s*a", {0, 0}, RX, kMiss, 0},
    {"case_folded", TextEncoding::EightBit, "LD A", "ld a", {0, 0}, RX, {0, 0}, 4},
    {"match_case", TextEncoding::EightBit, "LD A\nld a", "ld a", {0, 0}, RX | SEARCH_MATCH_CASE, {0, 1}, 4},
    {"whole_word", TextEncoding::EightBit, "ldir\nld", "ld\\w*", {0, 0}, RX | SEARCH_WHOLE_WORD, {0, 0}, 4},
    {"whole_word_refuses_part", TextEncoding::EightBit, "ldir ld", "ld", {0, 0}, RX | SEARCH_WHOLE_WORD, {5, 0}, 2},
    {"empty_hit_found_at_start", TextEncoding::EightBit, "a\nb", "^", {0, 0}, RX, {0, 0}, 0},
    {"empty_hit_at_start_passed_over", TextEncoding::EightBit, "a\nb", "^", {0, 0}, RX | SEARCH_NOT_EMPTY_AT_START,
     {0, 1}, 0},
    {"empty_hit_at_start_passed_over_wraps", TextEncoding::EightBit, "a\nb", "^", {0, 1},
     RX | SEARCH_NOT_EMPTY_AT_START, {0, 0}, 0},
    {"longer_hit_at_start_still_found", TextEncoding::EightBit, "bb", "b*", {0, 0}, RX | SEARCH_NOT_EMPTY_AT_START,
     {0, 0}, 2},
    {"empty_line_end_hit", TextEncoding::EightBit, "ab", "$", {0, 0}, RX, {2, 0}, 0},
    {"upward_wraps", TextEncoding::EightBit, "ld\nnop\nx", "^n", {1, 0}, RX | SEARCH_UPWARD, {0, 1}, 1},
    {"utf8_dot_is_one_character", TextEncoding::Utf8, "caf" E_ACUTE "!", "f.!", {0, 0}, RX, {2, 0}, 4},
    {"utf8_character_caseless", TextEncoding::Utf8, "x \xc3\x89T", E_ACUTE "t", {0, 0}, RX, {2, 0}, 3},
    {"utf8_empty_hit_moves_by_a_character", TextEncoding::Utf8, E_ACUTE "x", "x?", {0, 0},
     RX | SEARCH_NOT_EMPTY_AT_START, {2, 0}, 1},
    {"eight_bit_dot_is_one_byte", TextEncoding::EightBit, "caf" E_ACUTE "!", "f..!", {0, 0}, RX, {2, 0}, 4},
};

class RegexSearchTable : public testing::TestWithParam<RegexSearchCase> {};

TEST_P(RegexSearchTable, FirstHitAndItsLength)
{
    const RegexSearchCase& c = GetParam();
    CViewHarness<> h(c.text);
    UseEncoding(h, c.encoding);
    CPoint ptFound(-7, -7);
    const bool bFound = h.view.SearchText(c.pattern, c.ptStart, c.uFlags, true, ptFound);
    // Checked before the hit, so that a rejected pattern or an abandoned search cannot pass as an
    // expected miss.
    EXPECT_TRUE(h.view.SearchError().empty()) << h.view.SearchError();
    if (c.ptExpected.x < 0) {
        EXPECT_FALSE(bFound);
        return;
    }
    ASSERT_TRUE(bFound);
    EXPECT_EQ(ptFound, c.ptExpected);
    // The length of a regular-expression hit does not follow from the pattern, so the view has to
    // report it.
    EXPECT_EQ(h.view.LastHitLength(), c.nLength);
}

INSTANTIATE_TEST_SUITE_P(Cases, RegexSearchTable, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RegexSearch, InvalidPatternIsAnErrorNotAMiss)
{
    CViewHarness<> h("ld a");
    CPoint ptFound;
    EXPECT_FALSE(h.view.SearchText("ld (a", CPoint(0, 0), RX, true, ptFound));
    EXPECT_EQ(h.view.SearchError(), "The regular expression is not valid at offset 5: missing closing parenthesis");
    // The offset counts characters of a UTF-8 document, not bytes.
    UseEncoding(h, TextEncoding::Utf8);
    // The pattern is 5 bytes but 3 characters long, and the error lies at its end, hence offset 3.
    EXPECT_FALSE(h.view.SearchText(E_ACUTE E_ACUTE "[", CPoint(0, 0), RX, true, ptFound));
    EXPECT_EQ(h.view.SearchError(),
              "The regular expression is not valid at offset 3: missing terminating ] for character class");
    // A plain search of the same text is no error.
    EXPECT_FALSE(h.view.SearchText("ld (a", CPoint(0, 0), 0, true, ptFound));
    // The plain search must also clear the message left by the search before it.
    EXPECT_TRUE(h.view.SearchError().empty());
}

TEST(RegexSearch, RunawayPatternGivesUpWithTheLineNumber)
{
    // The short first line makes the runaway line the second one; the message counts lines from 1,
    // while points count them from 0.
    CViewHarness<> h(("nop\n" + std::string(40, 'a') + "!").c_str());
    CPoint ptFound;
    EXPECT_FALSE(h.view.SearchText("^(a+)+$", CPoint(0, 0), RX, true, ptFound));
    EXPECT_EQ(h.view.SearchError(), "The regular expression gave up on line 2: match limit exceeded");
}

// Find Next over every empty hit of ^ in turn: each line's start once, then around again.
TEST(RegexSearch, RepeatedEmptyHitsVisitEveryLineAndWrap)
{
    CViewHarness<> h("a\n\nb");
    CPoint pt(0, 0);
    std::vector<CPoint> visited;
    for (int i = 0; i < 4; ++i) {
        // Each hit is the start of the next search. Without SEARCH_NOT_EMPTY_AT_START the empty
        // hit at pt would be found again and again, and the loop would never leave {0, 0}.
        ASSERT_TRUE(h.view.SearchText("^", pt, RX | SEARCH_NOT_EMPTY_AT_START, true, pt));
        visited.push_back(pt);
    }
    // The hit at the first start, {0, 0}, is passed over, so it turns up third, after the wrap.
    EXPECT_EQ(visited, (std::vector<CPoint>{{0, 1}, {0, 2}, {0, 0}, {0, 1}}));
}

}  // namespace
