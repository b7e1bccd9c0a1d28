// Constants shared by the text buffer and the views: line flags, update hints, line-ending
// styles, edit-action codes and undo record flags.
#pragma once

#include <cstdint>

// Line flags, one 32-bit word per line.
constexpr uint32_t LINEFLAG_BOOKMARK_0 = 0x00000001;  // numbered bookmark n is bit n, n = 0..9
constexpr uint32_t LINEFLAG_BOOKMARK_9 = 0x00000200;
constexpr uint32_t LINEFLAG_ARROW = 0x00010000;
constexpr uint32_t LINEFLAG_RED_DISC = 0x00020000;
constexpr uint32_t LINEFLAG_EXTRA_ICON = 0x00040000;
constexpr uint32_t LINEFLAG_MARK = 0x00080000;
constexpr uint32_t LINEFLAG_OLIVE = 0x00100000;
// The last assembly reported an error or a warning on the line; an edit of the line clears it.
constexpr uint32_t LINEFLAG_ERROR = 0x00200000;

constexpr uint32_t LineFlagBookmark(int n) { return LINEFLAG_BOOKMARK_0 << n; }

// Update hints passed with every change notification.
constexpr unsigned HINT_HORZ_EXTENT = 0x0001;  // the longest line may have changed
constexpr unsigned HINT_LINE_COUNT = 0x0002;   // lines were added or removed
constexpr unsigned HINT_SINGLE_LINE = 0x0100;  // only the given line changed
constexpr unsigned HINT_FLAGS_ONLY = 0x0200;   // only the flags of the given line changed
constexpr unsigned HINT_RESET = 0x1000;        // the whole text was replaced

// Line-ending style of a buffer: the separator written between lines.
enum EolStyle : int {
    EOL_AUTOMATIC = -1,  // no text yet
    EOL_DOS = 0,         // CR LF
    EOL_MAC = 1,         // LF CR
    EOL_UNIX = 2,        // LF
};

// Edit-action codes recorded with every undoable change.
enum : int {
    ACTION_UNKNOWN = 0,
    ACTION_PASTE = 1,
    ACTION_DELETE_SELECTION = 2,
    ACTION_CUT = 3,
    ACTION_TYPING = 4,
    ACTION_BACKSPACE = 5,
    ACTION_INDENT = 6,
    ACTION_DRAG_DROP = 7,
    ACTION_REPLACE = 8,
    ACTION_DELETE = 9,
    ACTION_AUTO_INDENT = 10,
    ACTION_RENAME = 11,
    ACTION_COMMENT = 12,  // Toggle Comment, both ways
};

// Undo record flags.
constexpr uint32_t UNDO_INSERT = 0x0001;       // an insertion; clear for a deletion
constexpr uint32_t UNDO_GROUP_START = 0x0100;  // the first record of its group

// How a buffer's bytes are characters. The buffer keeps the file's bytes either way and its
// positions stay byte offsets; only the views read them differently.
enum class TextEncoding : uint8_t {
    Undecided,  // ASCII alone: laid out as 8-bit text until a non-ASCII character comes in
    EightBit,   // one byte, one character (Latin-1 on screen and on the clipboard)
    Utf8,       // valid UTF-8: a character is one code point of one to four bytes
};

// What a load makes of a file's bytes.
enum class LoadEncoding : uint8_t {
    Detect,    // UTF-8 when the file is valid UTF-8 and holds a byte above 0x7F
    EightBit,  // 8-bit whatever the bytes
};
