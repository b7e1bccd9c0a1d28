// The search engine of the text view: matching within a line (whole words, case), the order of
// the lines in each direction, wrap-around, range limits, selecting a hit, the busy cursor.
#include "editor/view/VantorTextView.h"
#include "tests/support/CaseName.h"
#include "tests/support/ViewHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using kxtest::PrintTo;

struct MatchCase {
    const char* name;
    const char* text;
    const char* pattern;
    bool bWholeWord;
    int nExpected;
};

const MatchCase kMatchCases[] = {
    {"whole_word_at_line_start", "ld a,b", "ld", true, 0},
    {"whole_word_not_inside_ldir", "ldir", "ld", true, -1},
    {"whole_word_not_after_underscore", "_ld", "ld", true, -1},
    {"whole_word_after_plus", "x+ld", "ld", true, 2},
    {"whole_word_digit_is_a_word_char", "ld2 ld", "ld", true, 4},
    {"whole_word_none_in_aaa", "aaa", "aa", true, -1},
    {"whole_word_first_of_aa_aa", "aa aa", "aa", true, 0},
    {"whole_word_later_occurrence_accepted", "ldir ld", "ld", true, 5},
    {"whole_word_overlapping_retry", "aaa aa", "aa", true, 4},
    {"plain_inside_a_word", "ldir", "ld", false, 0},
    {"plain_no_occurrence", "nop", "ld", false, -1},
    {"empty_pattern_never_matches", "ld", "", false, -1},
    {"empty_pattern_never_matches_whole", "ld", "", true, -1},
    {"high_bytes_are_not_word_chars", "\xe9ld\xe9", "ld", true, 1},
};

class MatchInStringTable : public testing::TestWithParam<MatchCase> {};

TEST_P(MatchInStringTable, OffsetOfFirstAcceptableOccurrence)
{
    const MatchCase& c = GetParam();
    EXPECT_EQ(MatchInString(c.text, c.pattern, c.bWholeWord), c.nExpected);
}

