// The Go to Line and Go to Label dialogs against scripted controls: the range in the prompt and
// the refusal of a bad number; the label list filtered as the user types, steered from the
// edit, and the label chosen.
#include "editor/dialogs/DialogIds.h"
#include "editor/dialogs/GotoLabelDlg.h"
#include "editor/dialogs/GotoLineDlg.h"
#include "res/Accelerators.h"
#include "tests/support/CaseName.h"
#include "tests/support/FakeDialog.h"
#include "tests/support/FakeMessageBox.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using kxtest::PrintTo;

// ---- Go to Line -------------------------------------------------------------------------------

struct LineNumberCase {
    // Becomes the suffix of the test's name, so it must be unique in the table and made of
    // letters, digits and underscores.
    const char* name;
    const char* text;
    // std::nullopt stands for a text that is refused, which keeps it apart from a number 0 that
    // was read.
    std::optional<int> nExpected;
};

// Blanks around the digits are accepted, but a sign, or a blank or letter among the digits, is
// not. "0" is read as 0 because the range is checked by the dialog and not by the parser. The last
// row exceeds 2147483647, the largest 32-bit int, and must be refused rather than wrapped.
const LineNumberCase kLineNumberCases[] = {
    {"plain", "42", 42},
    {"blanks_around", " \t7  ", 7},
    {"zero", "0", 0},
    {"empty", "", std::nullopt},
    {"blanks_only", "   ", std::nullopt},
    {"minus", "-3", std::nullopt},
    {"plus", "+3", std::nullopt},
    {"letters_after", "12a", std::nullopt},
    {"blank_inside", "1 2", std::nullopt},
    {"hex", "0x10", std::nullopt},
    {"too_large_for_int", "99999999999", std::nullopt},
};

// Adds nothing to the base class; it gives the table its own suite, with one test for each row.
class ParseLineNumberTest : public testing::TestWithParam<LineNumberCase> {};

TEST_P(ParseLineNumberTest, ReadsDecimalDigitsOnly)
{
    EXPECT_EQ(ParseLineNumber(GetParam().text), GetParam().nExpected);
}

INSTANTIATE_TEST_SUITE_P(Texts, ParseLineNumberTest, testing::ValuesIn(kLineNumberCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GotoLineDlg, ThePromptShowsTheRangeAndTheEditTheCaretsLine)
{
    CDialogScript script;
    // The last line and the caret's line, both counted from 1 as the user sees them.
    CGotoLineDlg dlg(120, 17);
    // With no step queued the dialog is cancelled as soon as it has opened, which leaves its first
    // state in SeenOpen.
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    ASSERT_EQ(script.SeenOpen().size(), 1u);
    // The ampersand is part of the control's text and marks the access key, so it belongs in the
    // comparison.
    EXPECT_EQ(script.SeenOpen()[0].GetItemText(IDC_GOTO_LINE_PROMPT), "&Line number (1 - 120):");
    EXPECT_EQ(script.SeenOpen()[0].GetItemText(IDC_GOTO_LINE_NUMBER), "17");
    EXPECT_EQ(dlg.m_nLine, 17) << "Cancel keeps the line";
}

TEST(GotoLineDlg, ANumberInRangeIsTakenAndTheEndsAreInRange)
{
    for (const char* pszTyped : {"1", "120", "64"}) {
        SCOPED_TRACE(pszTyped);
        // Script, recorder and dialog are new in each round, so no step or message carries over to
        // the next number.
        CDialogScript script;
        script.Then([&](CFakeDialogWindow& wnd, CDialog&) {
            wnd.Type(IDC_GOTO_LINE_NUMBER, pszTyped);
            wnd.Press(IDOK);
        });
        CMessageBoxRecorder boxes;
        CGotoLineDlg dlg(120, 17);
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.m_nLine, std::stoi(pszTyped));
        EXPECT_TRUE(boxes.Take().empty());
    }
}

TEST(GotoLineDlg, ABadNumberIsRefusedWithTheRangeAndTheDialogStaysOpen)
{
    CDialogScript script;
    CMessageBoxRecorder boxes;
    // Collected inside the step and compared after DoModal, so a dialog that closes too early
    // shows at which text it did.
    std::vector<bool> endedAfter;
    script.Then([&](CFakeDialogWindow& wnd, CDialog&) {
        // One below the range, one above it, no number at all and nothing typed: all four must
        // give the same message, hence the four copies expected below.
        for (const char* pszTyped : {"0", "121", "abc", ""}) {
            wnd.Type(IDC_GOTO_LINE_NUMBER, pszTyped);
            wnd.Press(IDOK);
            endedAfter.push_back(wnd.IsEnded());
        }
        // Ends the dialog with a good number, which also shows that the refusals did no lasting
        // harm.
        wnd.Type(IDC_GOTO_LINE_NUMBER, "5");
        wnd.Press(IDOK);
    });
    CGotoLineDlg dlg(120, 17);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(endedAfter, (std::vector<bool>{false, false, false, false}));
    EXPECT_EQ(boxes.Take(), std::vector<std::string>(4, "Enter a line number between 1 and 120."));
    EXPECT_EQ(dlg.m_nLine, 5);
}

