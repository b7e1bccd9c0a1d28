// The messages read from what z80asm and pasmo printed for small sources of our own (each
// case's output is the program's captured text, stdout and stderr merged).
#include "z80/AssemblerOutput.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

using kxtest::PrintTo;

constexpr AsmMessageKind E = AsmMessageKind::Error;
constexpr AsmMessageKind W = AsmMessageKind::Warning;

}  // namespace

void PrintTo(const AsmMessage& m, std::ostream* pOut)
{
    *pOut << m.strFile << ":" << m.nLine << (m.kind == W ? " warning " : " error ") << '"' << m.strText
          << "\" @" << m.nOutputLine;
}

namespace {

struct OutputCase {
    const char* name;
    const char* pszOutput;
    std::vector<AsmMessage> expected;
};

const OutputCase kOutputCases[] = {
    // "start:\tld a,1\n\tfoo b\n\tld b,300\n\tld q,2\n\tret\n" given to "z80asm -o z.bin -- z.kas".
    {"z80asm_two_errors_and_a_warning",
     "z.kas:2: error: command or comment expected (was foo b )\n"
     "z.kas:3: warning: byte value 300 (0x12c) truncated\n"
     "z.kas:4: error: parse error. Remainder of line=q,2 \n"
     "*** 2 errors found ***\n",
     {{"z.kas", 2, E, "command or comment expected (was foo b )", 0},
      {"z.kas", 3, W, "byte value 300 (0x12c) truncated", 1},
      {"z.kas", 4, E, "parse error. Remainder of line=q,2 ", 2}}},
    // An error in an included file names that file; a name given as "./-x.kas" keeps its "./".
    {"z80asm_include_and_dash_name",
     "inc.kas:2: error: command or comment expected (was bad x )\n"
     "./-x.kas:7: error: relative jump out of range (99995)\n"
     "*** 2 errors found ***\n",
     {{"inc.kas", 2, E, "command or comment expected (was bad x )", 0},
      {"./-x.kas", 7, E, "relative jump out of range (99995)", 1}}},
    // A file name with blanks and a colon of its own: the line number after the last name part.
    {"z80asm_name_with_blanks",
     "my file: v2.kas:12: error: parse error\n",
     {{"my file: v2.kas", 12, E, "parse error", 0}}},
    // Line 0 is the file itself (it could not be opened): an error of that file, with no line.
    // "z80asm -o n.bin -- nosuch.kas" with no such file:
    {"z80asm_missing_file",
     "nosuch.kas:0: error: unable to open nosuch.kas. skipping\n*** 1 error found ***\n",
     {{"nosuch.kas", 0, E, "unable to open nosuch.kas. skipping", 0}}},
    // "\tld a,1\n\tinclude \"nothere.inc\"\n\tret\n" given to "z80asm -o m.bin -- m.asm":
    {"z80asm_missing_include",
     "nothere.inc:0: error: unable to open file nothere.inc\n*** 1 error found ***\n",
     {{"nothere.inc", 0, E, "unable to open file nothere.inc", 0}}},
    // The compiler style without a line number names the file as a whole; a kind must still be
    // followed by its colon.
    {"compiler_style_without_a_line",
     "lib/t.asm: error: cannot read\n"
     "t.asm:  Warning: late\n"
     "t.asm: errors: 2\n",
     {{"lib/t.asm", 0, E, "cannot read", 0}, {"t.asm", 0, W, "late", 1}}},
    // "\tld a,1\n\t.warning check this\n\tfoo b\n\tret\n" given to "pasmo p.kas p.bin": it stops
    // at its first error, whose text comes on the next line.
    {"pasmo_warning_then_error",
     "WARNING: check this on line 2 of file p.kas\n"
     "ERROR on line 3 of file p.kas\n"
     "ERROR: Unexpected 'B' used as instruction\n",
     {{"p.kas", 2, W, "check this", 0}, {"p.kas", 3, E, "Unexpected 'B' used as instruction", 1}}},
    // pasmo reads the source twice and warns in both passes: one message.
    {"pasmo_warning_of_both_passes",
     "WARNING: careful here on line 2 of file pw.kas\n"
     "WARNING: careful here on line 2 of file pw.kas\n",
     {{"pw.kas", 2, W, "careful here", 0}}},
    // An error whose text line is missing keeps an empty text; the next line is read on its own.
    {"pasmo_error_without_text",
     "ERROR on line 9 of file inc.kas\n"
     "WARNING: late on line 4 of file inc.kas\n",
     {{"inc.kas", 9, E, "", 0}, {"inc.kas", 4, W, "late", 1}}},
    // A command that runs pasmo twice prints its error twice, each time with the text on the
    // next line: one message, though the two only match once their texts are read.
    {"pasmo_error_of_two_runs",
     "ERROR on line 3 of file p.kas\n"
     "ERROR: Unexpected 'B' used as instruction\n"
     "ERROR on line 3 of file p.kas\n"
     "ERROR: Unexpected 'B' used as instruction\n"
     "ERROR on line 3 of file p.kas\n"
     "ERROR: Another text\n",
     {{"p.kas", 3, E, "Unexpected 'B' used as instruction", 0}, {"p.kas", 3, E, "Another text", 4}}},
    // The first colon after which a message reads decides the file; a CR anywhere in the line
    // keeps it from being a message; the kind is read in any case; a pasmo warning's text runs
    // to the last place after it.
    {"colons_cr_and_case",
     "a:b:12: Warning : no\n"
     "a:b:12: WARNING: text: with: colons\n"
     "c.kas:1: error: cr\r inside\n"
     "d.kas:1:2: Fatal Error:x\n"
     "WARNING: w on line 1 of file a on line 2 of file b\n",
     {{"a:b", 12, W, "text: with: colons", 1}, {"d.kas:1", 2, E, "x", 3}, {"b", 2, W, "w on line 1 of file a", 4}}},
    // "pasmo nosuch.kas n.bin" with no such file: an error of that file.
    {"pasmo_missing_file", "ERROR: File 'nosuch.kas' not found\n", {{"nosuch.kas", 0, E, "File 'nosuch.kas' not found", 0}}},
    // The same source as z80asm_missing_include given to "pasmo m.asm m.bin": the include line's
    // error, once.
    {"pasmo_missing_include",
     "ERROR on line 2 of file m.asm\n"
     "ERROR: File 'nothere.inc' not found\n",
     {{"m.asm", 2, E, "File 'nothere.inc' not found", 0}}},
    // "\tif 1\n\tnop\n" given to "pasmo a.asm a.bin": an error that names no file is the run's
    // own file's (no name).
    {"pasmo_error_of_the_run",
     "ERROR detected after end of file\n"
     "ERROR: IF without ENDIF\n",
     {{"", 0, E, "IF without ENDIF", 1}}},
    // The text after an error printed again belongs to it: no error of the run.
    {"pasmo_text_of_a_repeated_error",
     "ERROR on line 9 of file x.kas\n"
     "(no text)\n"
     "ERROR on line 9 of file x.kas\n"
     "ERROR: late text\n",
     {{"x.kas", 9, E, "", 0}}},
    {"nothing_printed", "", {}},
};

class AssemblerOutputTest : public testing::TestWithParam<OutputCase> {};

TEST_P(AssemblerOutputTest, ReadsTheMessages)
{
    const OutputCase& c = GetParam();
    EXPECT_EQ(ParseAssemblerOutput(SplitOutputLines(c.pszOutput)), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Captured, AssemblerOutputTest, testing::ValuesIn(kOutputCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AssemblerOutput, CountsErrorsAndWarnings)
{
    const std::vector<AsmMessage> messages = ParseAssemblerOutput(SplitOutputLines(kOutputCases[0].pszOutput));
    const AsmMessageCount count = CountMessages(messages);
    EXPECT_EQ(count.nErrors, 2);
    EXPECT_EQ(count.nWarnings, 1);
}

// The messages kept once only are counted by kind, also those that match only once their
// text line is read.
TEST(AssemblerOutput, CountsTheMessagesPrintedAgain)
{
    CAsmMessageReader reader;
    for (const std::string& line : SplitOutputLines("z.kas:3: error: bad\n"
                                                    "z.kas:3: error: bad\n"
                                                    "z.kas:3: error: bad in another way\n"
                                                    "z.kas:4: warning: w\n"
                                                    "z.kas:4: warning: w\n"
                                                    "ERROR on line 3 of file p.kas\n"
                                                    "ERROR: Unexpected 'B'\n"
                                                    "ERROR on line 3 of file p.kas\n"
                                                    "ERROR: Unexpected 'B'\n"))
        reader.ReadLine(line);
    EXPECT_EQ(reader.Messages().size(), 4u);
    EXPECT_EQ(reader.RepeatedErrors(), 2);
    EXPECT_EQ(reader.RepeatedWarnings(), 1);
}

TEST(AssemblerOutput, AHugeLineIsPlainOutputAndTheMessagesAroundItStillCount)
{
    // A program that dumps a binary or a long dump line prints megabytes without a line end;
    // the line is no message, and reading it must not crash.
    const std::string strHuge(size_t(1) << 20, 'x');
    const std::vector<std::string> lines = {"z.kas:1: error: before", strHuge, "z.kas:4: error: after"};
    const std::vector<AsmMessage> messages = ParseAssemblerOutput(lines);
    ASSERT_EQ(messages.size(), 2U);
    EXPECT_EQ(messages[0], (AsmMessage{"z.kas", 1, E, "before", 0}));
    EXPECT_EQ(messages[1], (AsmMessage{"z.kas", 4, E, "after", 2}));
}

// z80asm echoes the rest of a source line in its message, and the editor keeps lines far longer
// than a stack has frames for a character each: such lines read as short ones do.
TEST(AssemblerOutput, ReadsLinesOfAnyLength)
{
    const std::string strLong(200000, 'x');
    const std::vector<std::string> lines = {
        "z.kas:3: error: parse error. Remainder of line=" + strLong,
        strLong,
        "WARNING: " + strLong + " on line 4 of file p.kas",
        "ERROR on line 5 of file " + strLong,
        "ERROR: " + strLong,
        strLong + ":6: error: x",
    };
    const std::vector<AsmMessage> expected = {
        {"z.kas", 3, E, "parse error. Remainder of line=" + strLong, 0},
        {"p.kas", 4, W, strLong, 2},
        {strLong, 5, E, strLong, 3},
        {strLong, 6, E, "x", 5},
    };
    EXPECT_EQ(ParseAssemblerOutput(lines), expected);
}

TEST(AssemblerOutput, SplitsLinesAtLineFeeds)
{
    using Lines = std::vector<std::string>;
    EXPECT_EQ(SplitOutputLines("a\r\nb\n\nc"), (Lines{"a", "b", "", "c"}));
    EXPECT_EQ(SplitOutputLines("a\n"), (Lines{"a"}));
    EXPECT_EQ(SplitOutputLines(""), Lines{});
}

}  // namespace
