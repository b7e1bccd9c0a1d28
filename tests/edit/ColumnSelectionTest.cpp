// The column selection: the rectangle that Alt+Shift with the movement keys and Alt with a drag
// select, over tabs, short rows and UTF-8 text; Copy, Cut, Delete, Backspace, typing and Paste on
// it, each one undo step; and the normal moves that end it.
#include "tests/edit/EditHarness.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using kxtest::PrintTo;

constexpr unsigned FALTSHIFT = FALT | FSHIFT;

// Alt+Shift with an arrow: 'd' Down, 'u' Up, 'r' Right, 'l' Left, 'h' Home, 'e' End.
void ColumnKeys(CEditHarness& h, std::string_view keys)
{
    for (char k : keys) {
        const unsigned vk = k == 'd' ? VK_DOWN : k == 'u' ? VK_UP : k == 'r' ? VK_RIGHT : k == 'l' ? VK_LEFT
                          : k == 'h' ? VK_HOME : VK_END;
        ASSERT_TRUE(h.Key(vk, FALTSHIFT)) << k;
    }
}

enum class Op { Copy, Cut, Delete, Backspace, Type, Paste };

struct ColumnCase {
    const char* name;
    const char* before;  // the caret where the rectangle starts; tabs are 4 cells
    const char* keys;    // as ColumnKeys reads them
    Op op;
    const char* input;      // typed characters, or the clipboard's text before Paste
    const char* text;       // the text after the operation (lines joined by LF)
    const char* clipboard;  // the clipboard after Copy or Cut
};

const ColumnCase kColumnCases[] = {
    {"copy_three_by_three", "a|bcdef\nghijkl\nmnopqr\nstu", "ddrrr", Op::Copy, "", "abcdef\nghijkl\nmnopqr\nstu",
     "bcd\r\nhij\r\nnop"},
    {"copy_backwards_from_the_bottom_right", "abcdef\nghijkl\nmnop|qr", "uulll", Op::Copy, "",
     "abcdef\nghijkl\nmnopqr", "bcd\r\nhij\r\nnop"},
    // A tab is in the rectangle when it covers at least half of the cells it spans there.
    {"tabs_count_as_their_cells", "a|b\tcd\n\tefgh\nxy", "drrrr", Op::Copy, "", "ab\tcd\n\tefgh\nxy",
     "b\tc\r\n\te"},
    {"short_rows_give_what_they_have", "ab|cdef\nab\nabc\nabcdef", "dddrr", Op::Copy, "",
     "abcdef\nab\nabc\nabcdef", "cd\r\n\r\nc\r\ncd"},
    {"end_takes_the_caret_line_to_its_end", "ab|cdef\nabcdefgh", "de", Op::Copy, "", "abcdef\nabcdefgh",
     "cdef\r\ncdefgh"},
    {"home_takes_the_rectangle_to_column_0", "abc|def\nabcdef", "dh", Op::Copy, "", "abcdef\nabcdef",
     "abc\r\nabc"},
    {"cut", "a|bcdef\nghijkl\nmnopqr", "ddrrr", Op::Cut, "", "aef\ngkl\nmqr", "bcd\r\nhij\r\nnop"},
    {"delete", "a|bcdef\nghijkl\nmnopqr", "ddrrr", Op::Delete, "", "aef\ngkl\nmqr", nullptr},
    {"backspace", "a|bcdef\nghijkl", "drr", Op::Backspace, "", "adef\ngjkl", nullptr},
    {"delete_over_short_rows", "ab|cdef\na\nabcdef", "ddrr", Op::Delete, "", "abef\na\nabef", nullptr},
    {"delete_over_a_tab", "a|b\tcd\n\tefgh", "drrrr", Op::Delete, "", "ad\nfgh", nullptr},
    // An empty rectangle is a caret on every row.
    {"delete_in_an_empty_rectangle", "a|bc\nabc\na", "dd", Op::Delete, "", "ac\nac\na", nullptr},
    {"backspace_in_an_empty_rectangle", "ab|c\na\nabc", "dd", Op::Backspace, "", "ac\na\nac", nullptr},
    {"type_in_an_empty_rectangle", "|ab\ncd\nef", "dd", Op::Type, "x;", "x;ab\nx;cd\nx;ef", nullptr},
    {"type_over_the_cells", "a|bc\ndef", "dr", Op::Type, "Z", "aZc\ndZf", nullptr},
    {"type_on_short_rows_goes_at_their_end", "ab|c\na\nabc", "dd", Op::Type, "Z", "abZc\naZ\nabZc", nullptr},
    {"paste_one_line_on_every_row", "a|bc\ndef", "dr", Op::Paste, "XY", "aXYc\ndXYf", nullptr},
    {"paste_one_line_with_its_line_end", "a|bc\ndef", "d", Op::Paste, "XY\r\n", "aXYbc\ndXYef", nullptr},
    {"paste_lines_row_by_row", "a|bc\ndef\nghi", "ddr", Op::Paste, "1\r\n2\r\n3", "a1c\nd2f\ng3i", nullptr},
    {"paste_fewer_lines_than_rows", "a|bc\ndef\nghi", "ddr", Op::Paste, "1\r\n2", "a1c\nd2f\ngi", nullptr},
    {"paste_lines_past_the_end_of_the_text", "a|bc\ndef", "d", Op::Paste, "1\r\n2\r\n3", "a1bc\nd2ef\n 3",
     nullptr},
};

