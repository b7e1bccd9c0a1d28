// Cut, Paste, Undo and Redo: what they do to the text, the caret and the clipboard, their
// update handlers, and the Undo and Redo menu texts.
#include "tests/edit/EditHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Calls = std::vector<std::string>;

namespace {

std::string Numbered(int nCount)
{
    std::string text;
    for (int i = 0; i < nCount; ++i)
        text += (i ? "\nline " : "line ") + std::to_string(i);
    return text;
}

// ---- Cut ----------------------------------------------------------------------------------------

TEST(Cut, PutsTextWithCrLfOnClipboardAndJoinsLines)
{
    CEditHarness h(Numbered(6));
    h.Mark("line 0\nline[ 1\nline 2\n|line 3\nline 4\nline 5");
    h.Command(ID_EDIT_CUT);
    ASSERT_TRUE(h.wnd.m_clipboard.m_text.has_value());
    EXPECT_EQ(*h.wnd.m_clipboard.m_text, " 1\r\nline 2\r\n");
    EXPECT_EQ(h.Text(), "line 0\nline|line 3\nline 4\nline 5");
    // Positions are written column first, then line, both from 0. The selection origin must land
    // where the cut began, together with the caret, or a selection would remain.
    EXPECT_EQ(Pos(h.view.m_ptSelOrigin), "(4,1)");
    EXPECT_EQ(h.LastAction(), ACTION_CUT);

    // Undo puts the caret behind the restored text and does not select it again.
    h.Command(ID_EDIT_UNDO);
    EXPECT_EQ(h.Text(), "line 0\nline 1\nline 2\n|line 3\nline 4\nline 5");
}

TEST(Cut, BackwardSelection)
{
    // The caret stands before the other end here, so the two ends have to be put in order before
    // the text is copied and deleted.
    CEditHarness h("ld |(hl)[,a");
    h.Command(ID_EDIT_CUT);
    EXPECT_EQ(*h.wnd.m_clipboard.m_text, "(hl)");
    EXPECT_EQ(h.Text(), "ld |,a");
}

TEST(Cut, ClipboardThatFailsStillLosesTheText)
{
    // Held by another program: the clipboard keeps its old text.
    {
        CEditHarness h("a[bc|d");
        h.wnd.m_clipboard.m_text = "old";
        h.wnd.m_clipboard.m_bLocked = true;
        h.Command(ID_EDIT_CUT);
        EXPECT_EQ(h.Text(), "a|d");
        EXPECT_EQ(*h.wnd.m_clipboard.m_text, "old");
        // The text never reached the clipboard, so Undo is what brings it back.
        h.Command(ID_EDIT_UNDO);
        EXPECT_EQ(h.Text(), "abc|d");
    }
    // Opened but refusing the data.
    {
        CEditHarness h("a[bc|d");
        h.wnd.m_clipboard.m_bRefuse = true;
        h.Command(ID_EDIT_CUT);
        EXPECT_EQ(h.Text(), "a|d");
        EXPECT_EQ(h.LastAction(), ACTION_CUT);
    }
}

TEST(Cut, WithoutSelectionDoesNothing)
{
    CEditHarness h("ab|c");
    h.wnd.m_clipboard.m_text = "old";
    h.Command(ID_EDIT_CUT);
    EXPECT_EQ(h.Text(), "ab|c");
    EXPECT_EQ(*h.wnd.m_clipboard.m_text, "old");
    // A cut with nothing selected must not leave an empty undo step behind either.
    EXPECT_FALSE(h.buffer.HasUndo());
}

TEST(Cut, ShiftDeleteWithoutSelectionIsDisabledAndDeletesNothing)
{
    CEditHarness h("ab|c");
    // The key is claimed although Cut is disabled. If it were passed on, it could act as a plain
    // Delete and remove the c.
    EXPECT_TRUE(h.Key(VK_DELETE, FSHIFT));
    EXPECT_EQ(h.Text(), "ab|c");
}

// ---- Paste --------------------------------------------------------------------------------------

TEST(Paste, ThreeLinesLeaveCaretAfterThemOnLine7)
{
    CEditHarness h(Numbered(10));
    h.Mark("line 0\nline 1\nline 2\nline 3\nline 4\nli|ne 5\nline 6\nline 7\nline 8\nline 9");
    h.wnd.m_clipboard.m_text = "one\r\ntwo\r\nthree";
    h.Command(ID_EDIT_PASTE);
    EXPECT_EQ(h.Text(),
              "line 0\nline 1\nline 2\nline 3\nline 4\nlione\ntwo\nthree|ne 5\nline 6\nline 7\nline 8\nline 9");
    EXPECT_EQ(Pos(h.view.m_ptCaret), "(5,7)");
    EXPECT_EQ(Pos(h.view.m_ptSelOrigin), "(5,7)");
    EXPECT_EQ(h.LastAction(), ACTION_PASTE);
    EXPECT_EQ(*h.wnd.m_clipboard.m_text, "one\r\ntwo\r\nthree") << "the clipboard keeps its text";
}

TEST(Paste, LoneCrBreaksLineLoneLfDoesNot)
{
    CEditHarness h("a|b");
    h.wnd.m_clipboard.m_text = "x\ry\nz";
    h.Command(ID_EDIT_PASTE);
    // The lines are compared one by one because marked text also uses \n between lines, which
    // would hide that this one is a character inside the second line. The caret column 3 counts y,
    // the line feed and z.
    EXPECT_EQ(BufferLines(h.buffer), (std::vector<std::string>{"ax", "y\nzb"}));
    EXPECT_EQ(Pos(h.view.m_ptCaret), "(3,1)");
}

TEST(Paste, OverSelectionIsOneStepLabelledDeleteSelection)
{
    CEditHarness h("ld [b|,a");
    h.wnd.m_clipboard.m_text = "(ix+2)";
    h.Command(ID_EDIT_PASTE);
    EXPECT_EQ(h.Text(), "ld (ix+2)|,a");
    // The label comes from the first record of the step, and the deletion of the selection is
    // recorded before the insertion.
    EXPECT_EQ(UpdateCalls(h.view, ID_EDIT_UNDO, true),
              (Calls{"enable", "text &Undo Delete Selection\tCtrl+Z"}));
    // The trail has one entry: a single Undo removes the pasted text and brings b back.
    EXPECT_EQ(h.UndoTrail(), (std::vector<std::string>{"ld b|,a"}));
}

TEST(Paste, WithoutSelectionIsLabelledPaste)
{
    CEditHarness h("ld |");
    h.wnd.m_clipboard.m_text = "a,b";
    h.Command(ID_EDIT_PASTE);
    EXPECT_EQ(UpdateCalls(h.view, ID_EDIT_UNDO, true), (Calls{"enable", "text &Undo Paste\tCtrl+Z"}));
}

TEST(Paste, UnreadableClipboardStillRemovesSelectionAsOneStep)
{
    CEditHarness h("ld [b|,a");
    h.wnd.m_clipboard.m_text = "c";
    h.wnd.m_clipboard.m_bLocked = true;
    h.Command(ID_EDIT_PASTE);
    EXPECT_EQ(h.Text(), "ld |,a");
    // Nothing could be inserted, so the step consists of the deletion alone.
    EXPECT_EQ(h.buffer.UndoRecordCount(), 1);
    EXPECT_EQ(h.LastAction(), ACTION_DELETE_SELECTION);
}

TEST(Paste, TextEndingInLineBreakGetsNoIndentation)
{
    // Only a typed line break is followed by the automatic indentation.
    CEditHarness h("    ab|");
    h.wnd.m_clipboard.m_text = "\r\n";
    h.Command(ID_EDIT_PASTE);
    EXPECT_EQ(h.Text(), "    ab\n|");
}

TEST(Paste, CtrlVWithEmptyClipboardIsDisabled)
{
    CEditHarness h("ab|");
    // A disabled Paste still claims Ctrl+V, so no character reaches the text.
    EXPECT_TRUE(h.Key('V', FCONTROL));
    EXPECT_EQ(h.Text(), "ab|");
    h.wnd.m_clipboard.m_text = "c";
    EXPECT_TRUE(h.Key('V', FCONTROL));
    EXPECT_EQ(h.Text(), "abc|");
}

// ---- Update handlers ----------------------------------------------------------------------------

TEST(EditUpdate, CutFollowsSelectionPasteFollowsClipboard)
{
    CEditHarness h("ab|c");
    EXPECT_EQ(UpdateCalls(h.view, ID_EDIT_CUT), Calls{"disable"});
    EXPECT_EQ(UpdateCalls(h.view, ID_EDIT_PASTE), Calls{"disable"});
    h.Mark("a[b|c");
    h.wnd.m_clipboard.m_text = "";
    EXPECT_EQ(UpdateCalls(h.view, ID_EDIT_CUT), Calls{"enable"});
    EXPECT_EQ(UpdateCalls(h.view, ID_EDIT_PASTE), Calls{"enable"});
    // A read-only text does not disable them; the commands themselves refuse.
    h.buffer.SetReadOnly();
    EXPECT_EQ(UpdateCalls(h.view, ID_EDIT_CUT), Calls{"enable"});
    EXPECT_EQ(UpdateCalls(h.view, ID_EDIT_PASTE), Calls{"enable"});
}

TEST(EditUpdate, UndoAndRedoMenuTexts)
{
    CEditHarness h("|");
    // The calls are listed in the order they are made, the enabled state before the text. In the
    // text, & marks the mnemonic and the tab sets off the shortcut.
    EXPECT_EQ(UpdateCalls(h.view, ID_EDIT_UNDO, true), (Calls{"disable", "text &Undo\tCtrl+Z"}));
    EXPECT_EQ(UpdateCalls(h.view, ID_EDIT_REDO, true), (Calls{"disable", "text &Redo\tCtrl+Y"}));

    // Both letters form one step: a single Undo further down leaves nothing to undo.
    h.Type("ab");
    EXPECT_EQ(UpdateCalls(h.view, ID_EDIT_UNDO, true), (Calls{"enable", "text &Undo Typing\tCtrl+Z"}));
    EXPECT_EQ(UpdateCalls(h.view, ID_EDIT_REDO, true), (Calls{"disable", "text &Redo\tCtrl+Y"}));

    h.Command(ID_EDIT_UNDO);
    EXPECT_EQ(UpdateCalls(h.view, ID_EDIT_UNDO, true), (Calls{"disable", "text &Undo\tCtrl+Z"}));
    EXPECT_EQ(UpdateCalls(h.view, ID_EDIT_REDO, true), (Calls{"enable", "text &Redo Typing\tCtrl+Y"}));
}

TEST(EditUpdate, StepLabelsFollowTheGroupsFirstRecord)
{
    CEditHarness h("    ab|");
    // Enter leaves two steps, the line break labelled Typing and, on top of it, the indentation
    // labelled Auto Indent. The first Undo therefore takes back only the indentation.
    h.view.OnChar(13);
    EXPECT_EQ(UpdateCalls(h.view, ID_EDIT_UNDO, true), (Calls{"enable", "text &Undo Auto Indent\tCtrl+Z"}));
    h.Command(ID_EDIT_UNDO);
    EXPECT_EQ(UpdateCalls(h.view, ID_EDIT_UNDO, true), (Calls{"enable", "text &Undo Typing\tCtrl+Z"}));
    EXPECT_EQ(UpdateCalls(h.view, ID_EDIT_REDO, true), (Calls{"enable", "text &Redo Auto Indent\tCtrl+Y"}));
    h.Key(VK_BACK);
    EXPECT_EQ(UpdateCalls(h.view, ID_EDIT_UNDO, true), (Calls{"enable", "text &Undo Backspace\tCtrl+Z"}));
}

TEST(EditUpdate, UnknownActionGivesEmptyLabel)
{
    CEditHarness h("|");
    int nEndLine, nEndChar;
    // The last argument is the action stored with the record. An action without a label leaves the
    // fixed parts of the menu text in place, hence the space right before the tab, and the same
    // holds once the record moves to Redo.
    h.buffer.InsertString(nullptr, 0, 0, "x", nEndLine, nEndChar, 99);
    EXPECT_EQ(UpdateCalls(h.view, ID_EDIT_UNDO, true), (Calls{"enable", "text &Undo \tCtrl+Z"}));
    h.Command(ID_EDIT_UNDO);
    EXPECT_EQ(UpdateCalls(h.view, ID_EDIT_REDO, true), (Calls{"enable", "text &Redo \tCtrl+Y"}));
}

TEST(EditUpdate, OnlyMenuItemsGetText)
{
    CEditHarness h("|");
    h.Type("ab");
    h.Command(ID_EDIT_UNDO);
    // Typing after an Undo discards what could be redone, so Redo is disabled below.
    h.Type("c");
    // Toolbar buttons and other items: the enabled state only.
    EXPECT_EQ(UpdateCalls(h.view, ID_EDIT_UNDO), Calls{"enable"});
    EXPECT_EQ(UpdateCalls(h.view, ID_EDIT_REDO), Calls{"disable"});
}

TEST(EditUpdate, WithoutBufferUndoAndRedoAreDisabled)
{
    CEditHarness h("a|");
    h.Type("b");
    // The buffer still holds its undo step, but the view can no longer reach it: the items are
    // disabled and the command leaves "ab" unchanged.
    h.view.DisconnectBuffer();
    EXPECT_EQ(UpdateCalls(h.view, ID_EDIT_UNDO, true), (Calls{"disable", "text &Undo\tCtrl+Z"}));
    EXPECT_EQ(UpdateCalls(h.view, ID_EDIT_REDO, true), (Calls{"disable", "text &Redo\tCtrl+Y"}));
    h.Command(ID_EDIT_UNDO);
    EXPECT_EQ(BufferText(h.buffer), "ab");
}

// ---- Undo and Redo ------------------------------------------------------------------------------

TEST(UndoRedo, CaretGoesToStartOfUndoneInsertionAndEndOfRedoneOne)
{
    CEditHarness h("ld |");
    h.Type("a,b");
    // The caret is moved away from the insertion first, so that its later positions can come only
    // from Undo and Redo: column 3, where the text went in, and column 6, behind it.
    h.Mark("|ld a,b");
    h.Command(ID_EDIT_UNDO);
    EXPECT_EQ(h.Text(), "ld |");
    h.Command(ID_EDIT_REDO);
    EXPECT_EQ(h.Text(), "ld a,b|");
    EXPECT_EQ(Pos(h.view.m_ptSelOrigin), "(6,0)");
}

TEST(UndoRedo, ThroughTheKeys)
{
    CEditHarness h("|");
    // This typing makes two steps, "ab" and " cd", so it takes two undo keys to empty the text.
    // Alt+Backspace works as a second key for Undo.
    h.Type("ab cd");
    EXPECT_TRUE(h.Key('Z', FCONTROL));
    EXPECT_EQ(h.Text(), "ab|");
    EXPECT_TRUE(h.Key(VK_BACK, FALT));
    EXPECT_EQ(h.Text(), "|");
    // Nothing left to undo: the key is claimed and does nothing.
    EXPECT_TRUE(h.Key('Z', FCONTROL));
    EXPECT_EQ(h.Text(), "|");
    EXPECT_TRUE(h.Key('Y', FCONTROL));
    EXPECT_TRUE(h.Key('Y', FCONTROL));
    EXPECT_EQ(h.Text(), "ab cd|");
    // A third Redo has nothing left to do; like Undo, the key is still claimed.
    EXPECT_TRUE(h.Key('Y', FCONTROL));
    EXPECT_EQ(h.Text(), "ab cd|");
}

TEST(UndoRedo, ReadOnlyTextStaysAndItemsStayEnabled)
{
    CEditHarness h("|");
    h.Type("ab cd");
    // One of the two typed steps is undone, so both Undo and Redo have something they could do.
    // Without that, the unchanged text below would prove nothing about the read-only state.
    h.Command(ID_EDIT_UNDO);
    // The caret is set between the letters so that a refused command that still moved it would
    // show.
    h.Mark("a|b");
    h.buffer.SetReadOnly();
    h.Command(ID_EDIT_UNDO);
    EXPECT_EQ(h.Text(), "a|b");
    h.Command(ID_EDIT_REDO);
    EXPECT_EQ(h.Text(), "a|b");
    EXPECT_EQ(UpdateCalls(h.view, ID_EDIT_UNDO, true), (Calls{"enable", "text &Undo Typing\tCtrl+Z"}));
    EXPECT_EQ(UpdateCalls(h.view, ID_EDIT_REDO, true), (Calls{"enable", "text &Redo Typing\tCtrl+Y"}));
}

}  // namespace
