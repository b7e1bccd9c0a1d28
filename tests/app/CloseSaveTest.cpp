// Saving and closing in the running program: the save-changes question on closing the last
// window of a modified document and on closing the main window, answered Yes, No and Cancel;
// Save and Save As, saves that fail with the document kept as it was; and Read Only.
#include "tests/app/AppHarness.h"

#include "res/Resource.h"

#include <QMenu>

#include <cstring>

namespace {

// The message checks look for parts such as the path or "read-only", so they don't depend on the
// full wording.
bool Contains(const std::string& text, std::string_view part)
{
    return text.find(part) != std::string::npos;
}

// Closes a document window as its close button does.
void CloseWindow(CChildFrame* pFrame)
{
    // The result of close() is dropped: a cancelled close is seen from the windows, documents and
    // messages afterwards. Idle lets what the close set off finish before the test counts them.
    pFrame->close();
    CAppHarness::Idle();
}

TEST_F(AppTest, ClosingAnUnmodifiedDocumentAsksNothing)
{
    ASSERT_TRUE(m_h.Start());
    CloseWindow(m_h.ActiveFrame());
    EXPECT_TRUE(m_h.App().GetDocuments().empty());
    EXPECT_TRUE(m_h.Messages().Shown().empty());
    // With no document window left the caption is the program's name alone.
    EXPECT_EQ(m_h.Frame().windowTitle(), "Kestrix Editor");
}

TEST_F(AppTest, ClosingAModifiedDocumentAnsweredCancelKeepsIt)
{
    ASSERT_TRUE(m_h.Start());
    m_h.Type("ld a,1");
    // The answer has to be queued before the close, because the question is asked and answered
    // inside it.
    m_h.Messages().Answer(IDCANCEL);
    CloseWindow(m_h.ActiveFrame());
    ASSERT_EQ(m_h.Messages().Shown().size(), 1u);
    EXPECT_EQ(m_h.Messages().Shown()[0].text, "Save changes to Source1?");
    // The low four bits of a message box type hold its button set; the mask drops the icon and
    // default-button bits.
    EXPECT_EQ(m_h.Messages().Shown()[0].nType & 0xF, MB_YESNOCANCEL);
    ASSERT_EQ(m_h.Frames().size(), 1u);
    EXPECT_TRUE(m_h.Frames()[0]->isVisible());
    EXPECT_EQ(CAppHarness::DocumentText(m_h.ActiveDocument()), "ld a,1");
    EXPECT_TRUE(m_h.ActiveDocument()->IsModified());
}

// Ctrl+W and Ctrl+F4 (the document window's own keys) close the active window the way its close
// button does: a second window of the document goes quietly, the last one asks about the changes.
TEST_F(AppTest, CtrlWAndCtrlF4CloseTheActiveWindowAskingForTheLastOne)
{
    ASSERT_TRUE(m_h.Start());
    m_h.Type("ld a,1");
    ASSERT_TRUE(m_h.Frame().ExecuteCommand(ID_WINDOW_NEW));
    ASSERT_EQ(m_h.Frames().size(), 2u);
    // No answer is queued yet, since closing one of two windows must not ask.
    m_h.Key(Qt::Key_W, Qt::ControlModifier);
    m_h.Idle();
    EXPECT_EQ(m_h.Frames().size(), 1u);
    EXPECT_TRUE(m_h.Messages().Shown().empty());

    m_h.Messages().Answer(IDCANCEL);
    m_h.Key(Qt::Key_F4, Qt::ControlModifier);
    m_h.Idle();
    // The list holds the questions of both closes so far, so a single entry shows that it was the
    // second close that asked.
    EXPECT_EQ(m_h.Messages().Texts(), (std::vector<std::string>{"Save changes to Source1?"}));
    EXPECT_EQ(m_h.Frames().size(), 1u);

    // After the Cancel the window is still there, so the same close can be tried again, now with
    // an answer that lets it go.
    m_h.Messages().Answer(IDNO);
    m_h.Key(Qt::Key_W, Qt::ControlModifier);
    m_h.Idle();
    EXPECT_TRUE(m_h.App().GetDocuments().empty());
}

TEST_F(AppTest, ClosingAModifiedDocumentAnsweredNoDiscardsIt)
{
    const std::string path = m_h.MakeFile("keep.kas", "original\n");
    ASSERT_TRUE(m_h.Start({QString::fromStdString(path)}));
    m_h.Type("changed ");
    m_h.Messages().Answer(IDNO);
    CloseWindow(m_h.ActiveFrame());
    EXPECT_EQ(m_h.Messages().Texts(), (std::vector<std::string>{"Save changes to keep.kas?"}));
    EXPECT_TRUE(m_h.App().GetDocuments().empty());
    // The typed text went into the document's buffer, and No must leave the file on disk as it
    // was.
    EXPECT_EQ(ReadFileBytes(path), "original\n");
    // With the last document gone the menu bar goes back to the main window's own menu.
    EXPECT_EQ(m_h.Frame().CurrentMenuId(), IDR_MAINFRAME);
}

TEST_F(AppTest, ClosingAModifiedFileAnsweredYesSavesItThenCloses)
{
    // The file has DOS line ends, and the bytes compared at the end show that the save keeps them:
    // "x:" goes in front and the rest is unchanged.
    const std::string path = m_h.MakeFile("save.kas", "\tret\r\n");
    ASSERT_TRUE(m_h.Start({QString::fromStdString(path)}));
    m_h.Type("x:");
    m_h.Messages().Answer(IDYES);
    CloseWindow(m_h.ActiveFrame());
    EXPECT_EQ(m_h.Messages().Shown().size(), 1u);
    // The document already has a path, so Yes saves there without asking for a name.
    EXPECT_TRUE(m_h.FileDialogCalls().empty());
    EXPECT_TRUE(m_h.App().GetDocuments().empty());
    EXPECT_EQ(ReadFileBytes(path), "x:\tret\r\n");
}

TEST_F(AppTest, ClosingANewModifiedDocumentAnsweredYesAsksForAName)
{
    ASSERT_TRUE(m_h.Start());
    m_h.Type("nop");
    const std::string path = m_h.Dir() / "named.kas";
    // Two answers are needed, in the order they are used: Yes to the question, then the name for
    // the save that follows from it.
    m_h.Messages().Answer(IDYES);
    m_h.AnswerFileDialog(path);
    CloseWindow(m_h.ActiveFrame());
    ASSERT_EQ(m_h.FileDialogCalls().size(), 1u);
    EXPECT_EQ(m_h.FileDialogCalls()[0].kind, FileDialogKind::SaveAs);
    EXPECT_TRUE(m_h.App().GetDocuments().empty());
    // The text is written as typed, with no line end added after the last line.
    EXPECT_EQ(ReadFileBytes(path), "nop");
    // The saved file is a recent file now.
    EXPECT_EQ(m_h.App().GetRecentFiles(), std::vector<std::string>{path});
}

TEST_F(AppTest, AnsweringYesThenCancellingTheNameKeepsTheDocumentOpen)
{
    ASSERT_TRUE(m_h.Start());
    m_h.Type("nop");
    m_h.Messages().Answer(IDYES);
    // An empty name stands for cancelling the file dialog. The save then did not happen, so the
    // close must stop too, or the text would be lost.
    m_h.AnswerFileDialog("");
    CloseWindow(m_h.ActiveFrame());
    ASSERT_EQ(m_h.Frames().size(), 1u);
    EXPECT_TRUE(m_h.ActiveDocument()->IsModified());
    EXPECT_EQ(m_h.ActiveDocument()->GetTitle(), "Source1");
}

TEST_F(AppTest, AnsweringYesWhenTheSaveFailsKeepsTheDocumentOpen)
{
    const std::string path = m_h.MakeFile("locked.kas", "original\n");
    ASSERT_TRUE(m_h.Start({QString::fromStdString(path)}));
    // The mode changes after the file was opened, so opening succeeds and it is the save that
    // meets the read-only file.
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    m_h.Type("edit ");
    m_h.Messages().Answer(IDYES);
    CloseWindow(m_h.ActiveFrame());
    // The question, then the reason the save failed.
    ASSERT_EQ(m_h.Messages().Shown().size(), 2u);
    EXPECT_TRUE(Contains(m_h.Messages().Shown()[1].text, path));
    EXPECT_TRUE(Contains(m_h.Messages().Shown()[1].text, "read-only"));
    ASSERT_EQ(m_h.Frames().size(), 1u);
    EXPECT_TRUE(m_h.ActiveDocument()->IsModified());
    // A failed save must leave the old contents whole, not a truncated or half-written file.
    EXPECT_EQ(ReadFileBytes(path), "original\n");
}

TEST_F(AppTest, ClosingOneOfTwoWindowsOfADocumentAsksNothing)
{
    ASSERT_TRUE(m_h.Start());
    m_h.Type("x");
    ASSERT_TRUE(m_h.Frame().ExecuteCommand(ID_WINDOW_NEW));
    m_h.Idle();
    ASSERT_EQ(m_h.Frames().size(), 2u);
    CloseWindow(m_h.ActiveFrame());
    EXPECT_TRUE(m_h.Messages().Shown().empty());
    ASSERT_EQ(m_h.Frames().size(), 1u);
    // The one window left is named by the document alone again.
    EXPECT_EQ(m_h.Frames()[0]->windowTitle(), "Source1[*]");
    // Both windows show the same document, so closing one neither saves nor discards its changes.
    EXPECT_TRUE(m_h.ActiveDocument()->IsModified());

    // Now it is the last window, and the question that was not asked before is due.
    m_h.Messages().Answer(IDNO);
    CloseWindow(m_h.Frames()[0]);
    EXPECT_EQ(m_h.Messages().Texts(), (std::vector<std::string>{"Save changes to Source1?"}));
    EXPECT_TRUE(m_h.App().GetDocuments().empty());
}

// Three documents are open and two are modified, so a full round asks two questions, in the order
// the documents were opened.
TEST_F(AppTest, ClosingTheMainWindowAsksForEveryModifiedDocument)
{
    const std::string path = m_h.MakeFile("second.kas", "b\n");
    ASSERT_TRUE(m_h.Start());
    m_h.Type("a");
    ASSERT_NE(m_h.App().OpenDocumentFile(QString::fromStdString(path)), nullptr);
    m_h.Idle();
    m_h.Type("c");
    ASSERT_TRUE(m_h.App().OpenNewDocument());  // unmodified: no question for it
    m_h.Idle();

    // Cancelling any question keeps everything open.
    m_h.Messages().Answer(IDNO);
    // The No for Source1 comes before this Cancel for second.kas. Source1 must therefore not be
    // closed on its No, since a later answer can still stop the whole close; all three documents
    // are counted below.
    m_h.Messages().Answer(IDCANCEL);
    EXPECT_FALSE(m_h.Frame().close());
    m_h.Idle();
    EXPECT_EQ(m_h.Messages().Texts(),
              (std::vector<std::string>{"Save changes to Source1?", "Save changes to second.kas?"}));
    EXPECT_TRUE(m_h.Frame().isVisible());
    EXPECT_EQ(m_h.App().GetDocuments().size(), 3u);

    // Clearing the record lets the count below cover the second attempt alone. Both questions come
    // again, because the earlier No is not remembered.
    m_h.Messages().Clear();
    m_h.Messages().Answer(IDNO);
    m_h.Messages().Answer(IDYES);
    EXPECT_TRUE(m_h.Frame().close());
    m_h.Idle();
    EXPECT_EQ(m_h.Messages().Shown().size(), 2u);
    EXPECT_FALSE(m_h.Frame().isVisible());
    EXPECT_TRUE(m_h.App().GetDocuments().empty());
    // "c" was typed at the start of "b\n", and Yes to the second question saved it.
    EXPECT_EQ(ReadFileBytes(path), "cb\n");
}

TEST_F(AppTest, SaveAsGivesTheDocumentItsNewNameAndSaveThenWritesThere)
{
    ASSERT_TRUE(m_h.Start());
    m_h.Type("one");
    const std::string path = m_h.Dir() / "as.kas";
    m_h.AnswerFileDialog(path);
    ASSERT_TRUE(m_h.Frame().ExecuteCommand(ID_FILE_SAVE_AS));
    EXPECT_EQ(m_h.ActiveDocument()->GetTitle(), "as.kas");
    EXPECT_EQ(m_h.ActiveDocument()->GetPathName(), path);
    EXPECT_EQ(m_h.ActiveFrame()->windowTitle(), "as.kas[*]");
    // Besides taking the new name, a successful Save As clears the modified state.
    EXPECT_FALSE(m_h.ActiveDocument()->IsModified());
    // A new document is saved with DOS line ends.
    m_h.Key(Qt::Key_Return);
    m_h.Type("two");
    ASSERT_TRUE(m_h.Frame().ExecuteCommand(ID_FILE_SAVE));
    // The one call is that of Save As; Save found the path it had set and asked nothing.
    EXPECT_EQ(m_h.FileDialogCalls().size(), 1u);
    EXPECT_EQ(ReadFileBytes(path), "one\r\ntwo");
}

TEST_F(AppTest, SaveOfAFileMadeReadOnlyFailsVisiblyAndKeepsEverything)
{
    const std::string path = m_h.MakeFile("target.kas", "\tld a,1\n");
    ASSERT_TRUE(m_h.Start({QString::fromStdString(path)}));
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    m_h.Type("x");
    // The command returns true although the save fails: the result says that the command was
    // handled, not that the file was written.
    ASSERT_TRUE(m_h.Frame().ExecuteCommand(ID_FILE_SAVE));
    ASSERT_EQ(m_h.Messages().Shown().size(), 1u);
    const std::string& text = m_h.Messages().Shown()[0].text;
    EXPECT_TRUE(Contains(text, path)) << text;
    EXPECT_TRUE(Contains(text, "read-only")) << text;
    EXPECT_TRUE(m_h.ActiveDocument()->IsModified());
    EXPECT_EQ(m_h.ActiveDocument()->GetTitle(), "target.kas");
    EXPECT_EQ(ReadFileBytes(path), "\tld a,1\n");
    // The mode is checked as well, since a save that replaced the file or made it writable first
    // could leave other permission bits.
    EXPECT_EQ(PermissionBits(path), 0444u);
}

TEST_F(AppTest, SaveAsOntoAReadOnlyFileKeepsTheOldName)
{
    const std::string target = m_h.MakeFile("other.kas", "other\n");
    // The target is read-only before the dialog names it, so the failure falls between choosing
    // the name and taking it on.
    ASSERT_EQ(chmod(target.c_str(), 0444), 0);
    ASSERT_TRUE(m_h.Start());
    m_h.Type("mine");
    m_h.AnswerFileDialog(target);
    ASSERT_TRUE(m_h.Frame().ExecuteCommand(ID_FILE_SAVE_AS));
    ASSERT_EQ(m_h.Messages().Shown().size(), 1u);
    EXPECT_TRUE(Contains(m_h.Messages().Shown()[0].text, target));
    // The document takes its new name and path once the write has succeeded. Had it done so
    // earlier, its title would now claim a file that holds someone else's text.
    EXPECT_EQ(m_h.ActiveDocument()->GetTitle(), "Source1");
    EXPECT_EQ(m_h.ActiveDocument()->GetPathName(), "");
    EXPECT_TRUE(m_h.ActiveDocument()->IsModified());
    EXPECT_EQ(ReadFileBytes(target), "other\n");
    // A name whose save failed does not enter the recent files either.
    EXPECT_TRUE(m_h.App().GetRecentFiles().empty());
}

TEST_F(AppTest, UndoingToTheSavedTextLeavesTheDocumentModified)
{
    ASSERT_TRUE(m_h.Start());
    m_h.Type("q");
    m_h.Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(CAppHarness::DocumentText(m_h.ActiveDocument()), "");
    // The text is empty again, as at the start, but undo is an edit like any other and does not
    // take the modified state back.
    EXPECT_TRUE(m_h.ActiveDocument()->IsModified());
    m_h.AnswerFileDialog(m_h.Dir() / "u.kas");
    // The document has no path yet, so a plain Save asks for a name as Save As does; the answer
    // was queued above.
    ASSERT_TRUE(m_h.Frame().ExecuteCommand(ID_FILE_SAVE));
    EXPECT_FALSE(m_h.ActiveDocument()->IsModified());
}

// ---- Read Only -------------------------------------------------------------------------------

TEST_F(AppTest, ReadOnlyTellsChecksTheItemAndStopsTyping)
{
    ASSERT_TRUE(m_h.Start());
    m_h.Type("ld");
    ASSERT_TRUE(m_h.Frame().ExecuteCommand(CMD_READ_ONLY));
    EXPECT_EQ(m_h.Messages().Texts(), (std::vector<std::string>{"Document now read-only!"}));
    QAction* pItem = m_h.Frame().FindMenuAction(CMD_READ_ONLY);
    ASSERT_NE(pItem, nullptr);
    // The check mark is set by the menu's update, not by the command itself, so the item is
    // refreshed before it is read.
    m_h.Frame().UpdateMenu(qobject_cast<QMenu*>(pItem->parent()));
    EXPECT_TRUE(pItem->isChecked());
    EXPECT_TRUE(pItem->isEnabled());

    // Typing, deleting, undoing and pasting change nothing now.
    m_h.Type(" a,1");
    // These keys reach the document by different ways, as a deletion, a line break and an undo,
    // and each has to be refused. The undo would otherwise take back the "ld" typed earlier.
    m_h.Key(Qt::Key_Backspace);
    m_h.Key(Qt::Key_Return);
    m_h.Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(CAppHarness::DocumentText(m_h.ActiveDocument()), "ld");

    // Save still writes the file.
    const std::string path = m_h.Dir() / "ro.kas";
    m_h.AnswerFileDialog(path);
    ASSERT_TRUE(m_h.Frame().ExecuteCommand(ID_FILE_SAVE));
    // Read Only guards the text in the editor; it does not stop the document from being written to
    // disk.
    EXPECT_EQ(ReadFileBytes(path), "ld");

    // Choosing it again makes the text writable, silently.
    ASSERT_TRUE(m_h.Frame().ExecuteCommand(CMD_READ_ONLY));
    // The record was not cleared, so the one message is still that of switching Read Only on.
    EXPECT_EQ(m_h.Messages().Shown().size(), 1u);
    m_h.Frame().UpdateMenu(qobject_cast<QMenu*>(pItem->parent()));
    EXPECT_FALSE(pItem->isChecked());
    // The caret is still after "ld", since the refused keys did not move the text, and the new
    // character lands at the end.
    m_h.Type("!");
    EXPECT_EQ(CAppHarness::DocumentText(m_h.ActiveDocument()), "ld!");
}

TEST_F(AppTest, AReadOnlyFileIsWritableOnceShown)
{
    const std::string path = m_h.MakeFile("attr.kas", "nop\n");
    // Here the mode is set before the file is opened, unlike in the tests of failing saves.
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    ASSERT_TRUE(m_h.Start({QString::fromStdString(path)}));
    // The file's permission bits do not carry over to the buffer, so typing works; it is a save to
    // that path that would be refused.
    EXPECT_FALSE(m_h.ActiveDocument()->Buffer().IsReadOnly());
    m_h.Type("x");
    EXPECT_EQ(CAppHarness::DocumentText(m_h.ActiveDocument()), "xnop\n");
}

}  // namespace
