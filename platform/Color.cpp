// The table of system colours.
#include "platform/Color.h"

namespace {

// Keeps one process-wide colour per system index: the constructor blackens every entry before
// setting the built-in ones, and SetSysColor overwrites entries that GetSysColor returns
// afterwards.
struct SysColors {
    COLORREF a[COLOR_COUNT];
    SysColors()
    {
        for (COLORREF& c : a)
            c = RGB(0, 0, 0);
        a[COLOR_SCROLLBAR] = RGB(200, 200, 200);
        a[COLOR_WINDOW] = RGB(255, 255, 255);
        a[COLOR_WINDOWTEXT] = RGB(0, 0, 0);
        a[COLOR_HIGHLIGHT] = RGB(0, 120, 215);
        a[COLOR_HIGHLIGHTTEXT] = RGB(255, 255, 255);
        a[COLOR_BTNFACE] = RGB(240, 240, 240);
    }
};

// Built on the first call, so other static initialisers can already use it.
SysColors& Colors()
{
    static SysColors colors;
    return colors;
}

}  // namespace

COLORREF GetSysColor(int nIndex)
{
    return nIndex >= 0 && nIndex < COLOR_COUNT ? Colors().a[nIndex] : RGB(0, 0, 0);
}

void SetSysColor(int nIndex, COLORREF clr)
{
    if (nIndex >= 0 && nIndex < COLOR_COUNT)
        Colors().a[nIndex] = clr;
}
