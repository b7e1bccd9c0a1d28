// The caret, the selection, clicks, the status panes and Copy in each kind of document: in a
// UTF-8 one they go by characters (never into one), in an 8-bit one by bytes as always, and an
// undecided (ASCII) one behaves as 8-bit. Rows are named {kind}_{case}.
#include "res/Resource.h"
#include "tests/support/CaseName.h"
#include "tests/support/ViewHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

using kxtest::PrintTo;
using Harness = CViewHarness<>;

// The fake window's cells are 8 × 16 pixels right of the 20-pixel margin: points in the left
// and right half of a column's cell.
constexpr CPoint L(int nColumn, int nLine)
{
    // Cell 1 covers x 28 to 35, so L(1, 0) gives x 29, one pixel in and left of the middle at 32.
    // The y of 4 stays inside the 16-pixel row.
    return CPoint(20 + 8 * nColumn + 1, 16 * nLine + 4);
}
// The same cell as for L, but six pixels in and so right of the middle: R(1, 0) gives x 34. Clicks
// at L and R of one column can therefore land on different sides of a character.
constexpr CPoint R(int nColumn, int nLine)
{
    return CPoint(20 + 8 * nColumn + 6, 16 * nLine + 4);
}

// A focused view of the marked text in a document of the encoding, nRows rows high.
struct CKindHarness : Harness {
    // The base class needs the bare text before the body runs, so the marked string is parsed once
    // for the text and again for the selection. A bar marks the caret, an opening bracket the
    // other end of the selection. The height is 16 pixels a row: nRows = 2 gives 32 pixels.
    CKindHarness(std::string_view marked, TextEncoding enc, int nRows = 30)
        : Harness(ParseMarked(marked).text, 640, 16 * nRows)
    {
        // The encoding comes before the selection, because it decides which byte offsets are
        // character starts. The caret is then placed in a document that already has its kind.
        UseEncoding(*this, enc);
        Focus();
        SetMarked(*this, ParseMarked(marked));
    }
};

// Short names for the rows below. An undecided document holds only ASCII so far, which is why its
// rows have no high bytes.
constexpr TextEncoding kUtf8 = TextEncoding::Utf8;
constexpr TextEncoding kLatin1 = TextEncoding::EightBit;
constexpr TextEncoding kAscii = TextEncoding::Undecided;

// ---- Keys ---------------------------------------------------------------------------------------

struct KeyCase {
    const char* name;
    TextEncoding enc;
    // Marked text, as the harness takes it: the bar and the bracket are not part of the document.
    const char* before;
    // Commands sent one after another to the same view, so a later one starts from the caret the
    // earlier one left.
    std::vector<unsigned> keys;
    const char* after;
    // The page rows pass 2, so that a page is about as small as their two-line text.
    int nRows = 30;
};

