// Toolbar 128: its buttons and gaps in order, and the button size.
#include "res/Toolbar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

TEST(Toolbar, ButtonsAndSeparatorsInOrder) {
    const ToolbarResource* pBar = FindToolbar(128);
    ASSERT_NE(pBar, nullptr);
    EXPECT_EQ(pBar->nID, 128u);
    const std::vector<unsigned> expected = {
        57600, 57601, 57603, 57607, 0,      // New, Open, Save, Print
        57635, 57634, 57637, 0,             // Cut, Copy, Paste
        57643, 57644, 0,                    // Undo, Redo
        57636, 57640, 37126, 57641, 0,      // Find, Find Next, Find Previous, Replace
        37223, 37224, 37225, 37226,         // the unnumbered marks
    };
    EXPECT_EQ(std::vector<unsigned>(pBar->buttons.begin(), pBar->buttons.end()), expected);
    EXPECT_EQ(std::count_if(pBar->buttons.begin(), pBar->buttons.end(), [](unsigned n) { return n != 0; }),
              17);
}

TEST(Toolbar, ButtonSize) {
    const ToolbarResource* pBar = FindToolbar(128);
    ASSERT_NE(pBar, nullptr);
    EXPECT_EQ(pBar->nButtonWidth, 16u);
    EXPECT_EQ(pBar->nButtonHeight, 15u);
}

TEST(Toolbar, OnlyTheMainFrameHasOne) {
    for (unsigned nID : {0u, 129u, 22901u})
        EXPECT_EQ(FindToolbar(nID), nullptr) << nID;
}

}  // namespace
