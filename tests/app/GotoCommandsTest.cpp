// The Tools menu's jumps in the running program: Go to Line (Ctrl+G), Go to Label
// (Ctrl+Shift+O) over the document's labels and those of the files it includes, and Go to
// Definition (F12) for labels here and in included files and for %include lines. The dialogs
// are answered by scripts; the keys are the user's.
#include "tests/app/AppHarness.h"

#include "editor/dialogs/DialogIds.h"
#include "res/Accelerators.h"
#include "res/Resource.h"
#include "tests/support/CaseName.h"
#include "tests/support/FakeDialog.h"

#include <QStatusBar>

namespace {

using kxtest::PrintTo;

// Two global labels with a local .loop each, a call into an included file, a name defined
// nowhere, and an include that comes back here (which must not loop).
constexpr const char* kMain = "; the program\n"               // 0
                              "%include \"lib/io.kas\"\n"     // 1
                              "start:\n"                      // 2
                              "\tld b,4\n"                    // 3
                              ".loop:\n"                      // 4
                              "\tdjnz .loop\n"                // 5
                              "\tcall print\n"                // 6
                              "other:  jp start\n"            // 7
                              "  .loop: dec b\n"              // 8
                              "\tjr nz,.loop\n"               // 9
                              "\tcall missing_label\n";       // 10
constexpr const char* kIo = "; output\n"                      // 0
                            "%include \"../main.kas\"\n"      // 1
                            "\n"                              // 2
                            "print:  out (1),a\n"             // 3
                            "\tret\n";                        // 4

// Holds the set-up the jump tests share. A test writes its files, starts the program on one of
// them, queues a script for each dialog it expects, sends the keys, then compares the caret, the
// active path and the number of windows. Points are CPoint(character, line), both from 0.
class GotoTest : public AppTest {
protected:
    void StartWith(const std::string& path)
    {
        // A failed ASSERT in a helper returns from the helper only, so the calling test still runs
        // on after it.
        ASSERT_TRUE(m_h.Start({QString::fromStdString(path)}));
        ASSERT_NE(m_h.ActiveView(), nullptr);
    }
    void StartWithMain()
    {
        m_strMain = m_h.MakeFile("main.kas", kMain);
        // main.kas names lib/io.kas and io.kas names ../main.kas, so the two must lie in this
        // layout for both includes to resolve from the folder of the file that holds them.
        std::filesystem::create_directory(m_h.Dir() / "lib");
        m_strIo = m_h.MakeFile("lib/io.kas", kIo);
        StartWith(m_strMain);
    }
    CPaneView& View() { return *m_h.ActiveView(); }
    CPoint Caret() { return View().CaretPosition(); }
    void PlaceCaret(int nChar, int nLine)
    {
        View().PlaceCaret(CPoint(nChar, nLine));
        // Both ends of the range are the same point, so the jump under test starts from an empty
        // selection at the caret.
        View().SetSelRange(CPoint(nChar, nLine), CPoint(nChar, nLine));
    }
    // Gives an empty string when no document is active, so a comparison fails cleanly instead of
    // going through a null pointer.
    std::string ActivePath() { return m_h.ActiveDocument() ? m_h.ActiveDocument()->GetPathName() : std::string(); }
    void ExpectNoSelection()
    {
        EXPECT_FALSE(View().HasSelection());
    }