// Line moves keep the screen column, page moves the character count. From "日本|x" the caret is at
// column 4 but after two characters, so Page Down lands after "ab". Line Down from column 1 falls
// inside 日, which takes columns 0 and 1, and the caret goes before it. A literal is split after a
// hex escape when the next letter is a hex digit, as in "\x80" "b", or the escape would swallow
// it.
const KeyCase kKeyCases[] = {
    {"utf8_right_over_e_acute", kUtf8, "caf|é x", {CMD_CHAR_RIGHT}, "café| x"},
    {"utf8_left_over_e_acute", kUtf8, "café| x", {CMD_CHAR_LEFT}, "caf|é x"},
    {"utf8_right_over_a_wide_character", kUtf8, "|日本", {CMD_CHAR_RIGHT}, "日|本"},
    {"utf8_left_over_a_wide_character", kUtf8, "日本|", {CMD_CHAR_LEFT}, "日|本"},
    {"utf8_right_over_a_four_byte_character", kUtf8, "a|\xf0\x9f\x98\x80" "b", {CMD_CHAR_RIGHT},
     "a\xf0\x9f\x98\x80|b"},
    {"utf8_right_stops_before_a_combining_mark", kUtf8, "|e\xcc\x81x", {CMD_CHAR_RIGHT}, "e|\xcc\x81x"},
    {"utf8_right_over_a_combining_mark", kUtf8, "e|\xcc\x81x", {CMD_CHAR_RIGHT}, "e\xcc\x81|x"},
    {"utf8_left_over_a_combining_mark", kUtf8, "e\xcc\x81|x", {CMD_CHAR_LEFT}, "e|\xcc\x81x"},
    {"utf8_left_at_line_start_goes_behind_the_last_character", kUtf8, "→\n|x", {CMD_CHAR_LEFT}, "→|\nx"},
    {"utf8_shift_right_twice_selects_both_wide_characters", kUtf8, "|日本 x",
     {CMD_EXT_CHAR_RIGHT, CMD_EXT_CHAR_RIGHT}, "[日本| x"},
    {"utf8_shift_left_over_an_arrow", kUtf8, "a→|b", {CMD_EXT_CHAR_LEFT}, "a|→[b"},
    {"utf8_ctrl_right_over_cafe", kUtf8, "|café x", {CMD_WORD_RIGHT}, "café |x"},
    {"utf8_ctrl_left_over_cafe", kUtf8, "café x|", {CMD_WORD_LEFT, CMD_WORD_LEFT}, "|café x"},
    {"utf8_ctrl_right_over_box_drawing", kUtf8, "|─── x", {CMD_WORD_RIGHT}, "─── |x"},
    {"utf8_ctrl_right_stops_at_punctuation_after_wide", kUtf8, "|日本,x", {CMD_WORD_RIGHT}, "日本|,x"},
    {"utf8_end", kUtf8, "|日本", {CMD_LINE_END}, "日本|"},
    {"utf8_home_to_the_first_character", kUtf8, "\t日本|", {CMD_HOME}, "\t|日本"},
    {"utf8_down_into_a_wide_character_goes_before_it", kUtf8, "a|bcd\n日本", {CMD_LINE_DOWN}, "abcd\n|日本"},
    {"utf8_down_onto_the_edge_between_wide_characters", kUtf8, "ab|cd\n日本", {CMD_LINE_DOWN}, "abcd\n日|本"},
    {"utf8_up_from_after_two_wide_characters", kUtf8, "abcde\n日本|", {CMD_LINE_UP}, "abcd|e\n日本"},
    {"utf8_down_past_a_tab_after_a_wide_character", kUtf8, "abcd|x\n日\tx", {CMD_LINE_DOWN}, "abcdx\n日\t|x"},
    {"utf8_page_down_keeps_the_character_count", kUtf8, "日本|x\nabcdef", {CMD_PAGE_DOWN}, "日本x\nab|cdef", 2},
    {"utf8_page_up_keeps_the_character_count", kUtf8, "abcdef\n日本|x", {CMD_PAGE_UP}, "ab|cdef\n日本x", 2},
    {"latin1_right_over_e_acute", kLatin1, "caf|\xe9 x", {CMD_CHAR_RIGHT}, "caf\xe9| x"},
    {"latin1_utf8_bytes_are_two_characters", kLatin1, "|\xc3\xa9", {CMD_CHAR_RIGHT}, "\xc3|\xa9"},
    {"latin1_ctrl_right_stops_at_a_high_byte", kLatin1, "|caf\xe9 x", {CMD_WORD_RIGHT}, "caf|\xe9 x"},
    {"latin1_page_down_keeps_the_index", kLatin1, "ab|cdef\n\xe9\xe9\xe9", {CMD_PAGE_DOWN}, "abcdef\n\xe9\xe9|\xe9",
     2},
    {"ascii_right", kAscii, "a|bc", {CMD_CHAR_RIGHT}, "ab|c"},
    {"ascii_ctrl_right", kAscii, "|ld a,b", {CMD_WORD_RIGHT}, "ld |a,b"},
    {"ascii_down_into_a_tab", kAscii, "abc|de\n\tx", {CMD_LINE_DOWN}, "abcde\n\t|x"},
};

class Utf8Keys : public testing::TestWithParam<KeyCase> {};

// Text, caret and selection are compared as one marked string, so a move that changed the text
// would fail as well.
TEST_P(Utf8Keys, MoveByCharacters)
{
    const KeyCase& c = GetParam();
    CKindHarness h(c.before, c.enc, c.nRows);
    for (unsigned nID : c.keys)
        h.Command(nID);
    EXPECT_EQ(MarkedText(h), c.after);
}

// The row's name becomes part of the test's name, so it must be unique in the table and made of
// ASCII letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(ViewUtf8, Utf8Keys, testing::ValuesIn(kKeyCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The mouse ----------------------------------------------------------------------------------

struct ClickCase {
    const char* name;
    TextEncoding enc;
    const char* text;
    // In window pixels, built with L or R above.
    CPoint pt;
    bool bDouble;
    // The marked text after the release. A double click leaves the caret at the end of the word
    // and the bracket at its start.
    const char* after;
};

