// Replace All as one undo step: one Undo gives back the file's exact bytes and one Redo the
// replaced ones, in both scopes and past the history's record limit; the Undo and Redo items
// name the step; the status bar counts the replacements.
#include "editor/dialogs/DialogIds.h"
#include "editor/dialogs/ReplaceDlg.h"
#include "platform/MessageBox.h"
#include "tests/edit/EditHarness.h"
#include "tests/support/FakeDialog.h"
#include "tests/support/MemoryProfile.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Texts = std::vector<std::string>;

// An edit view on a file's bytes, with the real Replace dialog on scripted controls and the
// message boxes in the window's log, so that their order against the status bar shows.
struct CFileReplaceHarness : CEditHarness {
    explicit CFileReplaceHarness(std::string_view bytes) : CEditHarness("|")
    {
        InstallReplaceDialog();
        m_previousBox = AfxSetMessageBoxHandler([this](std::string_view text, unsigned) {
            wnd.m_log.push_back("message " + std::string(text));
            return IDOK;
        });
        EXPECT_TRUE(WriteFileBytes(dir / "a.asm", bytes));
        buffer.ReleaseAll();
        EXPECT_TRUE(buffer.LoadFile((dir / "a.asm").c_str()));
    }
    ~CFileReplaceHarness()
    {
        AfxSetMessageBoxHandler(std::move(m_previousBox));
        CVantorEditView::SetReplaceDialogFactory({});
    }

    void ReplaceAll(std::string_view find, std::string_view with)
    {
        dialogs.Then([&](CFakeDialogWindow& dlg, CDialog&) {
            dlg.Type(IDC_FIND_WHAT, std::string(find));
            dlg.Type(IDC_REPLACE_WITH, std::string(with));
            dlg.Press(IDC_REPLACE_ALL);
        });
        Command(ID_EDIT_REPLACE);
    }
    // The text as a save writes it.
    std::string SavedBytes()
    {
        EXPECT_TRUE(buffer.SaveFile((dir / "saved.asm").c_str()));
        return ReadFileBytes(dir / "saved.asm");
    }
    std::string UndoText() { return UpdateCalls(view, ID_EDIT_UNDO, true).back(); }
    std::string RedoText() { return UpdateCalls(view, ID_EDIT_REDO, true).back(); }
    Texts StatusAndMessages() const
    {
        Texts lines;
        for (const std::string& line : wnd.m_log)
            if (line.starts_with("status ") || line.starts_with("message "))
                lines.push_back(line);
        return lines;
    }

    CTempDir dir;
    CRecordingProfile profile;
    CProfileScope profileScope{profile};
    CDialogScript dialogs;

private:
    MessageBoxHandler m_previousBox;
};

std::string Repeated(std::string_view line, int nCount)
{
    std::string text;
    for (int i = 0; i < nCount; ++i)
        text += line;
    return text;
}

struct UndoCase {
    const char* name;
    std::string bytes;
    const char* find;
    const char* with;
    bool bSelection;  // lines 1 to 2 selected, else the whole file from its start
    std::string replaced;
};

void PrintTo(const UndoCase& c, std::ostream* os) { *os << c.name; }

const std::string kCrLf = "ld a,1\r\n\tld a,(hl)\r\nld a,2\r\nld a,3\r\n";

const UndoCase kUndoCases[] = {
    {"whole_file", kCrLf, "ld a", "LD A", false, "LD A,1\r\n\tLD A,(hl)\r\nLD A,2\r\nLD A,3\r\n"},
    {"replacement_with_a_line_break", kCrLf, ",", "\r\n", false, "ld a\r\n1\r\n\tld a\r\n(hl)\r\nld a\r\n2\r\nld a\r\n3\r\n"},
    {"selection", kCrLf, "ld a", "xor", true, "ld a,1\r\n\txor,(hl)\r\nxor,2\r\nld a,3\r\n"},
    {"selection_with_a_line_break", kCrLf, "a,", "a\r\n", true, "ld a,1\r\n\tld a\r\n(hl)\r\nld a\r\n2\r\nld a,3\r\n"},
    {"over_the_record_limit", Repeated("ld a,a\r\n", 2500), "a", "bc", false, Repeated("ld bc,bc\r\n", 2500)},
    {"lone_cr_and_lf_kept", "ld a,1\rx\nld a,2\r\n", "a", "b", false, "ld b,1\rx\nld b,2\r\n"},
};

class ReplaceAllUndo : public testing::TestWithParam<UndoCase> {};

