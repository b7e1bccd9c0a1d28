// Command and resource identifiers shared by every layer: commands, status panes, dialogs, menus, strings.
#pragma once

// ---------------------------------------------------------------------------
// Resources of the application and the document type. The number 128 names the
// main frame's menu, accelerator table, toolbar, toolbar bitmap, icon and title
// string together; 129 names the document type's menu, icon and template string.

constexpr unsigned IDR_MAINFRAME = 128;
constexpr unsigned IDR_KXASMTYPE = 129;

constexpr unsigned IDR_MARGIN_CURSOR = 22900;
constexpr unsigned IDR_EDITOR_KEYS = 22901;
constexpr unsigned IDB_MARGIN_ICONS = 22902;
constexpr unsigned IDR_TOOLS_KEYS = 22903;
// The margin's mark of a line the last assembly reported.
constexpr unsigned IDB_ERROR_MARK = 22920;

// ---------------------------------------------------------------------------
// Dialogs.

constexpr unsigned IDD_ABOUTBOX = 100;
constexpr unsigned IDD_FIND_DIALOG = 8601;
constexpr unsigned IDD_REPLACE_DIALOG = 8602;
constexpr unsigned IDD_FIND = IDD_FIND_DIALOG;
constexpr unsigned IDD_REPLACE = IDD_REPLACE_DIALOG;
// The Tools menu's Go to Line and Go to Label dialogs.
constexpr unsigned IDD_GOTO_LINE = 8650;
constexpr unsigned IDD_GOTO_LABEL = 8651;

// ---------------------------------------------------------------------------
// Strings that code loads by number (the status prompts of commands share the
// command's own identifier and have no name of their own).

constexpr unsigned IDS_CANNOT_FIND_STRING = 8606;
constexpr unsigned IDS_UNDO_FMT = 8615;
constexpr unsigned IDS_REDO_FMT = 8616;
constexpr unsigned IDS_UNDO = 8617;
constexpr unsigned IDS_REDO = 8618;

// Descriptions of the edit actions. The numbers do not follow the order of the
// action codes: Delete sits between Cut and Typing.
constexpr unsigned IDS_ACTION_UNKNOWN = 8619;
constexpr unsigned IDS_ACTION_PASTE = 8620;
constexpr unsigned IDS_ACTION_DELETE_SELECTION = 8621;
constexpr unsigned IDS_ACTION_CUT = 8622;
constexpr unsigned IDS_ACTION_DELETE = 8623;
constexpr unsigned IDS_ACTION_TYPING = 8624;
constexpr unsigned IDS_ACTION_BACKSPACE = 8625;
constexpr unsigned IDS_ACTION_INDENT = 8626;
constexpr unsigned IDS_ACTION_DRAG_DROP = 8627;
constexpr unsigned IDS_ACTION_REPLACE = 8628;
constexpr unsigned IDS_ACTION_AUTO_INDENT = 8629;

// Why text did not go into a document, shown in the status bar: "%s" is the character, then its
// code ("U+2192").
constexpr unsigned IDS_CHAR_NOT_IN_8BIT = 8640;
constexpr unsigned IDS_TEXT_NOT_UTF8 = 8641;
// The two texts of the File menu's item that reads the file again in the other encoding.
constexpr unsigned IDS_REOPEN_AS_8BIT = 8642;
constexpr unsigned IDS_REOPEN_AS_UTF8 = 8643;
// The status bar after Replace All: "%s" is the count, its digits grouped by commas.
constexpr unsigned IDS_REPLACED_COUNT = 8644;
constexpr unsigned IDS_REPLACED_ONE = 8645;
// A regular expression that does not compile: PCRE2's message and the character it stopped at;
// one that gave up on a line (its step or memory limit): the line's number and the message.
constexpr unsigned IDS_REGEX_INVALID = 8661;
constexpr unsigned IDS_REGEX_FAILED = 8662;

constexpr unsigned IDS_APP_TITLE = 57344;
constexpr unsigned IDS_IDLE_MESSAGE = 57345;

// The start-up failure message lives under the number of Print Direct, which
// has no prompt of its own.
constexpr unsigned IDS_OLE_INIT_FAILED = 57608;

// ---------------------------------------------------------------------------
// Commands of the program's own.

