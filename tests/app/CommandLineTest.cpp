// The command line: --help and --version answered with their texts, --print and --print-to,
// "--" before file names that look like options, unknown options refused, and how start-up
// ends when the named files cannot be opened.
#include "tests/app/AppHarness.h"

#include "app/SampleAppCommandLine.h"
#include "tests/support/CaseName.h"

#include <QDir>

#include <regex>
#include <sstream>

namespace {

using kxtest::PrintTo;
using Action = CCommandLineInfo::Action;

// Checks how a command line becomes an action and what the user then sees. Table rows go through
// ParseCommandLine alone; the report tests pass its result on to ReportCommandLine and look at the
// exit code and both output texts. The last tests start the program through the harness with file
// names and look at the documents, messages and windows that result.
struct ParseCase {
    // Becomes the last part of the test's name through the generator below, so it must be unique
    // in the table and hold only letters, digits and underscores.
    const char* pszName;
    std::vector<std::string> arguments;
    Action action;
    // In the order given. The first "--" is dropped and later ones are kept: "--", "--", "-x"
    // gives the files "--" and "-x".
    std::vector<std::string> files;
    // The first unknown option: "-x" for "-x", "-y". It stays empty when the error concerns an
    // option the program does know, such as --print without files.
    std::string badOption;
    // For Print: the PDF file.
    std::string printTo = {};
    // For Error: a part of the message about our own options.
    std::string error = {};
};

class ParseCommandLineTest : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseCommandLineTest, GivesTheActionAndTheFiles)
{
    const ParseCase& c = GetParam();
    const CCommandLineInfo info = ParseCommandLine(c.arguments);
    EXPECT_EQ(info.action, c.action);
    // For Help, Version and Error the file list is left open, so a row like help_after_a_file says
    // nothing about whether "a.kas" was collected.
    if (c.action == Action::Run || c.action == Action::Print) {
        EXPECT_EQ(info.files, c.files);
    }
    EXPECT_EQ(info.strBadOption, c.badOption);
    // Outside Print the field is compared with itself, so only Print rows constrain it. A plain
    // --print row leaves printTo empty and thereby requires that no PDF was set.
    EXPECT_EQ(info.strPrintTo, c.action == Action::Print ? c.printTo : info.strPrintTo);
    // An empty text is found in every string, so this line tests only rows that name an error. The
    // next one covers the rest: strError must be empty for them, even for unknown options, which
    // are reported through strBadOption instead.
    EXPECT_NE(info.strError.find(c.error), std::string::npos) << info.strError;
    EXPECT_EQ(info.strError.empty(), c.error.empty()) << info.strError;
}

// The rows also settle precedence. --help wins even over an unknown option before it, --print may
// follow its files, and --print-to takes the next argument as its PDF even if that starts with
// dashes.
INSTANTIATE_TEST_SUITE_P(
    Arguments, ParseCommandLineTest,
    testing::Values(ParseCase{"nothing", {}, Action::Run, {}, {}},
                    ParseCase{"files_in_order", {"b.kas", "a.kas"}, Action::Run, {"b.kas", "a.kas"}, {}},
                    ParseCase{"help", {"--help"}, Action::Help, {}, {}},
                    ParseCase{"short_help", {"-h"}, Action::Help, {}, {}},
                    ParseCase{"version", {"--version"}, Action::Version, {}, {}},
                    ParseCase{"help_after_a_file", {"a.kas", "--help"}, Action::Help, {}, {}},
                    ParseCase{"help_after_an_unknown_option", {"--bogus", "--help"}, Action::Help, {}, {}},
                    ParseCase{"help_after_double_dash_is_a_file", {"--", "--help"}, Action::Run, {"--help"}, {}},
                    ParseCase{"double_dash_after_double_dash_is_a_file", {"--", "--", "-x"}, Action::Run,
                              {"--", "-x"}, {}},
                    ParseCase{"lone_dash_is_a_file", {"-"}, Action::Run, {"-"}, {}},
                    ParseCase{"unknown_long_option", {"a.kas", "--bogus"}, Action::Error, {}, "--bogus"},
                    ParseCase{"unknown_short_option", {"-x", "-y"}, Action::Error, {}, "-x"},
                    ParseCase{"print_files", {"--print", "a.kas", "b.kas"}, Action::Print, {"a.kas", "b.kas"}, {}},
                    ParseCase{"print_after_the_files", {"a.kas", "--print"}, Action::Print, {"a.kas"}, {}},
                    ParseCase{"print_to_pdf", {"--print-to", "out.pdf", "a.kas"}, Action::Print, {"a.kas"}, {},
                              "out.pdf"},
                    ParseCase{"print_to_a_pdf_named_like_an_option", {"--print-to", "--x.pdf", "a.kas"},
                              Action::Print, {"a.kas"}, {}, "--x.pdf"},
                    ParseCase{"print_after_double_dash_is_a_file", {"--", "--print", "a.kas"}, Action::Run,
                              {"--print", "a.kas"}, {}},
                    ParseCase{"print_without_files", {"--print"}, Action::Error, {}, {}, {}, "nothing to print"},
                    ParseCase{"print_to_without_its_pdf", {"a.kas", "--print-to"}, Action::Error, {}, {}, {},
                              "needs the name"},
                    ParseCase{"print_to_with_two_files", {"--print-to", "o.pdf", "a.kas", "b.kas"}, Action::Error,
                              {}, {}, {}, "one file"},
                    ParseCase{"unknown_option_before_print_is_told_first", {"--bogus", "--print"}, Action::Error,
                              {}, "--bogus"}),
    [](const testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.pszName); });

