// Tab and Shift+Tab: indenting and unindenting a block of whole lines, inserting a tab, and
// moving to the next or previous tab stop without a change.
#include "tests/edit/EditHarness.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using kxtest::PrintTo;

// "line0" … "line<n-1>" with the given lines replaced by marked text.
std::string Lines(int nCount, std::vector<std::pair<int, std::string>> marked)
{
    std::string text;
    for (int i = 0; i < nCount; ++i) {
        std::string line = "line" + std::to_string(i);
        for (const auto& [nLine, s] : marked)
            if (nLine == i)
                line = s;
        text += (i ? "\n" : "") + line;
    }
    return text;
}

struct BlockCase {
    const char* name;
    std::string before;
    unsigned fModifiers;  // 0: Tab, FSHIFT: Shift+Tab
    std::string after;
};

const BlockCase kBlockCases[] = {
    // A selection ending at the start of a line leaves that line out.
    {"TabEndingAtLineStart", Lines(10, {{2, "lin[e2"}, {5, "|line5"}}), 0,
     Lines(10, {{2, "[\tline2"}, {3, "\tline3"}, {4, "\tline4"}, {5, "|line5"}})},
    {"TabBackwardSelection", Lines(10, {{2, "lin|e2"}, {5, "[line5"}}), 0,
     Lines(10, {{2, "[\tline2"}, {3, "\tline3"}, {4, "\tline4"}, {5, "|line5"}})},
    // Otherwise the last line is in, and the selection ends at the start of the next line.
    {"TabEndingInsideLine", Lines(10, {{2, "lin[e2"}, {5, "l|ine5"}}), 0,
     Lines(10, {{2, "[\tline2"}, {3, "\tline3"}, {4, "\tline4"}, {5, "\tline5"}, {6, "|line6"}})},
    // On the last line of the text it ends at the end of that line.
    {"TabEndingInsideLastLine", Lines(6, {{2, "lin[e2"}, {5, "l|ine5"}}), 0,
     Lines(6, {{2, "[\tline2"}, {3, "\tline3"}, {4, "\tline4"}, {5, "\tline5|"}})},
    {"TabEndingAtEndOfLastLine", "[ab\ncd|", 0, "[\tab\n\tcd|"},
    {"TabIndentsEmptyLines", "[ab\n\ncd|", 0, "[\tab\n\t\n\tcd|"},
    {"TabTwoLinesEndingAtLineStart", "a[b\n|cd", 0, "[\tab\n|cd"},

    {"ShiftTabRemovalRules", "[      six\n  \tmix\n\t\ttabs\nabc\n\n    four\n   \tx\n     five\n  \n|end", FSHIFT,
     "[  six\nmix\n\ttabs\nabc\n\nfour\nx\n five\n\n|end"},
    {"ShiftTabSpacesThenTabAfterFullWidth", "[    \tx\n|y", FSHIFT, "[\tx\n|y"},
    {"ShiftTabEndingInsideLastLine", "a[b\n\tc|d", FSHIFT, "[ab\ncd|"},
    {"ShiftTabKeepsBlankInsideLine", "[a \tb\n|", FSHIFT, "[a \tb\n|"},
};

class BlockTest : public ::testing::TestWithParam<BlockCase> {};

TEST_P(BlockTest, LinesAndSelection)
{
    const BlockCase& c = GetParam();
    CEditHarness h(c.before);
    ASSERT_TRUE(h.Key(VK_TAB, c.fModifiers));
    EXPECT_EQ(h.Text(), c.after);

    // The whole block is one step; Undo restores every line.
    const std::vector<std::string> trail = h.UndoTrail();
    ASSERT_LE(trail.size(), 1u);
    EXPECT_EQ(BufferText(h.buffer), ParseMarked(c.before).text);
}