constexpr unsigned CMD_READ_ONLY = 32795;
constexpr unsigned CMD_BACKSPACE_AT_LINE_START = 32796;
constexpr unsigned CMD_DRAG_DROP_EDITING = 32797;  // no handler: always disabled
constexpr unsigned CMD_SET_FONT = 32800;
// Reads the unmodified document's file again as 8-bit text, or as UTF-8.
constexpr unsigned CMD_REOPEN_ENCODING = 32801;

constexpr unsigned CMD_DELETE_CHAR = 37000;
constexpr unsigned CMD_DELETE_BACK = 37001;
constexpr unsigned CMD_DELETE_WORD_BACK = 37002;  // no handler: Ctrl+Backspace does nothing
constexpr unsigned CMD_INDENT = 37003;
constexpr unsigned CMD_UNINDENT = 37004;
constexpr unsigned CMD_TOGGLE_OVERWRITE = 37005;

// Caret movement; each plain command is followed by its selection-extending
// form, except the two scroll commands, which do not move the caret.
constexpr unsigned CMD_CHAR_LEFT = 37100;
constexpr unsigned CMD_EXT_CHAR_LEFT = 37101;
constexpr unsigned CMD_CHAR_RIGHT = 37102;
constexpr unsigned CMD_EXT_CHAR_RIGHT = 37103;
constexpr unsigned CMD_WORD_LEFT = 37104;
constexpr unsigned CMD_EXT_WORD_LEFT = 37105;
constexpr unsigned CMD_WORD_RIGHT = 37106;
constexpr unsigned CMD_EXT_WORD_RIGHT = 37107;
constexpr unsigned CMD_LINE_UP = 37108;
constexpr unsigned CMD_EXT_LINE_UP = 37109;
constexpr unsigned CMD_LINE_DOWN = 37110;
constexpr unsigned CMD_EXT_LINE_DOWN = 37111;
constexpr unsigned CMD_SCROLL_UP = 37112;
constexpr unsigned CMD_SCROLL_DOWN = 37113;
constexpr unsigned CMD_PAGE_UP = 37114;
constexpr unsigned CMD_EXT_PAGE_UP = 37115;
constexpr unsigned CMD_PAGE_DOWN = 37116;
constexpr unsigned CMD_EXT_PAGE_DOWN = 37117;
constexpr unsigned CMD_LINE_END = 37118;
constexpr unsigned CMD_EXT_LINE_END = 37119;
constexpr unsigned CMD_HOME = 37120;
constexpr unsigned CMD_EXT_HOME = 37121;
constexpr unsigned CMD_TEXT_BEGIN = 37122;
constexpr unsigned CMD_EXT_TEXT_BEGIN = 37123;
constexpr unsigned CMD_TEXT_END = 37124;
constexpr unsigned CMD_EXT_TEXT_END = 37125;

constexpr unsigned CMD_FIND_PREVIOUS = 37126;

// Numbered bookmarks: set or clear bookmark n is CMD_BOOKMARK_0 + n, go to it
// is CMD_GOTO_BOOKMARK_0 + n.
constexpr unsigned CMD_BOOKMARK_0 = 37200;
constexpr unsigned CMD_BOOKMARK_1 = 37201;
constexpr unsigned CMD_BOOKMARK_2 = 37202;
constexpr unsigned CMD_BOOKMARK_3 = 37203;
constexpr unsigned CMD_BOOKMARK_4 = 37204;
constexpr unsigned CMD_BOOKMARK_5 = 37205;
constexpr unsigned CMD_BOOKMARK_6 = 37206;
constexpr unsigned CMD_BOOKMARK_7 = 37207;
constexpr unsigned CMD_BOOKMARK_8 = 37208;
constexpr unsigned CMD_BOOKMARK_9 = 37209;
constexpr unsigned CMD_GOTO_BOOKMARK_0 = 37210;
constexpr unsigned CMD_GOTO_BOOKMARK_1 = 37211;
constexpr unsigned CMD_GOTO_BOOKMARK_2 = 37212;
constexpr unsigned CMD_GOTO_BOOKMARK_3 = 37213;
constexpr unsigned CMD_GOTO_BOOKMARK_4 = 37214;
constexpr unsigned CMD_GOTO_BOOKMARK_5 = 37215;
constexpr unsigned CMD_GOTO_BOOKMARK_6 = 37216;
constexpr unsigned CMD_GOTO_BOOKMARK_7 = 37217;
constexpr unsigned CMD_GOTO_BOOKMARK_8 = 37218;
constexpr unsigned CMD_GOTO_BOOKMARK_9 = 37219;
constexpr unsigned CMD_CLEAR_NUMBERED_BOOKMARKS = 37220;

