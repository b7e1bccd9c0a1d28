// The session: the document windows open when the program last ended (files, places, panes,
// carets), written to the settings at the end and reopened by a start without file names; and
// the bookmarks of files, kept in the settings from closing a file to opening it again.
#pragma once

#include "platform/Geometry.h"

#include <QRect>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CMainFrame;
class CProfile;
class CVantorTextBuffer;

// Our own section: "Restore" (a flag, on by default) and the windows of the last session.
inline constexpr const char* kSessionSection = "Session";
inline constexpr const char* kSessionRestoreEntry = "Restore";
// Our own section: the bookmarks of files that were closed, up to kMarkedFileCount files.
inline constexpr const char* kBookmarksSection = "Bookmarks";
inline constexpr int kMarkedFileCount = 100;

// One pane of a document window: where its caret is and what it shows at the top and left.
struct SessionPane {
    int nRow = 0;
    int nColumn = 0;
    CPoint ptCaret;  // x: the byte in the line, y: the line
    int nTopLine = 0;
    int nFirstColumn = 0;
};

enum class SessionShow { Normal, Maximized, Minimized };

// One document window, in the area's coordinates.
struct SessionWindow {
    std::string strPath;
    // The place it has (or goes back to) when neither maximized nor minimized.
    QRect rcNormal;
    SessionShow show = SessionShow::Normal;
    // The user moved or resized it; a window never placed follows the size of the area.
    bool bPlaced = false;
    // Its place in the stacking order, 0 the bottom.
    int nStack = 0;
    int nRows = 1;
    int nColumns = 1;
    // The height of the first row (width of the first column) while there are two.
    int nRowSplit = 0;
    int nColumnSplit = 0;
    int nActiveRow = 0;
    int nActiveColumn = 0;
    std::vector<SessionPane> panes;
};

struct SessionState {
    // In the order the windows were opened (the Window menu's).
    std::vector<SessionWindow> windows;
    // The index of the active window, or -1.
    int nActive = -1;
};

// The bookmarks of one text by line number: numbered bookmark n on anNumbered[n] (-1: not
// set), and the lines with an unnumbered mark.
struct FileMarks {
    std::array<int, 10> anNumbered{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    std::vector<int> marks;

    bool IsEmpty() const;
    bool operator==(const FileMarks&) const = default;
};

// ---- Stored as text ------------------------------------------------------------------------
// A window as one settings value of "key=value" words ("place=10,20,650,420 show=normal ...");
// a word that is not understood, or a value out of range, is left out when it is read (a window
// without a usable place still reopens its file, where a new window would go).
std::string FormatSessionWindow(const SessionWindow& window);
std::optional<SessionWindow> ParseSessionWindow(std::string_view text);
// Bookmarks as words: "3:12" is numbered bookmark 3 on line 12, a bare "40" a mark on line 40
// (lines counted from 0).
std::string FormatFileMarks(const FileMarks& marks);
FileMarks ParseFileMarks(std::string_view text);

// ---- In the settings -----------------------------------------------------------------------
bool IsSessionRestoreOn(CProfile& profile);
void WriteSession(CProfile& profile, const SessionState& session);
// What a session that cannot be read leaves is no window at all.
SessionState ReadSession(CProfile& profile);
// Keeps a closed file's bookmarks (none: forgets them); the file closed longest ago makes room
// once kMarkedFileCount files have some.
void StoreFileMarks(CProfile& profile, const std::string& strPath, const FileMarks& marks);
std::optional<FileMarks> LoadFileMarks(CProfile& profile, const std::string& strPath);

// ---- In the text ---------------------------------------------------------------------------
FileMarks MarksOfBuffer(const CVantorTextBuffer& buffer);
// Sets them on the text; a line past its end (the file was changed elsewhere) is its last.
void ApplyMarksToBuffer(CVantorTextBuffer& buffer, const FileMarks& marks);

// ---- In the main window --------------------------------------------------------------------
// The document windows of files, as they are now (untitled documents have no place in it).
SessionState CaptureSession(const CMainFrame& frame);

class CSampleApp;
class CChildFrame;

// Reopens the windows of a session: the files that are there, each window where it was with its
// panes and carets, stacked and activated as they were. The files that have gone are skipped
// and named together in one message. How many windows were opened.
int RestoreSession(CSampleApp& app, const SessionState& session);
// Puts a document window where the session had it and splits and scrolls its panes; a value
// that no longer fits (a line past the end of a file changed elsewhere) is brought within it.
void ApplySessionWindow(CChildFrame& frame, const SessionWindow& window);