class ColumnSelection : public testing::TestWithParam<ColumnCase> {};

TEST_P(ColumnSelection, TextClipboardAndUndo)
{
    const ColumnCase& c = GetParam();
    CEditHarness h(c.before);
    ColumnKeys(h, c.keys);
    ASSERT_TRUE(h.view.HasColumnSelection());
    switch (c.op) {
    case Op::Copy:
        h.Key('C', FCONTROL);
        break;
    case Op::Cut:
        h.Key('X', FCONTROL);
        break;
    case Op::Delete:
        h.Key(VK_DELETE);
        break;
    case Op::Backspace:
        h.Key(VK_BACK);
        break;
    case Op::Type:
        h.Type(c.input);
        break;
    case Op::Paste:
        h.wnd.m_clipboard.m_text = c.input;
        h.Key('V', FCONTROL);
        break;
    }
    EXPECT_EQ(BufferText(h.buffer), c.text);
    if (c.clipboard) {
        ASSERT_TRUE(h.wnd.m_clipboard.m_text.has_value());
        EXPECT_EQ(*h.wnd.m_clipboard.m_text, c.clipboard);
    }
    // Each key is one step: a typed character on every row, a paste, a deletion.
    const size_t nSteps = c.op == Op::Copy ? 0 : c.op == Op::Type ? std::string_view(c.input).size() : 1;
    EXPECT_EQ(h.UndoTrail().size(), nSteps);
    EXPECT_EQ(BufferText(h.buffer), ParseMarked(c.before).text);
}

