// Typed characters: insertion at the caret, replacing a selection, overwrite mode, the
// characters that are ignored, and the undo steps that typing makes.
#include "tests/edit/EditHarness.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using kxtest::PrintTo;

struct TypeCase {
    const char* name;
    const char* before;
    bool bOverwrite;
    const char* typed;
    const char* after;
};

const TypeCase kTypeCases[] = {
    {"InsertsAtCaret", "ld a|", false, ",b", "ld a,b|"},
    {"InsertsIntoEmptyText", "|", false, "nop", "nop|"},
    // Characters beyond ASCII make the undecided text UTF-8 (the default setting).
    {"InsertsLatin1CharactersAsUtf8", "d|", false, "\xe9\xff", "d\xc3\xa9\xc3\xbf|"},
    {"ReplacesSelection", "ld [b|,a", false, "c", "ld c|,a"},
    {"ReplacesBackwardSelection", "ld |b[,a", false, "c", "ld c|,a"},
    {"ReplacesSelectionAcrossLines", "a[b\ncd|e", false, "x", "ax|e"},
    {"OverwriteReplacesCharacterUnderCaret", "ab|cd", true, "x", "abx|d"},
    {"OverwriteAtLineEndAppendsAndKeepsLineBreak", "ab|\ncd", true, "xy", "abxy|\ncd"},
    {"OverwriteRunsPastLineEnd", "a|b", true, "xyz", "axyz|"},
    {"OverwriteOverTab", "a|\tb", true, "x", "ax|b"},
    {"OverwriteOverSelectionOnlyReplacesSelection", "a[bc|de", true, "x", "ax|de"},
    {"OverwriteOverBackwardSelection", "a|bc[de", true, "x", "ax|de"},
};

class TypeTest : public ::testing::TestWithParam<TypeCase> {};

TEST_P(TypeTest, TextAndCaret)
{
    const TypeCase& c = GetParam();
    CEditHarness h(c.before);
    h.view.m_bOverwrite = c.bOverwrite;
    h.Type(c.typed);
    EXPECT_EQ(h.Text(), c.after);
    EXPECT_EQ(Pos(h.view.m_ptSelOrigin), Pos(h.view.m_ptCaret)) << "the anchor follows the caret";
}

INSTANTIATE_TEST_SUITE_P(Typing, TypeTest, ::testing::ValuesIn(kTypeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Each row types into the text and then undoes step by step; the trail is the text after each
// Undo. '\b' is the Backspace key, '\t' the Tab key, LF Enter.
struct UndoStepCase {
    const char* name;
    const char* before;
    bool bOverwrite;
    const char* typed;
    std::vector<const char*> trail;
};

const UndoStepCase kUndoStepCases[] = {
    {"SpaceStartsAStep", "|", false, "ab cd", {"ab|", "|"}},
    {"EachWordIsAStep", "|", false, "ab cd ef", {"ab cd|", "ab|", "|"}},
    {"EverySpaceStartsAStep", "|", false, "a  b", {"a |", "a|", "|"}},
    {"LeadingSpaceStep", "x|", false, " ab", {"x|"}},
    // The removed character and the typed one undo together; the caret goes back to the end
    // of the first removed character.
    {"OverwriteIsOneStep", "|abcd", true, "xy", {"a|bcd"}},
    {"ReplacedSelectionIsOneStepWithTyping", "a[bc|d", false, "xy", {"abc|d"}},
    // A character typed right after another change joins that change's step.
    {"CharacterJoinsBackspaceStep", "|", false, "abc\bx", {"abc|", "|"}},
    {"BackspaceIsAStepOfItsOwn", "|", false, "abc\b", {"abc|", "|"}},
    {"CharacterAfterEnterJoinsLineBreak", "ab|", false, "\nx", {"ab|"}},
    {"CharacterAfterTabJoinsTab", "ab|", false, "\tx", {"ab|"}},
};

class UndoStepTest : public ::testing::TestWithParam<UndoStepCase> {};

TEST_P(UndoStepTest, Trail)
{
    const UndoStepCase& c = GetParam();
    CEditHarness h(c.before);
    h.view.m_bOverwrite = c.bOverwrite;
    h.Type(c.typed);
    const std::vector<std::string> expected(c.trail.begin(), c.trail.end());
    EXPECT_EQ(h.UndoTrail(), expected);
}

INSTANTIATE_TEST_SUITE_P(Typing, UndoStepTest, ::testing::ValuesIn(kUndoStepCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TypingRecords, TypedCharactersAreTyping)
{
    CEditHarness h("a[b|c");
    h.view.m_bOverwrite = true;
    h.Type("x");
    h.Type("y");
    // The selection went as "Delete Selection"; the overwritten 'c' and the typed characters
    // are typing.
    ASSERT_EQ(h.buffer.UndoRecordCount(), 4);
    EXPECT_EQ(h.buffer.GetUndoRecord(0).action, ACTION_DELETE_SELECTION);
    EXPECT_EQ(h.buffer.GetUndoRecord(1).action, ACTION_TYPING);
    EXPECT_EQ(h.buffer.GetUndoRecord(2).action, ACTION_TYPING);
    EXPECT_EQ(h.buffer.GetUndoRecord(2).text, "c");
    EXPECT_EQ(h.buffer.GetUndoRecord(3).action, ACTION_TYPING);
    EXPECT_EQ(h.Text(), "axy|");
}

TEST(TypingIgnores, ControlCharactersAsCharacters)
{
    // Tab and Backspace arrive as commands; as characters they, Escape and the other control
    // characters change nothing.
    CEditHarness h("a[b|c");
    for (unsigned c : {1u, 8u, 9u, 10u, 27u, 31u})
        h.view.OnChar(c);
    EXPECT_EQ(h.Text(), "a[b|c");
    EXPECT_FALSE(h.buffer.HasUndo());
}

TEST(TypingIgnores, CharactersWhileAMouseButtonIsDown)
{
    for (unsigned vk : {VK_LBUTTON, VK_RBUTTON}) {
        CEditHarness h("ab|\ncd");
        h.wnd.m_keysDown[vk] = true;
        h.view.OnChar('x');
        h.view.OnChar(13);
        EXPECT_EQ(h.Text(), "ab|\ncd") << "button " << vk;
        EXPECT_FALSE(h.buffer.HasUndo());
        h.wnd.m_keysDown.clear();
        h.view.OnChar('x');
        EXPECT_EQ(h.Text(), "abx|\ncd") << "button " << vk << " released";
    }
}

TEST(TypingScroll, CaretIsScrolledIntoView)
{
    // 10 columns of 8 pixels beside the 20-pixel margin, 3 rows.
    CEditHarness h("|", 20 + 80, 48);
    h.Type("0123456789abc");
    EXPECT_GT(h.view.m_nFirstColumn, 0);
    EXPECT_LE(h.view.m_nFirstColumn, 13);
    EXPECT_GE(h.view.m_nFirstColumn + 10, 13);

    h.Type("\n\n\n\n");
    EXPECT_EQ(h.view.m_ptCaret, CPoint(0, 4));
    EXPECT_EQ(h.view.m_nTopLine, 2);
}

}  // namespace
