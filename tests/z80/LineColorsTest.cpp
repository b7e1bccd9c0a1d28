// How the assembler parser colours single lines, and how its state carries constructs from one
// line to the next. Runs are written "(charPos,colorIndex)": 2 normal, 6 keyword, 7 comment,
// 8 number, 10 string, 11 directive.
#include "tests/z80/ParseHelpers.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace {

// Feeds lines to the assembler parser and compares the coloured runs and the returned state with
// expected values held in tables. A single-line row names its start state and is parsed twice,
// with a run buffer and without one; a chain starts from 0 and hands each returned state to the
// next line. The lines of both tables are then reused for a sweep over 32 start states, where the
// two modes are held against each other. The last tests call the parser directly, to control the
// run count, the buffer and the length.
struct LineCase {
    const char* name;
    // Becomes a string_view in the helpers, so its length runs to the terminating NUL; a NUL byte
    // inside the line would cut it short.
    const char* line;
    uint32_t dwStartState;
    // Compared as text with the output of FormatRuns, so order, single spaces and repeated runs
    // all count. "" means that no run is given.
    const char* runs;
    uint32_t dwEndState;
};

// GoogleTest finds this through argument-dependent lookup, so it must stay in the namespace of
// LineCase. It escapes control and high bytes through ShowLine, which keeps failure messages
// readable.
void PrintTo(const LineCase& c, std::ostream* os)
{
    *os << ShowLine(c.line) << " from state " << c.dwStartState;
}

