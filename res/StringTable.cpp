// The string table's texts, kept sorted by number so that a lookup is a binary search.
#include "res/StringTable.h"

#include "res/Resource.h"

#include <algorithm>
#include <iterator>

namespace {

// Maps resource numbers to constant text and fills in "%s" placeholders at run time. The data is
// one constant array whose order is checked during compilation, so lookups can rely on it without
// a check of their own. FindEntry is the single way into the array: LoadResString and ResString
// turn its pointer or null into their own results, and FormatResString builds on ResString.
// Nothing here changes after compilation, so the functions share no mutable state and can be
// called in any order.
struct StringEntry {
    unsigned nID;
    // Views a string literal, so an entry owns no memory. The length is taken up to the first null
    // character, so a text with an embedded null would be cut there.
    std::string_view text;
};

// A command's string is its status-bar prompt, then a newline and its tooltip.
constexpr std::string_view kOpenThisDocument = "Open this document";
// Shared by the horizontal and the vertical tile command, which therefore show the same prompt and
// tooltip.
constexpr std::string_view kTileWindows = "Arrange windows as non-overlapping tiles\nTile Windows";

// A new entry goes where the value of its number puts it, not beside related texts; that is why
// IDS_ACTION_RENAME stands among the commands. A "%s" is filled only by FormatResString; the other
// two functions hand it out as it stands.
constexpr StringEntry kStrings[] = {
    {IDR_MAINFRAME, "Kestrix Editor"},
    // Document template fields: window title (empty), document name, name for
    // new documents, file-dialog filter, default extension, file type id and name.
    {IDR_KXASMTYPE, "\nSource\nSource\nKXAsm Files (*.kas)\n.kas\nKXAsm.Document\nKXAsm Document"},

    // No blank between the word and the opening quotation mark.
    {IDS_CANNOT_FIND_STRING, "Cannot find string\"%s\""},
    {IDS_UNDO_FMT, "&Undo %s\tCtrl+Z"},
    {IDS_REDO_FMT, "&Redo %s\tCtrl+Y"},
    {IDS_UNDO, "&Undo\tCtrl+Z"},
    {IDS_REDO, "&Redo\tCtrl+Y"},
    {IDS_ACTION_UNKNOWN, "Unknown"},
    {IDS_ACTION_PASTE, "Paste"},
    {IDS_ACTION_DELETE_SELECTION, "Delete Selection"},
    {IDS_ACTION_CUT, "Cut"},
    {IDS_ACTION_DELETE, "Delete"},
    {IDS_ACTION_TYPING, "Typing"},
    {IDS_ACTION_BACKSPACE, "Backspace"},
    {IDS_ACTION_INDENT, "Indent"},
    {IDS_ACTION_DRAG_DROP, "Drag And Drop"},
    {IDS_ACTION_REPLACE, "Replace"},
    {IDS_ACTION_AUTO_INDENT, "Auto Indent"},
    {IDS_CHAR_NOT_IN_8BIT, "Cannot insert \"%s\" (%s): an 8-bit document holds characters up to U+00FF"},
    {IDS_TEXT_NOT_UTF8, "Cannot insert the text: it is not valid UTF-8"},
    {IDS_REOPEN_AS_8BIT, "R&eopen as 8-bit"},
    {IDS_REOPEN_AS_UTF8, "R&eopen as UTF-8"},
    {IDS_REPLACED_COUNT, "Replaced %s occurrences."},
    {IDS_REPLACED_ONE, "Replaced %s occurrence."},
    {IDS_REGEX_INVALID, "The regular expression is not valid at offset %s: %s"},
    {IDS_REGEX_FAILED, "The regular expression gave up on line %s: %s"},

    {CMD_SET_FONT, "Set default font"},
    {CMD_REOPEN_ENCODING, "Read the file again with its bytes taken as 8-bit text, or as UTF-8\nReopen"},
    {CMD_FIND_PREVIOUS, "Find the previous occurrence of the specified text\nFind Previous"},
    {CMD_GOTO_DEFINITION, "Go to the line that defines the label at the caret, or open the file a %include line names\nGo to Definition"},
    {CMD_GOTO_LABEL, "Choose a label of the document from a list and go to its line\nGo to Label"},
    {CMD_GOTO_LINE, "Go to a line by its number\nGo to Line"},
    {CMD_ASSEMBLE, "Save the document and assemble it with the assembler named in the settings\nAssemble"},
    {CMD_NEXT_ERROR, "Go to the line of the next error or warning of the last assembly\nNext Error"},
    {CMD_PREV_ERROR, "Go to the line of the previous error or warning of the last assembly\nPrevious Error"},
    {CMD_FIND_IN_FILES, "Find text in the files of a folder and list every hit\nFind in Files"},
    {CMD_INSTRUCTION_HELP, "Show what the instruction, label or number at the caret is\nInstruction Help"},
    {CMD_COMPLETE_WORD, "List the labels, instructions and registers that complete the word before the caret\nComplete Word"},
    {CMD_FIND_REFERENCES, "List every use of the label at the caret in the document and the files it includes\nFind References"},
    {CMD_RENAME_LABEL, "Rename the label at the caret and every use of it in the document and the files it includes\nRename Label"},
    {CMD_FIND_UNUSED_LABELS, "List the labels of the document and the files it includes that nothing uses\nFind Unused Labels"},
    {IDS_ACTION_RENAME, "Rename"},
    {CMD_VIEW_OUTLINE, "Show or hide the labels of the active document beside the windows\nOutline"},
    {CMD_TOGGLE_COMMENT, "Comment the selected lines with \"; \", or uncomment them when all are comments\nToggle Comment"},
    {IDS_ACTION_COMMENT, "Comment"},
    {CMD_ZOOM_IN, "Enlarge the text of every window\nZoom In"},
    {CMD_ZOOM_OUT, "Shrink the text of every window\nZoom Out"},
    {CMD_ZOOM_RESET, "Show the text of every window at its normal size\nReset Zoom"},
    {CMD_OPTIONS, "Change the assembler, the font, the dialects and the other settings\nOptions"},

    // The status bar sizes each pane to its string; the "=" runs reserve room
    // for the texts that the update handlers set later.
    {IND_BLANK, "========="},
    {IND_READ_ONLY, "Read"},
    // The line ends and the encoding: "UNIX / UTF-8".
    {IND_EOL_STYLE, "==========="},
    {IND_POSITION, "============"},
    {IND_TIMING, "T 99999/99999, 9999 B"},

    {IDS_APP_TITLE, "Kestrix Editor"},
    {IDS_IDLE_MESSAGE, "Ready"},

    {ID_FILE_NEW, "Create a new document\nNew"},
    {ID_FILE_OPEN, "Open an existing document\nOpen"},
    {ID_FILE_CLOSE, "Close the active document\nClose"},
    {ID_FILE_SAVE, "Save the active document\nSave"},
    {ID_FILE_SAVE_AS, "Save the active document with a new name\nSave As"},
    {ID_FILE_PAGE_SETUP, "Change the printing options\nPage Setup"},
    {ID_FILE_PRINT_SETUP, "Change the printer and printing options\nPrint Setup"},
    {ID_FILE_PRINT, "Print the active document\nPrint"},
    {IDS_OLE_INIT_FAILED, "OLE initialization failed"},
    {ID_FILE_PRINT_PREVIEW, "Display full pages\nPrint Preview"},
    {ID_FILE_MRU_FILE1, kOpenThisDocument},
    {ID_FILE_MRU_FILE2, kOpenThisDocument},
    {ID_FILE_MRU_FILE3, kOpenThisDocument},
    {ID_FILE_MRU_FILE4, kOpenThisDocument},
    {ID_FILE_MRU_FILE5, kOpenThisDocument},
    {ID_FILE_MRU_FILE6, kOpenThisDocument},
    {ID_FILE_MRU_FILE7, kOpenThisDocument},
    {ID_FILE_MRU_FILE8, kOpenThisDocument},
    {ID_FILE_MRU_FILE9, kOpenThisDocument},
    {ID_FILE_MRU_FILE10, kOpenThisDocument},
    {ID_FILE_MRU_FILE11, kOpenThisDocument},
    {ID_FILE_MRU_FILE12, kOpenThisDocument},
    {ID_FILE_MRU_FILE13, kOpenThisDocument},
    {ID_FILE_MRU_FILE14, kOpenThisDocument},
    {ID_FILE_MRU_FILE15, kOpenThisDocument},
    {ID_FILE_MRU_FILE16, kOpenThisDocument},
    {ID_EDIT_CLEAR, "Erase the selection\nErase"},
    {ID_EDIT_CLEAR_ALL, "Erase everything\nErase All"},
    {ID_EDIT_COPY, "Copy the selection and put it on the Clipboard\nCopy"},
    {ID_EDIT_CUT, "Cut the selection and put it on the Clipboard\nCut"},
    {ID_EDIT_FIND, "Find the specified text\nFind"},
    {ID_EDIT_PASTE, "Insert Clipboard contents\nPaste"},
    {ID_EDIT_REPEAT, "Repeat the last action\nRepeat"},
    {ID_EDIT_REPLACE, "Replace specific text with different text\nReplace"},
    {ID_EDIT_SELECT_ALL, "Select the entire document\nSelect All"},
    {ID_EDIT_UNDO, "Undo the last action\nUndo"},
    {ID_EDIT_REDO, "Redo the previously undone action\nRedo"},
    {ID_WINDOW_NEW, "Open another window for the active document\nNew Window"},
    {ID_WINDOW_ARRANGE, "Arrange icons at the bottom of the window\nArrange Icons"},
    {ID_WINDOW_CASCADE, "Arrange windows so they overlap\nCascade Windows"},
    {ID_WINDOW_TILE_HORZ, kTileWindows},
    {ID_WINDOW_TILE_VERT, kTileWindows},
    {ID_WINDOW_SPLIT, "Split the active window into panes\nSplit"},
    {ID_APP_ABOUT, "Display program information, version number and copyright\nAbout"},
    {ID_APP_EXIT, "Quit the application; prompts to save documents\nExit"},
    {ID_NEXT_PANE, "Switch to the next window pane\nNext Pane"},
    {ID_PREV_PANE, "Switch back to the previous window pane\nPrevious Pane"},
    {ID_INDICATOR_EXT, "EXT"},
    {ID_INDICATOR_CAPS, "CAP"},
    {ID_INDICATOR_NUM, "NUM"},
    {ID_INDICATOR_SCRL, "SCRL"},
    {ID_INDICATOR_OVR, "OVR"},
    {ID_INDICATOR_REC, "REC"},
    {ID_VIEW_TOOLBAR, "Show or hide the toolbar\nToggle ToolBar"},
    {ID_VIEW_STATUS_BAR, "Show or hide the status bar\nToggle StatusBar"},
};

// Compares each entry with the one before it. The test is >=, so equal neighbours fail as well as
// descending ones: numbers 5, 7, 7 are rejected at i = 2, because 7 >= 7.
constexpr bool IsStrictlyAscending() {
    for (std::size_t i = 1; i < std::size(kStrings); ++i)
        if (kStrings[i - 1].nID >= kStrings[i].nID)
            return false;
    return true;
}
// Stops the build on a misplaced entry. Without it, the binary search could miss texts that are in
// the table, and of two entries with one number it would only ever find the first.
static_assert(IsStrictlyAscending(), "string table must be sorted by number, without duplicates");

// The result points into the static array, so it stays valid and must not be freed; null means
// that no entry has this number.
const StringEntry* FindEntry(unsigned nID) {
    const auto* pEnd = std::end(kStrings);
    // Finds the first entry whose number is not below nID. With numbers 10, 20 and 30, a search
    // for 20 gives the second entry, 25 gives the third and 31 gives pEnd. The comparison takes an
    // entry and a bare number, so no dummy StringEntry has to be built for the search.
    const auto* p = std::lower_bound(std::begin(kStrings), pEnd, nID,
                                     [](const StringEntry& e, unsigned n) { return e.nID < n; });
    // The end test must come first, since pEnd cannot be dereferenced. The equality test then
    // rejects a mere neighbour, such as 30 found for 25.
    return (p != pEnd && p->nID == nID) ? p : nullptr;
}

}  // namespace

