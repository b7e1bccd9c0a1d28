// Replacing the selected text as the Replace dialog does it: what is selected afterwards, and the
// two undo steps with their menu texts.
#include "tests/edit/EditHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Calls = std::vector<std::string>;

namespace {

TEST(SubstituteSelection, SelectsTheInsertedTextWithCaretAndAnchorAtItsEnd)
{
    CEditHarness h("ld [a|,b\nnop");
    EXPECT_TRUE(h.view.SubstituteSelection("(hl)"));
    EXPECT_EQ(h.Text(), "ld [(hl)|,b\nnop");
    EXPECT_EQ(Pos(h.view.m_ptSelOrigin), "(7,0)");

    // A backward selection is replaced the same way: the text goes where the selection began.
    h.Mark("ld |(hl)[,b\nnop");
    EXPECT_TRUE(h.view.SubstituteSelection("a"));
    EXPECT_EQ(h.Text(), "ld [a|,b\nnop");
}

TEST(SubstituteSelection, IsTwoUndoStepsNamedReplaceThenDeleteSelection)
{
    CEditHarness h("ld [a|,b");
    ASSERT_TRUE(h.view.SubstituteSelection("hl"));
    EXPECT_EQ(UpdateCalls(h.view, ID_EDIT_UNDO, true), (Calls{"enable", "text &Undo Replace\tCtrl+Z"}));
    h.Command(ID_EDIT_UNDO);
    EXPECT_EQ(h.Text(), "ld |,b");
    EXPECT_EQ(UpdateCalls(h.view, ID_EDIT_UNDO, true), (Calls{"enable", "text &Undo Delete Selection\tCtrl+Z"}));
    h.Command(ID_EDIT_UNDO);
    EXPECT_EQ(h.Text(), "ld a|,b");
    EXPECT_FALSE(h.buffer.HasUndo());
}

TEST(SubstituteSelection, EmptyTextStillRecordsAnInsertionStep)
{
    CEditHarness h("ld [a|,b");
    ASSERT_TRUE(h.view.SubstituteSelection(""));
    EXPECT_EQ(h.Text(), "ld |,b");
    EXPECT_EQ(h.LastAction(), ACTION_REPLACE);
    EXPECT_EQ(h.UndoTrail(), (std::vector<std::string>{"ld |,b", "ld a|,b"}));
}

TEST(SubstituteSelection, WithoutSelectionChangesNothing)
{
    CEditHarness h("ld a|,b");
    EXPECT_FALSE(h.view.SubstituteSelection("hl"));
    EXPECT_EQ(h.Text(), "ld a|,b");
    EXPECT_FALSE(h.buffer.HasUndo());
}

}  // namespace
