// Colours as 0x00BBGGRR values, and the desktop's system colours.
// The Qt layer installs the palette's colours; tests keep the built-in ones.
#pragma once

#include <cstdint>

using COLORREF = uint32_t;

constexpr COLORREF RGB(int r, int g, int b)
{
    return COLORREF(r & 0xFF) | (COLORREF(g & 0xFF) << 8) | (COLORREF(b & 0xFF) << 16);
}
constexpr int GetRValue(COLORREF c) { return int(c & 0xFF); }
constexpr int GetGValue(COLORREF c) { return int((c >> 8) & 0xFF); }
constexpr int GetBValue(COLORREF c) { return int((c >> 16) & 0xFF); }

// "No colour of its own".
constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

// System colour indices.
constexpr int COLOR_SCROLLBAR = 0;
constexpr int COLOR_WINDOW = 5;
constexpr int COLOR_WINDOWTEXT = 8;
constexpr int COLOR_HIGHLIGHT = 13;
constexpr int COLOR_HIGHLIGHTTEXT = 14;
constexpr int COLOR_BTNFACE = 15;
constexpr int COLOR_COUNT = 31;

// The current colour of a system colour index (white window, black text, light grey bars
// until the windowing layer installs the desktop's own).
COLORREF GetSysColor(int nIndex);
void SetSysColor(int nIndex, COLORREF clr);
