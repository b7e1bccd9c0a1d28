// The dialects in the running program: F12 and Go to Label through each spelling of an include
// line in a .asm file (and a name found beside the main file only), incbin not followed, the
// colours of an upper-case line in a .asm and a .kas file, Save As to another extension, and the
// settings entry that maps an extension to a dialect.
#include "tests/app/AppHarness.h"

#include "editor/dialogs/DialogIds.h"
#include "res/Resource.h"
#include "tests/support/CaseName.h"
#include "tests/support/FakeDialog.h"
#include "tests/z80/ParseHelpers.h"

#include <filesystem>

namespace {

using kxtest::PrintTo;

constexpr const char* kDefs = "; definitions\n"  // 0
                              "routine:\n"       // 1
                              "\tret\n";         // 2

// The main file's lines after its first, which names the included file.
constexpr const char* kMainRest = "start:\tcall routine\n"  // 1
                                  "\tret\n";                // 2

struct SpellingCase {
    const char* name;
    const char* includeLine;
    bool bFromLib;  // the line is in lib/io.inc, which main.asm includes; defs.inc is beside main.asm
};

const SpellingCase kSpellingCases[] = {
    {"include_double_quotes", "include \"defs.inc\"", false},
    {"upper_case_single_quotes", "INCLUDE 'defs.inc'", false},
    {"indented_dot_angle_brackets", "  .include <defs.inc>", false},
    {"hash_bare_name", "#include defs.inc", false},
    {"percent_double_quotes", "\t%include \"defs.inc\"", false},
    {"found_beside_the_main_file_only", "\tinclude \"defs.inc\"", true},
};

class IncludeSpellingTest : public AppTest, public testing::WithParamInterface<SpellingCase> {
protected:
    void SetUp() override
    {
        const SpellingCase& c = GetParam();
        m_strDefs = m_h.MakeFile("defs.inc", kDefs);
        std::string strFirst = c.includeLine;
        if (c.bFromLib) {
            std::filesystem::create_directory(m_h.Dir() / "lib");
            m_h.MakeFile("lib/io.inc", std::string("; output\n") + c.includeLine + "\n");
            strFirst = "\tinclude \"lib/io.inc\"";
        }
        m_strMain = m_h.MakeFile("main.asm", strFirst + "\n" + kMainRest);
        ASSERT_TRUE(m_h.Start({QString::fromStdString(m_strMain)}));
        ASSERT_NE(m_h.ActiveView(), nullptr);
    }
    void PlaceCaret(int nChar, int nLine)
    {
        m_h.ActiveView()->PlaceCaret(CPoint(nChar, nLine));
        m_h.ActiveView()->SetSelRange(CPoint(nChar, nLine), CPoint(nChar, nLine));
    }
    std::string ActivePath() { return m_h.ActiveDocument() ? m_h.ActiveDocument()->GetPathName() : std::string(); }