INSTANTIATE_TEST_SUITE_P(Cases, MatchInStringTable, testing::ValuesIn(kMatchCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A search over the whole text (SearchText), or over a range when ptTo is given.
struct SearchCase {
    const char* name;
    const char* text;  // lines joined by LF
    const char* pattern;
    CPoint ptStart;
    unsigned uFlags;
    bool bWrap;
    CPoint ptExpected;  // x = -1: no hit
    CPoint ptFrom = CPoint(-1, -1);  // x = -1: the whole text
    CPoint ptTo = CPoint(-1, -1);
};

constexpr CPoint kMiss(-1, -1);

const SearchCase kSearchCases[] = {
    // Case folding.
    {"folded_finds_lower_case", "x ld\nLd\nLD", "LD", {0, 0}, 0, false, {2, 0}},
    {"folded_pattern_in_lower_case", "nop\nLD a,b", "ld", {0, 0}, 0, false, {0, 1}},
    {"match_case_only_exact", "x ld\nLd\nLD", "LD", {0, 0}, SEARCH_MATCH_CASE, false, {0, 2}},
    // Whole words, and the start position as a boundary.
    {"start_counts_as_word_boundary", "baa", "aa", {1, 0}, SEARCH_WHOLE_WORD, false, {1, 0}},
    {"again_from_caret_finds_next_word", "aa aa", "aa", {2, 0}, SEARCH_WHOLE_WORD, false, {3, 0}},
    {"whole_word_skips_to_next_line", "ldir\n ld", "ld", {0, 0}, SEARCH_WHOLE_WORD, false, {1, 1}},
    // Downward order and wrap-around.
    {"leftmost_at_or_after_start", "ld ld ld", "ld", {1, 0}, 0, false, {3, 0}},
    {"start_past_line_end_goes_on", "ld\nld", "ld", {5, 0}, 0, false, {0, 1}},
    {"wraps_to_first_hit", "ld\nnop\nld", "ld", {2, 2}, 0, true, {0, 0}},
    {"no_wrap_misses_after_last_hit", "ld\nnop\nld", "ld", {2, 2}, 0, false, kMiss},
    {"single_hit_found_again_by_wrap", "nop\nld a\nnop", "ld", {2, 1}, 0, true, {0, 1}},
    {"wrap_covers_the_whole_text", "nop\nld\nnop", "ld", {1, 1}, 0, true, {0, 1}},
    {"wrap_misses_when_no_hit_at_all", "nop\nnop", "ld", {1, 1}, 0, true, kMiss},
    // Upward: the rest of the start line first, then each line above from its start.
    {"upward_right_of_start_on_start_line", "ld\nx ld ld ld", "ld", {4, 1}, SEARCH_UPWARD, false, {5, 1}},
    {"upward_leftmost_on_lines_above", "ld ld\nnop", "ld", {0, 1}, SEARCH_UPWARD, false, {0, 0}},
    {"upward_nearest_line_above_first", "ld\nx ld\nnop", "ld", {3, 2}, SEARCH_UPWARD, false, {2, 1}},
    {"upward_wraps_from_last_line", "nop\nld\nx", "ld", {3, 0}, SEARCH_UPWARD, true, {0, 1}},
    {"upward_no_wrap_misses", "nop\nld\nx", "ld", {3, 0}, SEARCH_UPWARD, false, kMiss},
    // Hits never span a line end; an empty pattern has none.
    {"no_hit_across_line_end", "ab\ncd", "bc", {0, 0}, 0, true, kMiss},
    {"no_hit_across_line_end_upward", "ab\ncd", "bc", {2, 1}, SEARCH_UPWARD, true, kMiss},
    {"empty_pattern_misses", "ld", "", {0, 0}, 0, true, kMiss},
    // Range limits.
    {"empty_range_holds_nothing", "ld", "ld", {0, 0}, 0, true, kMiss, {1, 0}, {1, 0}},
    {"hit_at_range_end_ends_pass", "ld ld ld", "ld", {1, 0}, 0, false, kMiss, {0, 0}, {3, 0}},
    {"hit_at_range_end_wraps_to_range_start", "ld ld ld", "ld", {1, 0}, 0, true, {0, 0}, {0, 0}, {3, 0}},
    {"hit_starting_before_range_end_counts", "ld ld ld", "ld", {1, 0}, 0, false, {3, 0}, {0, 0}, {4, 0}},
    {"start_before_range_moves_to_range_start", "ld\nld\nld", "ld", {0, 0}, 0, false, {0, 1}, {0, 1}, {2, 2}},
    {"lines_after_range_not_searched", "nop\nnop\nld", "ld", {0, 0}, 0, true, kMiss, {0, 0}, {3, 1}},
    {"wrap_restarts_at_range_start", "ld\nld x\nld", "ld", {1, 1}, 0, true, {0, 1}, {0, 1}, {4, 1}},
    {"upward_not_limited_by_range_end", "ld\nnop\nnop", "ld", {0, 2}, SEARCH_UPWARD, false, {0, 0}, {0, 1},
     {3, 2}},
};

class SearchTable : public testing::TestWithParam<SearchCase> {};

TEST_P(SearchTable, FirstHit)
{
    const SearchCase& c = GetParam();
    CViewHarness<> h(c.text);
    CPoint ptFound(-7, -7);
    const bool bFound = c.ptFrom.x < 0
                            ? h.view.SearchText(c.pattern, c.ptStart, c.uFlags, c.bWrap, ptFound)
                            : h.view.SearchInRange(c.pattern, c.ptStart, c.ptFrom, c.ptTo, c.uFlags, c.bWrap, ptFound);
    if (c.ptExpected.x < 0) {
        EXPECT_FALSE(bFound);
        EXPECT_EQ(ptFound, CPoint(-7, -7)) << "a miss leaves the result alone";
    } else {
        ASSERT_TRUE(bFound);
        EXPECT_EQ(ptFound, c.ptExpected);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SearchTable, testing::ValuesIn(kSearchCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Search, NeverChangesTheText)
{
    CViewHarness<> h("ld a,b\nLD c,d");
    CPoint ptFound;
    ASSERT_TRUE(h.view.SearchText("ld", CPoint(1, 0), 0, true, ptFound));
    EXPECT_EQ(BufferText(h.buffer), "ld a,b\nLD c,d");
    EXPECT_FALSE(h.buffer.IsModified());
}

TEST(Search, ViewWithoutBufferIsOneEmptyLine)
{
    CTestView<> view;
    CPoint ptFound;
    EXPECT_FALSE(view.SearchText("ld", CPoint(0, 0), 0, true, ptFound));
    EXPECT_FALSE(view.SearchText("ld", CPoint(0, 0), SEARCH_UPWARD, true, ptFound));
}

TEST(SelectMatch, SelectsTheHitWithTheCaretAfterIt)
{
    CViewHarness<> h("nop\n\tld a,b");
    EXPECT_TRUE(h.view.SelectMatch(CPoint(1, 1), 2));
    EXPECT_EQ(h.view.m_ptCaret, CPoint(3, 1));
    EXPECT_EQ(h.view.m_ptSelOrigin, CPoint(3, 1));
    CPoint ptFirst, ptLast;
    h.view.GetSelRange(ptFirst, ptLast);
    EXPECT_EQ(ptFirst, CPoint(1, 1));
    EXPECT_EQ(ptLast, CPoint(3, 1));
    // The screen column after the tab and "ld".
    EXPECT_EQ(h.view.m_nWantedColumn, 6);
}

TEST(SelectMatch, ScrollsTheHitIntoView)
{
    std::string text;
    for (int i = 0; i < 200; ++i)
        text += "nop\n";
    text += "ld a,b";
    CViewHarness<> h(text, 640, 160);
    h.view.SelectMatch(CPoint(0, 200), 2);
    EXPECT_LE(h.view.GetTopLine(), 200);
    EXPECT_GT(h.view.GetTopLine() + h.view.VisibleLineCount(), 200);
}

// A search that scans much of a large text shows the busy cursor, and always takes it down;
// a short one does not touch the cursor.
TEST(Search, BusyCursorOnlyForLongSearches)
{
    std::string text;
    for (int i = 0; i < 20000; ++i)
        text += "        ld a,(ix+12)     ; a line of source text of about eighty bytes in all\n";
    CViewHarness<> h(text);
    auto WaitLines = [&h] {
        std::vector<std::string> lines;
        std::copy_if(h.wnd.m_log.begin(), h.wnd.m_log.end(), std::back_inserter(lines),
                     [](const std::string& s) { return s.rfind("wait ", 0) == 0; });
        h.wnd.m_log.clear();
        return lines;
    };
    CPoint ptFound;
    WaitLines();
    EXPECT_FALSE(h.view.SearchText("xyz", CPoint(0, 0), 0, true, ptFound));
    EXPECT_EQ(WaitLines(), (std::vector<std::string>{"wait begin", "wait end"}));
    EXPECT_TRUE(h.view.SearchText("ld", CPoint(0, 0), SEARCH_WHOLE_WORD, true, ptFound));
    EXPECT_TRUE(WaitLines().empty());
}

}  // namespace