// The unnumbered marks.
constexpr unsigned CMD_TOGGLE_MARK = 37223;
constexpr unsigned CMD_NEXT_MARK = 37224;
constexpr unsigned CMD_PREV_MARK = 37225;
constexpr unsigned CMD_CLEAR_MARKS = 37226;
// The Tools menu: Z80 commands beyond plain editing. Their keys live in a table of their own
// (IDR_TOOLS_KEYS), which the main frame adds to its own.
constexpr unsigned CMD_GOTO_DEFINITION = 37300;
constexpr unsigned CMD_GOTO_LABEL = 37301;
constexpr unsigned CMD_GOTO_LINE = 37302;
constexpr unsigned CMD_ASSEMBLE = 37303;
constexpr unsigned CMD_NEXT_ERROR = 37304;
constexpr unsigned CMD_PREV_ERROR = 37305;
// The Edit menu's Find in Files; its key sits in the Tools table with the other frame commands.
constexpr unsigned CMD_FIND_IN_FILES = 37306;
// Completion of the word before the caret (Ctrl+Space, a key of the text view's table).
constexpr unsigned CMD_COMPLETE_WORD = 37312;
// The Tools menu's Instruction Help: the tooltip of the word at the caret (F1).
constexpr unsigned CMD_INSTRUCTION_HELP = 37310;
// The Tools menu's label tools: the uses of a label across the include tree, its rename, the
// labels nothing uses; the rename's dialog and the name of its undo step.
constexpr unsigned CMD_FIND_REFERENCES = 37314;
constexpr unsigned CMD_RENAME_LABEL = 37315;
constexpr unsigned CMD_FIND_UNUSED_LABELS = 37316;
constexpr unsigned IDD_RENAME_LABEL = 37317;
constexpr unsigned IDS_ACTION_RENAME = 37317;
// The View menu's zoom of every view's text, and Tools > Options. The zoom keys live in a table of
// their own (IDR_ZOOM_KEYS), which the main window reads.
constexpr unsigned CMD_ZOOM_IN = 37350;
constexpr unsigned CMD_ZOOM_OUT = 37351;
constexpr unsigned CMD_ZOOM_RESET = 37352;
constexpr unsigned CMD_OPTIONS = 37353;
constexpr unsigned IDR_ZOOM_KEYS = 37369;
// The View menu's Outline pane of the active document's labels.
constexpr unsigned CMD_VIEW_OUTLINE = 37318;

// Comment toggling and the column selection (the keys of the text view's table). The column
// commands move the rectangle's moving corner; they come in the order of the movement commands.
constexpr unsigned CMD_TOGGLE_COMMENT = 37330;
constexpr unsigned CMD_COLUMN_LEFT = 37331;
constexpr unsigned CMD_COLUMN_RIGHT = 37332;
constexpr unsigned CMD_COLUMN_UP = 37333;
constexpr unsigned CMD_COLUMN_DOWN = 37334;
constexpr unsigned CMD_COLUMN_PAGE_UP = 37335;
constexpr unsigned CMD_COLUMN_PAGE_DOWN = 37336;
constexpr unsigned CMD_COLUMN_LINE_END = 37337;
constexpr unsigned CMD_COLUMN_HOME = 37338;
// The undo description of Toggle Comment.
constexpr unsigned IDS_ACTION_COMMENT = 37349;

// ---------------------------------------------------------------------------
// Status-bar panes of the program's own. Each pane's string gives its width.

constexpr unsigned IND_BLANK = 37900;
constexpr unsigned IND_READ_ONLY = 37901;
constexpr unsigned IND_EOL_STYLE = 37902;
constexpr unsigned IND_POSITION = 37903;
// T-states and bytes of the instructions on the caret's line or the selected lines.
constexpr unsigned IND_TIMING = 37904;

