// The search engine of the text view: matching within a line (whole words, case), the order of
// the lines in each direction, wrap-around, range limits, selecting a hit, the busy cursor.
#include "editor/view/VantorTextView.h"
#include "res/Resource.h"
#include "tests/support/CaseName.h"
#include "tests/support/FakeMessageBox.h"
#include "tests/support/MemoryProfile.h"
#include "tests/support/ViewHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace {

using kxtest::PrintTo;

// Checks the plain-text search on three levels: MatchInString on one string, SearchText and
// SearchInRange on a view, and the find commands sent to a view. Tables give the expected hits as
// byte columns and line numbers, and one generated test compares the view with a simple reference
// search written here. Further tests look at what surrounds a search: the text stays unchanged, a
// hit is selected and scrolled into view, and long scans show the busy cursor. The command tests
// prepare the stored find text or the dialog runner first, since the command takes its input from
// there.
struct MatchCase {
    const char* name;
    const char* text;
    const char* pattern;
    bool bWholeWord;
    int nExpected;
};

// Offsets are in bytes and -1 means no hit. In "aaa aa" the occurrences of "aa" at 0 and 1 each
// touch another a, so a whole-word search must go on to 4. The byte E9 on either side of "ld" is
// no word character, so that hit at 1 stands.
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
    // The byte column in x and the line in y, both from 0. The column may lie past the line end;
    // the search then goes on with the next line.
    CPoint ptStart;
    unsigned uFlags;
    bool bWrap;
    CPoint ptExpected;  // x = -1: no hit
    // Rows that leave the range out keep x = -1 and go through SearchText; the others go through
    // SearchInRange.
    CPoint ptFrom = CPoint(-1, -1);  // x = -1: the whole text
    // Downward, a hit must start before this point but may end after it. In "ld ld ld" the hit at
    // 3 is out with a range end of {3, 0} and in with {4, 0}, though it ends at 5.
    CPoint ptTo = CPoint(-1, -1);
};

constexpr CPoint kMiss(-1, -1);

