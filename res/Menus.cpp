// Menu data of the main frame (128) and of the document type (129).
#include "res/Menus.h"

#include "res/Resource.h"

namespace {

// Builds two menu bars as constant trees and finds menus and commands in them. Small constexpr
// helpers make the items, arrays of items form the popups, and a popup refers to its children by
// span, so the arrays are written from the innermost outwards, each before the one that uses it.
// kMenus gives each bar its resource number; FindMenu picks a bar, and FindMenuCommand passes it
// to the recursive FindIn. Nothing is allocated or changed at run time, and results point into the
// static arrays.
constexpr MenuItem Cmd(unsigned nID, std::string_view text) {
    return {MenuItemKind::Command, nID, text, false, {}};
}
// The recent-file placeholder: shown grayed until the framework puts the list of
// recent files in its place.
constexpr MenuItem Grayed(unsigned nID, std::string_view text) {
    // The kind stays Command, so a search by number finds this item like any other; only the flag
    // marks it as grayed.
    return {MenuItemKind::Command, nID, text, true, {}};
}
// The number 0 is shared with popups, so code has to tell items apart by their kind, not by their
// number.
constexpr MenuItem Separator() {
    return {MenuItemKind::Separator, 0, {}, false, {}};
}
// The item keeps a view of the children, not a copy, so they have to be an array of static storage
// like those below.
constexpr MenuItem Popup(std::string_view text, std::span<const MenuItem> children) {
    return {MenuItemKind::Popup, 0, text, false, children};
}

// Menu 128.

constexpr MenuItem kFile128[] = {
    Cmd(ID_FILE_NEW, "&New\tCtrl+N"),
    Cmd(ID_FILE_OPEN, "&Open...\tCtrl+O"),
    Separator(),
    Cmd(ID_FILE_PRINT_SETUP, "P&rint Setup..."),
    Separator(),
    Grayed(ID_FILE_MRU_FILE1, "Recent File"),
    Separator(),
    Cmd(ID_APP_EXIT, "E&xit"),
};

// Both menu bars use this array, so a change shows with and without an open document. Zoom In has
// three keys; the text names the first of them in kZoomKeys, Ctrl with Shift and the =/+ key.
constexpr MenuItem kView[] = {
    Cmd(ID_VIEW_TOOLBAR, "&Toolbar"),
    Cmd(ID_VIEW_STATUS_BAR, "&Status Bar"),
    Cmd(CMD_SET_FONT, "&Set Font"),
    Cmd(CMD_VIEW_OUTLINE, "&Outline"),
    Separator(),
    Cmd(CMD_ZOOM_IN, "Zoom &In\tCtrl++"),
    Cmd(CMD_ZOOM_OUT, "Zoom O&ut\tCtrl+-"),
    Cmd(CMD_ZOOM_RESET, "&Reset Zoom\tCtrl+Num+0"),
};

constexpr MenuItem kHelp128[] = {
    Cmd(ID_APP_ABOUT, "&About Sample..."),
};

// Each bar has its own File and Help arrays, so an item meant for both, such as ID_APP_EXIT, has
// to be added twice.
constexpr MenuItem kMenu128[] = {
    Popup("&File", kFile128),
    Popup("&View", kView),
    Popup("&Help", kHelp128),
};

// Menu 129.

constexpr MenuItem kFile129[] = {
    Cmd(ID_FILE_NEW, "&New\tCtrl+N"),
    Cmd(ID_FILE_OPEN, "&Open...\tCtrl+O"),
    Cmd(ID_FILE_SAVE, "&Save\tCtrl+S"),
    Cmd(ID_FILE_SAVE_AS, "Save &As..."),
    Cmd(CMD_REOPEN_ENCODING, "R&eopen as 8-bit"),
    Separator(),
    Cmd(ID_FILE_PRINT, "&Print...\tCtrl+P"),
    Cmd(ID_FILE_PRINT_PREVIEW, "Print Preview"),
    Cmd(ID_FILE_PAGE_SETUP, "Pa&ge Setup..."),
    Cmd(ID_FILE_PRINT_SETUP, "P&rint Setup..."),
    Separator(),
    Grayed(ID_FILE_MRU_FILE1, "Recent File"),
    Separator(),
    Cmd(ID_APP_EXIT, "E&xit"),
};

// These ten have keys in the text view's table (Ctrl+0 to Ctrl+9), but their text does not show
// them. The clear command here is CMD_CLEAR_NUMBERED_BOOKMARKS; the similar text in kMarks belongs
// to CMD_CLEAR_MARKS.
constexpr MenuItem kBookmarks[] = {
    Cmd(CMD_CLEAR_NUMBERED_BOOKMARKS, "Clear All bookmarks"),
    Separator(),
    Cmd(CMD_BOOKMARK_0, "Bookmark 0"),
    Cmd(CMD_BOOKMARK_1, "Bookmark 1"),
    Cmd(CMD_BOOKMARK_2, "Bookmark 2"),
    Cmd(CMD_BOOKMARK_3, "Bookmark 3"),
    Cmd(CMD_BOOKMARK_4, "Bookmark 4"),
    Cmd(CMD_BOOKMARK_5, "Bookmark 5"),
    Cmd(CMD_BOOKMARK_6, "Bookmark 6"),
    Cmd(CMD_BOOKMARK_7, "Bookmark 7"),
    Cmd(CMD_BOOKMARK_8, "Bookmark 8"),
    Cmd(CMD_BOOKMARK_9, "Bookmark 9"),
};

constexpr MenuItem kGotoBookmark[] = {
    Cmd(CMD_GOTO_BOOKMARK_0, "Bookmark 0"),
    Cmd(CMD_GOTO_BOOKMARK_1, "Bookmark 1"),
    Cmd(CMD_GOTO_BOOKMARK_2, "Bookmark 2"),
    Cmd(CMD_GOTO_BOOKMARK_3, "Bookmark 3"),
    Cmd(CMD_GOTO_BOOKMARK_4, "Bookmark 4"),
    Cmd(CMD_GOTO_BOOKMARK_5, "Bookmark 5"),
    Cmd(CMD_GOTO_BOOKMARK_6, "Bookmark 6"),
    Cmd(CMD_GOTO_BOOKMARK_7, "Bookmark 7"),
    Cmd(CMD_GOTO_BOOKMARK_8, "Bookmark 8"),
    Cmd(CMD_GOTO_BOOKMARK_9, "Bookmark 9"),
};

// The unnumbered marks.
constexpr MenuItem kMarks[] = {
    Cmd(CMD_TOGGLE_MARK, "Toggle Bookmark"),
    Cmd(CMD_NEXT_MARK, "Next Bookmark"),
    Cmd(CMD_PREV_MARK, "Previous bookmark"),
    Cmd(CMD_CLEAR_MARKS, "Clear All Bookmarks"),
};

// The key after the tab is plain text and binds nothing. A key changed in the accelerator tables
// has to be changed here too: "Ctrl+/" stands for the VK_OEM_2 entry with FCONTROL. Find in Files
// shows a key that lives in the Tools table, not in the text view's.
constexpr MenuItem kEdit129[] = {
    Cmd(ID_EDIT_UNDO, "&Undo\tCtrl+Z"),
    Cmd(ID_EDIT_REDO, "&Redo\tCtrl+Y"),
    Separator(),
    Cmd(ID_EDIT_CUT, "Cu&t\tCtrl+X"),
    Cmd(ID_EDIT_COPY, "&Copy\tCtrl+C"),
    Cmd(ID_EDIT_PASTE, "&Paste\tCtrl+V"),
    Cmd(CMD_DELETE_CHAR, "&Delete\tDel"),
    Cmd(ID_EDIT_SELECT_ALL, "Select &All\tCtrl+A"),
    Cmd(CMD_TOGGLE_COMMENT, "Toggle Co&mment\tCtrl+/"),
    Separator(),
    Cmd(ID_EDIT_FIND, "&Find...\tCtrl+F"),
    Cmd(ID_EDIT_REPEAT, "Find &Next\tF3"),
    Cmd(CMD_FIND_PREVIOUS, "Find Previous\tShift+F3"),
    Cmd(ID_EDIT_REPLACE, "R&eplace...\tCtrl+H"),
    Cmd(CMD_FIND_IN_FILES, "Find in F&iles...\tCtrl+Shift+F"),
    Separator(),
    Cmd(CMD_READ_ONLY, "Read &Only"),
    Separator(),
    Popup("Bookmarks", kBookmarks),
    Popup("Goto Bookmark", kGotoBookmark),
    Popup("Marks", kMarks),
    Separator(),
    Cmd(CMD_BACKSPACE_AT_LINE_START, "Backspace at start of line"),
    Cmd(CMD_DRAG_DROP_EDITING, "Drag-and-drop text editing"),
};

// The keys shown here come from kToolsKeys; Find Unused Labels and Options have none.
constexpr MenuItem kTools129[] = {
    Cmd(CMD_GOTO_DEFINITION, "Go to &Definition\tF12"),
    Cmd(CMD_GOTO_LABEL, "Go to &Label...\tCtrl+Shift+O"),
    Cmd(CMD_GOTO_LINE, "&Go to Line...\tCtrl+G"),
    Separator(),
    Cmd(CMD_FIND_REFERENCES, "Find &References\tShift+F12"),
    Cmd(CMD_RENAME_LABEL, "Rena&me Label...\tCtrl+Shift+R"),
    Cmd(CMD_FIND_UNUSED_LABELS, "Find &Unused Labels"),
    Separator(),
    Cmd(CMD_ASSEMBLE, "&Assemble\tF7"),
    Cmd(CMD_NEXT_ERROR, "&Next Error\tF4"),
    Cmd(CMD_PREV_ERROR, "&Previous Error\tShift+F4"),
    Separator(),
    Cmd(CMD_INSTRUCTION_HELP, "Instruction &Help\tF1"),
    Separator(),
    Cmd(CMD_OPTIONS, "&Options..."),
};

constexpr MenuItem kWindow129[] = {
    Cmd(ID_WINDOW_NEW, "&New Window"),
    Cmd(ID_WINDOW_CASCADE, "&Cascade"),
    Cmd(ID_WINDOW_TILE_HORZ, "&Tile"),
    Cmd(ID_WINDOW_ARRANGE, "&Arrange Icons"),
};

constexpr MenuItem kHelp129[] = {
    Cmd(ID_APP_ABOUT, "&About..."),
};

constexpr MenuItem kMenu129[] = {
    Popup("&File", kFile129),
    Popup("&Edit", kEdit129),
    Popup("&View", kView),
    Popup("&Tools", kTools129),
    Popup("&Window", kWindow129),
    Popup("&Help", kHelp129),
};

// The document type has a menu under 129 but no accelerator table of that number, so the two kinds
// of resource cannot be looked up in pairs.
constexpr MenuResource kMenus[] = {
    {IDR_MAINFRAME, kMenu128},
    {IDR_KXASMTYPE, kMenu129},
};

// Searches one level in order and goes down into each popup as it meets it. For
// CMD_GOTO_BOOKMARK_3 in menu 129 it gets nullptr from File, enters Edit, gets nullptr from
// Bookmarks and finds the fourth item of Goto Bookmark. The recursion ends because the arrays form
// a tree without cycles.
const MenuItem* FindIn(std::span<const MenuItem> items, unsigned nCmd) {
    for (const MenuItem& item : items) {
        // Without the test of the kind, a search for 0 would return the first separator or popup.
        if (item.kind == MenuItemKind::Command && item.nID == nCmd)
            return &item;
        // A popup without the command must not end the search, so only a hit is returned and a
        // miss goes on to the next item.
        if (item.kind == MenuItemKind::Popup)
            if (const MenuItem* p = FindIn(item.children, nCmd))
                return p;
    }
    return nullptr;
}

}  // namespace

const MenuResource* FindMenu(unsigned nID) {
    for (const MenuResource& menu : kMenus)
        if (menu.nID == nID)
            return &menu;
    return nullptr;
}

// The result depends on the menu passed: ID_FILE_SAVE is found in menu 129 but gives nullptr in
// menu 128. Of the recent-file numbers only ID_FILE_MRU_FILE1 is in the data.
const MenuItem* FindMenuCommand(const MenuResource& menu, unsigned nCmd) {
    return FindIn(menu.items, nCmd);
}
