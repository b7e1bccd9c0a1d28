// Translation between Qt keys and the virtual-key codes and modifier bits of the key tables
// (res/Accelerators.h), both ways from one table.
#pragma once

#include <Qt>

// The virtual-key code of a Qt key, or 0 for a key no table can name. Letters and digits are
// their ASCII capitals; the keypad's digits, + and - are keys of their own (VK_NUMPAD0 …,
// VK_ADD, VK_SUBTRACT), while the keypad's navigation keys are the navigation keys.
unsigned VirtualKeyFromQt(int nKey, Qt::KeyboardModifiers modifiers);
// FSHIFT, FCONTROL and FALT of the modifiers; Shift+Tab arrives as Backtab and counts Shift.
unsigned ModifierBitsFromQt(int nKey, Qt::KeyboardModifiers modifiers);

// The Qt key of a virtual-key code, or 0 for a code no Qt key stands for. Where several Qt keys
// give one code (Tab and Backtab, Return and Enter), the key itself rather than its variant. The
// keypad's own codes have none: a Qt key alone cannot say it is the keypad's.
int QtKeyFromVirtualKey(unsigned vk);
// The Qt modifiers of the FSHIFT, FCONTROL and FALT bits; other bits are ignored.
Qt::KeyboardModifiers QtModifiersFromBits(unsigned fModifiers);