// Text before the start is not looked at: from column 1 of "baa" the word "aa" counts as whole,
// unlike in CRegexFinder, which sees the character before its start offset. The bracket row guards
// the case folding: "[" and "{" differ by 0x20 just as "A" and "a" do, so folding by that bit
// alone would mix them up.
const SearchCase kSearchCases[] = {
    // Case folding.
    {"folded_finds_lower_case", "x ld\nLd\nLD", "LD", {0, 0}, 0, false, {2, 0}},
    {"folded_pattern_in_lower_case", "nop\nLD a,b", "ld", {0, 0}, 0, false, {0, 1}},
    {"match_case_only_exact", "x ld\nLd\nLD", "LD", {0, 0}, SEARCH_MATCH_CASE, false, {0, 2}},
    {"folded_high_bytes_compare_as_they_are", "\xe9ld\n\xc9ld", "\xc9LD", {0, 0}, 0, false, {0, 1}},
    {"folded_brackets_are_not_braces", "{ix}\n[ix]", "[IX]", {0, 0}, 0, false, {0, 1}},
    {"folded_hit_ends_the_line", "nop\nxx ldir", "LDIR", {0, 0}, 0, false, {3, 1}},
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
    // A point that no row expects, so that a miss which writes to the result shows up.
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

// Every hit of every short pattern over a small alphabet (letters of both cases, a word and a
// non-word byte, a high byte) agrees with a plain find on upper-cased copies; repeated bytes in
// the patterns and the text are where a skipping search goes wrong.
TEST(Search, EveryHitAgreesWithFindOnUpperCasedCopies)
{
    const std::string alphabet = "aAbB_ \xe1";
    std::vector<std::string> lines;
    // A fixed seed gives the same text on each run, so a failure can be repeated.
    unsigned nSeed = 12345;
    for (int nLine = 0; nLine < 40; ++nLine) {
        std::string line;
        // Lengths run from 0 to 22 and then start over, so the text also holds empty lines.
        for (int i = 0, n = nLine % 23; i < n; ++i) {
            nSeed = nSeed * 1103515245u + 12345u;
            // Takes the upper bits, because the low bits of such a generator repeat in short
            // cycles.
            line += alphabet[(nSeed >> 16) % alphabet.size()];
        }
        lines.push_back(line);
    }
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i)
        text += (i == 0 ? "" : "\n") + lines[i];
    CViewHarness<> h(text);
    // Folds ASCII letters only, so the high byte of the alphabet stays as it is, which the search
    // must match.
    auto upper = [](std::string str) {
        for (char& c : str)
            c = c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
        return str;
    };
    // A position past the end is no word character, so the line end is a boundary. The cast
    // matters: isalnum is undefined for a negative char.
    auto isWord = [](const std::string& str, size_t i) {
        return i < str.size() && (std::isalnum(static_cast<unsigned char>(str[i])) || str[i] == '_');
    };

    // The empty string is the seed from which the one-byte patterns grow.
    std::vector<std::string> patterns = {""};
    // Each pass adds one byte to the patterns of the length before: 4, then 16, then 64. The count
    // is taken before the pass, so patterns added in it are not extended at once, and indexing
    // stays valid when the vector grows.
    for (size_t nLength = 1; nLength <= 3; ++nLength)
        for (size_t nPrev = patterns.size(), k = 0; k < nPrev; ++k)
            if (patterns[k].size() == nLength - 1)
                for (char c : std::string("aB_\xe1"))
                    patterns.push_back(patterns[k] + c);
    patterns.push_back("abab");
    patterns.push_back("AAAA");
    // Drops the seed. The reference would find an empty string at each start, while the view never
    // matches one.
    patterns.erase(patterns.begin());

    // The first hit on a line at or after each start, where the part before the start is not
    // looked at (it counts as a word boundary).
    auto firstHit = [&](const std::string& line, size_t nFrom, const std::string& pattern, unsigned uFlags) {
        // Whole-word searches without SEARCH_MATCH_CASE fold case as well.
        const bool bFold = !(uFlags & SEARCH_MATCH_CASE);
        const std::string rest = bFold ? upper(line.substr(nFrom)) : line.substr(nFrom);
        const std::string wanted = bFold ? upper(pattern) : pattern;
        // Goes on one byte after a refused occurrence, so overlapping ones are tried too: in
        // "aaa", "aa" is tried at 0 and at 1.
        for (size_t nAt = rest.find(wanted); nAt != std::string::npos; nAt = rest.find(wanted, nAt + 1))
            if (!(uFlags & SEARCH_WHOLE_WORD) ||
                ((nAt == 0 || !isWord(rest, nAt - 1)) && !isWord(rest, nAt + wanted.size())))
                return int(nFrom + nAt);
        // No acceptable occurrence; hits above are given as columns of the full line, not of the
        // cut-off rest.
        return -1;
    };
    int nCompared = 0;
    for (const std::string& pattern : patterns)
        for (unsigned uFlags : {0u, unsigned(SEARCH_MATCH_CASE), unsigned(SEARCH_WHOLE_WORD)})
            for (int nLine = 0; nLine < int(lines.size()); ++nLine) {
                const std::string& line = lines[size_t(nLine)];
                // Tries each column as a start; empty lines offer none and are skipped.
                for (size_t nFrom = 0; nFrom < line.size(); ++nFrom) {
                    const int nExpected = firstHit(line, nFrom, pattern, uFlags);
                    CPoint ptFound(-1, -1);
                    // The range runs from the start to the end of the same line and wrapping is
                    // off, so a hit on another line or before the start would be a mismatch.
                    const CPoint ptFrom(int(nFrom), nLine), ptTo(int(line.size()), nLine);
                    const bool bFound = h.view.SearchInRange(pattern, ptFrom, ptFrom, ptTo, uFlags, false, ptFound);
                    ASSERT_EQ(bFound ? ptFound : CPoint(-1, -1), nExpected < 0 ? CPoint(-1, -1) : CPoint(nExpected, nLine))
                        << "pattern \"" << pattern << "\" flags " << uFlags << " from " << nFrom << " in \"" << line
                        << "\"";
                    nCompared += nExpected >= 0;
                }
            }
    // Without this the test could pass by agreeing on misses alone.
    EXPECT_GT(nCompared, 1000) << "the text holds hits of the patterns";
}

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
    // Wrapping is on in both directions, so each search has to come to an end on a view with
    // nothing to go through.
    EXPECT_FALSE(view.SearchText("ld", CPoint(0, 0), SEARCH_UPWARD, true, ptFound));
}

