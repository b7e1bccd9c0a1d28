// The text of a key of the accelerator tables ("Ctrl+F", "Shift+F3"), as menus and tooltips show it.
#pragma once

#include "res/Accelerators.h"

#include <string>

// The modifiers in the order Ctrl, Alt, Shift, then the key's name: a letter or digit as it is,
// "F1" … "F12", "Del", "Ins", "Backspace", "PgUp", the keypad's keys as "Num+0", "Num++". Shift
// with the =/+ key is "+" (Ctrl+Shift+= reads "Ctrl++"). Empty for a key that has no name here.
std::string AccelKeyText(const AccelEntry& entry);

// The first key of the command in the tables, in the order keys are translated: the text
// view's table, the main window's, the Tools table, the zoom table. Empty when none has one.
std::string CommandKeyText(unsigned nCmd);