// 日 takes columns 0 and 1, 本 2 and 3: a click goes after a wide character only in the right
// half of its second cell, as for a tab.
const ClickCase kClickCases[] = {
    {"utf8_left_half_of_the_first_cell", kUtf8, "日本", L(0, 0), false, "|日本"},
    {"utf8_right_half_of_the_first_cell", kUtf8, "日本", R(0, 0), false, "|日本"},
    {"utf8_left_half_of_the_second_cell", kUtf8, "日本", L(1, 0), false, "|日本"},
    {"utf8_right_half_of_the_second_cell", kUtf8, "日本", R(1, 0), false, "日|本"},
    {"utf8_after_a_tab_behind_a_wide_character", kUtf8, "日\tx", L(4, 0), false, "日\t|x"},
    {"utf8_on_e_acute", kUtf8, "café", R(3, 0), false, "café|"},
    {"utf8_double_click_selects_cafe", kUtf8, "ab café x", L(4, 0), true, "ab [café| x"},
    {"utf8_double_click_on_a_wide_word", kUtf8, "x 日本 y", R(3, 0), true, "x [日本| y"},
    {"latin1_on_e_acute", kLatin1, "caf\xe9", R(3, 0), false, "caf\xe9|"},
    {"latin1_double_click_stops_at_a_high_byte", kLatin1, "ab caf\xe9 x", L(4, 0), true, "ab [caf|\xe9 x"},
};

class Utf8Clicks : public testing::TestWithParam<ClickCase> {};

TEST_P(Utf8Clicks, LandOnCharacterStarts)
{
    const ClickCase& c = GetParam();
    CKindHarness h(c.text, c.enc);
    // Only the double-click message is sent, without the single click that comes before it in a
    // real window, so the result doesn't depend on an earlier caret.
    if (c.bDouble)
        h.view.OnLButtonDblClk(c.pt);
    else
        h.view.OnLButtonDown(c.pt);
    // The release is at the point of the press, so no drag stretches the selection.
    h.view.OnLButtonUp(c.pt);
    EXPECT_EQ(MarkedText(h), c.after);
}

