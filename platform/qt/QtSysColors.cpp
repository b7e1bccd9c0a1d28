// System colours from a Qt palette.
#include "platform/qt/QtSysColors.h"

#include "platform/Color.h"
#include "platform/qt/QtSurface.h"

void InstallSysColors(const QPalette& palette)
{
    // The text areas of Qt styles use Base and Text; Window is the colour of dialogs and frames.
    SetSysColor(COLOR_WINDOW, ColorRefFromQColor(palette.color(QPalette::Active, QPalette::Base)));
    SetSysColor(COLOR_WINDOWTEXT, ColorRefFromQColor(palette.color(QPalette::Active, QPalette::Text)));
    SetSysColor(COLOR_SCROLLBAR, ColorRefFromQColor(palette.color(QPalette::Active, QPalette::Button)));
    SetSysColor(COLOR_BTNFACE, ColorRefFromQColor(palette.color(QPalette::Active, QPalette::Button)));
    SetSysColor(COLOR_HIGHLIGHT, ColorRefFromQColor(palette.color(QPalette::Active, QPalette::Highlight)));
    SetSysColor(COLOR_HIGHLIGHTTEXT,
                ColorRefFromQColor(palette.color(QPalette::Active, QPalette::HighlightedText)));
}
