// The desktop's colours installed as the system colours (platform/Color.h) the views draw with.
#pragma once

#include <QPalette>

// Window, window text, scroll bar and button face, highlight and highlighted text.
void InstallSysColors(const QPalette& palette);