    CDialogScript m_dialogs;
    std::string m_strMain;
    std::string m_strDefs;
};

TEST_P(IncludeSpellingTest, F12OnALabelOfTheIncludedFileOpensItAtTheLabel)
{
    PlaceCaret(14, 1);  // on "routine"
    m_h.Key(Qt::Key_F12);
    EXPECT_EQ(ActivePath(), m_strDefs);
    EXPECT_EQ(m_h.ActiveView()->CaretPosition(), CPoint(0, 1));
    EXPECT_TRUE(m_h.Messages().Shown().empty());
}

TEST_P(IncludeSpellingTest, GoToLabelListsTheIncludedLabel)
{
    std::vector<std::string> rows;
    m_dialogs.Then([&](CFakeDialogWindow& wnd, CDialog&) {
        rows = wnd.Rows(IDC_GOTO_LABEL_LIST);
        wnd.Press(IDCANCEL);
    });
    m_h.Key(Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(rows, (std::vector<std::string>{"start\t2", "routine\t2\tdefs.inc"}));
}

TEST_P(IncludeSpellingTest, F12OnTheIncludeLineOpensTheFileItNames)
{
    PlaceCaret(2, 0);
    m_h.Key(Qt::Key_F12);
    EXPECT_EQ(ActivePath(), GetParam().bFromLib ? m_h.Dir() / "lib/io.inc" : m_strDefs);
    EXPECT_TRUE(m_h.Messages().Shown().empty());
}

INSTANTIATE_TEST_SUITE_P(Spellings, IncludeSpellingTest, testing::ValuesIn(kSpellingCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AppTest, IncbinNamesNoFileToLookInForLabels)
{
    m_h.MakeFile("defs.inc", kDefs);
    const std::string strMain = m_h.MakeFile("main.asm", std::string("\tincbin \"defs.inc\"\n") + kMainRest);
    ASSERT_TRUE(m_h.Start({QString::fromStdString(strMain)}));
    m_h.ActiveView()->PlaceCaret(CPoint(14, 1));
    m_h.Key(Qt::Key_F12);
    EXPECT_EQ(m_h.Frame().MessageText(), "Label \"routine\" not found.");
    EXPECT_EQ(m_h.Frames().size(), 1u);
}

// The runs the active view gives its first line.
std::string FirstLineRuns(CAppHarness& h)
{
    CPaneView* pView = h.ActiveView();
    std::vector<ColorRun> runs(3 * size_t(pView->LineLengthAt(0)) + 1);
    int nCount = 0;
    pView->ParseLineColors(0, 0, runs.data(), nCount);
    return FormatRuns(runs.data(), nCount);
}

// "\tLD A,(IX+5)": keywords at 1, 4 and 7 in the common dialect; in a .kas file only the number,
// as the specified table has no upper-case words.
constexpr const char* kUpperLine = "\tLD A,(IX+5)\n";
constexpr const char* kCommonRuns = "(0,2) (1,6) (3,2) (4,6) (5,2) (7,6) (9,2) (10,8) (11,2)";
constexpr const char* kKasRuns = "(0,2) (3,2) (5,2) (9,2) (10,8) (11,2)";

TEST_F(AppTest, AnUpperCaseLineIsColouredInAnAsmFileAndNotInAKasFile)
{
    ASSERT_TRUE(m_h.Start({QString::fromStdString(m_h.MakeFile("a.asm", kUpperLine))}));
    EXPECT_EQ(m_h.ActiveDocument()->GetDialect(), Z80Dialect::Common);
    EXPECT_EQ(FirstLineRuns(m_h), kCommonRuns);
    ASSERT_NE(m_h.App().OpenDocumentFile(m_h.MakeFile("a.kas", kUpperLine)), nullptr);
    m_h.Idle();
    EXPECT_EQ(m_h.ActiveDocument()->GetDialect(), Z80Dialect::Kas);
    EXPECT_EQ(FirstLineRuns(m_h), kKasRuns);
    // Each extension's entry is written on first use, to be changed by the user.
    EXPECT_EQ(m_h.Profile().GetProfileString("Dialects", "asm", ""), "z80");
    EXPECT_EQ(m_h.Profile().GetProfileString("Dialects", "kas", ""), "kas");
}

TEST_F(AppTest, SaveAsToAnotherExtensionTakesItsDialect)
{
    ASSERT_TRUE(m_h.Start({QString::fromStdString(m_h.MakeFile("a.kas", "ENDM\n"))}));
    m_h.ActiveDocument()->GetLabelIndex()->Sync();
    EXPECT_EQ(m_h.ActiveDocument()->GetLabelIndex()->Labels().size(), 1u) << "ENDM is a label in a .kas file";
    EXPECT_EQ(FirstLineRuns(m_h), "(0,2)");
    m_h.AnswerFileDialog(m_h.Dir() / "b.asm");
    ASSERT_TRUE(m_h.Frame().ExecuteCommand(ID_FILE_SAVE_AS));
    EXPECT_EQ(m_h.ActiveDocument()->GetDialect(), Z80Dialect::Common);
    EXPECT_EQ(FirstLineRuns(m_h), "(0,2) (0,6)");
    m_h.ActiveDocument()->GetLabelIndex()->Sync();
    EXPECT_TRUE(m_h.ActiveDocument()->GetLabelIndex()->Labels().empty()) << "ENDM is a directive in a .asm file";
}

TEST_F(AppTest, TheDialectsSettingMapsAnExtensionToADialect)
{
    ASSERT_TRUE(m_h.Start());
    m_h.Profile().WriteProfileString("Dialects", "inc", "KAS");
    m_h.Profile().WriteProfileString("Dialects", "kas", "z80");
    ASSERT_NE(m_h.App().OpenDocumentFile(m_h.MakeFile("x.inc", kUpperLine)), nullptr);
    m_h.Idle();
    EXPECT_EQ(FirstLineRuns(m_h), kKasRuns);
    ASSERT_NE(m_h.App().OpenDocumentFile(m_h.MakeFile("x.kas", kUpperLine)), nullptr);
    m_h.Idle();
    EXPECT_EQ(FirstLineRuns(m_h), kCommonRuns);
    ASSERT_NE(m_h.App().OpenDocumentFile(m_h.MakeFile("Makefile", kUpperLine)), nullptr);
    m_h.Idle();
    EXPECT_EQ(FirstLineRuns(m_h), kCommonRuns);
    EXPECT_EQ(m_h.Profile().GetProfileString("Dialects", "none", ""), "z80");
}

}  // namespace