INSTANTIATE_TEST_SUITE_P(Indent, BlockTest, ::testing::ValuesIn(kBlockCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BlockAnchor, StaysOnItsCharacter)
{
    // The block does not move the anchor; the inserted tabs move it along with its text.
    CEditHarness h("ab\nli[ne\nx|y\nz");
    h.Key(VK_TAB);
    EXPECT_EQ(Pos(h.view.m_ptSelOrigin), "(3,1)");
    h.Key(VK_TAB, FSHIFT);
    EXPECT_EQ(Pos(h.view.m_ptSelOrigin), "(2,1)");

    CEditHarness back("ab\nli|ne\nxy\n[z");
    back.Key(VK_TAB);
    EXPECT_EQ(back.Text(), "ab\n[\tline\n\txy\n|z");
    EXPECT_EQ(Pos(back.view.m_ptSelOrigin), "(0,3)");
}

TEST(BlockRecords, IndentAndUnindentAreIndentSteps)
{
    CEditHarness h("[  ab\n  cd|");
    h.Key(VK_TAB);
    EXPECT_EQ(h.buffer.UndoRecordCount(), 2);
    EXPECT_EQ(h.LastAction(), ACTION_INDENT);
    h.Key(VK_TAB, FSHIFT);
    h.Key(VK_TAB, FSHIFT);
    EXPECT_EQ(h.Text(), "[ab\ncd|");
    EXPECT_EQ(h.LastAction(), ACTION_INDENT);
    EXPECT_EQ(h.UndoTrail().size(), 3u);
}

TEST(BlockScrollBar, HeldDuringTheLoopAndUpdatedOnce)
{
    CEditHarness h("[a\nb\nc\nd\ne|", 20 + 80, 480);
    h.view.m_holdAtChange.clear();
    h.wnd.ClearLog();
    h.Key(VK_TAB);
    EXPECT_EQ(h.view.m_holdAtChange, std::vector<bool>(5, true));
    EXPECT_FALSE(h.view.m_bHoldHorzScroll);
    const std::vector<std::string> bars = h.wnd.LogOf("scrollbar H range");
    EXPECT_EQ(bars.size(), 1u);

    h.view.m_holdAtChange.clear();
    h.Key(VK_TAB, FSHIFT);
    EXPECT_EQ(h.view.m_holdAtChange, std::vector<bool>(5, true));
    EXPECT_FALSE(h.view.m_bHoldHorzScroll);
}

struct TabCase {
    const char* name;
    const char* before;
    bool bOverwrite;
    unsigned fModifiers;
    const char* after;
    int nRecords;  // records written
};

const TabCase kTabCases[] = {
    {"TabInsertsTab", "ab|c", false, 0, "ab\t|c", 1},
    {"TabReplacesSelectionInLine", "a[bc|d", false, 0, "a\t|d", 2},
    {"TabInOverwriteAtLineEndInserts", "ab|", true, 0, "ab\t|", 1},
    // Overwrite mode moves to the next tab stop without a change.
    {"OverwriteTabStepsOverTab", "|ab\tcd", true, 0, "ab\t|cd", 0},
    {"OverwriteTabToStopAfterTab", "ab\t|cd", true, 0, "ab\tcd|", 0},
    {"OverwriteTabFromColumn1", "a|bcdefg", true, 0, "abcd|efg", 0},
    {"OverwriteTabFromStopGoesFullWidth", "abcd|efghi", true, 0, "abcdefgh|i", 0},
    {"OverwriteTabInsideSelectionMovesFromCaret", "a[bc|de", true, 0, "abcd|e", 0},
    // Shift+Tab moves back to the previous tab stop.
    {"ShiftTabFromColumn6", "abcdef|gh", false, FSHIFT, "abcd|efgh", 0},
    {"ShiftTabFromColumn4", "abcd|ef", false, FSHIFT, "|abcdef", 0},
    {"ShiftTabAtLineStart", "ab\n|cd", false, FSHIFT, "ab\n|cd", 0},
    {"ShiftTabAfterTab", "\tab|c", false, FSHIFT, "\t|abc", 0},
    {"ShiftTabOverSecondTab", "\t\t|x", false, FSHIFT, "\t|\tx", 0},
    {"ShiftTabToStopBeforeTab", "a\tb|", false, FSHIFT, "a\t|b", 0},
    {"ShiftTabFromTabStopAfterShortTab", "ab\t|x", false, FSHIFT, "|ab\tx", 0},
    {"ShiftTabInsideSelectionCollapses", "ab[cdef|g", false, FSHIFT, "abcd|efg", 0},
    {"ShiftTabInOverwriteMode", "abcdef|", true, FSHIFT, "abcd|ef", 0},
};

class TabTest : public ::testing::TestWithParam<TabCase> {};

TEST_P(TabTest, TextAndCaret)
{
    const TabCase& c = GetParam();
    CEditHarness h(c.before);
    h.view.m_bOverwrite = c.bOverwrite;
    ASSERT_TRUE(h.Key(VK_TAB, c.fModifiers));
    EXPECT_EQ(h.Text(), c.after);
    EXPECT_EQ(Pos(h.view.m_ptSelOrigin), Pos(h.view.m_ptCaret)) << "the anchor follows the caret";
    EXPECT_EQ(h.buffer.UndoRecordCount(), c.nRecords);
}

INSTANTIATE_TEST_SUITE_P(Indent, TabTest, ::testing::ValuesIn(kTabCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TabUndo, TabReplacingSelectionIsOneStep)
{
    CEditHarness h("a[bc|d");
    h.Key(VK_TAB);
    EXPECT_EQ(h.LastAction(), ACTION_TYPING);
    EXPECT_EQ(h.UndoTrail(), (std::vector<std::string>{"abc|d"}));
}

TEST(TabStops, FollowTheViewTabWidth)
{
    struct CWideTabs : CEditProbe {
        CWideTabs() { m_nTabWidth = 8; }
        void ResetViewState() override
        {
            CEditProbe::ResetViewState();
            m_nTabWidth = 8;
        }
    };
    CViewHarness<CWideTabs> h("abcdefghij\n          x");
    h.view.PlaceCaret(CPoint(9, 0));
    h.view.CollapseAt(CPoint(9, 0));
    h.view.OnCmdMsg(CMD_UNINDENT, nullptr);
    EXPECT_EQ(Pos(h.view.m_ptCaret), "(8,0)");
    h.view.OnCmdMsg(CMD_UNINDENT, nullptr);
    EXPECT_EQ(Pos(h.view.m_ptCaret), "(0,0)");

    // Ten spaces lose eight.
    h.view.SetSelRange(CPoint(0, 0), CPoint(11, 1));
    h.view.OnCmdMsg(CMD_UNINDENT, nullptr);
    EXPECT_EQ(BufferText(h.buffer), "abcdefghij\n  x");
}

}  // namespace