// In "ld a,(ix+5) ; load" the first run (0,2) covers nothing, because (0,6) for "ld" starts at the
// same place; the space at 2 returns to normal, "a" at 3 is a keyword, "ix" starts at 6, the
// number at 9 and the comment at 12. Equal positions are therefore expected, not duplicates to
// tidy away. The literal "ld\xE9" "a" is split because a hex escape takes in every hexadecimal
// digit after it, and "a" is one.
const LineCase kLineCases[] = {
    // Words, keywords and numbers.
    {"instruction_with_comment", "ld a,(ix+5) ; load", 0,
     "(0,2) (0,6) (2,2) (3,6) (4,2) (6,6) (8,2) (9,8) (10,2) (12,7)", 0},
    {"upper_case_is_no_keyword", "LD A,B", 0, "(0,2) (2,2) (4,2)", 0},
    {"numbers_in_every_notation", "0x1F 0FFh FFh each 12 1.5e3", 0,
     "(0,2) (0,8) (4,2) (5,8) (9,2) (10,8) (13,2) (14,8) (18,2) (19,8) (21,2) (22,8)", 0},
    {"almost_numbers_and_h_alone", "0X1F 0b101 0x $FF h", 0, "(0,2) (4,2) (10,2) (13,2) (17,2) (18,6)", 0},
    {"label_with_underscore", "_start: jp _start", 0, "(0,2) (6,2) (8,6) (10,2)", 0},
    {"local_label_with_full_stop", ".loop djnz .loop", 0, "(0,2) (5,2) (6,6) (10,2)", 0},
    {"high_byte_ends_a_word", "ld\xE9" "a", 0, "(0,2) (0,6) (2,2) (3,6)", 0},
    {"high_byte_starts_no_word", "\xE9ld", 0, "(0,2) (1,6)", 0},
    // A stretch that follows a word starts at the character that ended it, even at the line end.
    {"stretch_at_line_end", "a,", 0, "(0,2) (0,6) (1,2)", 0},

    // Words pending across special characters.
    {"word_before_semicolon_keeps_colour", "ld a;c", 0, "(0,2) (0,6) (2,2) (4,7)", 0},
    {"word_before_string_is_no_keyword", "db\"abc\"", 0, "(0,2) (2,10) (7,2)", 0},
    {"word_pending_through_string_gives_equal_runs", "ld'x' a", 0, "(0,2) (2,10) (5,2) (5,2) (6,6)", 0},

    // Line comments.
    {"comment_at_line_start", "; x", 0, "(0,2) (0,7)", 0},
    {"comment_in_continued_directive", "a ; b", PARSE_DIRECTIVE, "(0,11) (2,7)", 0},
    {"directive_and_comment_continued", "%if 1 ; c \\", 0, "(0,2) (0,11) (6,7)",
     PARSE_LINE_COMMENT | PARSE_DIRECTIVE},
    {"continued_comment_takes_whole_line", "next", PARSE_LINE_COMMENT | PARSE_DIRECTIVE, "(0,7) (0,7)", 0},

    // Block comments.
    {"block_comment_opens", "/* a", 0, "(0,2) (0,7)", PARSE_BLOCK_COMMENT},
    {"block_comment_closes", "b */ ld a", PARSE_BLOCK_COMMENT, "(0,7) (4,2) (5,6) (7,2) (8,6)", 0},
    {"block_comment_within_line", "ld /* x */ a", 0, "(0,2) (0,6) (2,2) (3,7) (10,2) (11,6)", 0},
    {"slash_star_slash_is_whole_comment", "a/*/b", 0, "(0,2) (0,6) (1,2) (1,7) (4,2) (4,6)", 0},
    {"semicolon_inside_block_comment", "/* ; */ ld", 0, "(0,2) (0,7) (7,2) (8,6)", 0},
    {"closing_mark_alone_is_text", "*/ ld", 0, "(0,2) (3,6)", 0},

    // Strings.
    {"single_quote_left_open", "ex af,af'", 0, "(0,2) (0,6) (2,2) (3,6) (5,2) (8,10)", 0},
    {"escaped_single_quote", "ld a,'\\'' ; x", 0, "(0,2) (0,6) (2,2) (3,6) (4,2) (5,10) (9,2) (10,7)", 0},
    {"escaped_backslash_still_escapes", "\"a\\\\\" b", 0, "(0,2) (0,10)", 0},
    {"single_quote_inside_double", "\"it's\" a", 0, "(0,2) (0,10) (6,2) (7,6)", 0},
    {"comment_marks_inside_string", "\"/*;\" ld", 0, "(0,2) (0,10) (5,2) (6,6)", 0},
    {"empty_string_ends_at_line_end", "''", 0, "(0,2) (0,10) (2,2)", 0},
    {"string_continued_by_backslash", "db \"abc\\", 0, "(0,2) (0,6) (2,2) (3,10)", PARSE_IN_DQUOTE},
    {"continued_string_closes", "def\" , 1", PARSE_IN_DQUOTE, "(0,10) (4,2) (7,8)", 0},
    {"quote_at_index_0_closes", "\"x", PARSE_IN_DQUOTE, "(0,10) (1,2)", 0},
    {"single_quote_at_index_0_closes", "'x", PARSE_IN_SQUOTE, "(0,10) (1,2)", 0},
    {"other_quote_does_not_close", "\"x", PARSE_IN_SQUOTE, "(0,10)", 0},

    // Directives.
    {"indented_directive", "  %define X 10", 0, "(0,2) (2,11)", 0},
    {"tab_before_directive", "\t%if", 0, "(0,2) (1,11)", 0},
    {"other_white_space_before_directive", "\v\f %x", 0, "(0,2) (3,11)", 0},
    {"percent_after_text", "x %define", 0, "(0,2) (1,2)", 0},
    {"high_byte_is_no_white_space", "\xA0%if", 0, "(0,2)", 0},
    {"percent_after_leading_string", "\"x\" %d", 0, "(0,2) (0,10) (3,2) (4,11)", 0},
    {"percent_after_comment_on_same_line", "/* */ %if", 0, "(0,2) (0,7) (5,2)", 0},
    {"percent_after_continued_block_comment", "x */ %d", PARSE_BLOCK_COMMENT, "(0,7) (4,2) (5,11)", 0},
    {"percent_after_continued_string", "a\" %x", PARSE_IN_DQUOTE, "(0,10) (2,2)", 0},
    {"directive_ignores_strings", "%include \"x.inc\" ; ld", 0, "(0,2) (0,11) (17,7)", 0},
    {"directive_resumes_after_comment", "%if /* x */ y", 0, "(0,2) (0,11) (4,7) (11,11)", 0},
    {"block_comment_in_directive", "%x /* c", 0, "(0,2) (0,11) (3,7)", PARSE_BLOCK_COMMENT},
    {"block_comment_in_directive_continued", "%x /* c\\", 0, "(0,2) (0,11) (3,7)",
     PARSE_DIRECTIVE | PARSE_BLOCK_COMMENT},
    {"continued_directive_after_comment", "y */ z", PARSE_DIRECTIVE | PARSE_BLOCK_COMMENT, "(0,7) (4,11)", 0},

    // Empty lines keep only a block comment.
    {"empty_from_0", "", 0, "", 0},
    {"empty_in_block_comment", "", PARSE_BLOCK_COMMENT, "", PARSE_BLOCK_COMMENT},
    {"empty_ends_string_directive_comment", "", 0x1B, "", 0},
    {"empty_from_every_bit", "", 0x1F, "", PARSE_BLOCK_COMMENT},
};

