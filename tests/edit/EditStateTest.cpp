// The edit view as a whole: a new view, overwrite mode and its reset, the status panes,
// the keys without a handler, the commands it passes on to the text view, and the refusals of
// a read-only text or a view without a buffer.
#include "tests/edit/EditHarness.h"
#include "tests/support/CaseName.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using Calls = std::vector<std::string>;

namespace {

using kxtest::PrintTo;

TEST(EditViewClass, NewViewInsertsAndCannotEditWithoutBuffer)
{
    CVantorEditView view;
    EXPECT_FALSE(view.IsOverwrite());
    EXPECT_FALSE(view.GetBackspaceStopsAtLineStart());
    EXPECT_FALSE(view.CanEdit()) << "no buffer yet";
}

// The mode has no state but the view's flag: the menu command reports it as a check mark, the
// status pane by being enabled or disabled. Two presses of Insert must bring the flag back to
// where it began.
TEST(Overwrite, InsertKeyFlipsModeCheckAndPane)
{
    CEditHarness h("ab|");
    EXPECT_EQ(UpdateCalls(h.view, CMD_TOGGLE_OVERWRITE), Calls{"check 0"});
    EXPECT_EQ(UpdateCalls(h.view, ID_INDICATOR_OVR), Calls{"disable"});

    EXPECT_TRUE(h.Key(VK_INSERT));
    EXPECT_TRUE(h.view.IsOverwrite());
    EXPECT_EQ(UpdateCalls(h.view, CMD_TOGGLE_OVERWRITE), Calls{"check 1"});
    EXPECT_EQ(UpdateCalls(h.view, ID_INDICATOR_OVR), Calls{"enable"});

    EXPECT_TRUE(h.Key(VK_INSERT));
    EXPECT_FALSE(h.view.IsOverwrite());
    EXPECT_EQ(UpdateCalls(h.view, ID_INDICATOR_OVR), Calls{"disable"});
}

TEST(Overwrite, LoadingAFileSwitchesItOffButKeepsBackspaceOption)
{
    CTempDir dir;
    ASSERT_TRUE(dir.IsValid());
    ASSERT_TRUE(WriteFileBytes(dir / "a.asm", "  ld a,b\r\n  ret\r\n"));

    CEditHarness h("x|");
    // Both flags are set to the opposite of a new view's values, so the load has something to
    // clear and something to spare.
    h.view.m_bOverwrite = true;
    h.view.SetBackspaceStopsAtLineStart(true);
    // The old text is released first, while the view stays connected. The load into that same
    // buffer is what must reach the view and end overwrite mode.
    h.buffer.ReleaseAll();
    ASSERT_TRUE(h.buffer.LoadFile((dir / "a.asm").c_str()));
    EXPECT_FALSE(h.view.IsOverwrite());
    EXPECT_TRUE(h.view.GetBackspaceStopsAtLineStart());

    // The reset is also called directly, to show that the Backspace option survives it without a
    // load.
    h.view.ResetViewState();
    EXPECT_TRUE(h.view.GetBackspaceStopsAtLineStart());
}

struct PaneCase {
    const char* name;
    bool bOverwrite;
    bool bReadOnly;
    bool bBuffer;
    // The one call expected from the update handler of the overwrite pane; the next field is the
    // same for the read-only pane.
    const char* ovr;
    const char* read;
};

// The two panes are independent, so both flags appear alone and together. Without a buffer neither
// pane lights up.
const PaneCase kPaneCases[] = {
    {"Insert", false, false, true, "disable", "disable"},
    {"Overwrite", true, false, true, "enable", "disable"},
    {"ReadOnly", false, true, true, "disable", "enable"},
    {"OverwriteReadOnly", true, true, true, "enable", "enable"},
    {"NoBuffer", false, false, false, "disable", "disable"},
};

class PaneTest : public ::testing::TestWithParam<PaneCase> {};

TEST_P(PaneTest, Panes)
{
    const PaneCase& c = GetParam();
    CEditHarness h("ab|");
    h.buffer.SetReadOnly(c.bReadOnly);
    if (!c.bBuffer)
        h.view.DisconnectBuffer();
    // Set after the buffer is connected or disconnected, so the row's mode is the one in force
    // when the panes are asked.
    h.view.m_bOverwrite = c.bOverwrite;
    EXPECT_EQ(UpdateCalls(h.view, IND_BLANK), Calls{"disable"});
    EXPECT_EQ(UpdateCalls(h.view, ID_INDICATOR_OVR), Calls{c.ovr});
    EXPECT_EQ(UpdateCalls(h.view, IND_READ_ONLY), Calls{c.read});
}

// The row's name becomes the end of the test's name, so it must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Panes, PaneTest, ::testing::ValuesIn(kPaneCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Keys, CtrlBackspaceDoesNothing)
{
    CEditHarness h("ld a,b|");
    // Key returning true only means that the keystroke was consumed. The last check below shows
    // that the command itself is left unhandled.
    EXPECT_TRUE(h.Key(VK_BACK, FCONTROL)) << "the key belongs to the view";
    EXPECT_EQ(h.Text(), "ld a,b|");
    EXPECT_FALSE(h.buffer.HasUndo());
    EXPECT_FALSE(h.view.OnCmdMsg(CMD_DELETE_WORD_BACK, nullptr));
}

TEST(Keys, TextViewCommandsStillWork)
{
    CEditHarness h("ld [a|,b");
    h.Command(ID_EDIT_COPY);
    EXPECT_EQ(*h.wnd.m_clipboard.m_text, "a");
    EXPECT_EQ(UpdateCalls(h.view, ID_EDIT_COPY), Calls{"enable"});
    // End moves the caret from column 4 to column 6 and drops the selection, so no anchor is left
    // in the marked text.
    EXPECT_TRUE(h.Key(VK_END));
    EXPECT_EQ(h.Text(), "ld a,b|");
}

// Each row gives one command on a read-only text that has both undo and redo steps; nothing
// may change: text, caret, selection, history.
struct RefusalCase {
    const char* name;
    const char* marked;
    bool bOverwrite;
    std::function<void(CEditHarness&)> act;
};

// Each row would have an effect on an editable text; ShiftTabStopMove, for example, would take the
// caret from column 6 back to column 4. Enter in overwrite mode has no row, because it steps down
// even in a read-only text.
const RefusalCase kRefusalCases[] = {
    {"Typing", "a[b|c\nde", false, [](CEditHarness& h) { h.view.OnChar('x'); }},
    {"TypingOverwrite", "a|bc\nde", true, [](CEditHarness& h) { h.view.OnChar('x'); }},
    {"Enter", "a[b|c\nde", false, [](CEditHarness& h) { h.view.OnChar(13); }},
    {"Delete", "a|bc\nde", false, [](CEditHarness& h) { h.Key(VK_DELETE); }},
    {"DeleteSelection", "a[b|c\nde", false, [](CEditHarness& h) { h.Key(VK_DELETE); }},
    {"Backspace", "ab|c\nde", false, [](CEditHarness& h) { h.Key(VK_BACK); }},
    {"BackspaceAtLineStart", "abc\n|de", false, [](CEditHarness& h) { h.Key(VK_BACK); }},
    {"BackspaceSelection", "a[b|c\nde", false, [](CEditHarness& h) { h.Key(VK_BACK); }},
    {"Tab", "a|bc\nde", false, [](CEditHarness& h) { h.Key(VK_TAB); }},
    {"TabOverSelection", "a[b|c\nde", false, [](CEditHarness& h) { h.Key(VK_TAB); }},
    {"TabBlock", "a[bc\nd|e", false, [](CEditHarness& h) { h.Key(VK_TAB); }},
    {"TabStopMove", "a|bc\nde", true, [](CEditHarness& h) { h.Key(VK_TAB); }},
    {"ShiftTabBlock", "[ abc\n d|e", false, [](CEditHarness& h) { h.Key(VK_TAB, FSHIFT); }},
    {"ShiftTabStopMove", "abcdef|\nde", false, [](CEditHarness& h) { h.Key(VK_TAB, FSHIFT); }},
    {"Cut", "a[b|c\nde", false, [](CEditHarness& h) { h.Key('X', FCONTROL); }},
    {"Paste", "a[b|c\nde", false, [](CEditHarness& h) { h.Key('V', FCONTROL); }},
    {"Undo", "a[b|c\nde", false, [](CEditHarness& h) { h.Key('Z', FCONTROL); }},
    {"Redo", "a[b|c\nde", false, [](CEditHarness& h) { h.Key('Y', FCONTROL); }},
};

class ReadOnlyTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(ReadOnlyTest, ChangesNothing)
{
    const RefusalCase& c = GetParam();
    // The history is made on a line of its own below the marked text: one step to undo, one
    // to redo.
    CEditHarness h(std::string(c.marked) + "\n");
    // Index of the empty line that the added line break makes: "abc\nde\n" has three lines, so
    // this is 2.
    const int nExtra = h.buffer.LineCount() - 1;
    int nEndLine, nEndChar;
    // Two separate insertions give two steps. Undoing the second leaves "y" on the extra line,
    // with "z" waiting for Redo.
    h.buffer.InsertString(nullptr, nExtra, 0, "y", nEndLine, nEndChar, ACTION_TYPING);
    h.buffer.InsertString(nullptr, nExtra, 1, "z", nEndLine, nEndChar, ACTION_TYPING);
    CPoint ptUndone;
    h.buffer.UndoStep(ptUndone);
    // Without both steps the Undo and Redo rows would pass merely because there was nothing to do.
    ASSERT_TRUE(h.buffer.HasUndo() && h.buffer.HasRedo());
    const std::string text = BufferText(h.buffer);
    // The marks are placed again after the history is made. They lie above the extra line, so
    // their positions still fit the text.
    h.Mark(c.marked);
    h.view.m_bOverwrite = c.bOverwrite;
    // Gives Paste something to insert, and lets Cut be caught if it copies the selected "b" over
    // it.
    h.wnd.m_clipboard.m_text = "pasted";
    // Comes after the insertions and the undo, which need an editable text.
    h.buffer.SetReadOnly();
    const std::string before = h.Text();
    // The count alone would miss an Undo or Redo, which moves the position but keeps the records.
    const int nRecords = h.buffer.UndoRecordCount(), nPos = h.buffer.UndoPosition();

