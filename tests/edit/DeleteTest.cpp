// Delete and Backspace: one character, the line break between two lines, the selection, the
// ends of the text, and the option that stops Backspace at the start of a line.
#include "tests/edit/EditHarness.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using kxtest::PrintTo;

constexpr int kNothing = -1;

struct DeleteCase {
    const char* name;
    const char* before;
    unsigned vk;  // VK_DELETE or VK_BACK
    bool bStopAtLineStart;
    const char* after;
    int nAction;  // the action recorded, or kNothing
};

const DeleteCase kDeleteCases[] = {
    {"DeleteCharacterAfterCaret", "a|bc", VK_DELETE, false, "a|c", ACTION_DELETE},
    {"DeleteTab", "|\tx", VK_DELETE, false, "|x", ACTION_DELETE},
    {"DeleteAtLineEndJoinsNextLine", "ab|\ncd\nef", VK_DELETE, false, "ab|cd\nef", ACTION_DELETE},
    {"DeleteOnEmptyLineJoins", "|\nab", VK_DELETE, false, "|ab", ACTION_DELETE},
    {"DeleteAtTextEndDoesNothing", "ab\ncd|", VK_DELETE, false, "ab\ncd|", kNothing},
    {"DeleteOnEmptyLastLineDoesNothing", "ab\n|", VK_DELETE, false, "ab\n|", kNothing},
    {"DeleteSelection", "a[bc|d", VK_DELETE, false, "a|d", ACTION_DELETE},
    {"DeleteBackwardSelection", "a|bc[d", VK_DELETE, false, "a|d", ACTION_DELETE},
    {"DeleteSelectionAcrossLines", "a[b\nc\nd|e", VK_DELETE, false, "a|e", ACTION_DELETE},
    {"DeleteSelectionOfLineBreakAtTextEnd", "ab[\n|", VK_DELETE, false, "ab|", ACTION_DELETE},

    {"BackspaceCharacterBeforeCaret", "ab|c", VK_BACK, false, "a|c", ACTION_BACKSPACE},
    {"BackspaceAtLineStartJoinsPreviousLine", "l0\nl1\nl2\nl3\nline4\n|line5", VK_BACK, false,
     "l0\nl1\nl2\nl3\nline4|line5", ACTION_BACKSPACE},
    {"BackspaceJoinsOntoEmptyLine", "\n|ab", VK_BACK, false, "|ab", ACTION_BACKSPACE},
    {"BackspaceAtTextStartDoesNothing", "|ab\ncd", VK_BACK, false, "|ab\ncd", kNothing},
    {"BackspaceStopsAtLineStart", "abc\n|de", VK_BACK, true, "abc\n|de", kNothing},
    {"BackspaceStopsOnlyAtLineStart", "abc\nd|e", VK_BACK, true, "abc\n|e", ACTION_BACKSPACE},
    // A selection goes as with Delete, also with the option set.
    {"BackspaceSelectionIsDelete", "a[bc|d", VK_BACK, false, "a|d", ACTION_DELETE},
    {"BackspaceSelectionAcrossLineStartWithOption", "ab[\n|cd", VK_BACK, true, "ab|cd", ACTION_DELETE},
};

class DeleteTest : public ::testing::TestWithParam<DeleteCase> {};

TEST_P(DeleteTest, TextCaretAndRecord)
{
    const DeleteCase& c = GetParam();
    CEditHarness h(c.before);
    h.view.SetBackspaceStopsAtLineStart(c.bStopAtLineStart);
    ASSERT_TRUE(h.Key(c.vk));
    EXPECT_EQ(h.Text(), c.after);
    EXPECT_EQ(Pos(h.view.m_ptSelOrigin), Pos(h.view.m_ptCaret)) << "the anchor follows the caret";
    EXPECT_EQ(h.LastAction(), c.nAction);
    EXPECT_EQ(h.buffer.UndoRecordCount(), c.nAction == kNothing ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Delete, DeleteTest, ::testing::ValuesIn(kDeleteCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DeleteUndo, JoinedLinesComeBackWithCaretAtTheirEnd)
{
    CEditHarness h("ab\n|cd");
    h.Key(VK_BACK);
    ASSERT_EQ(h.Text(), "ab|cd");
    h.Command(ID_EDIT_UNDO);
    EXPECT_EQ(h.Text(), "ab\n|cd");
}

TEST(DeleteUndo, EachDeleteIsAStep)
{
    CEditHarness h("|abc");
    h.Key(VK_DELETE);
    h.Key(VK_DELETE);
    EXPECT_EQ(h.Text(), "|c");
    EXPECT_EQ(h.UndoTrail(), (std::vector<std::string>{"b|c", "a|bc"}));
}

TEST(DeleteEmptySelection, UsesTheSelectionPointNotTheCaret)
{
    // An empty selection away from the caret: Delete works where the selection is.
    CEditHarness h("abc|d");
    h.view.SetSelRange(CPoint(1, 0), CPoint(1, 0));
    h.Key(VK_DELETE);
    EXPECT_EQ(h.Text(), "a|cd");
}

TEST(BackspaceOption, SetterStoresAndReturnsTheValue)
{
    CEditHarness h("|");
    EXPECT_FALSE(h.view.GetBackspaceStopsAtLineStart());
    EXPECT_TRUE(h.view.SetBackspaceStopsAtLineStart(true));
    EXPECT_TRUE(h.view.m_bBackspaceStopsAtLineStart);
    EXPECT_FALSE(h.view.SetBackspaceStopsAtLineStart(false));
    EXPECT_FALSE(h.view.GetBackspaceStopsAtLineStart());
}

TEST(BackspaceAtStop, StillCollapsesTheAnchor)
{
    // Nothing is deleted, but the anchor comes to the caret, so Shift movements start there.
    CEditHarness h("ab\n|cd");
    h.view.SetSelOrigin(CPoint(1, 0));
    h.view.SetBackspaceStopsAtLineStart(true);
    h.Key(VK_BACK);
    EXPECT_EQ(Pos(h.view.m_ptSelOrigin), "(0,1)");
}

}  // namespace
