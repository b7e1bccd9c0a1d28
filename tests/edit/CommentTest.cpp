// Toggle Comment (Ctrl+/): which lines take part, the column of "; " over tabs and spaces, blank
// lines, uncommenting, the selection kept over the same lines, and one undo step named "Comment".
#include "tests/edit/EditHarness.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using kxtest::PrintTo;

struct CommentCase {
    const char* name;
    const char* before;  // caret and selection in the harness's notation; tabs are 4 cells
    const char* after;
    bool bBackAgain;  // a second Ctrl+/ gives the text of before again
};

const CommentCase kCommentCases[] = {
    {"caret_line_alone", "ld a,b\n  ld a,|b\nret", "ld a,b\n  ; ld a,|b\nret", true},
    {"caret_at_line_start_stays_before_the_comment", "|  ret", "|  ; ret", true},
    // The least indented line gives the column; a tab that covers it gets the comment before it,
    // so the text after the tab stays in its column.
    {"mixed_indentation", "[    ld a,b\n  ret\n\tnop|", "[  ;   ld a,b\n  ; ret\n; \tnop|", true},
    {"tabs_counted_as_cells", "[\t\tld a,b\n\tret|", "[\t; \tld a,b\n\t; ret|", true},
    {"spaces_then_tab", "[  \tld\n    ret|", "[  \t; ld\n    ; ret|", true},
    {"blank_lines_stay_blank", "[ld a,b\n\n   \n\t\nret|", "[; ld a,b\n\n   \n\t\n; ret|", true},
    {"all_commented_are_uncommented", "[; ld a,b\n  ;ret\n\n    ; nop|", "[ld a,b\n  ret\n\n    nop|", false},
    {"partly_commented_are_all_commented", "[; ld a,b\nret|", "[; ; ld a,b\n; ret|", true},
    {"a_comment_inside_a_line_is_not_a_commented_line", "[ld a,b ; x\n; y|", "[; ld a,b ; x\n; ; y|", true},
    {"selection_ending_at_column_0_leaves_that_line_out", "[ld a,b\nret\n|nop", "[; ld a,b\n; ret\n|nop", true},
    {"backward_selection", "|ld a,b\nre[t", "|; ld a,b\n; re[t", true},
    {"selection_starting_inside_a_line_moves_with_its_text", "  l[d a\n  r|et", "  ; l[d a\n  ; r|et", true},
    {"one_line_selected_to_column_0_of_the_next", "[ret\n|nop", "[; ret\n|nop", true},
};

class CommentToggle : public testing::TestWithParam<CommentCase> {};

TEST_P(CommentToggle, LinesSelectionAndUndo)
{
    const CommentCase& c = GetParam();
    CEditHarness h(c.before);
    ASSERT_TRUE(h.Key(VK_OEM_2, FCONTROL));
    EXPECT_EQ(h.Text(), c.after);

    // One step, named after the command, takes every line back.
    std::string strLabel;
    ASSERT_TRUE(h.buffer.HasUndo());
    h.buffer.UndoLabel(strLabel);
    EXPECT_EQ(strLabel, "Comment");
    EXPECT_EQ(h.UndoTrail().size(), 1u);
    EXPECT_EQ(BufferText(h.buffer), ParseMarked(c.before).text);

    if (c.bBackAgain) {
        h.Mark(c.before);
        h.Key(VK_OEM_2, FCONTROL);
        h.Key(VK_OEM_2, FCONTROL);
        EXPECT_EQ(h.Text(), c.before);
    }
}

INSTANTIATE_TEST_SUITE_P(Comment, CommentToggle, testing::ValuesIn(kCommentCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CommentToggleNothing, OnlyBlankLinesOrAReadOnlyTextChangeNothing)
{
    CEditHarness blank("[\n  \n\t|");
    blank.Key(VK_OEM_2, FCONTROL);
    EXPECT_EQ(blank.Text(), "[\n  \n\t|");
    EXPECT_FALSE(blank.buffer.HasUndo());

    CEditHarness readOnly("|ret");
    readOnly.buffer.SetReadOnly(true);
    readOnly.Key(VK_OEM_2, FCONTROL);
    EXPECT_EQ(readOnly.Text(), "|ret");
    EXPECT_EQ(UpdateCalls(readOnly.view, CMD_TOGGLE_COMMENT), std::vector<std::string>{"disable"});
    readOnly.buffer.SetReadOnly(false);
    EXPECT_EQ(UpdateCalls(readOnly.view, CMD_TOGGLE_COMMENT), std::vector<std::string>{"enable"});
}

TEST(CommentToggleColumn, TheRectangleGivesTheLinesAndStays)
{
    CEditHarness h("ld a,b\n|ret\nnop\nhalt");
    h.Key(VK_DOWN, FALT | FSHIFT);
    h.Key(VK_RIGHT, FALT | FSHIFT);
    h.Key(VK_OEM_2, FCONTROL);
    EXPECT_EQ(BufferText(h.buffer), "ld a,b\n; ret\n; nop\nhalt");
    ASSERT_TRUE(h.view.HasColumnSelection());
    EXPECT_EQ(h.view.GetColumnBlock(), (CVantorTextView::ColumnBlock{1, 2, 0, 1}));
}

}  // namespace
