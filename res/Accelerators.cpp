// Key data of the main frame's and the text view's accelerator tables.
#include "res/Accelerators.h"

#include "res/Resource.h"

namespace {

// Holds the keyboard shortcuts as four constant tables and answers two lookups on them. A caller
// gets a table by its resource number from FindAccelTable, then asks FindAccelerator which command
// a key and its modifiers send. kTables ties the numbers to the arrays through spans, so no entry
// is copied and the returned pointers stay valid for the whole run. Entry order matters:
// CommandKeyText shows the first named key of a command, so the preferred key stands first.
constexpr unsigned FCTRLSHIFT = FCONTROL | FSHIFT;

// Undo, cut, copy and paste have two keys each here, and the same eight keys send the same
// commands in kEditorKeys. A change to one of them has to be made in both tables, or the key would
// act differently depending on which table translates it.
constexpr AccelEntry kMainFrameKeys[] = {
    {'N', FCONTROL, ID_FILE_NEW},
    {'O', FCONTROL, ID_FILE_OPEN},
    {'S', FCONTROL, ID_FILE_SAVE},
    {'P', FCONTROL, ID_FILE_PRINT},
    {'Z', FCONTROL, ID_EDIT_UNDO},
    {'X', FCONTROL, ID_EDIT_CUT},
    {'C', FCONTROL, ID_EDIT_COPY},
    {'V', FCONTROL, ID_EDIT_PASTE},
    {VK_BACK, FALT, ID_EDIT_UNDO},
    {VK_DELETE, FSHIFT, ID_EDIT_CUT},
    {VK_INSERT, FCONTROL, ID_EDIT_COPY},
    {VK_INSERT, FSHIFT, ID_EDIT_PASTE},
    {VK_F6, 0, ID_NEXT_PANE},
    {VK_F6, FSHIFT, ID_PREV_PANE},
};

// The text view translates these before the frame sees them, so the editing
// keys that the frame's table also holds reach the view first.
constexpr AccelEntry kEditorKeys[] = {
    {VK_DELETE, 0, CMD_DELETE_CHAR},
    {VK_BACK, 0, CMD_DELETE_BACK},
    {VK_BACK, FCONTROL, CMD_DELETE_WORD_BACK},
    {VK_TAB, 0, CMD_INDENT},
    {VK_TAB, FSHIFT, CMD_UNINDENT},
    {VK_INSERT, 0, CMD_TOGGLE_OVERWRITE},

    {VK_LEFT, 0, CMD_CHAR_LEFT},
    {VK_LEFT, FSHIFT, CMD_EXT_CHAR_LEFT},
    {VK_RIGHT, 0, CMD_CHAR_RIGHT},
    {VK_RIGHT, FSHIFT, CMD_EXT_CHAR_RIGHT},
    {VK_LEFT, FCONTROL, CMD_WORD_LEFT},
    {VK_LEFT, FCTRLSHIFT, CMD_EXT_WORD_LEFT},
    {VK_RIGHT, FCONTROL, CMD_WORD_RIGHT},
    {VK_RIGHT, FCTRLSHIFT, CMD_EXT_WORD_RIGHT},
    {VK_UP, 0, CMD_LINE_UP},
    {VK_UP, FSHIFT, CMD_EXT_LINE_UP},
    {VK_DOWN, 0, CMD_LINE_DOWN},
    {VK_DOWN, FSHIFT, CMD_EXT_LINE_DOWN},
    {VK_UP, FCONTROL, CMD_SCROLL_UP},
    {VK_DOWN, FCONTROL, CMD_SCROLL_DOWN},
    {VK_PRIOR, 0, CMD_PAGE_UP},
    {VK_PRIOR, FSHIFT, CMD_EXT_PAGE_UP},
    {VK_NEXT, 0, CMD_PAGE_DOWN},
    {VK_NEXT, FSHIFT, CMD_EXT_PAGE_DOWN},
    {VK_END, 0, CMD_LINE_END},
    {VK_END, FSHIFT, CMD_EXT_LINE_END},
    {VK_HOME, 0, CMD_HOME},
    {VK_HOME, FSHIFT, CMD_EXT_HOME},
    {VK_HOME, FCONTROL, CMD_TEXT_BEGIN},
    {VK_HOME, FCTRLSHIFT, CMD_EXT_TEXT_BEGIN},
    {VK_END, FCONTROL, CMD_TEXT_END},
    {VK_END, FCTRLSHIFT, CMD_EXT_TEXT_END},

    {VK_F3, FSHIFT, CMD_FIND_PREVIOUS},

    {'0', FCONTROL, CMD_BOOKMARK_0},
    {'1', FCONTROL, CMD_BOOKMARK_1},
    {'2', FCONTROL, CMD_BOOKMARK_2},
    {'3', FCONTROL, CMD_BOOKMARK_3},
    {'4', FCONTROL, CMD_BOOKMARK_4},
    {'5', FCONTROL, CMD_BOOKMARK_5},
    {'6', FCONTROL, CMD_BOOKMARK_6},
    {'7', FCONTROL, CMD_BOOKMARK_7},
    {'8', FCONTROL, CMD_BOOKMARK_8},
    {'9', FCONTROL, CMD_BOOKMARK_9},
    {'0', FALT, CMD_GOTO_BOOKMARK_0},
    {'1', FALT, CMD_GOTO_BOOKMARK_1},
    {'2', FALT, CMD_GOTO_BOOKMARK_2},
    {'3', FALT, CMD_GOTO_BOOKMARK_3},
    {'4', FALT, CMD_GOTO_BOOKMARK_4},
    {'5', FALT, CMD_GOTO_BOOKMARK_5},
    {'6', FALT, CMD_GOTO_BOOKMARK_6},
    {'7', FALT, CMD_GOTO_BOOKMARK_7},
    {'8', FALT, CMD_GOTO_BOOKMARK_8},
    {'9', FALT, CMD_GOTO_BOOKMARK_9},

    {VK_F2, FCONTROL, CMD_TOGGLE_MARK},
    {VK_F2, 0, CMD_NEXT_MARK},
    {VK_F2, FSHIFT, CMD_PREV_MARK},
    {VK_F2, FCTRLSHIFT, CMD_CLEAR_MARKS},

    {'A', FCONTROL, ID_EDIT_SELECT_ALL},
    {'C', FCONTROL, ID_EDIT_COPY},
    {VK_INSERT, FCONTROL, ID_EDIT_COPY},
    {'F', FCONTROL, ID_EDIT_FIND},
    {'H', FCONTROL, ID_EDIT_REPLACE},
    {'V', FCONTROL, ID_EDIT_PASTE},
    {VK_INSERT, FSHIFT, ID_EDIT_PASTE},
    {'X', FCONTROL, ID_EDIT_CUT},
    {VK_DELETE, FSHIFT, ID_EDIT_CUT},
    {'Y', FCONTROL, ID_EDIT_REDO},
    {'Z', FCONTROL, ID_EDIT_UNDO},
    {VK_BACK, FALT, ID_EDIT_UNDO},
    {VK_F3, 0, ID_EDIT_REPEAT},

    {VK_OEM_2, FCONTROL, CMD_TOGGLE_COMMENT},
    {VK_LEFT, FALT | FSHIFT, CMD_COLUMN_LEFT},
    {VK_RIGHT, FALT | FSHIFT, CMD_COLUMN_RIGHT},
    {VK_UP, FALT | FSHIFT, CMD_COLUMN_UP},
    {VK_DOWN, FALT | FSHIFT, CMD_COLUMN_DOWN},
    {VK_PRIOR, FALT | FSHIFT, CMD_COLUMN_PAGE_UP},
    {VK_NEXT, FALT | FSHIFT, CMD_COLUMN_PAGE_DOWN},
    {VK_END, FALT | FSHIFT, CMD_COLUMN_LINE_END},
    {VK_HOME, FALT | FSHIFT, CMD_COLUMN_HOME},
    {VK_SPACE, FCONTROL, CMD_COMPLETE_WORD},
};

// The Tools menu's keys; the main frame holds them beside its own table's.
constexpr AccelEntry kToolsKeys[] = {
    {VK_F12, 0, CMD_GOTO_DEFINITION},
    {'O', FCTRLSHIFT, CMD_GOTO_LABEL},
    {'G', FCONTROL, CMD_GOTO_LINE},
    {VK_F7, 0, CMD_ASSEMBLE},
    {VK_F4, 0, CMD_NEXT_ERROR},
    {VK_F4, FSHIFT, CMD_PREV_ERROR},
    {'F', FCTRLSHIFT, CMD_FIND_IN_FILES},
    {VK_F12, FSHIFT, CMD_FIND_REFERENCES},
    {'R', FCTRLSHIFT, CMD_RENAME_LABEL},
    {VK_F1, 0, CMD_INSTRUCTION_HELP},
};

// The View menu's zoom keys. Ctrl+0 sets bookmark 0, so the reset is the keypad's Ctrl+0. Plus
// is Shift with the =/+ key on most layouts, and that key alone on others: both count.
constexpr AccelEntry kZoomKeys[] = {
    {VK_OEM_PLUS, FCTRLSHIFT, CMD_ZOOM_IN},
    {VK_OEM_PLUS, FCONTROL, CMD_ZOOM_IN},
    {VK_ADD, FCONTROL, CMD_ZOOM_IN},
    {VK_OEM_MINUS, FCONTROL, CMD_ZOOM_OUT},
    {VK_SUBTRACT, FCONTROL, CMD_ZOOM_OUT},
    {VK_NUMPAD0, FCONTROL, CMD_ZOOM_RESET},
};

// Each span takes its length from its array, so a key added above needs no count changed here. The
// numbers must stay distinct, because the lookup stops at the first row that matches. Row order
// does not affect CommandKeyText, which lists its own search order.
constexpr AccelTable kTables[] = {
    {IDR_MAINFRAME, kMainFrameKeys},
    {IDR_EDITOR_KEYS, kEditorKeys},
    {IDR_TOOLS_KEYS, kToolsKeys},
    {IDR_ZOOM_KEYS, kZoomKeys},
};

}  // namespace

