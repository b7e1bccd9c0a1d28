// Qt keys and modifiers to the virtual-key codes and modifier bits of the key tables.
#include "platform/qt/QtKeys.h"

#include "res/Accelerators.h"

#include <gtest/gtest.h>

namespace {

struct KeyCase {
    const char* name;
    int key;
    Qt::KeyboardModifiers modifiers;
    unsigned vk;
    unsigned fModifiers;
};

void PrintTo(const KeyCase& c, std::ostream* pOut)
{
    *pOut << c.name;
}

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
    {"keypad_digit", Qt::Key_5, Qt::KeypadModifier | Qt::ControlModifier, 0, FCONTROL},
    // The Meta key is no modifier of the tables.
    {"meta_is_ignored", Qt::Key_Down, Qt::MetaModifier, VK_DOWN, 0},
    {"symbol_has_no_code", Qt::Key_Exclam, Qt::ShiftModifier, 0, FSHIFT},
    {"escape_has_no_code", Qt::Key_Escape, Qt::NoModifier, 0, 0},
};

class QtKeys : public testing::TestWithParam<KeyCase> {};

TEST_P(QtKeys, MapsToTheTableCode)
{
    const KeyCase& c = GetParam();
    EXPECT_EQ(VirtualKeyFromQt(c.key, c.modifiers), c.vk);
    EXPECT_EQ(ModifierBitsFromQt(c.key, c.modifiers), c.fModifiers);
}

INSTANTIATE_TEST_SUITE_P(Keys, QtKeys, testing::ValuesIn(kKeyCases),
                         [](const testing::TestParamInfo<KeyCase>& info) { return info.param.name; });

}  // namespace
