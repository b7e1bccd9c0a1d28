// The Page Setup dialog: the four page margins in hundredths of a millimetre, edited in
// millimetres. Qt: platform/qt/QtPageSetupDialog; tests install a script of their own.
#pragma once

#include "platform/Geometry.h"

#include <functional>

// Which parts of the dialog are there and the unit of its margins.
constexpr unsigned PSD_MARGINS = 0x00000002;
constexpr unsigned PSD_INTHOUSANDTHSOFINCHES = 0x00000004;
constexpr unsigned PSD_INHUNDREDTHSOFMILLIMETERS = 0x00000008;
constexpr unsigned PSD_DISABLEORIENTATION = 0x00000100;
constexpr unsigned PSD_DISABLEPAPER = 0x00000200;

class CPageSetupDialog {
public:
    explicit CPageSetupDialog(unsigned dwFlags) : m_dwFlags(dwFlags) {}

    // Runs the dialog through the installed runner: IDOK or IDCANCEL; IDCANCEL when there is none.
    int DoModal();

    unsigned m_dwFlags;
    // Left, top, right and bottom margins (in the unit the flags name), read back after IDOK.
    CRect m_rtMargin;
};

// Runs the dialog modally and returns IDOK or IDCANCEL; the Qt layer installs one, tests install
// scripts. Returns the previous runner.
using PageSetupRunner = std::function<int(CPageSetupDialog& dialog)>;
PageSetupRunner AfxSetPageSetupRunner(PageSetupRunner runner);
