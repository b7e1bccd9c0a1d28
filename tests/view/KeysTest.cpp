// The view's own keys: translated into the view's commands before anyone else sees them.
#include "res/Accelerators.h"
#include "res/Resource.h"
#include "tests/support/ViewProbe.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

// One key press and the state it must leave behind. Each row starts from the same text and caret,
// so a row holds just the key and the results: whether the view claims the key, where the caret
// ends and what is selected. In the points x is a character index and y a line, so {3, 2} is the
// end of "ret".
struct KeyCase {
    const char* name;
    unsigned vk;
    unsigned fModifiers;
    bool bClaimed;
    CPoint caret;
    // The two ends come in text order, not in the order of selecting: Shift+Left from (1, 1) gives
    // (0, 1) to (1, 1) although the caret is at the first one. With nothing selected both equal
    // the caret.
    CPoint selFirst;
    CPoint selLast;
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

// Text "ld a,b", "\tnop", "ret" with the caret at (1, 1) and nothing selected.
const KeyCase kKeyCases[] = {
    {"ctrl_end_goes_to_the_text_end", VK_END, FCONTROL, true, {3, 2}, {3, 2}, {3, 2}},
    {"ctrl_home_goes_to_the_text_start", VK_HOME, FCONTROL, true, {0, 0}, {0, 0}, {0, 0}},
    {"end_goes_to_the_line_end", VK_END, 0, true, {4, 1}, {4, 1}, {4, 1}},
    {"ctrl_shift_end_selects_to_the_end", VK_END, FCONTROL | FSHIFT, true, {3, 2}, {1, 1}, {3, 2}},
    {"right", VK_RIGHT, 0, true, {2, 1}, {2, 1}, {2, 1}},
    {"shift_left_selects", VK_LEFT, FSHIFT, true, {0, 1}, {0, 1}, {1, 1}},
    {"ctrl_backspace_is_claimed_and_does_nothing", VK_BACK, FCONTROL, true, {1, 1}, {1, 1}, {1, 1}},
    {"delete_does_nothing_in_a_read_only_view", VK_DELETE, 0, true, {1, 1}, {1, 1}, {1, 1}},
    {"plain_letter_is_not_claimed", 'A', 0, false, {1, 1}, {1, 1}, {1, 1}},
    {"alt_letter_is_not_claimed", 'A', FALT, false, {1, 1}, {1, 1}, {1, 1}},
    {"ctrl_letter_without_command_is_not_claimed", 'Q', FCONTROL, false, {1, 1}, {1, 1}, {1, 1}},
    {"frame_key_is_not_the_views", VK_F6, 0, false, {1, 1}, {1, 1}, {1, 1}},
    {"end_with_ctrl_and_alt_is_no_key_of_the_view", VK_END, FCONTROL | FALT, false, {1, 1}, {1, 1}, {1, 1}},
};

class ViewKeys : public testing::TestWithParam<KeyCase> {};

TEST_P(ViewKeys, ReachTheirCommands)
{
    const KeyCase& c = GetParam();
    CViewHarness<CProbeView> h("ld a,b\n\tnop\nret");
    h.Focus();
    // Caret, selection origin and range must agree before the key is sent, because the Shift rows
    // expect a selection that reaches from (1, 1) to the new caret.
    h.view.PlaceCaret(CPoint(1, 1));
    h.view.SetSelOrigin(CPoint(1, 1));
    h.view.SetSelRange(CPoint(1, 1), CPoint(1, 1));

    // A key that is not claimed must also leave caret and selection at (1, 1), so the checks below
    // run for those rows too.
    EXPECT_EQ(h.view.PreTranslateKey(c.vk, c.fModifiers), c.bClaimed);
    EXPECT_EQ(h.view.CaretPosition(), c.caret);
    CPoint first, last;
    h.view.GetSelRange(first, last);
    EXPECT_EQ(first, c.selFirst);
    EXPECT_EQ(last, c.selLast);
    EXPECT_EQ(BufferText(h.buffer), "ld a,b\n\tnop\nret");
}

// The row's name becomes part of the test's name, so it must be unique in the table and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(ViewKeys, ViewKeys, testing::ValuesIn(kKeyCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ViewKeysTable, CtrlASelectsTheWholeText)
{
    CViewHarness<CProbeView> h("ld a,b\n\tnop\nret");
    h.Focus();
    EXPECT_TRUE(h.view.PreTranslateKey('A', FCONTROL));
    CPoint first, last;
    h.view.GetSelRange(first, last);
    EXPECT_EQ(first, CPoint(0, 0));
    EXPECT_EQ(last, CPoint(3, 2));
}

TEST(ViewKeysTable, CtrlDownScrollsWithoutMovingTheCaret)
{
    // Builds 100 lines, "0" to "99", without a line break at the end, far more than the window
    // shows, so there is room to scroll.
    std::string text = "0";
    for (int i = 1; i < 100; ++i)
        text += "\n" + std::to_string(i);
    CViewHarness<CProbeView> h(text, 640, 320);
    h.Focus();
    h.view.PlaceCaret(CPoint(0, 5));
    EXPECT_TRUE(h.view.PreTranslateKey(VK_DOWN, FCONTROL));
    EXPECT_EQ(h.view.GetTopLine(), 1);
    EXPECT_TRUE(h.view.PreTranslateKey(VK_NEXT, 0));
    EXPECT_GT(h.view.CaretPosition().y, 5) << "Page Down moves the caret";
}

TEST(ViewKeysTable, CtrlCCopiesTheSelection)
{
    CViewHarness<CProbeView> h("ld a,b\nret");
    h.Focus();
    // The end is exclusive: "ld a,b" from index 3 gives "a,b", and "ret" up to index 2 gives "re".
    // The line break between them reaches the clipboard as "\r\n" though the text was given with
    // "\n".
    h.view.SetSelRange(CPoint(3, 0), CPoint(2, 1));
    EXPECT_TRUE(h.view.PreTranslateKey('C', FCONTROL));
    EXPECT_EQ(h.wnd.m_clipboard.m_text, std::optional<std::string>("a,b\r\nre"));
}

TEST(ViewKeysTable, NoKeysBeforeCreationOrAfterDestruction)
{
    // This view gets no harness and no OnCreate, so even Ctrl+End, one of its own keys, is not
    // claimed.
    CProbeView v;
    EXPECT_FALSE(v.PreTranslateKey(VK_END, FCONTROL));

    CViewHarness<CProbeView> h("abc");
    EXPECT_EQ(h.view.m_hAccelTable, FindAccelTable(IDR_EDITOR_KEYS));
    h.view.OnDestroy();
    EXPECT_EQ(h.view.m_hAccelTable, nullptr);
    EXPECT_FALSE(h.view.PreTranslateKey(VK_END, FCONTROL));
    h.view.OnCreate();  // the harness destroys the view once more
    h.view.OnInitialUpdate();
}

}  // namespace