    // A script has to be queued with Then before the key that opens the dialog, because the dialog
    // is answered while that key is being handled.
    CDialogScript m_dialogs;
    std::string m_strMain;
    std::string m_strIo;
};

// ---- Go to Line -------------------------------------------------------------------------------

std::string NumberedLines(int nLines)
{
    std::string text;
    // Two tabs put the text of each line at character 2, which tells a jump to the text from a
    // jump to the start of the line. The newline after the last line adds one empty line, so 300
    // gives a document of 301.
    for (int i = 1; i <= nLines; ++i)
        text += "\t\tld a," + std::to_string(i) + "\n";
    return text;
}

TEST_F(GotoTest, CtrlGGoesToTheLinesTextInTheMiddleOfTheViewAndSelectsNothing)
{
    StartWith(m_h.MakeFile("long.kas", NumberedLines(300)));
    m_h.Key(Qt::Key_Right, Qt::ShiftModifier, 3);
    ASSERT_TRUE(View().HasSelection());
    m_dialogs.Then([](CFakeDialogWindow& wnd, CDialog&) {
        wnd.Type(IDC_GOTO_LINE_NUMBER, "200");
        wnd.Press(IDOK);
    });
    m_h.Key(Qt::Key_G, Qt::ControlModifier);
    ASSERT_EQ(m_dialogs.Runs(), 1);
    EXPECT_EQ(m_dialogs.SeenOpen()[0].GetItemText(IDC_GOTO_LINE_PROMPT), "&Line number (1 - 301):");
    EXPECT_EQ(m_dialogs.SeenOpen()[0].GetItemText(IDC_GOTO_LINE_NUMBER), "1");
    EXPECT_EQ(Caret(), CPoint(2, 199)) << "after the two tabs";
    ExpectNoSelection();
    const int nVisible = View().VisibleLineCount();
    // The second half of the test needs the line below the top one to be in view, so a very low
    // window has to stop it here.
    ASSERT_GT(nVisible, 4);
    EXPECT_EQ(View().GetTopLine(), 199 - nVisible / 2);

    // A line already in view is reached without scrolling.
    const int nTop = View().GetTopLine();
    m_dialogs.Then([&](CFakeDialogWindow& wnd, CDialog&) {
        // The dialog counts from 1, so nTop + 2 means index nTop + 1, the second line in view.
        wnd.Type(IDC_GOTO_LINE_NUMBER, std::to_string(nTop + 2));
        wnd.Press(IDOK);
    });
    m_h.Key(Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(Caret(), CPoint(2, nTop + 1));
    EXPECT_EQ(View().GetTopLine(), nTop);
    EXPECT_TRUE(m_h.Messages().Shown().empty());
}

TEST_F(GotoTest, ALineOutOfRangeIsRefusedAndEscapeLeavesTheCaret)
{
    StartWith(m_h.MakeFile("short.kas", NumberedLines(5)));
    // Two steps down reach index 2, which the dialog offers as 3.
    m_h.Key(Qt::Key_Down, Qt::NoModifier, 2);
    bool bOpenAfterRefusal = false;
    m_dialogs.Then([&](CFakeDialogWindow& wnd, CDialog&) {
        EXPECT_EQ(wnd.GetItemText(IDC_GOTO_LINE_NUMBER), "3");
        // Five lines and the empty one after the last newline make 6, so 7 is the first number out
        // of range.
        wnd.Type(IDC_GOTO_LINE_NUMBER, "7");
        wnd.Press(IDOK);
        // Read before Escape, which ends the dialog itself and would hide whether the refused OK
        // had closed it.
        bOpenAfterRefusal = !wnd.IsEnded();
        wnd.Escape();
    });
    m_h.Key(Qt::Key_G, Qt::ControlModifier);
    EXPECT_TRUE(bOpenAfterRefusal);
    EXPECT_EQ(m_h.Messages().Texts(), std::vector<std::string>{"Enter a line number between 1 and 6."});
    EXPECT_EQ(Caret(), CPoint(0, 2));
}

TEST_F(GotoTest, TheGotoCommandsAreDisabledWithoutADocument)
{
    ASSERT_TRUE(m_h.Start());
    m_h.ActiveFrame()->close();
    m_h.Idle();
    ASSERT_EQ(m_h.ActiveView(), nullptr);
    for (unsigned nID : {CMD_GOTO_LINE, CMD_GOTO_LABEL, CMD_GOTO_DEFINITION})
        EXPECT_FALSE(m_h.Frame().ExecuteCommand(nID)) << nID;
    EXPECT_EQ(m_dialogs.Runs(), 0);
}

// ---- Go to Label ------------------------------------------------------------------------------

TEST_F(GotoTest, GoToLabelListsThisDocumentsAndTheIncludedFilesLabelsAndEnterJumps)
{
    StartWithMain();
    std::vector<std::string> rows;
    m_dialogs.Then([&](CFakeDialogWindow& wnd, CDialog&) {
        // Taken before the filter is typed, so these are all the rows: this document's labels in
        // text order, then the included file's with its path as a third column. A local label
        // carries its global one in brackets.
        rows = wnd.Rows(IDC_GOTO_LABEL_LIST);
        wnd.Type(IDC_GOTO_LABEL_FILTER, "LOOP");
        wnd.PressKey(IDC_GOTO_LABEL_FILTER, VK_DOWN);
        wnd.Press(IDOK);
    });
    m_h.Key(Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(rows, (std::vector<std::string>{"start\t3", ".loop (start)\t5", "other\t8", ".loop (other)\t9",
                                              "print\t4\tlib/io.kas"}))
        << "the include back to main.kas adds nothing";
    EXPECT_EQ(Caret(), CPoint(2, 8)) << "the second .loop, at its text";
    ExpectNoSelection();
    EXPECT_EQ(m_h.Frames().size(), 1u);

    // A label of an included file opens that file's window at the label.
    m_dialogs.Then([&](CFakeDialogWindow& wnd, CDialog&) {
        wnd.Type(IDC_GOTO_LABEL_FILTER, "print");
        wnd.Press(IDOK);
    });
    m_h.Key(Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(m_h.Frames().size(), 2u);
    EXPECT_EQ(ActivePath(), m_strIo);
    EXPECT_EQ(Caret(), CPoint(0, 3));
}

TEST_F(GotoTest, AnIncludedFileThatIsOpenGivesItsUnsavedLabels)
{
    StartWithMain();
    ASSERT_NE(m_h.App().OpenDocumentFile(m_strIo), nullptr);
    m_h.Idle();
    m_h.Key(Qt::Key_End, Qt::ControlModifier);
    m_h.Type("newer:");
    m_h.Key(Qt::Key_Return);
    // The list starts from the active document, so main.kas has to be in front again while io.kas
    // stays open with its change.
    ASSERT_NE(m_h.App().OpenDocumentFile(m_strMain), nullptr);
    m_h.Idle();
    std::vector<std::string> rows;
    m_dialogs.Then([&](CFakeDialogWindow& wnd, CDialog&) {
        // The filter looks at the whole label text: .loop (other) stays because of the e in its
        // bracket, while start, .loop (start) and print have none and drop out.
        wnd.Type(IDC_GOTO_LABEL_FILTER, "e");
        rows = wnd.Rows(IDC_GOTO_LABEL_LIST);
    });
    m_h.Key(Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(rows, (std::vector<std::string>{"other\t8", ".loop (other)\t9", "newer\t6\tlib/io.kas"}));
}

// ---- Go to Definition -------------------------------------------------------------------------

struct DefinitionCase {
    const char* name;
    CPoint ptCaret;     // in main.kas
    CPoint ptExpected;  // caret after F12, in main.kas
};

const DefinitionCase kDefinitionCases[] = {
    {"global_from_a_jump", CPoint(13, 7), CPoint(0, 2)},
    {"local_in_the_first_scope", CPoint(8, 5), CPoint(0, 4)},
    {"local_in_the_second_scope", CPoint(9, 9), CPoint(2, 8)},
    {"caret_just_after_the_word", CPoint(11, 5), CPoint(0, 4)},
};

class GotoDefinitionTest : public GotoTest, public testing::WithParamInterface<DefinitionCase> {};

TEST_P(GotoDefinitionTest, F12GoesToTheDefinitionInThisDocument)
{
    StartWithMain();
    PlaceCaret(GetParam().ptCaret.x, GetParam().ptCaret.y);
    m_h.Key(Qt::Key_F12);
    EXPECT_EQ(Caret(), GetParam().ptExpected);
    ExpectNoSelection();
    EXPECT_EQ(m_h.Frames().size(), 1u);
}

// The case names become parts of test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Words, GotoDefinitionTest, testing::ValuesIn(kDefinitionCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GotoTest, F12OnANameOfAnIncludedFileOpensItAndThenActivatesIt)
{
    StartWithMain();
    CChildFrame* pMainFrame = m_h.ActiveFrame();
    // The first pass opens io.kas and the second finds it open. The window count stays 2 in both,
    // which shows that no second window is made.
    for (int nTime = 0; nTime < 2; ++nTime) {
        SCOPED_TRACE(nTime);
        m_h.Frame().ActivateFrame(pMainFrame);
        m_h.Idle();
        PlaceCaret(7, 6);  // on "print"
        m_h.Key(Qt::Key_F12);
        EXPECT_EQ(ActivePath(), m_strIo);
        EXPECT_EQ(Caret(), CPoint(0, 3));
        EXPECT_EQ(m_h.Frames().size(), 2u);
    }
    EXPECT_TRUE(m_h.Messages().Shown().empty());
}

TEST_F(GotoTest, F12OnANameDefinedNowhereSaysSoInTheStatusBar)
{
    StartWithMain();
    PlaceCaret(8, 10);  // on "missing_label"
    m_h.Key(Qt::Key_F12);
    EXPECT_EQ(m_h.Frame().MessageText(), "Label \"missing_label\" not found.");
    EXPECT_EQ(Caret(), CPoint(8, 10));
    // The caret touches no word here, which gives a different message from a name that has no
    // definition.
    PlaceCaret(0, 3);  // before the tab: no label
    m_h.Key(Qt::Key_F12);
    EXPECT_EQ(m_h.Frame().MessageText(), "No label at the caret.");
    EXPECT_TRUE(m_h.Messages().Shown().empty()) << "no box";
}

// What a failed F12 said goes with the next command that does not fail, whether F12 again or
// another; a message something else showed meanwhile stays.
TEST_F(GotoTest, TheNotFoundMessageGoesWhenTheNextCommandSucceeds)
{
    StartWithMain();
    PlaceCaret(8, 10);  // on "missing_label"
    m_h.Key(Qt::Key_F12);
    ASSERT_EQ(m_h.Frame().MessageText(), "Label \"missing_label\" not found.");
    PlaceCaret(12, 7);  // on "start"
    m_h.Key(Qt::Key_F12);
    EXPECT_EQ(Caret(), CPoint(0, 2));
    EXPECT_EQ(m_h.Frame().MessageText(), "Ready");

    PlaceCaret(8, 10);
    m_h.Key(Qt::Key_F12);
    ASSERT_EQ(m_h.Frame().MessageText(), "Label \"missing_label\" not found.");
    // A command unrelated to the jumps clears the message too, as long as it succeeds.
    ASSERT_TRUE(m_h.Frame().ExecuteCommand(ID_EDIT_SELECT_ALL));
    EXPECT_EQ(m_h.Frame().MessageText(), "Ready");

    PlaceCaret(8, 10);
    m_h.Key(Qt::Key_F12);
    // Replaces the not-found text before the next F12 succeeds, so that jump must leave the status
    // bar as it is instead of going back to Ready.
    m_h.Frame().statusBar()->showMessage(QStringLiteral("Assembled: 0 errors, 0 warnings"));
    PlaceCaret(12, 7);
    m_h.Key(Qt::Key_F12);
    EXPECT_EQ(m_h.Frame().MessageText(), "Assembled: 0 errors, 0 warnings");
}

TEST_F(GotoTest, F12OnAnIncludeLineOpensTheFileOnceAndThenActivatesItsWindow)
{
    StartWithMain();
    CChildFrame* pMainFrame = m_h.ActiveFrame();
    // Character 0 is the percent sign, and further down 12 lies inside the quoted path and 5
    // inside the word include, so the whole line serves as the target wherever the caret is.
    PlaceCaret(0, 1);
    m_h.Key(Qt::Key_F12);
    EXPECT_EQ(ActivePath(), m_strIo);
    CChildFrame* pIoFrame = m_h.ActiveFrame();
    // From io.kas, its include of ../main.kas leads back to the window that is open.
    PlaceCaret(12, 1);
    m_h.Key(Qt::Key_F12);
    EXPECT_EQ(m_h.ActiveFrame(), pMainFrame);
    PlaceCaret(5, 1);
    m_h.Key(Qt::Key_F12);
    EXPECT_EQ(m_h.ActiveFrame(), pIoFrame);
    EXPECT_EQ(m_h.Frames().size(), 2u);
}

TEST_F(GotoTest, F12OnAnIncludeOfAMissingFileNamesTheFileAndTheReason)
{
    StartWith(m_h.MakeFile("broken.kas", "\t%include 'gone.kas' ; not there\n"));
    // The caret is still at the start of the line, before the tab. The path in the message comes
    // from the text between the single quotes, joined to the document's folder, without the remark
    // after it.
    m_h.Key(Qt::Key_F12);
    EXPECT_EQ(m_h.Messages().Texts(),
              std::vector<std::string>{"Cannot open the file \"" + (m_h.Dir() / "gone.kas") +
                                       "\".\nNo such file or directory."});
    // The failed open leaves no empty window behind.
    EXPECT_EQ(m_h.Frames().size(), 1u);
}

}  // namespace