// Unlike ResString, this lets a caller tell a missing number from an entry whose text is empty.
bool LoadResString(unsigned nID, std::string& out) {
    const StringEntry* p = FindEntry(nID);
    if (p == nullptr)
        return false;
    // Replaces whatever out held, and only after the lookup has succeeded, so a caller may put a
    // default there beforehand.
    out.assign(p->text);
    return true;
}

std::string_view ResString(unsigned nID) {
    const StringEntry* p = FindEntry(nID);
    // The empty view has a null data pointer, so callers should go by its size and not hand data()
    // to code that expects a C string.
    return p != nullptr ? p->text : std::string_view{};
}

// Arguments are matched by position, so rewording a text must keep its placeholders in order:
// IDS_REGEX_FAILED takes the line first, then the reason. "%s" is the only pattern known; there is
// no escape for it. An unknown number gives an empty string, whatever the arguments.
std::string FormatResString(unsigned nID, std::initializer_list<std::string_view> args) {
    // The table's text is read-only, so the replacements are made in a copy.
    std::string text(ResString(nID));
    size_t nFrom = 0;
    for (const std::string_view arg : args) {
        const size_t nAt = text.find("%s", nFrom);
        // Arguments beyond the last placeholder are dropped. In the opposite case, with too few
        // arguments, the loop ends early and the remaining "%s" stay in the result.
        if (nAt == std::string::npos)
            break;
        text.replace(nAt, 2, arg);
        // Resumes behind the inserted argument, so a "%s" within it is kept as text and not filled
        // by the next one. For "&Undo %s\tCtrl+Z" and "Paste", nAt is 6 and nFrom becomes 11, the
        // position of the tab.
        nFrom = nAt + arg.size();
    }
    return text;
}
