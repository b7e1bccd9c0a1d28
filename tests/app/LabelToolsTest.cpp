// The label tools in the running program: Find References (Shift+F12) and Find Unused Labels
// fill the Search Results pane (the definition first; F4 steps through the rows), and Rename Label
// (Ctrl+Shift+R) changes the document and an include that was not open, one undo step each,
// or refuses a name with a message and changes nothing. The dialog is answered by scripts.
#include "tests/app/AppHarness.h"
#include "tests/app/SearchRows.h"

#include "app/FindInFiles.h"
#include "app/SearchResultsDock.h"
#include "editor/dialogs/DialogIds.h"
#include "res/Resource.h"
#include "tests/support/FakeDialog.h"

#include <QListWidget>

namespace {

constexpr const char* kMain = "main:\n"                          // 0
                              ".loop:  djnz .loop  ; helper\n"   // 1
                              "        call helper\n"            // 2
                              "        ld hl,msg\n"              // 3
                              "other:\n"                         // 4
                              ".loop:  jr .loop\n"               // 5
                              "        db \"helper\"\n"          // 6
                              "%include \"inc.kas\"\n";          // 7
// Defines helper and uses it once itself; msg is used from the main text alone, and spare by
// neither text. An edit here shifts the expected rows and counts below.
constexpr const char* kInc = "helper:\n"                          // 0
                             "        jp helper\n"                // 1
                             "msg:    db 0\n"                     // 2
                             "spare:  ret\n";                     // 3

// Each test starts with main.kas as the one open window, while inc.kas exists on disk only. A test
// can thus tell whether a command had to open the include.
class LabelToolsTest : public AppTest {
protected:
    void SetUp() override
    {
        m_strMain = m_h.MakeFile("main.kas", kMain);
        m_strInc = m_h.MakeFile("inc.kas", kInc);
        ASSERT_TRUE(m_h.Start({QString::fromStdString(m_strMain)}));
        ASSERT_NE(m_h.ActiveView(), nullptr);
        // Remembered because stepping to a result or opening the include can make another document
        // active.
        m_pMain = m_h.ActiveDocument();
    }
    void PlaceCaret(int nChar, int nLine)
    {
        m_h.ActiveView()->PlaceCaret(CPoint(nChar, nLine));
        m_h.ActiveView()->SetSelRange(CPoint(nChar, nLine), CPoint(nChar, nLine));
    }
    QListWidget& Rows() { return *m_h.Frame().FindInFiles()->Dock()->List(); }
    std::vector<std::string> RowTexts() { return SearchRowTexts(Rows()); }
    std::string HighlightOf(int nRow) { return SearchRowHighlight(Rows(), nRow); }
    // The selection as "file:line:start-end", counted from 0. The line is that of the start alone,
    // so the text describes a selection within one line. The folder is dropped, as it belongs to
    // the test run.
    std::string Where()
    {
        CPaneView& view = *m_h.ActiveView();
        CPoint ptStart;
        CPoint ptEnd;
        view.GetSelRange(ptStart, ptEnd);
        return std::filesystem::path(m_h.ActiveDocument()->GetPathName()).filename().string() + ":" +
               std::to_string(ptStart.y) + ":" + std::to_string(ptStart.x) + "-" + std::to_string(ptEnd.x);
    }
    // Null while no window shows the include, which is how tests check that it was not opened.
    CSampleDoc* IncDocument()
    {
        for (CChildFrame* pFrame : m_h.Frames())
            if (pFrame->GetDocument()->GetPathName() == m_strInc)
                return pFrame->GetDocument();
        return nullptr;
    }
    void RenameTo(const std::string& strName)
    {
        // The answer is queued before the key that opens the dialog. The name is captured by value
        // because the script is stored beyond this call.
        m_dialogs.Then([strName](CFakeDialogWindow& wnd, CDialog&) {
            wnd.Type(IDC_RENAME_LABEL_NAME, strName);
            wnd.Press(IDOK);
        });
        m_h.Key(Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
    }

    CDialogScript m_dialogs;
    std::string m_strMain;
    std::string m_strInc;
    CSampleDoc* m_pMain = nullptr;
};

TEST_F(LabelToolsTest, ShiftF12ListsTheDefinitionFirstThenTheUsesAndF4StepsThroughThem)
{
    PlaceCaret(14, 2);
    m_h.Key(Qt::Key_F12, Qt::ShiftModifier);
    // Rows count lines from 1, unlike Where(). The definition leads although it is in the include;
    // the uses follow, the main file's first.
    EXPECT_EQ(RowTexts(), (std::vector<std::string>{"inc.kas(1): helper:", "main.kas(3):         call helper",
                                                    "inc.kas(2):         jp helper"}));
    EXPECT_EQ(HighlightOf(1), "helper");
    EXPECT_EQ(m_h.Frame().FindInFiles()->Dock()->Summary().toStdString(),
              "References of helper: the definition and 2 uses");
    m_h.Key(Qt::Key_F4);
    EXPECT_EQ(Where(), "inc.kas:0:0-6") << "the definition, in the include opened for it";
    m_h.Key(Qt::Key_F4);
    EXPECT_EQ(Where(), "main.kas:2:13-19");
    m_h.Key(Qt::Key_F4, Qt::ShiftModifier);
    EXPECT_EQ(Where(), "inc.kas:0:0-6");
}

TEST_F(LabelToolsTest, CtrlShiftRRenamesInTheDocumentAndInAnIncludeThatWasNotOpen)
{
    PlaceCaret(14, 2);
    RenameTo("assist");
    // Stops here if the dialog did not run, as the next line reads its first opening.
    ASSERT_EQ(m_dialogs.Runs(), 1);
    EXPECT_EQ(m_dialogs.SeenOpen()[0].GetItemText(IDC_RENAME_LABEL_NAME), "helper");
    EXPECT_TRUE(m_h.Messages().Shown().empty());
    EXPECT_EQ(m_h.ActiveDocument(), m_pMain) << "the document stays active";
    // assist is as long as helper, so the column stays 14; ALocalIsRenamedInItsScopeOnly covers a
    // longer name.
    EXPECT_EQ(m_h.ActiveView()->CaretPosition(), CPoint(14, 2)) << "beside the same character of the name";
    CSampleDoc* pInc = IncDocument();
    ASSERT_NE(pInc, nullptr) << "the include is opened in a window of its own";
    EXPECT_EQ(m_h.Frames().size(), 2u);
    EXPECT_EQ(CAppHarness::DocumentText(m_pMain),
              "main:\n.loop:  djnz .loop  ; helper\n        call assist\n        ld hl,msg\nother:\n"
              ".loop:  jr .loop\n        db \"helper\"\n%include \"inc.kas\"\n");
    EXPECT_EQ(CAppHarness::DocumentText(pInc), "assist:\n        jp assist\nmsg:    db 0\nspare:  ret\n");
    EXPECT_TRUE(m_pMain->IsModified());
    EXPECT_TRUE(pInc->IsModified()) << "left for the user to save";
    // The rename lives in the open document; the file on disk keeps its old text until a save.
    EXPECT_EQ(ReadFileBytes(m_strInc), kInc);

    // One undo step per document, named Rename.
    for (CSampleDoc* pDoc : {m_pMain, pInc}) {
        std::string strLabel;
        pDoc->GetTextBuffer()->UndoLabel(strLabel);
        EXPECT_EQ(strLabel, "Rename");
        CPoint ptCaret;
        // In the include this one step has to take back two replacements, the definition and the
        // jp, and nothing may be left to undo after it.
        ASSERT_TRUE(pDoc->GetTextBuffer()->UndoStep(ptCaret));
        EXPECT_FALSE(pDoc->GetTextBuffer()->HasUndo());
    }
    EXPECT_EQ(CAppHarness::DocumentText(m_pMain), kMain);
    EXPECT_EQ(CAppHarness::DocumentText(pInc), kInc);
}

TEST_F(LabelToolsTest, AnOpenIncludeIsRenamedInItsUnsavedTextInItsOwnWindow)
{
    m_h.AnswerFileDialog(m_strInc);
    m_h.Key(Qt::Key_O, Qt::ControlModifier);
    CSampleDoc* pInc = IncDocument();
    ASSERT_NE(pInc, nullptr);
    int nEndLine = 0;
    int nEndChar = 0;
    // This use of helper exists in the open document but not on disk, so its renaming shows that
    // the unsaved text was searched and not the file.
    ASSERT_TRUE(pInc->GetTextBuffer()->InsertString(nullptr, 3, 0, "\tcall helper\r\n", nEndLine, nEndChar));
    // Opening the include made its window active. The rename starts from the active view's caret,
    // so the main document is brought back first.
    m_h.Frame().ActivateFrame(ChildFrameOf(m_pMain->GetFrames().front()));
    m_h.Idle();
    PlaceCaret(14, 2);
    RenameTo("assist");
    EXPECT_EQ(m_h.Frames().size(), 2u);
    EXPECT_EQ(CAppHarness::DocumentText(pInc), "assist:\n        jp assist\nmsg:    db 0\n\tcall assist\nspare:  ret\n");
    std::string strLabel;
    pInc->GetTextBuffer()->UndoLabel(strLabel);
    EXPECT_EQ(strLabel, "Rename");
    CPoint ptCaret;
    // One undo takes back the rename alone: the line inserted before it stays, with its old name.
    ASSERT_TRUE(pInc->GetTextBuffer()->UndoStep(ptCaret));
    EXPECT_EQ(CAppHarness::DocumentText(pInc), "helper:\n        jp helper\nmsg:    db 0\n\tcall helper\nspare:  ret\n");
}

TEST_F(LabelToolsTest, ALocalIsRenamedInItsScopeOnly)
{
    // Column 18 is the end of the second .loop, which covers columns 13 to 18.
    PlaceCaret(18, 1);
    RenameTo(".again");
    // .again is one character longer than .loop. The definition before the caret adds one and the
    // word at the caret another, so 18 becomes 20.
    EXPECT_EQ(m_h.ActiveView()->CaretPosition(), CPoint(20, 1)) << "after the word, past the longer name before it";
    EXPECT_EQ(CAppHarness::DocumentText(m_pMain),
              "main:\n.again:  djnz .again  ; helper\n        call helper\n        ld hl,msg\nother:\n"
              ".loop:  jr .loop\n        db \"helper\"\n%include \"inc.kas\"\n");
    EXPECT_EQ(IncDocument(), nullptr) << "no include had to change";
}

TEST_F(LabelToolsTest, ANameThatExistsOrIsNoLabelIsRefusedAndNothingChanges)
{
    PlaceCaret(14, 2);
    bool bOpenAfterRefusals = false;
    // All three names are tried in one run of the dialog, as a refusal must leave it open for
    // another try.
    m_dialogs.Then([&](CFakeDialogWindow& wnd, CDialog&) {
        for (const char* pszName : {"MSG", "ld", ".local"}) {
            // MSG differs from the include's msg in case only, ld is an instruction, and .local
            // has the dot of a local name while helper is global.
            wnd.Type(IDC_RENAME_LABEL_NAME, pszName);
            wnd.Press(IDOK);
        }
        // Noted before Escape, which ends the dialog and would hide whether a refusal had closed
        // it.
        bOpenAfterRefusals = !wnd.IsEnded();
        wnd.Escape();
    });
    m_h.Key(Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(bOpenAfterRefusals);
    const std::vector<std::string> texts = m_h.Messages().Texts();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0], "A label named \"MSG\" exists already in that scope.");
    EXPECT_TRUE(texts[1].starts_with("\"ld\" is no name for a global label")) << texts[1];
    EXPECT_TRUE(texts[2].starts_with("\".local\" is no name for a global label")) << texts[2];
    EXPECT_EQ(CAppHarness::DocumentText(m_pMain), kMain);
    EXPECT_FALSE(m_pMain->IsModified());
    // The clash with MSG was found in the include, yet no window was opened for it.
    EXPECT_EQ(m_h.Frames().size(), 1u);
}

TEST_F(LabelToolsTest, AReadOnlyDocumentStopsTheRenameBeforeAnyWindowOpens)
{
    // Set on the text buffer, so the refusal rests on the document's own flag and not on the
    // file's permissions.
    m_pMain->GetTextBuffer()->SetReadOnly(true);
    PlaceCaret(14, 2);
    RenameTo("assist");
    EXPECT_EQ(m_h.Messages().Texts(), std::vector<std::string>{m_strMain + " is read-only: nothing was renamed."});
    EXPECT_EQ(CAppHarness::DocumentText(m_pMain), kMain);
    EXPECT_EQ(m_h.Frames().size(), 1u);
}

TEST_F(LabelToolsTest, FindUnusedLabelsListsTheLabelsOfTheTreeNothingUses)
{
    ASSERT_TRUE(m_h.Frame().ExecuteCommand(CMD_FIND_UNUSED_LABELS));
    m_h.Idle();
    // Both .loop labels are used by their own jumps, helper by the call and the jp, and msg from
    // the other file, so a use anywhere in the tree keeps a label off the list.
    EXPECT_EQ(RowTexts(), (std::vector<std::string>{"main.kas(1): main:", "main.kas(5): other:", "inc.kas(4): spare:  ret"}));
    // The highlight covers the name alone, without the colon or the ret after it.
    EXPECT_EQ(HighlightOf(2), "spare");
    EXPECT_EQ(m_h.Frame().FindInFiles()->Dock()->Summary().toStdString(), "3 unused labels");
}

}  // namespace