INSTANTIATE_TEST_SUITE_P(ViewUtf8, Utf8Clicks, testing::ValuesIn(kClickCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Status panes -------------------------------------------------------------------------------

class CTextCmdUI : public CCmdUI {
public:
    using CCmdUI::CCmdUI;
    // Keeps a copy of the text, so the test can read it after the call that set it has returned.
    void SetText(std::string_view text) override { m_strText = text; }
    std::string m_strText;
};

struct PaneCase {
    const char* name;
    TextEncoding enc;
    const char* marked;
    // Line and column count from 1, so the column is the number of characters before the caret
    // plus one.
    const char* position;
};

// A tab, a wide character and a combining mark each count as one here, unlike in screen columns:
// after "\t→" the column is 3. The bytes C3 A9 are two characters in the 8-bit row and give column
// 3, while the UTF-8 row with "café" counts them as one.
const PaneCase kPaneCases[] = {
    {"latin1_after_e_acute", kLatin1, "caf\xe9|", "Ln 1, Col 5"},
    {"latin1_after_utf8_bytes", kLatin1, "\xc3\xa9|", "Ln 1, Col 3"},
    {"utf8_after_e_acute", kUtf8, "café|", "Ln 1, Col 5"},
    {"utf8_after_two_wide_characters", kUtf8, "日本|", "Ln 1, Col 3"},
    {"utf8_a_tab_counts_one", kUtf8, "x\n\t→|", "Ln 2, Col 3"},
    {"utf8_a_combining_mark_counts_one", kUtf8, "e\xcc\x81|", "Ln 1, Col 3"},
    {"ascii_tab", kAscii, "\tab|", "Ln 1, Col 4"},
};

class Utf8StatusColumn : public testing::TestWithParam<PaneCase> {};

TEST_P(Utf8StatusColumn, CountsCharacters)
{
    const PaneCase& c = GetParam();
    CKindHarness h(c.marked, c.enc);
    CTextCmdUI ui(IND_POSITION);
    // Stops the test if the view doesn't handle the pane, since no text would have been set to
    // compare.
    ASSERT_TRUE(h.view.OnCmdMsg(IND_POSITION, &ui));
    EXPECT_EQ(ui.m_strText, c.position);
}

INSTANTIATE_TEST_SUITE_P(ViewUtf8, Utf8StatusColumn, testing::ValuesIn(kPaneCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ViewUtf8, LineEndPaneNamesTheEncoding)
{
    struct Case {
        TextEncoding enc;
        EolStyle style;
        const char* text;
    };
    // An undecided document shows the line end alone, because there is no encoding to name yet.
    const Case kCases[] = {
        {kUtf8, EOL_UNIX, "UNIX / UTF-8"},
        {kLatin1, EOL_DOS, "DOS / 8-bit"},
        {kAscii, EOL_MAC, "MAC"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        // The plain harness is used because it takes the line end style, and this test needs no
        // marked selection.
        Harness h("x", 640, 480, c.style);
        UseEncoding(h, c.enc);
        CTextCmdUI ui(IND_EOL_STYLE);
        ASSERT_TRUE(h.view.OnCmdMsg(IND_EOL_STYLE, &ui));
        EXPECT_EQ(ui.m_strText, c.text);
        EXPECT_TRUE(ui.m_bEnabled);
    }
}

// ---- Copy ---------------------------------------------------------------------------------------

TEST(ViewUtf8, CopyPutsUtf8OnTheClipboardForEveryKind)
{
    struct Case {
        const char* name;
        TextEncoding enc;
        const char* marked;
        const char* clipboard;
    };
    // Each byte of an 8-bit document is one character, even where two of them would form valid
    // UTF-8: C3 and A9 are copied as two characters of two bytes each, four bytes in all.
    const Case kCases[] = {
        {"utf8 as it is", kUtf8, "[café → ─ 日本|\nx", "café → ─ 日本"},
        {"latin1 as its characters", kLatin1, "[caf\xe9|", "café"},
        {"latin1 bytes that look like utf8", kLatin1, "[\xc3\xa9|", "\xc3\x83\xc2\xa9"},
        {"ascii", kAscii, "[ld a|,b", "ld a"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        CKindHarness h(c.marked, c.enc);
        h.Command(ID_EDIT_COPY);
        EXPECT_EQ(h.wnd.m_clipboard.m_text, c.clipboard);
    }
}

TEST(ViewUtf8, TwoShiftRightsOverWideCharactersCopyBoth)
{
    // Each wide character has three bytes, so two steps must select six. Steps by bytes would copy
    // only part of 日.
    CKindHarness h("ab|日本cd", kUtf8);
    h.Command(CMD_EXT_CHAR_RIGHT);
    h.Command(CMD_EXT_CHAR_RIGHT);
    h.Command(ID_EDIT_COPY);
    EXPECT_EQ(h.wnd.m_clipboard.m_text, "日本");
}

TEST(ViewUtf8, PrimarySelectionIsUtf8AndKeepsWholeCharacters)
{
    CKindHarness latin1("[caf\xe9| x", kLatin1);
    // No Copy command is sent: the selection alone offers this text.
    EXPECT_EQ(latin1.wnd.m_clipboard.PrimaryText(), std::string("café"));

    // The offered range ends inside a character once the line is shorter: the end goes back
    // to that character's start rather than cut it.
    CKindHarness utf8("日[本日本|", kUtf8);
    // The line is four characters of three bytes, 12 bytes in all, with the selection from byte 3
    // to 12. The edits go straight to the buffer, not through a view command.
    ASSERT_TRUE(utf8.buffer.DeleteRange(nullptr, 0, 0, 0, 12));
    int nEndLine = 0, nEndChar = 0;
    // The new line has five bytes, with 日 at bytes 2 to 4. The old start, byte 3, is inside it and
    // the old end is past the line, yet the text must be the whole character.
    ASSERT_TRUE(utf8.buffer.InsertString(nullptr, 0, 0, "ab日", nEndLine, nEndChar));
    EXPECT_EQ(utf8.wnd.m_clipboard.PrimaryText(), std::string("日"));
}

TEST(ViewUtf8, DragPayloadIsUtf8)
{
    CKindHarness h("[caf\xe9|", kLatin1);
    EXPECT_EQ(h.view.MakeDragPayload(), "café");
}

TEST(ViewUtf8, DocumentTextOfRefusesWhatAnEightBitDocumentCannotHold)
{
    struct Case {
        const char* name;
        TextEncoding enc;
        // The text as it comes from outside, in UTF-8 for every kind of document.
        const char* desktop;
        bool bResult;
        std::string document;
        // The code point that could not be mapped. In "ü→" the ü fits in one byte, so the arrow,
        // 0x2192, is the one reported.
        char32_t refused;
    };
    const Case kCases[] = {
        {"utf8 takes it as it is", kUtf8, "→ü日", true, "→ü日", 0},
        {"ascii takes it as it is", kAscii, "→ü日", true, "→ü日", 0},
        {"latin1 maps e acute to one byte", kLatin1, "café", true, "caf\xe9", 0},
        {"latin1 refuses the arrow", kLatin1, "ü→", false, "", 0x2192},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        CKindHarness h("x", c.enc);
        std::string out;
        char32_t refused = 0;
        EXPECT_EQ(h.view.DocumentTextOf(c.desktop, out, &refused), c.bResult);
        // Each outcome has its own result to check: the converted text on success, the refused
        // character on failure. What the output string holds after a refusal is left open.
        if (c.bResult)
            EXPECT_EQ(out, c.document);
        else
            EXPECT_EQ(refused, c.refused);
    }
}

}  // namespace
