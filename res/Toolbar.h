// Toolbar 128 of the main frame as data: its buttons in order, with separators between the groups.
#pragma once

#include <span>

// Buttons in order; ID_SEPARATOR (0) marks a gap between groups. The n-th
// button that is not a separator shows the n-th image of the toolbar bitmap
// (resource 128), each image nButtonWidth by nButtonHeight pixels.
struct ToolbarResource {
    unsigned nID;
    unsigned nButtonWidth;
    unsigned nButtonHeight;
    std::span<const unsigned> buttons;
};

// The toolbar with resource number nID, or nullptr.
const ToolbarResource* FindToolbar(unsigned nID);