// ---- Go to Label ------------------------------------------------------------------------------

std::vector<GotoLabelItem> Labels()
{
    // Name, scope, line counted from 0, and file, empty for the current text. The tests below name
    // labels by their index here, so a new entry belongs at the end, and even then the counts
    // change. ".loop" appears twice under different scopes to show that labels are told apart by
    // more than their name.
    return {
        {"start", "", 0, ""},
        {".loop", "start", 3, ""},
        {"Print_Char", "", 9, ""},
        {".loop", "Print_Char", 12, ""},
        {"SCREEN", "", 0, "defs/screen.kas"},
    };
}

TEST(GotoLabelRows, NameLineAndFileAreColumnsAndALocalShowsItsScope)
{
    const std::vector<GotoLabelItem> items = Labels();
    EXPECT_EQ(GotoLabelRow(items[0]), "start\t1");
    EXPECT_EQ(GotoLabelRow(items[1]), ".loop (start)\t4");
    EXPECT_EQ(GotoLabelRow(items[4]), "SCREEN\t1\tdefs/screen.kas");
}

// One filter and the labels of Labels() it must let through.
struct FilterCase {
    const char* name;
    const char* filter;
    std::vector<int> expected;  // the items that match, in order
};

// A local matches through its own name or through scope and name joined: "start.lo" is found in
// "start.loop", which is item 1 and not the other ".loop". For the same reason "print_" gives
// Print_Char and also the local under it. Case is ignored in both directions, as "CHAR" and "ree"
// show.
const FilterCase kFilterCases[] = {
    {"empty_matches_all", "", {0, 1, 2, 3, 4}},
    {"any_case", "CHAR", {2, 3}},
    {"substring", "ree", {4}},
    {"local_by_name", "loop", {1, 3}},
    {"local_by_scope_and_name", "start.lo", {1}},
    {"scope_alone_reaches_its_locals", "print_", {2, 3}},
    {"nothing", "zz", {}},
};

class GotoLabelFilterTest : public testing::TestWithParam<FilterCase> {};