INSTANTIATE_TEST_SUITE_P(Column, ColumnSelection, testing::ValuesIn(kColumnCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ColumnSelectionEdit, TheRectangleStaysAsTheEmptyColumnAfterAnEdit)
{
    CEditHarness h("a|bcdef\nghijkl\nmnopqr");
    ColumnKeys(h, "ddrrr");
    h.Key(VK_DELETE);
    ASSERT_TRUE(h.view.HasColumnSelection());
    EXPECT_EQ(h.view.GetColumnBlock(), (CVantorTextView::ColumnBlock{0, 2, 1, 1}));
    // So the next character goes on every row again, and so does Backspace.
    h.Type("xy\b");
    EXPECT_EQ(BufferText(h.buffer), "axef\ngxkl\nmxqr");
    EXPECT_EQ(h.view.GetColumnBlock(), (CVantorTextView::ColumnBlock{0, 2, 2, 2}));
    EXPECT_EQ(Pos(h.view.CaretPosition()), "(2,2)");
}

TEST(ColumnSelectionEdit, UndoEndsTheRectangleAndARedoneStepIsWhole)
{
    CEditHarness h("a|bc\ndef");
    ColumnKeys(h, "dr");
    h.Type("Z");
    h.Command(ID_EDIT_UNDO);
    EXPECT_FALSE(h.view.HasColumnSelection());
    EXPECT_EQ(BufferText(h.buffer), "abc\ndef");
    h.Command(ID_EDIT_REDO);
    EXPECT_EQ(BufferText(h.buffer), "aZc\ndZf");
}

TEST(ColumnSelectionEdit, AReadOnlyTextIsCopiedButNotChanged)
{
    CEditHarness h("a|bc\ndef");
    h.buffer.SetReadOnly(true);
    ColumnKeys(h, "dr");
    h.Key('X', FCONTROL);
    h.Key(VK_DELETE);
    h.Type("Z");
    EXPECT_EQ(BufferText(h.buffer), "abc\ndef");
    h.Key('C', FCONTROL);
    EXPECT_EQ(h.wnd.m_clipboard.m_text.value_or(""), "b\r\ne");
}

TEST(ColumnSelectionEdit, ARectangleWithCellsIsThePrimarySelection)
{
    CEditHarness h("a|bc\ndef");
    const int nPublished = h.wnd.m_clipboard.m_nPrimaryPublished;
    ColumnKeys(h, "d");
    EXPECT_EQ(h.wnd.m_clipboard.m_nPrimaryPublished, nPublished) << "nothing to offer without cells";
    ColumnKeys(h, "r");
    EXPECT_EQ(h.wnd.m_clipboard.PrimaryText().value_or(""), "b\r\ne");
    // A middle click pastes it where the pointer is, as the stream selection's text would be.
    h.view.OnMButtonDown(CPoint(20 + 8 * 3, 16 + 8));
    EXPECT_EQ(BufferText(h.buffer), "abc\ndefb\ne");
}

TEST(ColumnSelectionEdit, CopyAndCutAreOffTillTheRectangleHasCells)
{
    CEditHarness h("a|bc\ndef");
    ColumnKeys(h, "d");
    EXPECT_EQ(UpdateCalls(h.view, ID_EDIT_COPY), std::vector<std::string>{"disable"});
    EXPECT_EQ(UpdateCalls(h.view, ID_EDIT_CUT), std::vector<std::string>{"disable"});
    ColumnKeys(h, "r");
    EXPECT_EQ(UpdateCalls(h.view, ID_EDIT_COPY), std::vector<std::string>{"enable"});
    EXPECT_EQ(UpdateCalls(h.view, ID_EDIT_CUT), std::vector<std::string>{"enable"});
}

TEST(ColumnSelectionUtf8, CountsCharactersAsTheViewDoes)
{
    CEditHarness h("|a\xe6\x97\xa5\xe6\x9c\xac" "b\nabcde");
    h.buffer.SetEncoding(TextEncoding::Utf8);
    h.Mark("a|\xe6\x97\xa5\xe6\x9c\xac" "b\nabcde");
    // Two cells of the wide pair: the first wide character, and "bc" below it.
    ColumnKeys(h, "drr");
    h.Key('C', FCONTROL);
    EXPECT_EQ(h.wnd.m_clipboard.m_text.value_or(""), "\xe6\x97\xa5\r\nbc");
    h.Key(VK_DELETE);
    EXPECT_EQ(BufferText(h.buffer), "a\xe6\x9c\xac" "b\nade");
}

// ---- Moving the rectangle, and what ends it ------------------------------------------------------

TEST(ColumnSelectionMove, KeysMoveTheCaretCornerWithinTheText)
{
    CEditHarness h("ab|c\nabcdef\nab");
    ColumnKeys(h, "uu");  // nothing above the first line
    EXPECT_EQ(h.view.GetColumnBlock(), (CVantorTextView::ColumnBlock{0, 0, 2, 2}));
    ColumnKeys(h, "ddd");  // nor below the last
    EXPECT_EQ(h.view.GetColumnBlock(), (CVantorTextView::ColumnBlock{0, 2, 2, 2}));
    ColumnKeys(h, "rrrrrr");  // the longest line's end is as far as it goes
    EXPECT_EQ(h.view.GetColumnBlock(), (CVantorTextView::ColumnBlock{0, 2, 2, 6}));
    // The caret stands at the character edge of its corner, at the end of a shorter line.
    EXPECT_EQ(Pos(h.view.CaretPosition()), "(2,2)");
    ColumnKeys(h, "hl");
    EXPECT_EQ(h.view.GetColumnBlock(), (CVantorTextView::ColumnBlock{0, 2, 0, 2}));
    h.Key(VK_NEXT, FALTSHIFT);
    h.Key(VK_PRIOR, FALTSHIFT);
    EXPECT_EQ(h.view.GetColumnBlock(), (CVantorTextView::ColumnBlock{0, 0, 0, 2}));
}

TEST(ColumnSelectionMove, ANormalMoveOrClickEndsItAndTheStreamSelectionIsAsBefore)
{
    CEditHarness h("a|bc\ndef\nghi");
    ColumnKeys(h, "dr");
    EXPECT_FALSE(h.view.HasSelection());
    h.Key(VK_RIGHT, FSHIFT);
    EXPECT_FALSE(h.view.HasColumnSelection());
    EXPECT_EQ(h.Text(), "abc\nde[f|\nghi");

    ColumnKeys(h, "d");
    ASSERT_TRUE(h.view.HasColumnSelection());
    h.view.OnLButtonDown(CPoint(20 + 8 * 1, 8));
    h.view.OnLButtonUp(CPoint(20 + 8 * 1, 8));
    EXPECT_FALSE(h.view.HasColumnSelection());
    // Delete is the plain Delete again.
    h.Key(VK_DELETE);
    EXPECT_EQ(BufferText(h.buffer), "ac\ndef\nghi");

    ColumnKeys(h, "d");
    h.Command(ID_EDIT_SELECT_ALL);
    EXPECT_FALSE(h.view.HasColumnSelection());
}

TEST(ColumnSelectionMove, AnEditInAnotherPaneEndsIt)
{
    CEditHarness h("a|bc\ndef");
    ColumnKeys(h, "dr");
    CExtraPane<CEditProbe> other(h.buffer);
    other.view.PlaceCaret(CPoint(0, 0));
    other.view.OnChar('x');
    EXPECT_FALSE(h.view.HasColumnSelection());
}

TEST(ColumnSelectionMouse, AltWithADragSelectsTheRectangle)
{
    CEditHarness h("abcdef\nghijkl\nmnopqr");
    const auto cell = [](int nColumn, int nLine, int dx = 0) { return CPoint(20 + 8 * nColumn + dx, 16 * nLine + 8); };
    h.wnd.m_keysDown[VK_MENU] = true;
    h.view.OnLButtonDown(cell(1, 0));
    h.view.OnMouseMove(cell(3, 1));
    h.view.OnMouseMove(cell(4, 2));
    h.view.OnLButtonUp(cell(4, 2));
    h.wnd.m_keysDown.clear();
    ASSERT_TRUE(h.view.HasColumnSelection());
    EXPECT_EQ(h.view.GetColumnBlock(), (CVantorTextView::ColumnBlock{0, 2, 1, 4}));
    h.Key('C', FCONTROL);
    EXPECT_EQ(h.wnd.m_clipboard.m_text.value_or(""), "bcd\r\nhij\r\nnop");

    // A point in the right half of a cell goes to its right edge, as a click does.
    h.wnd.m_keysDown[VK_MENU] = true;
    h.view.OnLButtonDown(cell(1, 0, 5));
    h.view.OnLButtonUp(cell(2, 1, 1));
    h.wnd.m_keysDown.clear();
    EXPECT_EQ(h.view.GetColumnBlock(), (CVantorTextView::ColumnBlock{0, 1, 2, 2}));
    // Without Alt a press is a plain click again.
    h.view.OnLButtonDown(cell(1, 0));
    h.view.OnLButtonUp(cell(1, 0));
    EXPECT_FALSE(h.view.HasColumnSelection());
}

}  // namespace