TEST(SelectMatch, SelectsTheHitWithTheCaretAfterIt)
{
    CViewHarness<> h("nop\n\tld a,b");
    EXPECT_TRUE(h.view.SelectMatch(CPoint(1, 1), 2));
    EXPECT_EQ(h.view.m_ptCaret, CPoint(3, 1));
    // The origin stands with the caret after the hit, not at its start; the selected range is
    // therefore read through GetSelRange.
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
    // Returns the log entries that begin with "wait " and empties the whole log, so each call
    // reports only what happened since the one before.
    auto WaitLines = [&h] {
        std::vector<std::string> lines;
        std::copy_if(h.wnd.m_log.begin(), h.wnd.m_log.end(), std::back_inserter(lines),
                     [](const std::string& s) { return s.rfind("wait ", 0) == 0; });
        h.wnd.m_log.clear();
        return lines;
    };
    CPoint ptFound;
    // Throws away what building the view may have logged.
    WaitLines();
    // The pattern occurs nowhere, so all 20000 lines, about 1.5 million bytes, are scanned. The
    // search below hits on the first line and ends at once.
    EXPECT_FALSE(h.view.SearchText("xyz", CPoint(0, 0), 0, true, ptFound));
    EXPECT_EQ(WaitLines(), (std::vector<std::string>{"wait begin", "wait end"}));
    EXPECT_TRUE(h.view.SearchText("ld", CPoint(0, 0), SEARCH_WHOLE_WORD, true, ptFound));
    EXPECT_TRUE(WaitLines().empty());
}

// ---- Documents in UTF-8 and 8-bit -----------------------------------------------------------

// A view whose last Find stands as the dialog leaves it, so that Find Next runs it.
class CFindNextView : public CTestView<> {
public:
    using CVantorTextView::m_bFindDone;
    using CVantorTextView::m_strFindText;
    using CVantorTextView::m_uFindFlags;
};

struct KindSearchCase {
    const char* name;
    TextEncoding enc;
    const char* text;
    // May differ in bytes from the document: "é" is two bytes here but the single byte E9 in an
    // 8-bit text, where the hit must be one column wide.
    const char* findWhat;  // UTF-8, as the dialog holds it
    unsigned uFlags;
    CPoint ptFirst;  // the selected hit; x = -1: "Cannot find string"
    // The column just after the hit, in bytes of the document: "café" found at 2 ends at 7 in
    // UTF-8 and at 6 in Latin-1.
    CPoint ptLast;
};

