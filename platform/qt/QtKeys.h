// Translation of Qt key events into the virtual-key codes and modifier bits of the key tables
// (res/Accelerators.h).
#pragma once

#include <Qt>

// The virtual-key code of a Qt key, or 0 for a key no table can name. Letters and digits are
// their ASCII capitals; keypad digits are not the digit keys and give 0, while the keypad's
// navigation keys are the navigation keys.
unsigned VirtualKeyFromQt(int nKey, Qt::KeyboardModifiers modifiers);
// FSHIFT, FCONTROL and FALT of the modifiers; Shift+Tab arrives as Backtab and counts Shift.
unsigned ModifierBitsFromQt(int nKey, Qt::KeyboardModifiers modifiers);
