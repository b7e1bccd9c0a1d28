// Enter: breaking the line, overwrite mode stepping down, read-only texts, the automatic
// indentation with its undo step, and groups that record nothing not indenting again.
#include "tests/edit/EditHarness.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using kxtest::PrintTo;

std::string TenLines(int nCaretLine)
{
    std::string text;
    for (int i = 0; i < 10; ++i)
        text += (i ? "\nline" : "line") + std::to_string(i) + (i == nCaretLine ? "|" : "");
    return text;
}

std::string TenLinesWith(int nLine, std::string_view marked)
{
    std::string text;
    for (int i = 0; i < 10; ++i)
        text += (i ? "\n" : "") + (i == nLine ? std::string(marked) : "line" + std::to_string(i));
    return text;
}

struct EnterCase {
    const char* name;
    std::string before;
    bool bOverwrite;
    bool bReadOnly;
    std::string after;
    std::vector<std::string> trail;  // the text after each Undo
};

const EnterCase kEnterCases[] = {
    {"SplitsLine", "ab|cd", false, false, "ab\n|cd", {"ab|cd"}},
    {"AtTextStart", "|ab", false, false, "\n|ab", {"|ab"}},
    {"InEmptyText", "|", false, false, "\n|", {"|"}},
    {"ReplacesSelectionInOneStep", "ab[cd|ef", false, false, "ab\n|ef", {"abcd|ef"}},
    {"ReplacesSelectionAcrossLines", "a[b\nc|d", false, false, "a\n|d", {"ab\nc|d"}},
    // The indentation of the split line is copied, and is undone before the line break.
    {"CopiesFourSpaces", "    ld a,b|", false, false, "    ld a,b\n    |", {"    ld a,b\n|", "    ld a,b|"}},
    {"CopiesTab", "\tld a,b|", false, false, "\tld a,b\n\t|", {"\tld a,b\n|", "\tld a,b|"}},
    {"CopiesMixedBlanks", " \t ret|", false, false, " \t ret\n \t |", {" \t ret\n|", " \t ret|"}},
    {"CopiesFormFeedAndVerticalTab", "\f\vx|", false, false, "\f\vx\n\f\v|", {"\f\vx\n|", "\f\vx|"}},
    {"LineOfOnlyBlanksIsAllIndentation", "   |", false, false, "   \n   |", {"   \n|", "   |"}},
    {"IndentedNextLineIsNotLookedAt", "ab|\n    cd", false, false, "ab\n|\n    cd", {"ab|\n    cd"}},
    // The split keeps two spaces above; the new line has the other two and gets two more.
    {"SplitInsideIndentation", "  |  x", false, false, "  \n  |  x", {"  \n|  x", "  |  x"}},
    {"SplitAtLineStartOfIndentedLine", "|    x", false, false, "\n|    x", {"|    x"}},
    // Overwrite mode steps down without a change, and leaves any selection behind.
    {"OverwriteStepsDown", TenLines(3), true, false, TenLinesWith(4, "|line4"), {}},
    {"OverwriteStepsDownFromSelection", "a[b|c\nd", true, false, "abc\n|d", {}},
    {"OverwriteStepsDownInReadOnlyText", "a|b\ncd", true, true, "ab\n|cd", {}},
    {"OverwriteBreaksLastLineWithoutIndent", "ab\n    c|d", true, false, "ab\n    c\n|d", {"ab\n    c|d"}},
    {"OverwriteBreaksTenthLine", TenLines(9), true, false, TenLinesWith(9, "line9\n|"), {TenLines(9)}},
    {"OverwriteOnLastLineOfReadOnlyText", "ab|", true, true, "ab|", {}},
    {"ReadOnlyChangesNothing", "  a[b|c", false, true, "  a[b|c", {}},
};

class EnterTest : public ::testing::TestWithParam<EnterCase> {};

TEST_P(EnterTest, TextCaretAndUndoSteps)
{
    const EnterCase& c = GetParam();
    CEditHarness h(c.before);
    h.view.m_bOverwrite = c.bOverwrite;
    h.buffer.SetReadOnly(c.bReadOnly);
    h.view.OnChar(13);
    EXPECT_EQ(h.Text(), c.after);

    h.buffer.SetReadOnly(false);
    EXPECT_EQ(h.UndoTrail(), c.trail);
}