// Calls the rule directly for each label, without a dialog, so a failure here points to the
// matching and not to the list.
TEST_P(GotoLabelFilterTest, MatchesTheNameOrTheScopedName)
{
    const std::vector<GotoLabelItem> items = Labels();
    std::vector<int> matched;
    for (size_t i = 0; i < items.size(); ++i)
        if (GotoLabelMatches(items[i], GetParam().filter))
            matched.push_back(int(i));
    EXPECT_EQ(matched, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Filters, GotoLabelFilterTest, testing::ValuesIn(kFilterCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GotoLabelDlg, OpensWithEveryLabelAndTheFirstSelected)
{
    CDialogScript script;
    CGotoLabelDlg dlg(Labels());
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    CFakeDialogWindow wnd = script.SeenOpen().at(0);
    EXPECT_EQ(wnd.Rows(IDC_GOTO_LABEL_LIST).size(), 5u);
    EXPECT_EQ(wnd.GetCurSel(IDC_GOTO_LABEL_LIST), 0);
    EXPECT_TRUE(wnd.IsItemEnabled(IDOK));
    // -1 means no choice, even though row 0 was selected when the dialog closed.
    EXPECT_EQ(dlg.m_nChosen, -1) << "Escape chooses nothing";
}

TEST(GotoLabelDlg, TypingFiltersAndKeepsTheSelectedLabelWhileItMatches)
{
    CDialogScript script;
    script.Then([](CFakeDialogWindow& wnd, CDialog& dialog) {
        // The keys are sent to the edit, which keeps the focus while the dialog moves the
        // selection in the list. The result is true when the dialog used the key itself.
        EXPECT_TRUE(wnd.PressKey(IDC_GOTO_LABEL_FILTER, VK_DOWN));
        EXPECT_TRUE(wnd.PressKey(IDC_GOTO_LABEL_FILTER, VK_DOWN));
        EXPECT_EQ(wnd.GetCurSel(IDC_GOTO_LABEL_LIST), 2);  // Print_Char
        wnd.Type(IDC_GOTO_LABEL_FILTER, "c");
        // "c" leaves items 2, 3 and 4; item 3 matches through its scope, Print_Char. The selected
        // label moves from row 2 to row 0, so the selection follows the label and not the row
        // number.
        EXPECT_EQ(wnd.Rows(IDC_GOTO_LABEL_LIST),
                  (std::vector<std::string>{"Print_Char\t10", ".loop (Print_Char)\t13", "SCREEN\t1\tdefs/screen.kas"}));
        EXPECT_EQ(wnd.GetCurSel(IDC_GOTO_LABEL_LIST), 0) << "still Print_Char";
        // Nothing matches: nothing to take, and Enter leaves the dialog open.
        wnd.Type(IDC_GOTO_LABEL_FILTER, "cz");
        EXPECT_EQ(wnd.GetCount(IDC_GOTO_LABEL_LIST), 0);
        EXPECT_FALSE(wnd.IsItemEnabled(IDOK));
        EXPECT_FALSE(wnd.PressKey(IDC_GOTO_LABEL_FILTER, VK_DOWN));
        // Called directly because the OK button is disabled and a press on it would not reach the
        // handler. OnOK has to refuse by itself when no row is selected.
        dialog.OnOK();
        EXPECT_FALSE(wnd.IsEnded());
        // A label that no longer matched is gone from the selection: the first row is taken.
        wnd.Type(IDC_GOTO_LABEL_FILTER, "LOOP");
        EXPECT_EQ(wnd.GetCurSel(IDC_GOTO_LABEL_LIST), 0);
        EXPECT_TRUE(wnd.IsItemEnabled(IDOK));
        // "LOOP" shows items 1 and 3, so one step down selects row 1, which is item 3.
        wnd.PressKey(IDC_GOTO_LABEL_FILTER, VK_DOWN);
        wnd.Press(IDOK);
    });
    CGotoLabelDlg dlg(Labels());
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // An index into the labels given to the constructor, not a row of the filtered list.
    EXPECT_EQ(dlg.m_nChosen, 3) << ".loop of Print_Char";
}

// The same label has to stay selected while its row changes: item 3 is row 1 under "loop", row 3
// under "r", which all five labels contain, row 1 under ".L" and row 3 again with the filter
// empty.
TEST(GotoLabelDlg, AFilterThatIsNoExtensionKeepsTheSelectedLabelWhereItStillMatches)
{
    CDialogScript script;
    std::vector<std::string> selected;
    script.Then([&](CFakeDialogWindow& wnd, CDialog&) {
        auto selectedRow = [&] {
            // Records the row's text, since the row number changes with the filter. "-" stands for
            // no selection and keeps -1 from being used as an index.
            const int nSel = wnd.GetCurSel(IDC_GOTO_LABEL_LIST);
            selected.push_back(nSel < 0 ? "-" : wnd.Rows(IDC_GOTO_LABEL_LIST).at(size_t(nSel)));
        };
        wnd.Type(IDC_GOTO_LABEL_FILTER, "loop");
        wnd.PressKey(IDC_GOTO_LABEL_FILTER, VK_DOWN);
        selectedRow();  // .loop of Print_Char
        wnd.Type(IDC_GOTO_LABEL_FILTER, "r");  // shorter and other: every label read again
        selectedRow();
        wnd.Type(IDC_GOTO_LABEL_FILTER, ".L");  // both locals
        selectedRow();
        wnd.Type(IDC_GOTO_LABEL_FILTER, "");
        selectedRow();
    });
    CGotoLabelDlg dlg(Labels());
    dlg.DoModal();
    EXPECT_EQ(selected, (std::vector<std::string>{".loop (Print_Char)\t13", ".loop (Print_Char)\t13",
                                                  ".loop (Print_Char)\t13", ".loop (Print_Char)\t13"}));
}

TEST(GotoLabelDlg, TheNavigationKeysStopAtTheEndsAndOtherKeysGoToTheEdit)
{
    CDialogScript script;
    std::vector<int> selections;
    script.Then([&](CFakeDialogWindow& wnd, CDialog&) {
        // Notes the selection after the key, whether or not the dialog used it.
        auto press = [&](unsigned nVirtKey) {
            wnd.PressKey(IDC_GOTO_LABEL_FILTER, nVirtKey);
            selections.push_back(wnd.GetCurSel(IDC_GOTO_LABEL_LIST));
        };
        press(VK_UP);
        // Page Down: five rows are less than a page, so it stops at the last one, 4, and Down then
        // stays there. Page Up returns to 0 in the same way.
        press(VK_NEXT);
        press(VK_DOWN);
        press(VK_PRIOR);
        press(VK_DOWN);
        // False hands the key on: Home moves the caret in the edit and must not move the list.
        EXPECT_FALSE(wnd.PressKey(IDC_GOTO_LABEL_FILTER, VK_HOME));
        EXPECT_FALSE(wnd.PressKey(IDC_GOTO_LABEL_LIST, VK_DOWN)) << "the list moves itself";
        // Without a filter, row 4 is item 4. The double click also closes the dialog as OK does,
        // so no press follows.
        wnd.DoubleClickRow(IDC_GOTO_LABEL_LIST, 4);
    });
    CGotoLabelDlg dlg(Labels());
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(selections, (std::vector<int>{0, 4, 4, 0, 1}));
    EXPECT_EQ(dlg.m_nChosen, 4) << "a double click takes its row";
}

TEST(GotoLabelDlg, WithoutLabelsThereIsNothingToTake)
{
    CDialogScript script;
    script.Then([](CFakeDialogWindow& wnd, CDialog&) {
        // With an empty list there is no first row to select, so OK is disabled from the start and
        // the dialog can just be cancelled.
        EXPECT_FALSE(wnd.IsItemEnabled(IDOK));
        EXPECT_EQ(wnd.GetCurSel(IDC_GOTO_LABEL_LIST), -1);
    });
    CGotoLabelDlg dlg({});
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

}  // namespace