// IDR_TOOLS_KEYS (22903) passes two rows and returns the address of the third. A number without a
// row, such as IDR_KXASMTYPE (129), gives nullptr, so the result has to be tested before its
// entries are read, as CommandKeyText does.
const AccelTable* FindAccelTable(unsigned nID) {
    // The row is taken by reference because its address is returned; the address of a copy would
    // dangle.
    for (const AccelTable& table : kTables)
        if (table.nID == nID)
            return &table;
    return nullptr;
}

unsigned FindAccelerator(const AccelTable& table, unsigned vk, unsigned modifiers) {
    // FMODIFIERS is 0x04 | 0x08 | 0x10 = 0x1C, so 0x09 becomes 0x08 and still counts as Ctrl
    // alone. Without the mask a stray bit would make every comparison below fail.
    modifiers &= FMODIFIERS;
    // Modifiers are compared as a whole: in the text view's table F3 with 0 gives ID_EDIT_REPEAT,
    // with FSHIFT CMD_FIND_PREVIOUS, and with FCONTROL nothing.
    for (const AccelEntry& entry : table.entries)
        if (entry.vk == vk && entry.fModifiers == modifiers)
            return entry.nCmd;
    // No entry sends command 0, which keeps this result distinct from a found key; new entries
    // have to keep to that.
    return 0;
}