// Adds nothing to the GoogleTest base; TEST_P and INSTANTIATE_TEST_SUITE_P below meet through this
// class name.
class LineColors : public testing::TestWithParam<LineCase> {};

TEST_P(LineColors, GivesRunsAndEndState)
{
    const LineCase& c = GetParam();
    const ParsedLine parsed = ParseWithRuns(c.line, c.dwStartState);
    // EXPECT lets the state checks below run even when the runs differ, so one failure shows
    // whether colouring, state or both went wrong.
    EXPECT_EQ(parsed.runs, c.runs);
    EXPECT_EQ(parsed.dwState, c.dwEndState);
    // Passes no run buffer; the state must not depend on whether runs are wanted.
    EXPECT_EQ(ParseStateOnly(c.line, c.dwStartState), c.dwEndState);
}

// The row's name becomes the last part of the test name, so it must be unique in the table and
// hold only letters, digits and underscores, or GoogleTest rejects it.
INSTANTIATE_TEST_SUITE_P(AsmParser, LineColors, testing::ValuesIn(kLineCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Lines parsed in order, each starting from the state the one before returned.
struct ChainLine {
    const char* line;
    const char* runs;
    // Serves twice: it is checked against the returned state, and through that check it fixes the
    // state in which the next line starts.
    uint32_t dwEndState;
};

struct ChainCase {
    const char* name;
    std::vector<ChainLine> lines;
};

// Prints the name alone, as a chain has several lines; the trace in the test body shows which of
// them failed.
void PrintTo(const ChainCase& c, std::ostream* os)
{
    *os << c.name;
}

// The last chain shows why the middle line matters: the open string ends at the empty line, so in
// b" the quote at 1 opens a new string and gives (0,2) (1,10). Had the string lived on, that quote
// would have closed it.
const ChainCase kChainCases[] = {
    {"block_comment_over_two_lines",
     {{"/* a", "(0,2) (0,7)", PARSE_BLOCK_COMMENT}, {"b */ ld a", "(0,7) (4,2) (5,6) (7,2) (8,6)", 0}}},
    {"block_comment_in_continued_directive",
     {{"%x /* c\\", "(0,2) (0,11) (3,7)", PARSE_DIRECTIVE | PARSE_BLOCK_COMMENT}, {"y */ z", "(0,7) (4,11)", 0}}},
    {"string_continued",
     {{"db \"abc\\", "(0,2) (0,6) (2,2) (3,10)", PARSE_IN_DQUOTE}, {"def\" , 1", "(0,10) (4,2) (7,8)", 0}}},
    {"single_quote_string_continued",
     {{"db 'a\\", "(0,2) (0,6) (2,2) (3,10)", PARSE_IN_SQUOTE}, {"b' ; c", "(0,10) (2,2) (3,7)", 0}}},
    {"directive_and_comment_continued",
     {{"%if 1 ; c \\", "(0,2) (0,11) (6,7)", PARSE_LINE_COMMENT | PARSE_DIRECTIVE}, {"next", "(0,7) (0,7)", 0}}},
    {"line_comment_continued_once",
     {{"; c \\", "(0,2) (0,7)", PARSE_LINE_COMMENT},
      {"ld a", "(0,7) (0,7)", 0},
      {"ld a", "(0,2) (0,6) (2,2) (3,6)", 0}}},
    {"directive_continued_without_keywords",
     {{"%macro m \\", "(0,2) (0,11)", PARSE_DIRECTIVE}, {"ld a", "(0,11)", 0}, {"ld", "(0,2) (0,6)", 0}}},
    {"block_comment_survives_empty_lines",
     {{"/* a", "(0,2) (0,7)", PARSE_BLOCK_COMMENT},
      {"", "", PARSE_BLOCK_COMMENT},
      {"", "", PARSE_BLOCK_COMMENT},
      {"*/ ld", "(0,7) (2,2) (3,6)", 0}}},
    {"string_ends_at_empty_line",
     {{"\"a\\", "(0,2) (0,10)", PARSE_IN_DQUOTE}, {"", "", 0}, {"b\"", "(0,2) (1,10)", 0}}},
};

class LineChains : public testing::TestWithParam<ChainCase> {};

TEST_P(LineChains, CarryStateFromLineToLine)
{
    uint32_t dwState = 0;
    for (const ChainLine& l : GetParam().lines) {
        // Lives for one pass of the loop and is built before dwState moves on, so it names the
        // state this line started from.
        SCOPED_TRACE(ShowLine(l.line) + " from state " + std::to_string(dwState));
        const ParsedLine parsed = ParseWithRuns(l.line, dwState);
        EXPECT_EQ(parsed.runs, l.runs);
        // ASSERT stops the chain here: the following lines would start from a wrong state and fail
        // only as a consequence.
        ASSERT_EQ(parsed.dwState, l.dwEndState);
        dwState = parsed.dwState;
    }
}

INSTANTIATE_TEST_SUITE_P(AsmParser, LineChains, testing::ValuesIn(kChainCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The view computes the states of lines it does not draw without runs; they must be the states
// the drawing pass would find, from any state a line can start in.
TEST(AsmParser, StateOnlyAgreesWithRunsFromEveryStartState)
{
    // Holds pointers to the string literals in the two tables, so nothing is copied and they stay
    // valid.
    std::vector<const char*> lines;
    for (const LineCase& c : kLineCases)
        lines.push_back(c.line);
    for (const ChainCase& c : kChainCases) {
        for (const ChainLine& l : c.lines)
            lines.push_back(l.line);
    }
    for (const char* line : lines) {
        // Five bits give 32 states, among them mixtures the tables do not list for a given line,
        // such as both quote bits at once.
        for (uint32_t dwStart = 0; dwStart <= 0x1F; ++dwStart) {
            SCOPED_TRACE(ShowLine(line) + " from state " + std::to_string(dwStart));
            const uint32_t dwWithRuns = ParseWithRuns(line, dwStart).dwState;
            EXPECT_EQ(ParseStateOnly(line, dwStart), dwWithRuns);
            // Keeps the sweep complete: a returned state has no bit above 0x10, so it is again one
            // of the start states tried here.
            EXPECT_EQ(dwWithRuns & ~uint32_t(0x1F), 0u);
        }
    }
}

TEST(AsmParser, StateOnlyLeavesRunCountAlone)
{
    // Neither 0 nor a likely result, so both a reset and an increment would show.
    int nCount = 7;
    const char line[] = "ld a,\"x\" ; c";
    // The null buffer selects the mode without runs. This line has keywords, a string and a
    // comment to colour, so a parser that still counted would change nCount; the - 1 leaves out
    // the terminating NUL.
    EXPECT_EQ(ParseAsmLineColors(0, line, int(sizeof line - 1), nullptr, nCount), 0u);
    EXPECT_EQ(nCount, 7);
}

// Runs go after those the caller already holds, and the last of those still bounds where the
// next one may start.
TEST(AsmParser, AppendsAfterRunsAlreadyThere)
{
    const char line[] = "ld a";
    // CI_SPARE prints as 9, a colour the parser does not give, which sets the caller's run apart
    // from the appended ones.
    ColorRun runs[16] = {{0, CI_SPARE}};
    int nCount = 1;
    ParseAsmLineColors(0, line, 4, runs, nCount);
    EXPECT_EQ(FormatRuns(runs, nCount), "(0,9) (0,2) (0,6) (2,2) (3,6)");

    // With the held run at 3, the runs for positions 0 and 2 would start before it and are
    // dropped; (3,6) for "a" starts level with it and stays.
    runs[0] = {3, CI_SPARE};
    // Back to one held run; the entries left from the first parse now lie beyond the count.
    nCount = 1;
    ParseAsmLineColors(0, line, 4, runs, nCount);
    EXPECT_EQ(FormatRuns(runs, nCount), "(3,9) (3,6)");
}

// The parser reads only the given length: what follows in memory is not part of the line.
TEST(AsmParser, ReadsOnlyTheGivenLength)
{
    const char text[] = "ld a;\"x";
    ColorRun runs[16];
    int nCount = 0;
    // Length 4 ends the line after "a". Reading on to the semicolon at 4 would start a comment,
    // and "a" would lose its keyword run, as in the row for "ld a;c".
    EXPECT_EQ(ParseAsmLineColors(0, text, 4, runs, nCount), 0u);
    EXPECT_EQ(FormatRuns(runs, nCount), "(0,2) (0,6) (2,2) (3,6)");
    nCount = 0;
    // With length 0 the null pointer must not be read. The block comment still carries over, as
    // for the other empty lines.
    EXPECT_EQ(ParseAsmLineColors(PARSE_BLOCK_COMMENT, nullptr, 0, runs, nCount), PARSE_BLOCK_COMMENT);
    EXPECT_EQ(nCount, 0);
}

}  // namespace