TEST_P(ReplaceAllUndo, OneUndoGivesBackTheBytesAndOneRedoTheReplacedOnes)
{
    const UndoCase& c = GetParam();
    CFileReplaceHarness h(c.bytes);
    ASSERT_EQ(h.SavedBytes(), c.bytes);
    if (c.bSelection) {
        h.view.SetSelOrigin(CPoint(0, 1));
        h.view.SetSelRange(CPoint(0, 1), CPoint(h.buffer.LineLength(2), 2));
        h.view.PlaceCaret(CPoint(h.buffer.LineLength(2), 2));
    }

    h.ReplaceAll(c.find, c.with);
    ASSERT_EQ(h.SavedBytes(), c.replaced);
    EXPECT_EQ(h.UndoText(), "text &Undo Replace\tCtrl+Z");

    h.Command(ID_EDIT_UNDO);
    EXPECT_EQ(h.SavedBytes(), c.bytes) << "one step gives the text back";
    EXPECT_FALSE(h.buffer.HasUndo());
    EXPECT_EQ(h.RedoText(), "text &Redo Replace\tCtrl+Y");

    h.Command(ID_EDIT_REDO);
    EXPECT_EQ(h.SavedBytes(), c.replaced) << "one step replaces again";
    EXPECT_FALSE(h.buffer.HasRedo());
    EXPECT_EQ(h.buffer.CheckInvariants(), "");
}

INSTANTIATE_TEST_SUITE_P(ReplaceDialog, ReplaceAllUndo, testing::ValuesIn(kUndoCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The steps before a Replace All stay steps of their own, and a step after it (a typed space
// always begins one) is undone alone; Replace of one hit keeps its two steps.
TEST(ReplaceAllSteps, TheStepsAroundItStayApart)
{
    CFileReplaceHarness h("a a a\r\n");
    h.view.CollapseAt(CPoint(5, 0));
    h.Type("!");
    h.view.CollapseAt(CPoint(0, 0));
    h.ReplaceAll("a", "b");
    h.view.CollapseAt(CPoint(0, 0));
    h.Type(" ");
    ASSERT_EQ(h.SavedBytes(), " b b b!\r\n");

    h.Command(ID_EDIT_UNDO);
    EXPECT_EQ(h.SavedBytes(), "b b b!\r\n");
    h.Command(ID_EDIT_UNDO);
    EXPECT_EQ(h.SavedBytes(), "a a a!\r\n");
    h.Command(ID_EDIT_UNDO);
    EXPECT_EQ(h.SavedBytes(), "a a a\r\n");
    EXPECT_FALSE(h.buffer.HasUndo());
}

TEST(ReplaceAllSteps, ReplaceOfOneHitIsStillTwoSteps)
{
    CFileReplaceHarness h("a a\r\n");
    h.dialogs.Then([&](CFakeDialogWindow& dlg, CDialog&) {
        dlg.Type(IDC_FIND_WHAT, "a");
        dlg.Type(IDC_REPLACE_WITH, "b");
        dlg.Press(IDC_REPLACE);
        dlg.Press(IDC_REPLACE);
    });
    h.Command(ID_EDIT_REPLACE);
    ASSERT_EQ(h.SavedBytes(), "b a\r\n");
    EXPECT_EQ(h.UndoText(), "text &Undo Replace\tCtrl+Z");
    h.Command(ID_EDIT_UNDO);
    EXPECT_EQ(h.UndoText(), "text &Undo Delete Selection\tCtrl+Z");
    EXPECT_EQ(h.SavedBytes(), " a\r\n");
    h.Command(ID_EDIT_UNDO);
    EXPECT_EQ(h.SavedBytes(), "a a\r\n");
}

struct CountCase {
    const char* name;
    int nHits;
    Texts expected;  // the status bar and the message boxes, in order
};

void PrintTo(const CountCase& c, std::ostream* os) { *os << c.name; }

const CountCase kCountCases[] = {
    {"none", 0, {"message Cannot find string\"nop\""}},
    {"one", 1, {"status Replaced 1 occurrence.", "message Cannot find string\"nop\""}},
    {"below_a_thousand", 999, {"status Replaced 999 occurrences.", "message Cannot find string\"nop\""}},
    {"thousands", 1500, {"status Replaced 1,500 occurrences.", "message Cannot find string\"nop\""}},
    {"tens_of_thousands", 12345, {"status Replaced 12,345 occurrences.", "message Cannot find string\"nop\""}},
};

class ReplaceAllCount : public testing::TestWithParam<CountCase> {};

// The count goes to the status bar before the miss that ends every Replace All.
TEST_P(ReplaceAllCount, StatusBarSaysHowManyBeforeTheMiss)
{
    const CountCase& c = GetParam();
    CFileReplaceHarness h(Repeated("nop\r\n", c.nHits) + "halt\r\n");
    h.wnd.ClearLog();
    h.ReplaceAll("nop", "x");
    EXPECT_EQ(h.StatusAndMessages(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(ReplaceDialog, ReplaceAllCount, testing::ValuesIn(kCountCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