// In UTF-8 only ASCII letters fold and whole words take every character beyond ASCII as a
// letter; an 8-bit document searches its Latin-1 bytes as it always did.
const KindSearchCase kKindSearchCases[] = {
    {"utf8_folded_finds_cafe", TextEncoding::Utf8, "x café", "CAFé", 0, {2, 0}, {7, 0}},
    {"utf8_folded_leaves_e_acute_exact", TextEncoding::Utf8, "x café", "CAFÉ", 0, {-1, 0}, {}},
    {"utf8_match_case_exact", TextEncoding::Utf8, "CAFé café", "café", SEARCH_MATCH_CASE, {6, 0}, {11, 0}},
    {"utf8_wide_characters", TextEncoding::Utf8, "; 日本語", "本", 0, {5, 0}, {8, 0}},
    {"utf8_whole_word_caf_is_inside_cafe", TextEncoding::Utf8, "café caf", "caf", SEARCH_WHOLE_WORD, {6, 0}, {9, 0}},
    {"utf8_whole_word_beside_a_wide_character", TextEncoding::Utf8, "日ld ld", "ld", SEARCH_WHOLE_WORD, {6, 0},
     {8, 0}},
    {"latin1_e_acute_is_one_byte", TextEncoding::EightBit, "x caf\xe9", "é", 0, {5, 0}, {6, 0}},
    {"latin1_folded_finds_cafe", TextEncoding::EightBit, "x caf\xe9", "CAFé", 0, {2, 0}, {6, 0}},
    {"latin1_whole_word_caf_before_a_high_byte", TextEncoding::EightBit, "caf\xe9", "caf", SEARCH_WHOLE_WORD, {0, 0},
     {3, 0}},
    {"latin1_cannot_hold_an_arrow", TextEncoding::EightBit, "a \xe2\x86\x92", "→", 0, {-1, 0}, {}},
    {"ascii_pattern_beyond_ascii_is_not_found", TextEncoding::Undecided, "cafe", "café", 0, {-1, 0}, {}},
};

class KindSearch : public testing::TestWithParam<KindSearchCase> {};

TEST_P(KindSearch, FindNextSelectsTheCharacters)
{
    const KindSearchCase& c = GetParam();
    // Stands before the command so that a box the command raises ends up in the list read below.
    CMessageBoxRecorder boxes;
    CViewHarness<CFindNextView> h(c.text);
    UseEncoding(h, c.enc);
    // These three fields are what the repeat command works from, so they must be set before it is
    // sent.
    h.view.m_bFindDone = true;
    h.view.m_strFindText = c.findWhat;
    h.view.m_uFindFlags = c.uFlags;
    h.Command(ID_EDIT_REPEAT);
    // A miss is reported in a message box with the text as it was typed, in UTF-8 even for an
    // 8-bit document.
    if (c.ptFirst.x < 0) {
        EXPECT_EQ(boxes.Take(), std::vector<std::string>{std::string("Cannot find string\"") + c.findWhat + "\""});
        return;
    }
    EXPECT_EQ(boxes.Take(), std::vector<std::string>{});
    CPoint ptFirst, ptLast;
    h.view.GetSelRange(ptFirst, ptLast);
    EXPECT_EQ(ptFirst, c.ptFirst);
    EXPECT_EQ(ptLast, c.ptLast);
}

INSTANTIATE_TEST_SUITE_P(Cases, KindSearch, testing::ValuesIn(kKindSearchCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Search, FindPresetFromTheSelectionIsUtf8)
{
    // The selection end is a byte column of the document: four Latin-1 characters end at 4, two
    // wide UTF-8 characters at 6. The preset is the same text in UTF-8 in both cases.
    const struct {
        TextEncoding enc;
        const char* text;
        CPoint ptTo;
        const char* preset;
    } kCases[] = {
        {TextEncoding::EightBit, "caf\xe9 x", {4, 0}, "café"},
        {TextEncoding::Utf8, "日本 x", {6, 0}, "日本"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.preset);
        CMemoryProfile profile;
        CProfileScope scope{profile};
        CViewHarness<CFindNextView> h(c.text);
        UseEncoding(h, c.enc);
        h.view.SetSelRange(CPoint(0, 0), c.ptTo);
        std::string strPreset;
        // Stands in for the dialog: it notes the text offered and answers as Cancel would. The
        // runner is shared by all views, so the one before it is kept.
        const FindDialogRunner previous =
            CVantorTextView::SetFindDialogRunner([&](CVantorTextView&, FindDialogFields& fields) {
                strPreset = fields.strFindWhat;
                return IDCANCEL;
            });
        h.Command(ID_EDIT_FIND);
        // Must be put back in each pass, because the lambda refers to strPreset, which is gone
        // when the pass ends.
        CVantorTextView::SetFindDialogRunner(previous);
        EXPECT_EQ(strPreset, c.preset);
    }
}

}  // namespace