TEST(CommandLineParse, PrintingIsSeenBeforeQtTakesItsOptionsOut)
{
    // Qt's own options and their values are still in the list at this point and must not hide the
    // --print after them.
    EXPECT_TRUE(AsksToPrint({"-platform", "offscreen", "--print", "a.kas"}));
    // A missing PDF name does not matter here; the question is only whether printing is asked for,
    // and ParseCommandLine reports the mistake.
    EXPECT_TRUE(AsksToPrint({"--print-to"}));
    EXPECT_FALSE(AsksToPrint({"--", "--print", "a.kas"}));
    EXPECT_FALSE(AsksToPrint({"a.kas"}));
}

struct Printed {
    // Zero or more is the code to exit with; a negative value means nothing ends here and the
    // program goes on.
    int nExit;
    std::string out;
    std::string err;
};

// String streams stand in for standard output and standard error, so a test can tell which of the
// two a text went to.
Printed Report(const std::vector<std::string>& arguments)
{
    std::ostringstream out;
    std::ostringstream err;
    const int nExit = ReportCommandLine(ParseCommandLine(arguments), "kestrix-editor", out, err);
    return {nExit, out.str(), err.str()};
}

TEST(CommandLineReport, HelpPrintsTheUsageOnStandardOutputAndSucceeds)
{
    const Printed printed = Report({"--help"});
    EXPECT_EQ(printed.nExit, 0);
    EXPECT_TRUE(printed.out.starts_with("Usage: kestrix-editor [options] [file...]\n")) << printed.out;
    // The blank after "--" matters: without it the text would also be found at the start of "
    // --version ".
    for (const char* pszOption : {"-h, --help ", "  --version ", "  -- "})
        EXPECT_NE(printed.out.find(pszOption), std::string::npos) << pszOption;
    EXPECT_EQ(printed.err, "");
}

TEST(CommandLineReport, VersionPrintsOneLineWithTheVersionAndSucceeds)
{
    const Printed printed = Report({"--version"});
    EXPECT_EQ(printed.nExit, 0);
    // regex_match must cover the whole output, so a second line would fail. The version needs at
    // least two numbers: "1.2" matches, "1" does not.
    EXPECT_TRUE(std::regex_match(printed.out, std::regex("Kestrix Editor [0-9]+(\\.[0-9]+)+\n"))) << printed.out;
    EXPECT_EQ(printed.err, "");
}

TEST(CommandLineReport, AnUnknownOptionIsNamedOnStandardErrorWithTheUsageAndFails)
{
    const Printed printed = Report({"--frobnicate", "a.kas"});
    EXPECT_GT(printed.nExit, 0);
    EXPECT_EQ(printed.out, "");
    EXPECT_TRUE(printed.err.starts_with("kestrix-editor: unknown option \"--frobnicate\"")) << printed.err;
    EXPECT_NE(printed.err.find("Usage: kestrix-editor"), std::string::npos) << printed.err;
}

