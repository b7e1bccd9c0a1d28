// The text buffer: the lines of one file with their flags, change notification of the
// attached views, the undo history, and loading and saving.
#pragma once

#include "editor/buffer/BufferTypes.h"
#include "editor/buffer/ChangeContext.h"
#include "editor/buffer/LineArena.h"
#include "editor/buffer/LineListener.h"
#include "editor/buffer/TextLine.h"
#include "editor/buffer/UndoHistory.h"
#include "editor/buffer/UndoRecord.h"
#include "platform/CmdTarget.h"
#include "platform/Forward.h"
#include "platform/Geometry.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class CVantorTextBuffer : public CCmdTarget {
public:
    CVantorTextBuffer() = default;
    ~CVantorTextBuffer() override;

    // Overridables, in this order.
    // The text of an edit-action code; false (and strDesc unchanged) for an unknown code.
    virtual bool DescribeAction(int nAction, std::string& strDesc);
    // Called with true after a change while not modified, and by undo, redo and save.
    virtual void SetModified(bool bModified = true);
    // Gives the new file of a save (open as fd) the owner and group of the file it replaces;
    // false where the system refuses (a user saving a file that is not theirs): the save then
    // writes into the target itself, so that the file keeps them.
    virtual bool GiveOwner(int fd, unsigned nUid, unsigned nGid);

    // Queries; line indexes must be valid.
    int LineCount() const { return m_lines.Count(); }
    int LineLength(int nLine) const { return m_lines[nLine].Length(); }
    const char* LineChars(int nLine) const { return m_lines[nLine].Chars(); }
    std::string_view LineText(int nLine) const { return {m_lines[nLine].Chars(), size_t(m_lines[nLine].Length())}; }
    uint32_t LineFlags(int nLine) const { return m_lines.Flags(nLine); }
    bool IsReadOnly() const { return m_bReadOnly; }
    void SetReadOnly(bool bReadOnly = true) { m_bReadOnly = bReadOnly; }
    bool IsModified() const { return m_bModified; }
    EolStyle GetEolStyle() const { return m_eolStyle; }
    TextEncoding GetEncoding() const { return m_encoding; }
    bool IsUtf8() const { return m_encoding == TextEncoding::Utf8; }
    // Decides how the bytes are read, for the text as it is: the views' input (the first
    // non-ASCII character into undecided text) and a reopen. Tells no view: undecided text is
    // ASCII and lays out alike under both rules.
    void SetEncoding(TextEncoding encoding) { m_encoding = encoding; }

    // Lines and text.
    bool CreateEmpty(EolStyle style = EOL_DOS);
    void ReleaseAll();
    // Adds a line of nLength characters (-1: the terminated length, 0 for null) before line
    // nPosition, or at the end when nPosition is -1.
    void InsertLine(const char* pszText, int nLength = -1, int nPosition = -1);
    void AppendToLine(int nLine, const char* pszText, int nLength = -1);

    // Insertion and deletion without undo recording. In inserted text, CR LF and a lone CR
    // break the line; a lone LF is an ordinary character. Positions are (line, character).
    bool InsertRaw(CView* pSource, int nLine, int nChar, std::string_view text, int& nEndLine, int& nEndChar);
    // Insertion refuses (false, nothing changed) text that would make a line longer than
    // INT_MAX characters or the text more than INT_MAX lines.
    bool DeleteRaw(CView* pSource, int nStartLine, int nStartChar, int nEndLine, int nEndChar);
    // The same, recorded in the undo history with an edit-action code.
    bool InsertString(CView* pSource, int nLine, int nChar, std::string_view text, int& nEndLine, int& nEndChar,
                      int nAction = ACTION_UNKNOWN);
    bool DeleteRange(CView* pSource, int nStartLine, int nStartChar, int nEndLine, int nEndChar,
                     int nAction = ACTION_UNKNOWN);
    // The text of an ordered range, lines joined by CR LF whatever the file's style.
    void CopyRange(int nStartLine, int nStartChar, int nEndLine, int nEndChar, std::string& strText) const;

    // Line flags.
    void ChangeLineFlag(int nLine, uint32_t dwFlag, bool bSet, bool bExclusive);
    int FindLineWithFlag(uint32_t dwFlag) const;
    int NextBookmarkedLine(int nLine) const;
    int PrevBookmarkedLine(int nLine) const;

    // Views.
    void AttachView(CView* pView);
    void DetachView(CView* pView);
    void NotifyViews(CView* pSource, CChangeContext* pContext, unsigned nHints, int nLine);

    // Observers of the lines, told of every change to them. Const: listening changes no text,
    // and an index over a buffer it only reads still has to hear of its changes.
    void AddLineListener(CLineListener* pListener) const { m_lineListeners.push_back(pListener); }
    void RemoveLineListener(CLineListener* pListener) const;

    // Undo and redo.
    bool HasUndo() const { return m_nUndoPos > 0; }
    bool HasRedo() const { return m_nUndoPos < m_undo.Count(); }
    void UndoLabel(std::string& strLabel);
    void RedoLabel(std::string& strLabel);
    bool UndoStep(CPoint& ptCaret);
    bool RedoStep(CPoint& ptCaret);
    void OpenUndoGroup(bool bMerge = false);
    void CloseUndoGroup(CView* pSource);
    // Whether the group opened last has recorded a change (a paste with nothing to paste, or
    // Enter in a read-only text, closes a group that recorded none).
    bool GroupHasRecords() const { return m_bGroupHasRecords; }

    // Files. On failure errno says why; ECANCELED when the progress callback stopped it. Only
    // regular files are read or saved over: a folder gives EISDIR, a device, a FIFO or a socket
    // (behind symbolic links too) kxfile::kNotRegularFileError, and nothing is read or changed.
    bool LoadFile(const char* pszFileName);
    bool SaveFile(const char* pszFileName);
    // Where a failed save that had begun to overwrite the target in place left the complete
    // new text (a file beside the target); empty after any other save.
    const std::string& SaveCopyLeft() const { return m_strSaveCopy; }
    // Told the bytes done and in all now and then during a load or a save; returning false
    // cancels it. A cancelled load leaves one empty line; a cancelled save leaves the file as
    // it was.
    // The tab size at which a load measures its lines' screen width (the tab rule of the
    // views), so that the views need no pass of their own over a loaded file.
    void SetLoadTabWidth(int nTabWidth) { m_nLoadTabWidth = nTabWidth; }
    // The screen width of the widest line of the last load at nTabWidth, found while reading,
    // under the rule of the text's encoding (cells in UTF-8); -1 when that load measured at
    // another tab size, or the text was not loaded or has been edited since.
    int LoadedWidestColumns(int nTabWidth) const
    {
        if (nTabWidth != m_nLoadedTabWidth)
            return -1;
        return m_encoding == TextEncoding::Utf8 ? m_nLoadedWidestUtf8Columns : m_nLoadedWidestColumns;
    }
    // How the following loads read a file (Detect unless a reopen asked for 8-bit).
    void SetLoadEncoding(LoadEncoding load) { m_loadEncoding = load; }
    LoadEncoding GetLoadEncoding() const { return m_loadEncoding; }
    // Whether the last load read a file that is valid UTF-8 with a byte above 0x7F, whatever
    // it made of it: such a file can be reopened as UTF-8.
    bool LoadedValidUtf8() const { return m_bLoadedValidUtf8; }
    using FileProgress = std::function<bool(uint64_t nDone, uint64_t nTotal)>;
    void SetFileProgress(FileProgress fnProgress) { m_fnProgress = std::move(fnProgress); }

    // Introspection for tests and diagnostics.
    // The room of the line's block: a loaded line that was not edited has room for exactly its
    // length.
    int LineCapacity(int nLine) const { return CapacityOf(m_lines[nLine]); }
    int LineArrayCapacity() const { return m_lines.Capacity(); }
    int UndoRecordCount() const { return m_undo.Count(); }
    int UndoPosition() const { return m_nUndoPos; }
    int SavedPosition() const { return m_nSavedPos; }
    const UndoRecord& GetUndoRecord(int i) const { return m_undo[i]; }
    // The first broken invariant, described, or an empty string.
    std::string CheckInvariants() const;

