// Button data of the main frame's toolbar.
#include "res/Toolbar.h"

#include "res/Resource.h"

namespace {

// Separators use up no image: ID_EDIT_CUT is the sixth entry but shows the fifth image. A button
// inserted here shifts the images of all later buttons.
constexpr unsigned kMainButtons[] = {
    ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, ID_FILE_PRINT,
    ID_SEPARATOR,
    ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE,
    ID_SEPARATOR,
    ID_EDIT_UNDO, ID_EDIT_REDO,
    ID_SEPARATOR,
    ID_EDIT_FIND, ID_EDIT_REPEAT, CMD_FIND_PREVIOUS, ID_EDIT_REPLACE,
    ID_SEPARATOR,
    CMD_TOGGLE_MARK, CMD_NEXT_MARK, CMD_PREV_MARK, CMD_CLEAR_MARKS,
};

// The span only refers to kMainButtons, whose static storage keeps it valid.
constexpr ToolbarResource kMainToolbar = {IDR_MAINFRAME, 16, 15, kMainButtons};

}  // namespace

const ToolbarResource* FindToolbar(unsigned nID) {
    return nID == kMainToolbar.nID ? &kMainToolbar : nullptr;
}