INSTANTIATE_TEST_SUITE_P(Enter, EnterTest, ::testing::ValuesIn(kEnterCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EnterRecords, LineBreakIsTypingAndIndentationIsAutoIndent)
{
    CEditHarness h("\tnop|");
    h.view.OnChar(13);
    ASSERT_EQ(h.buffer.UndoRecordCount(), 2);
    const UndoRecord& lineBreak = h.buffer.GetUndoRecord(0);
    const UndoRecord& indent = h.buffer.GetUndoRecord(1);
    EXPECT_EQ(lineBreak.action, ACTION_TYPING);
    EXPECT_EQ(lineBreak.text, "\r\n");
    EXPECT_EQ(indent.action, ACTION_AUTO_INDENT);
    EXPECT_EQ(indent.text, "\t");
    EXPECT_TRUE(indent.StartsGroup());
    EXPECT_EQ(Pos(h.view.m_ptSelOrigin), "(1,1)");
}

TEST(EnterRecords, ReadOnlyTextRecordsNothing)
{
    CEditHarness h("    ab|");
    h.Type("c");
    h.buffer.SetReadOnly();
    h.view.OnChar(13);
    EXPECT_EQ(h.buffer.UndoRecordCount(), 1);
    EXPECT_EQ(h.Text(), "    abc|");
}

TEST(EnterRecords, RedoBringsBackLineBreakThenIndentation)
{
    CEditHarness h("  x|");
    h.view.OnChar(13);
    h.UndoTrail();
    h.Command(ID_EDIT_REDO);
    EXPECT_EQ(h.Text(), "  x\n|");
    h.Command(ID_EDIT_REDO);
    EXPECT_EQ(h.Text(), "  x\n  |");
}

// Each row first leaves the last applied record a typed line break with the caret after it
// and indentation above (Enter, then Undo of the indentation), then closes a group that
// records nothing. The indentation must not come back.
struct EmptyGroupCase {
    const char* name;
    std::function<void(CEditHarness&)> act;
};

const EmptyGroupCase kEmptyGroupCases[] = {
    {"PasteWithUnreadableClipboard",
     [](CEditHarness& h) {
         h.wnd.m_clipboard.m_text = "x";
         h.wnd.m_clipboard.m_bLocked = true;
         h.Command(ID_EDIT_PASTE);
     }},
    {"PasteWithNothingOnClipboard", [](CEditHarness& h) { h.Command(ID_EDIT_PASTE); }},
    {"EnterInReadOnlyText",
     [](CEditHarness& h) {
         h.buffer.SetReadOnly();
         h.view.OnChar(13);
         h.buffer.SetReadOnly(false);
     }},
    // A drag from this view that ends without a drop closes its group with nothing in it.
    {"GroupClosedWithoutChange",
     [](CEditHarness& h) {
         h.buffer.OpenUndoGroup(false);
         h.buffer.CloseUndoGroup(&h.view);
     }},
    {"MergingGroupClosedWithoutChange",
     [](CEditHarness& h) {
         h.buffer.OpenUndoGroup(true);
         h.buffer.CloseUndoGroup(&h.view);
     }},
};

class EmptyGroupTest : public ::testing::TestWithParam<EmptyGroupCase> {};

TEST_P(EmptyGroupTest, DoesNotIndentAgain)
{
    CEditHarness h("    ab|\ncd");
    h.view.OnChar(13);
    ASSERT_EQ(h.Text(), "    ab\n    |\ncd");
    h.Command(ID_EDIT_UNDO);
    ASSERT_EQ(h.Text(), "    ab\n|\ncd");
    ASSERT_EQ(h.LastAction(), ACTION_TYPING);

    GetParam().act(h);
    EXPECT_EQ(h.Text(), "    ab\n|\ncd");
    EXPECT_EQ(h.buffer.UndoRecordCount(), 2);
    EXPECT_TRUE(h.buffer.HasRedo()) << "nothing was recorded, so the undone step can still be redone";
}

INSTANTIATE_TEST_SUITE_P(Enter, EmptyGroupTest, ::testing::ValuesIn(kEmptyGroupCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EmptyGroup, AfterEnterOnUnindentedLineCaretElsewhere)
{
    // The line break of "ab" is the last record; the caret then moves below an indented line.
    CEditHarness h("ab|\n    cd\nef");
    h.view.OnChar(13);
    ASSERT_EQ(h.Text(), "ab\n|\n    cd\nef");
    h.Mark("ab\n\n    cd\n|ef");
    h.Command(ID_EDIT_PASTE);
    EXPECT_EQ(h.Text(), "ab\n\n    cd\n|ef");
    EXPECT_EQ(h.buffer.UndoRecordCount(), 1);
}

}  // namespace