protected:
    CLineArray m_lines;
    std::vector<CView*> m_views;
    bool m_bReadOnly = false;
    bool m_bModified = false;
    EolStyle m_eolStyle = EOL_AUTOMATIC;
    TextEncoding m_encoding = TextEncoding::Undecided;
    LoadEncoding m_loadEncoding = LoadEncoding::Detect;
    bool m_bLoadedValidUtf8 = false;

    CUndoHistory m_undo;
    int m_nUndoPos = 0;
    // The undo position at which the text was last created, loaded or saved; -1 once that
    // state can no longer be reached by undo or redo.
    int m_nSavedPos = 0;
    int m_nUndoLimit = 1024;
    bool m_bGroupOpen = false;
    bool m_bNextStartsGroup = false;
    bool m_bGroupHasRecords = false;

private:
    // Whether inserting text at (nLine, nChar) keeps every line length and the line count
    // within an int.
    bool InsertFits(int nLine, int nChar, std::string_view text, std::span<const int> literalCRs) const;
    static size_t NextBreak(std::string_view text, size_t nFrom, std::span<const int> literalCRs, size_t& nLiteral);
    // Insertion where the CRs at the given offsets of text are characters, not line breaks.
    bool InsertRawExact(CView* pSource, int nLine, int nChar, std::string_view text, std::span<const int> literalCRs,
                        int& nEndLine, int& nEndChar);
    void CopyRangeExact(int nStartLine, int nStartChar, int nEndLine, int nEndChar, std::string& strText,
                        std::vector<int>* pLiteralCRs) const;
    void PushRecord(bool bInsert, CPoint ptStart, CPoint ptEnd, std::string_view text, std::vector<int> literalCRs,
                    int nAction);
    void ResetHistoryState();
    void UpdateModifiedAfterStep();
    bool IsValidPosition(int nLine, int nChar) const;
    bool IsValidRange(int nStartLine, int nStartChar, int nEndLine, int nEndChar) const;
    // A new line holding the given characters, in a block of its own.
    static TextLine MakeLine(const char* pChars, int nLength);
    // A loaded line, with room for exactly its length in the arena (or in a block of its own
    // when it is long); false, and nothing added, for a line longer than an int counts or a
    // line past the largest line count.
    bool AppendLoadedLine(const char* pChars, size_t nLength);
    // The same for a line the load has read into the arena, where it stays unless it is long.
    bool AppendLineReadInPlace(char* pChars, size_t nLength);
    // Whether the line's characters lie in storage shared by many lines (the arena, or the
    // one place of every loaded empty line) rather than in a block of its own.
    bool IsSharedBlock(const char* pChars) const;
    int CapacityOf(const TextLine& line) const;
    void AppendChars(TextLine& line, const char* pChars, int nLength);
    // Puts nLength characters into the line before character nAt; pChars must not point into
    // the line.
    void InsertChars(TextLine& line, int nAt, const char* pChars, int nLength);
    void FreeChars(char* pChars);
    void FreeAllLines();

    void TellLinesReplaced(int nFirst, int nOldCount, int nNewCount)
    {
        for (CLineListener* pListener : m_lineListeners)
            pListener->OnLinesReplaced(nFirst, nOldCount, nNewCount);
    }

    CLineArena m_arena;
    mutable std::vector<CLineListener*> m_lineListeners;
    FileProgress m_fnProgress;
    int m_nLoadTabWidth = 4;
    int m_nLoadedTabWidth = -1;
    int m_nLoadedWidestColumns = -1;
    // The same under the UTF-8 rule; the 8-bit figure when the file had no high byte.
    int m_nLoadedWidestUtf8Columns = -1;
    // Whether a load or save of nDone of nTotal bytes may go on; asks the callback about
    // every megabyte.
    bool KeepGoing(uint64_t nDone, uint64_t nTotal);
    // Ends a load that cannot go on as a cancelled load ends: one empty line, errno = nError.
    bool FailLoad(int nError);
    uint64_t m_nProgressReported = 0;
    std::string m_strSaveCopy;
};
