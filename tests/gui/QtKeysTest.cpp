// Qt keys and modifiers to the virtual-key codes and modifier bits of the key tables, and back:
// every key of both tables survives the trip to Qt and back.
#include "platform/qt/QtKeys.h"

#include "res/Accelerators.h"
#include "res/Resource.h"

#include <gtest/gtest.h>

#include <QKeySequence>

#include <string>

namespace {

// One key press as Qt reports it, with the code and modifier bits expected for it. A vk of 0 means
// that the key has no code.
struct KeyCase {
    const char* name;
    int key;
    Qt::KeyboardModifiers modifiers;
    unsigned vk;
    unsigned fModifiers;
};

// GoogleTest finds this overload through the argument's type and prints the case name in its
// messages, not the bytes of the struct.
void PrintTo(const KeyCase& c, std::ostream* pOut)
{
    *pOut << c.name;
}

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
const KeyCase kKeyCases[] = {
    {"ctrl_end", Qt::Key_End, Qt::ControlModifier, VK_END, FCONTROL},
    {"shift_right", Qt::Key_Right, Qt::ShiftModifier, VK_RIGHT, FSHIFT},
    {"ctrl_shift_home", Qt::Key_Home, Qt::ControlModifier | Qt::ShiftModifier, VK_HOME, FCONTROL | FSHIFT},
    {"page_up", Qt::Key_PageUp, Qt::NoModifier, VK_PRIOR, 0},
    {"page_down", Qt::Key_PageDown, Qt::NoModifier, VK_NEXT, 0},
    {"ctrl_a_is_capital", Qt::Key_A, Qt::ControlModifier, 'A', FCONTROL},
    {"ctrl_z", Qt::Key_Z, Qt::ControlModifier, 'Z', FCONTROL},
    {"alt_digit", Qt::Key_7, Qt::AltModifier, '7', FALT},
    {"ctrl_digit_0", Qt::Key_0, Qt::ControlModifier, '0', FCONTROL},
    {"shift_f3", Qt::Key_F3, Qt::ShiftModifier, VK_F3, FSHIFT},
    {"ctrl_f2", Qt::Key_F2, Qt::ControlModifier, VK_F2, FCONTROL},
    {"f12", Qt::Key_F12, Qt::NoModifier, VK_F12, 0},
    {"tab", Qt::Key_Tab, Qt::NoModifier, VK_TAB, 0},
    // Shift+Tab arrives as Backtab, with or without the Shift flag.
    {"backtab_with_shift", Qt::Key_Backtab, Qt::ShiftModifier, VK_TAB, FSHIFT},
    {"backtab_alone", Qt::Key_Backtab, Qt::NoModifier, VK_TAB, FSHIFT},
    {"alt_backspace", Qt::Key_Backspace, Qt::AltModifier, VK_BACK, FALT},
    {"shift_delete", Qt::Key_Delete, Qt::ShiftModifier, VK_DELETE, FSHIFT},
    {"ctrl_insert", Qt::Key_Insert, Qt::ControlModifier, VK_INSERT, FCONTROL},
    {"return", Qt::Key_Return, Qt::NoModifier, VK_RETURN, 0},
    {"keypad_enter", Qt::Key_Enter, Qt::KeypadModifier, VK_RETURN, 0},
    // The keypad's arrows are the arrows; its digits are keys of their own.
    {"keypad_left", Qt::Key_Left, Qt::KeypadModifier | Qt::ShiftModifier, VK_LEFT, FSHIFT},
    {"keypad_digit", Qt::Key_5, Qt::KeypadModifier | Qt::ControlModifier, VK_NUMPAD0 + 5, FCONTROL},
    {"keypad_zero", Qt::Key_0, Qt::KeypadModifier | Qt::ControlModifier, VK_NUMPAD0, FCONTROL},
    {"keypad_plus", Qt::Key_Plus, Qt::KeypadModifier | Qt::ControlModifier, VK_ADD, FCONTROL},
    {"keypad_minus", Qt::Key_Minus, Qt::KeypadModifier, VK_SUBTRACT, 0},
    // The =/+ key: = alone, + with Shift; - beside it.
    {"equal", Qt::Key_Equal, Qt::ControlModifier, VK_OEM_PLUS, FCONTROL},
    {"plus_with_shift", Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier, VK_OEM_PLUS, FCONTROL | FSHIFT},
    {"minus", Qt::Key_Minus, Qt::ControlModifier, VK_OEM_MINUS, FCONTROL},
    // The Meta key is no modifier of the tables.
    {"meta_is_ignored", Qt::Key_Down, Qt::MetaModifier, VK_DOWN, 0},
    {"symbol_has_no_code", Qt::Key_Exclam, Qt::ShiftModifier, 0, FSHIFT},
    {"escape", Qt::Key_Escape, Qt::NoModifier, VK_ESCAPE, 0},
    {"ctrl_space", Qt::Key_Space, Qt::ControlModifier, VK_SPACE, FCONTROL},
};

class QtKeys : public testing::TestWithParam<KeyCase> {};

TEST_P(QtKeys, MapsToTheTableCode)
{
    const KeyCase& c = GetParam();
    // The modifiers take part in choosing the code: Key_5 with KeypadModifier gives VK_NUMPAD0 +
    // 5, while Key_7 without it gives '7'. Likewise Key_Plus is VK_ADD on the keypad and
    // VK_OEM_PLUS elsewhere.
    EXPECT_EQ(VirtualKeyFromQt(c.key, c.modifiers), c.vk);
    // The key takes part in the bits as well: Backtab yields FSHIFT even when no modifier is
    // reported. A key without a code still has its bits, as Shift with Key_Exclam shows.
    EXPECT_EQ(ModifierBitsFromQt(c.key, c.modifiers), c.fModifiers);
}

INSTANTIATE_TEST_SUITE_P(Keys, QtKeys, testing::ValuesIn(kKeyCases),
                         [](const testing::TestParamInfo<KeyCase>& info) { return info.param.name; });

// Codes to Qt keys: where several Qt keys give one code, the key itself comes back.
struct CodeCase {
    const char* name;
    unsigned vk;
    // 0 when no Qt key stands for the code.
    int key;
};

void PrintTo(const CodeCase& c, std::ostream* pOut)
{
    *pOut << c.name;
}

// The result is a bare key without modifiers, so it could not tell a keypad digit from the main
// one; VK_NUMPAD0 therefore gives 0. VK_OEM_PLUS comes from both Key_Equal and shifted Key_Plus,
// and the unshifted key is the one returned.
const CodeCase kCodeCases[] = {
    {"letter_q", 'Q', Qt::Key_Q},
    {"digit_7", '7', Qt::Key_7},
    {"f1", VK_F1, Qt::Key_F1},
    {"f12", VK_F12, Qt::Key_F12},
    {"page_down", VK_NEXT, Qt::Key_PageDown},
    {"tab_not_backtab", VK_TAB, Qt::Key_Tab},
    {"return_not_enter", VK_RETURN, Qt::Key_Return},
    {"shift_key_has_none", VK_SHIFT, 0},
    {"mouse_button_has_none", VK_LBUTTON, 0},
    {"past_f12_has_none", VK_F12 + 1, 0},
    {"lowercase_has_none", 'a', 0},
    {"keypad_zero_has_none", VK_NUMPAD0, 0},
    {"equals_key", VK_OEM_PLUS, Qt::Key_Equal},
};

class QtKeyFromCode : public testing::TestWithParam<CodeCase> {};

TEST_P(QtKeyFromCode, GivesTheQtKey)
{
    EXPECT_EQ(QtKeyFromVirtualKey(GetParam().vk), GetParam().key);
}

INSTANTIATE_TEST_SUITE_P(Codes, QtKeyFromCode, testing::ValuesIn(kCodeCases),
                         [](const testing::TestParamInfo<CodeCase>& info) { return info.param.name; });

// The last check sets all the bits outside FMODIFIERS at once, so one of them leaking into a Qt
// modifier would show.
TEST(QtModifiersFromBits, TakesShiftControlAndAltOnly)
{
    EXPECT_EQ(QtModifiersFromBits(0), Qt::NoModifier);
    EXPECT_EQ(QtModifiersFromBits(FSHIFT), Qt::ShiftModifier);
    EXPECT_EQ(QtModifiersFromBits(FCONTROL | FALT), Qt::ControlModifier | Qt::AltModifier);
    // The entries' other bits name no modifier.
    EXPECT_EQ(QtModifiersFromBits(~FMODIFIERS), Qt::NoModifier);
}

struct TableCase {
    const char* name;
    // Resource ID under which FindAccelTable looks the table up.
    unsigned nID;
};

void PrintTo(const TableCase& c, std::ostream* pOut)
{
    *pOut << c.name;
}

class QtKeysTable : public testing::TestWithParam<TableCase> {};

// Each key as the main window turns it into a Qt shortcut, read back as a key press of it.
TEST_P(QtKeysTable, EveryKeyRoundTripsThroughQt)
{
    const AccelTable* pTable = FindAccelTable(GetParam().nID);
    ASSERT_NE(pTable, nullptr);
    // An empty table would pass the loop below without checking anything.
    ASSERT_FALSE(pTable->entries.empty());
    for (const AccelEntry& entry : pTable->entries) {
        // The checks are the same lines for each entry, so the trace is what tells which one
        // failed.
        SCOPED_TRACE("vk " + std::to_string(entry.vk) + " modifiers " + std::to_string(entry.fModifiers));
        const int nKey = QtKeyFromVirtualKey(entry.vk);
        // A table may hold only codes that have a Qt key of their own; an entry with VK_NUMPAD0,
        // for example, would stop the test here.
        ASSERT_NE(nKey, 0);
        // An entry of 'Z' with FCONTROL becomes Key_Z with ControlModifier, and reading that back
        // must give 'Z' and FCONTROL again.
        const QKeySequence shortcut(QKeyCombination(QtModifiersFromBits(entry.fModifiers), Qt::Key(nKey)));
        // One key combination is expected, and shortcut[0] below relies on it.
        ASSERT_EQ(shortcut.count(), 1);
        const QKeyCombination pressed = shortcut[0];
        EXPECT_EQ(VirtualKeyFromQt(pressed.key(), pressed.keyboardModifiers()), entry.vk);
        // The entry's bits are compared unmasked. QtModifiersFromBits drops what is not Shift,
        // Control or Alt, so an entry carrying another bit would not come back equal.
        EXPECT_EQ(ModifierBitsFromQt(pressed.key(), pressed.keyboardModifiers()), entry.fModifiers);
    }
}

// A further key table is covered by adding its ID here.
INSTANTIATE_TEST_SUITE_P(Tables, QtKeysTable,
                         testing::Values(TableCase{"main_window_128", IDR_MAINFRAME},
                                         TableCase{"editor_keys_22901", IDR_EDITOR_KEYS}),
                         [](const testing::TestParamInfo<TableCase>& info) { return info.param.name; });

}  // namespace
