// The assembler's command line of the settings: words split as a shell splits them, the file
// names put in, and a name that begins with "-" kept from being read as an option.
#include "z80/AssemblerCommand.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

namespace {

using kxtest::PrintTo;
using Words = std::vector<std::string>;

// An empty expected list still means a successful split, since the test demands a value before it
// compares.
struct SplitCase {
    const char* name;
    const char* pszCommand;
    Words expected;
};

const SplitCase kSplitCases[] = {
    {"blanks_and_tabs", "  z80asm\t-o %o   -- %f ", {"z80asm", "-o", "%o", "--", "%f"}},
    {"single_quotes_keep_all", R"('my asm' 'a\b "c"')", {"my asm", R"(a\b "c")"}},
    {"double_quotes_escape_some", R"("a \"b\" \\ \x")", {R"(a "b" \ \x)"}},
    {"backslash_outside_quotes", R"(a\ b c\'d)", {"a b", "c'd"}},
    {"quotes_join_a_word", R"(pre"fix "'x')", {"prefix x"}},
    {"empty_quotes_are_a_word", R"(prog "" '')", {"prog", "", ""}},
    {"no_shell_meaning", "a;b $HOME *.kas >out", {"a;b", "$HOME", "*.kas", ">out"}},
    {"empty", "   ", {}},
};

class SplitCommandTest : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitCommandTest, SplitsAsAShellDoes)
{
    const std::optional<Words> words = SplitCommandWords(GetParam().pszCommand);
    // Fatal, because the next line dereferences the optional, which is undefined when it is empty.
    ASSERT_TRUE(words.has_value());
    EXPECT_EQ(*words, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Commands, SplitCommandTest, testing::ValuesIn(kSplitCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SplitCommand, AnUnclosedQuoteIsNoCommand)
{
    // The third command ends in \" after its opening quote; the escaped quote belongs to the word,
    // so the opening one is still unclosed.
    for (const char* pszCommand : {"pasmo 'x", "pasmo \"x", "pasmo \"x\\\""})
        EXPECT_FALSE(SplitCommandWords(pszCommand).has_value()) << pszCommand;
}

struct ExpandCase {
    const char* name;
    Words words;
    const char* pszFile;
    Words expected;
};

// "./" depends on where the name lands: "%f.lst" would begin with "-" and gets it, "--in=%f" does
// not. "%%" gives one "%" and the f after it is plain text, while a "%" at the end or before an
// unknown letter stays.
const ExpandCase kExpandCases[] = {
    {"plain", {"z80asm", "-o", "%o", "--", "%f"}, "t.kas", {"z80asm", "-o", "t.bin", "--", "t.kas"}},
    {"dash_names_get_dot_slash", {"pasmo", "%f", "%o"}, "-x.kas", {"pasmo", "./-x.kas", "./-x.bin"}},
    {"inside_a_word_no_dot_slash", {"tool", "--in=%f", "%f.lst"}, "-x.kas", {"tool", "--in=-x.kas", "./-x.kas.lst"}},
    {"percent_escape", {"tool", "%%f", "100%", "%x"}, "t.kas", {"tool", "%f", "100%", "%x"}},
    {"blanks_and_quotes_stay", {"pasmo", "%f"}, "a b 'c\".kas", {"pasmo", "a b 'c\".kas"}},
};

class ExpandCommandTest : public testing::TestWithParam<ExpandCase> {};

TEST_P(ExpandCommandTest, PutsInTheFileNames)
{
    const ExpandCase& c = GetParam();
    // The output name comes from OutputFileFor, so a change to its naming shows up here too.
    EXPECT_EQ(ExpandCommandWords(c.words, c.pszFile, OutputFileFor(c.pszFile)), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Commands, ExpandCommandTest, testing::ValuesIn(kExpandCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OutputFile, ReplacesTheLastExtension)
{
    EXPECT_EQ(OutputFileFor("t.kas"), "t.bin");
    EXPECT_EQ(OutputFileFor("a.b.kas"), "a.b.bin");
    EXPECT_EQ(OutputFileFor("noext"), "noext.bin");
    // The dot that begins a name starts no extension, so ".bin" is added instead of replacing the
    // whole name.
    EXPECT_EQ(OutputFileFor(".hidden"), ".hidden.bin");
    // A dot in a directory name is no extension either; cutting there would lose "/src".
    EXPECT_EQ(OutputFileFor("dir.v2/src"), "dir.v2/src.bin");
}

TEST(OutputFile, NeverNamesTheSourceItself)
{
    // A source called x.bin would otherwise be overwritten by the assembler's output.
    EXPECT_EQ(OutputFileFor("x.bin"), "x.bin.bin");
    EXPECT_EQ(OutputFileFor("dir/x.bin"), "dir/x.bin.bin");
    EXPECT_EQ(OutputFileFor("x.BIN"), "x.bin");
}

}  // namespace