TEST(CommandLineReport, HelpListsThePrintOptions)
{
    const Printed printed = Report({"--help"});
    EXPECT_NE(printed.out.find("  --print FILE...\n"), std::string::npos) << printed.out;
    EXPECT_NE(printed.out.find("  --print-to PDF FILE\n"), std::string::npos) << printed.out;
}

TEST(CommandLineReport, AMistakeInThePrintOptionsIsToldWithTheUsageAndFails)
{
    const Printed printed = Report({"--print"});
    EXPECT_EQ(printed.nExit, 2);
    EXPECT_TRUE(printed.err.starts_with("kestrix-editor: nothing to print")) << printed.err;
    EXPECT_NE(printed.err.find("Usage: kestrix-editor"), std::string::npos);
    EXPECT_LT(Report({"--print", "a.kas"}).nExit, 0) << "printing goes on in the program";
}

TEST(CommandLineReport, FilesToOpenPrintNothingAndTheProgramGoesOn)
{
    const Printed printed = Report({"a.kas"});
    EXPECT_LT(printed.nExit, 0);
    EXPECT_EQ(printed.out, "");
    EXPECT_EQ(printed.err, "");
}

TEST_F(AppTest, AFileCalledHelpOpensAfterDoubleDash)
{
    m_h.MakeFile("--help", "\tnop\n");
    const CCommandLineInfo info = ParseCommandLine({"--", "--help"});
    ASSERT_EQ(info.action, Action::Run);
    // The name "--help" is relative, so it is found only while the harness's directory is the
    // current one.
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(m_h.Dir().Path())));
    // The result is kept and asserted only after the old directory is back. A failing ASSERT
    // leaves the test at once, and the current directory belongs to the whole process, so later
    // tests would inherit it.
    const bool bStarted = m_h.Start(info.files);
    QDir::setCurrent(previous);
    ASSERT_TRUE(bStarted);
    ASSERT_NE(m_h.ActiveDocument(), nullptr);
    EXPECT_EQ(m_h.ActiveDocument()->GetTitle(), "--help");
    EXPECT_EQ(CAppHarness::DocumentText(m_h.ActiveDocument()), "\tnop\n");
}

TEST_F(AppTest, WhenNoneOfTheNamedFilesOpensEachIsReportedAndTheProgramEnds)
{
    const std::string first = m_h.Dir() / "gone1.kas";
    const std::string second = m_h.Dir() / "gone2.kas";
    EXPECT_FALSE(m_h.Start({QString::fromStdString(first), QString::fromStdString(second)}));
    const std::vector<std::string> texts = m_h.Messages().Texts();
    // One message for each file, in command line order; the count is asserted first because the
    // next lines index into the list.
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_NE(texts[0].find(first), std::string::npos) << texts[0];
    EXPECT_NE(texts[1].find(second), std::string::npos) << texts[1];
    EXPECT_EQ(m_h.App().GetMainFrame(), nullptr);
}

TEST_F(AppTest, OneMissingFileAmongSeveralKeepsTheWindowWithTheOthers)
{
    const std::string a = m_h.MakeFile("here1.kas", "1\n");
    // The missing file stands between two good ones, so here2.kas opening shows that a failure
    // does not stop the files after it.
    const std::string missing = m_h.Dir() / "absent.kas";
    const std::string b = m_h.MakeFile("here2.kas", "2\n");
    ASSERT_TRUE(
        m_h.Start({QString::fromStdString(a), QString::fromStdString(missing), QString::fromStdString(b)}));
    ASSERT_EQ(m_h.Messages().Shown().size(), 1u);
    EXPECT_NE(m_h.Messages().Shown()[0].text.find(missing), std::string::npos);
    std::vector<QString> titles;
    for (CChildFrame* pFrame : m_h.Frames())
        titles.push_back(pFrame->windowTitle());
    // windowTitle returns the text with Qt's "[*]" placeholder still in it, whether or not the
    // document is modified.
    EXPECT_EQ(titles, (std::vector<QString>{"here1.kas[*]", "here2.kas[*]"}));
    EXPECT_TRUE(m_h.Frame().isVisible());
}

}  // namespace