// ---------------------------------------------------------------------------
// Standard framework identifiers, with their customary numbers.

constexpr unsigned ID_SEPARATOR = 0;

constexpr unsigned ID_FILE_NEW = 57600;
constexpr unsigned ID_FILE_OPEN = 57601;
constexpr unsigned ID_FILE_CLOSE = 57602;
constexpr unsigned ID_FILE_SAVE = 57603;
constexpr unsigned ID_FILE_SAVE_AS = 57604;
constexpr unsigned ID_FILE_PAGE_SETUP = 57605;
constexpr unsigned ID_FILE_PRINT_SETUP = 57606;
constexpr unsigned ID_FILE_PRINT = 57607;
constexpr unsigned ID_FILE_PRINT_DIRECT = 57608;
constexpr unsigned ID_FILE_PRINT_PREVIEW = 57609;

// The recent-file list: entry n (0-based) is ID_FILE_MRU_FILE1 + n.
constexpr unsigned ID_FILE_MRU_FILE1 = 57616;
constexpr unsigned ID_FILE_MRU_FILE2 = 57617;
constexpr unsigned ID_FILE_MRU_FILE3 = 57618;
constexpr unsigned ID_FILE_MRU_FILE4 = 57619;
constexpr unsigned ID_FILE_MRU_FILE5 = 57620;
constexpr unsigned ID_FILE_MRU_FILE6 = 57621;
constexpr unsigned ID_FILE_MRU_FILE7 = 57622;
constexpr unsigned ID_FILE_MRU_FILE8 = 57623;
constexpr unsigned ID_FILE_MRU_FILE9 = 57624;
constexpr unsigned ID_FILE_MRU_FILE10 = 57625;
constexpr unsigned ID_FILE_MRU_FILE11 = 57626;
constexpr unsigned ID_FILE_MRU_FILE12 = 57627;
constexpr unsigned ID_FILE_MRU_FILE13 = 57628;
constexpr unsigned ID_FILE_MRU_FILE14 = 57629;
constexpr unsigned ID_FILE_MRU_FILE15 = 57630;
constexpr unsigned ID_FILE_MRU_FILE16 = 57631;

constexpr unsigned ID_EDIT_CLEAR = 57632;
constexpr unsigned ID_EDIT_CLEAR_ALL = 57633;
constexpr unsigned ID_EDIT_COPY = 57634;
constexpr unsigned ID_EDIT_CUT = 57635;
constexpr unsigned ID_EDIT_FIND = 57636;
constexpr unsigned ID_EDIT_PASTE = 57637;
constexpr unsigned ID_EDIT_REPEAT = 57640;  // Find Next
constexpr unsigned ID_EDIT_REPLACE = 57641;
constexpr unsigned ID_EDIT_SELECT_ALL = 57642;
constexpr unsigned ID_EDIT_UNDO = 57643;
constexpr unsigned ID_EDIT_REDO = 57644;

constexpr unsigned ID_WINDOW_NEW = 57648;
constexpr unsigned ID_WINDOW_ARRANGE = 57649;
constexpr unsigned ID_WINDOW_CASCADE = 57650;
constexpr unsigned ID_WINDOW_TILE_HORZ = 57651;
constexpr unsigned ID_WINDOW_TILE_VERT = 57652;
constexpr unsigned ID_WINDOW_SPLIT = 57653;

constexpr unsigned ID_APP_ABOUT = 57664;
constexpr unsigned ID_APP_EXIT = 57665;

constexpr unsigned ID_NEXT_PANE = 57680;
constexpr unsigned ID_PREV_PANE = 57681;

constexpr unsigned ID_INDICATOR_EXT = 59136;
constexpr unsigned ID_INDICATOR_CAPS = 59137;
constexpr unsigned ID_INDICATOR_NUM = 59138;
constexpr unsigned ID_INDICATOR_SCRL = 59139;
constexpr unsigned ID_INDICATOR_OVR = 59140;
constexpr unsigned ID_INDICATOR_REC = 59141;

constexpr unsigned ID_VIEW_TOOLBAR = 59392;
constexpr unsigned ID_VIEW_STATUS_BAR = 59393;