    c.act(h);
    // This compares caret and selection along with the text; the next check compares the text
    // alone.
    EXPECT_EQ(h.Text(), before);
    EXPECT_EQ(BufferText(h.buffer), text);
    EXPECT_EQ(h.buffer.UndoRecordCount(), nRecords);
    EXPECT_EQ(h.buffer.UndoPosition(), nPos);
    EXPECT_EQ(*h.wnd.m_clipboard.m_text, "pasted");
}

INSTANTIATE_TEST_SUITE_P(Refusals, ReadOnlyTest, ::testing::ValuesIn(kRefusalCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NoBuffer, CommandsDoNothing)
{
    CEditHarness h("ab|");
    // Only the view lets go. The harness still holds the buffer, so its text and history can be
    // checked afterwards.
    h.view.DisconnectBuffer();
    h.wnd.m_clipboard.m_text = "x";
    h.view.OnChar('x');
    h.view.OnChar(13);
    // The commands are sent directly, without going through the keys.
    for (unsigned nID : {CMD_DELETE_CHAR, CMD_DELETE_BACK, CMD_INDENT, CMD_UNINDENT, ID_EDIT_CUT, ID_EDIT_PASTE,
                         ID_EDIT_UNDO, ID_EDIT_REDO})
        h.Command(nID);
    EXPECT_EQ(BufferText(h.buffer), "ab");
    EXPECT_FALSE(h.buffer.HasUndo());
    EXPECT_FALSE(h.view.CanEdit());
}

TEST(NoBuffer, OverwriteEnterStillStepsDown)
{
    // Without a buffer the view has one empty line, so there is nowhere to go.
    CEditHarness h("ab|\ncd");
    h.view.DisconnectBuffer();
    h.view.m_bOverwrite = true;
    h.view.OnChar(13);
    // Positions read (column,line). With the buffer, Enter would have gone from (2,0) to (0,1);
    // here the caret has to be at the start of the single empty line.
    EXPECT_EQ(Pos(h.view.m_ptCaret), "(0,0)");
}

}  // namespace
