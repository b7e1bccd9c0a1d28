// The read-only text view: shows one text buffer with a selection margin, a caret, a
// selection and colouring; scrolls, moves the caret and exchanges text with the clipboard.
#pragma once

#include "editor/buffer/GapArray.h"
#include "editor/buffer/VantorTextBuffer.h"
#include "editor/colors/ColorRun.h"
#include "editor/view/RegexFinder.h"
#include "platform/Color.h"
#include "platform/Font.h"
#include "platform/Geometry.h"
#include "platform/PrintSurface.h"
#include "platform/Surface.h"
#include "platform/View.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Timer of the automatic scrolling while a mouse selection is held, and its interval.
constexpr unsigned AUTOSCROLL_TIMER_ID = 1001;
constexpr unsigned AUTOSCROLL_INTERVAL_MS = 100;

// Search flags. Without SEARCH_MATCH_CASE both the text and the pattern are upper-cased first.
constexpr unsigned SEARCH_MATCH_CASE = 0x01;
constexpr unsigned SEARCH_WHOLE_WORD = 0x02;  // no word character directly before or after a hit
constexpr unsigned SEARCH_UPWARD = 0x10;      // towards the start of the text
constexpr unsigned SEARCH_REGEX = 0x20;       // the pattern is a regular expression (PCRE2)
// An empty hit of a regular expression exactly at the start point is passed over, so that a
// search repeated from the end of an empty hit moves on rather than finding it again.
constexpr unsigned SEARCH_NOT_EMPTY_AT_START = 0x40;

constexpr unsigned SearchFlags(bool bMatchCase, bool bWholeWord, bool bUpward, bool bRegex = false)
{
    return (bMatchCase ? SEARCH_MATCH_CASE : 0) | (bWholeWord ? SEARCH_WHOLE_WORD : 0) | (bUpward ? SEARCH_UPWARD : 0) |
           (bRegex ? SEARCH_REGEX : 0);
}

// The offset of the first occurrence of the pattern in the text that is acceptable (with
// bWholeWord: not touching a word character of the encoding on either side), or -1. An empty
// pattern has none.
int MatchInString(std::string_view text, std::string_view pattern, bool bWholeWord,
                  TextEncoding enc = TextEncoding::EightBit);
// Tells the user that a search for the text found nothing ("Cannot find string" and the text
// in double quotation marks).
void ShowNotFoundMessage(std::string_view text);

class CVantorTextView;

// What the Find command hands to the Find dialog and reads back when it closes.
struct FindDialogFields {
    std::string strFindWhat;  // UTF-8, as the dialog shows it
    bool bMatchCase = false;
    bool bWholeWord = false;
    bool bUpward = false;
    bool bRegExp = false;
    CPoint ptSearchFrom;  // where the dialog's first search starts
};

// Makes the Find dialog for a view, presets it from the fields, runs it modally and copies its
// fields back; returns the dialog's result (IDOK after a hit). The dialogs sit above the view,
// so they install it (editor/dialogs/FindDlg.h); without one the Find command does nothing.
using FindDialogRunner = std::function<int(CVantorTextView& view, FindDialogFields& fields)>;

class CVantorTextView : public CView {
public:
    CVantorTextView();
    ~CVantorTextView() override;

    // ---- Overridables, in this order -----------------------------------------------------
    virtual void ResetViewState();
    virtual void SyncSplitterSiblings(bool bVertical);
    virtual void OnSiblingScrolled(CVantorTextView* pSource, bool bVertical);
    virtual int CountLines();
    virtual int LineLengthAt(int nLine);
    virtual int ExpandedLineLength(int nLine);
    // The line's bytes, not terminated; only LineLengthAt bytes may be read. Null without buffer.
    virtual const char* LineTextAt(int nLine);
    virtual uint32_t LineFlagsAt(int nLine);
    virtual void ExtractText(const CPoint& ptFrom, const CPoint& ptTo, std::string& strText);
    virtual bool ClipboardHasText();
    virtual bool CopyTextToClipboard(std::string_view text);
    virtual bool ReadTextFromClipboard(std::string& strText);
    // The text a drag carries, or nothing when the selection is empty.
    virtual std::optional<std::string> MakeDragPayload();
    // What a drag out of this view lets the target do with the text.
    virtual DROPEFFECT AllowedDropEffects();
    // A drag out of this view ended with a drop that took the text (effect is not none).
    virtual void OnDragSourceDone(DROPEFFECT effect);
    virtual COLORREF ColorFor(int nColorIndex);
    virtual void LineColorsFor(int nLine, COLORREF& clrBk, COLORREF& clrText, bool& bFillToEnd);
    virtual bool IsItalicFor(int nColorIndex);
    virtual bool IsBoldFor(int nColorIndex);
    virtual void DrawLine(CSurface& dc, const CRect& rc, int nLine);
    virtual void DrawMarginCell(CSurface& dc, const CRect& rc, int nLine);
    // The state at the end of nLine, from the state at the end of the previous line; runs are
    // appended at nRunCount when pRuns is not null (room for the line's length + 1 runs, the
    // most a parser may append). The line is read through LineTextAt and LineLengthAt: for a
    // line far longer than the view shows, DrawLine asks for the runs of a prefix that ends just
    // after a blank (space or tab), and LineLengthAt answers that prefix's length meanwhile. So
    // a parser must colour the characters up to a blank without looking at those after it; the
    // state it returns for such a prefix is dropped.
    virtual uint32_t ParseLineColors(uint32_t dwState, int nLine, ColorRun* pRuns, int& nRunCount);
    virtual CVantorTextBuffer* FindTextBuffer();
    virtual void OnBufferChanged(CView* pSource, CChangeContext* pContext, unsigned nHints, int nLine) override;

    // ---- Window events --------------------------------------------------------------------
    int OnCreate() override;
    void OnInitialUpdate() override;
    void OnDestroy() override;
    void OnDraw(CSurface& dc) override;
    void OnSize(int cx, int cy) override;
    void OnSetFocus() override;
    void OnKillFocus() override;
    void OnVScroll(int nCode, int nPos) override;
    void OnHScroll(int nCode, int nPos) override;
    bool OnSetCursor() override;
    void OnSysColorChange() override;
    bool OnCmdMsg(unsigned nID, CCmdUI* pCmdUI) override;
    void OnTimer(unsigned nID) override;
    void OnLButtonDown(const CPoint& pt) override;
    void OnLButtonUp(const CPoint& pt) override;
    void OnLButtonDblClk(const CPoint& pt) override;
    void OnMouseMove(const CPoint& pt) override;
    void OnRButtonDown(const CPoint& pt) override;

    // ---- Metrics and fonts ----------------------------------------------------------------
    int RowHeight();
    int CellWidth();
    void MeasureCells();
    int TabWidth() const { return m_nTabWidth; }
    int MarginWidth() const { return m_bShowMargin ? 20 : 1; }
    int VisibleLineCount();
    int VisibleColumnCount();
    int LongestLineColumns();
    CFont* FontFor(bool bItalic, bool bBold);
    void SetViewFont(const LOGFONT& lf);
    const LOGFONT& GetViewFont() const { return m_lfViewFont; }

    // ---- Layout ---------------------------------------------------------------------------
    void ExpandTabs(const char* pChars, int nOffset, int nCount, std::string& strOut);
    int ScreenColumnOf(int nLine, int nChar);
    int CharIndexAtColumn(int nLine, int nColumn);
    CPoint PointToTextPos(const CPoint& ptClient);
    CPoint TextPosToPoint(const CPoint& ptText);
    void RoundPointToCharEdge(CPoint& ptClient);

    // ---- Caret and selection --------------------------------------------------------------
    CPoint CaretPosition() const { return m_ptCaret; }
    void PlaceCaret(const CPoint& pt);
    void SetSelOrigin(const CPoint& pt) { m_ptSelOrigin = pt; }
    void NormalizeSelection();
    void GetSelRange(CPoint& ptFirst, CPoint& ptLast);
    void SetSelRange(const CPoint& ptFrom, const CPoint& ptTo);
    bool IsPosInSelection(int x, int y) const;
    bool IsPosInSelection(const CPoint& pt);
    bool HasSelection() const { return !(m_ptSelFrom == m_ptSelTo); }
    // The first and last line that the selection (or the caret) touches; a selection over more
    // than one line that ends at the start of a line leaves that line out.
    void SelectedLines(int& nFirst, int& nLast);
    void RepaintLines(int nFirst, int nLast);

    // ---- Buffer ---------------------------------------------------------------------------
    void ConnectBuffer(CVantorTextBuffer* pBuffer);
    void DisconnectBuffer();
    CVantorTextBuffer* GetBuffer() const { return m_pBuffer; }

    // ---- Text encoding --------------------------------------------------------------------
    // How the buffer's bytes are characters; undecided (laid out as 8-bit) without a buffer.
    TextEncoding Encoding() const { return m_pBuffer ? m_pBuffer->GetEncoding() : TextEncoding::Undecided; }
    // The document's bytes as the desktop's UTF-8 (clipboard, drags, dialogs, print): a UTF-8
    // document's as they are, an 8-bit one's each read as its Latin-1 character.
    std::string DesktopTextOf(std::string_view text) const;
    // Desktop UTF-8 as the document's bytes: as it is, but in an 8-bit document as Latin-1
    // bytes. False, with the first character that has no Latin-1 byte in *pRefused, when an
    // 8-bit document cannot hold the text. Undecided text takes it as it is: what it turns into
    // is the edit view's decision.
    bool DocumentTextOf(std::string_view desktop, std::string& strOut, char32_t* pRefused = nullptr) const;

    // ---- Drawing --------------------------------------------------------------------------
    uint32_t LineEndState(int nLine);
    // How many runs DrawLine's run array holds now (for tests and diagnostics).
    size_t RunBufferCapacity() const { return m_nRunCapacity; }
    void DrawStretch(CSurface& dc, CPoint& ptOrigin, const CRect& rcClip, int nColorIndex, const char* pChars,
                     int nOffset, int nCount, CPoint ptText);
    void DrawExpandedText(CSurface& dc, CPoint& ptOrigin, const CRect& rcClip, const char* pChars, int nOffset,
                          int nCount);

    // ---- Scrolling and caret --------------------------------------------------------------
    void ScrollToTopLine(int nLine, bool bImmediate, bool bUpdateScrollBar);
    void ScrollToFirstColumn(int nColumn, bool bImmediate, bool bUpdateScrollBar);
    void UpdateVertScrollBar(bool bPositionOnly);
    void UpdateHorzScrollBar(bool bPositionOnly);
    void MakePosVisible(const CPoint& pt);
    void RefreshCaret();
    void SuspendCaret();
    void ResumeCaret();
    CVantorTextView* SplitterSibling(int nRow, int nColumn);
    int GetTopLine() const { return m_nTopLine; }
    int GetFirstColumn() const { return m_nFirstColumn; }

    // ---- Printing -------------------------------------------------------------------------
    // A print job: OnBeginPrinting, then OnPrepareDC and OnPrint for pages 1, 2, … while
    // OnPrepareDC leaves m_bContinuePrinting set, then OnEndPrinting.
    void OnBeginPrinting(CPrintSurface& dc, CPrintInfo& info);
    void OnPrepareDC(CPrintSurface& dc, CPrintInfo* pInfo);
    void OnPrint(CPrintSurface& dc, CPrintInfo& info);
    void OnEndPrinting(CPrintSurface& dc, CPrintInfo& info);
    // The font description a printout starts from: the view's font, unless a derived view
    // draws the screen in another size than the one it prints in.
    virtual LOGFONT PrintBaseFont() const { return m_lfViewFont; }
    virtual void PrintPageHeader(CPrintSurface& dc, int nPage);
    virtual void PrintPageFooter(CPrintSurface& dc, int nPage);
    virtual void FormatHeaderText(int nPage, std::string& strText);
    virtual void FormatFooterText(int nPage, std::string& strText);
    void PaginateForPrint(CPrintSurface& dc, CPrintInfo& info);
    int PrintedLineHeight(CPrintSurface& dc, int nLine);
    // The line as it prints: tabs expanded, in UTF-8; valid until the next call.
    std::string_view PrintedTextOf(int nLine);
    // The pages of the current print job (0 before its first page is printed).
    int GetPrintPageCount() const { return m_nPageCount; }
    // Where a printed page starts: a line, and how much of its printed height the pages before
    // showed already (more than 0 only where a line taller than the print area goes on).
    struct PrintPageStart {
        int nLine = 0;
        int nSkip = 0;
        friend bool operator==(const PrintPageStart&, const PrintPageStart&) = default;
    };
    const std::vector<PrintPageStart>& GetPrintPageStarts() const { return m_pnPageStarts; }
    const CRect& GetPrintArea() const { return m_rcPrintArea; }

    // ---- Movement -------------------------------------------------------------------------
    void MoveCharLeft(bool bExtend);
    void MoveCharRight(bool bExtend);
    void MoveToPrevWord(bool bExtend);
    void MoveToNextWord(bool bExtend);
    void MoveLineUp(bool bExtend);
    void MoveLineDown(bool bExtend);
    void MovePageUp(bool bExtend);
    void MovePageDown(bool bExtend);
    void MoveToLineStart(bool bExtend);
    void MoveToLineEnd(bool bExtend);
    void MoveToTextStart(bool bExtend);
    void MoveToTextEnd(bool bExtend);
    void ScrollLineUp();
    void ScrollLineDown();
    void ScrollColumnLeft();
    void ScrollColumnRight();

    // ---- Mouse selection --------------------------------------------------------------------
    // On the same line: back over the word characters before pt, and on over those at pt.
    CPoint WordStartBefore(const CPoint& pt);
    CPoint WordEndAfter(const CPoint& pt);

    // ---- Clipboard ------------------------------------------------------------------------
    void CopySelection();
    void SelectWholeText();

    // ---- Search ---------------------------------------------------------------------------
    // The first hit of the pattern from ptStart within [ptFrom, ptTo] (see TextViewSearch.cpp
    // for the order of the lines in each direction); with bWrap, one more pass over the range.
    bool SearchInRange(std::string_view pattern, CPoint ptStart, CPoint ptFrom, CPoint ptTo, unsigned uFlags,
                       bool bWrap, CPoint& ptFound);
    bool SearchText(std::string_view pattern, CPoint ptStart, unsigned uFlags, bool bWrap, CPoint& ptFound);
    // The last hit's length in bytes (the pattern's, or what a regular expression matched) and,
    // for a regular expression, its groups as byte spans of the hit's line.
    int LastHitLength() const { return m_nLastHitLength; }
    const RegexMatch& LastHitGroups() const { return m_lastHitGroups; }
    // Why the last search found nothing when it was not a plain miss: its regular expression
    // does not compile, or gave up on a line; empty otherwise.
    const std::string& SearchError() const { return m_strSearchError; }
    // Shows SearchError() when there is one, else the "Cannot find" message for the text.
    void ReportSearchFailure(std::string_view text) const;
    // Selects the hit with the caret after it, so that the next downward search starts behind it;
    // scrolled into view unless bShow is false.
    bool SelectMatch(CPoint ptAt, int nLength, bool bShow = true);
    // Installs the Find dialog for every view; returns the previous runner.
    static FindDialogRunner SetFindDialogRunner(FindDialogRunner runner);

    // ---- Error marks (LINEFLAG_ERROR) -------------------------------------------------------
    // The caret at the first character of the line that is not a blank, nothing selected; a
    // line out of view is brought to the middle of the window (the jump of the Tools menu's
    // go-to commands and of the assembler's messages). A line out of range does nothing.
    void GoToLineTextStart(int nLine);

    // ---- Column selection (TextViewColumn.cpp) ----------------------------------------------
    // A rectangle of cells from an anchor corner to the caret's corner, in lines and screen
    // columns; its right column is outside it. While it stands the stream selection is empty
    // at the caret, and any other placement of the selection ends it.
    struct ColumnBlock {
        int nTop = 0;
        int nBottom = 0;
        int nLeft = 0;
        int nRight = 0;
        friend bool operator==(const ColumnBlock&, const ColumnBlock&) = default;
    };
    bool HasColumnSelection() const { return m_bColumnSelect; }
    // The rectangle, its lines clamped to the text.
    ColumnBlock GetColumnBlock();
    // The characters [nFrom, nTo) of the line that lie between the two columns, each edge at the
    // character edge the view puts a caret for that column; a short line takes what it has.
    void ColumnRowRange(int nLine, int nLeft, int nRight, int& nFrom, int& nTo);
    // Selects the rectangle with its anchor corner and the caret's corner, the caret shown at
    // the character edge of the caret's corner, scrolled into view unless bShow is false.
    void SetColumnSelection(CPoint ptAnchorCell, CPoint ptCaretCell, bool bShow = true);
    void EndColumnSelection();
    // The rectangle's rows, each its characters within the columns, joined with line ends.
    std::string ColumnSelectionText();

protected:
    // The caret and the anchor go to ptPos, scrolled into view; the selection becomes empty
    // there. Every jump (bookmarks, the Tools menu's) ends with it.
    void CollapseSelectionAt(const CPoint& ptPos);
    // Command handlers of the view's command map.
    void OnMoveCommand(unsigned nID);
    void OnEditCopy(unsigned nID);
    void OnUpdateEditCopy(CCmdUI* pCmdUI);
    void OnEditSelectAll(unsigned nID);
    // Bookmarks: the numbered ones take n from the command identifier; the update handler of
    // Next, Previous and Clear All of the marks reads m_bHasMarks.
    void OnToggleBookmark(unsigned nID);
    void OnGoToBookmark(unsigned nID);
    void OnClearBookmarks(unsigned nID);
    void OnToggleMark(unsigned nID);
    void OnNextMark(unsigned nID);
    void OnPrevMark(unsigned nID);
    void OnClearMarks(unsigned nID);
    void OnUpdateMarkCommand(CCmdUI* pCmdUI);
    // The caret's line and character, both counted from 1, as "Ln %d, Col %d".
    void OnUpdatePositionPane(CCmdUI* pCmdUI);
    // "DOS", "UNIX" or "MAC"; empty and disabled without a buffer or a known style.
    void OnUpdateEolPane(CCmdUI* pCmdUI);
    void OnEditFind(unsigned nID);
    // Find Next (F3), and Find Previous (Shift+F3), which searches against the last direction.
    void OnEditRepeat(unsigned nID);
    void OnUpdateEditRepeat(CCmdUI* pCmdUI);
    // Page Setup: the four margins of section "PageSetup", in hundredths of a millimetre.
    void OnPageSetupCommand(unsigned nID);
    // The column commands, and Copy while a rectangle is selected; false for other commands.
    bool OnColumnCmdMsg(unsigned nID, CCmdUI* pCmdUI);
    // Alt with the left button: a rectangle from the pressed cell to the pointer's.
    void StartColumnMouse(const CPoint& ptClient);
    // The cell edge nearest to a client point: x a screen column, y a line.
    CPoint ColumnCellAt(const CPoint& ptClient);
    // Before a row is drawn: the stream selection's ordered ends become that row's part of the
    // rectangle, so the row is drawn as a selection would be; NormalizeSelection restores them.
    void ShowColumnRowAsSelection(int nLine);
    // A rectangle without cells shows as a thin bar in the selection colour at its column on each
    // of its rows, so that the rows a key will change can be seen.
    void DrawEmptyColumnEdge(CSurface& dc, const CRect& rcText, int nLine);
    // The rows of a rectangle within its columns, joined with line ends.
    std::string ColumnBlockText(const ColumnBlock& block);
    // Offers a rectangle with cells as the desktop's primary selection.
    void PublishColumnBlock(const ColumnBlock& block);

    // The caret's screen column is remembered (all placements but Line Up and Down), the caret
    // is scrolled into view and shown, and the selection runs from the anchor to the caret.
    void FinishMove(bool bExtend, bool bRememberColumn = true);
    // The start of the character on nNewLine that has as many characters before it as nChar
    // has on nLine, its end at most.
    int SameCharOnLine(int nLine, int nChar, int nNewLine);

    // Members, in the order of the view's data model.
    bool m_bFindDone = false;
    bool m_bCaretSuspended = false;
    std::unique_ptr<CBitmap> m_pLineBitmap;
    int m_nRowHeight = -1;
    int m_nCellWidth = -1;
    int m_nTabWidth = 4;
    bool m_bShowMargin = true;
    int m_nVisibleLines = -1;
    int m_nVisibleColumns = -1;
    int m_nLongestLine = -1;
    int m_nWantedColumn = -1;
    bool m_bHasFocus = false;
    CPoint m_ptSelOrigin;
    LOGFONT m_lfViewFont;
    std::unique_ptr<CFont> m_apFonts[4];
    // The parse state at the end of each line, one byte each (the parsers' states fit in five
    // bits): kStateOther sends the reader to m_lineEndStateOthers. Entries below
    // m_nLineEndStatesValid are computed, and the vector holds little more than those; a change
    // invalidates from its line on without touching later entries.
    static constexpr uint8_t kStateOther = 0xFE;
    static constexpr uint8_t kStateUnknown = 0xFF;
    std::vector<uint8_t> m_pbLineEndStates;
    std::map<int, uint32_t> m_lineEndStateOthers;
    int m_nLineEndStateCount = 0;
    int m_nLineEndStatesValid = 0;
    // Screen width of each line once measured (kWidthUnknown: not yet; kWidthWide: in
    // m_wideLines). Entries of lines that only moved keep their values. The count is 0 until
    // the first width is wanted.
    static constexpr uint16_t kWidthWide = 0xFFFE;
    static constexpr uint16_t kWidthUnknown = 0xFFFF;
    CGapArray<uint16_t> m_pwLineWidths;
    int m_nExpandedLengthCount = 0;
    // A line too wide for its entry, with its last tab (in a UTF-8 document also its last byte
    // above 0x7F; -1: none), so that an edit behind it finds the new width without a walk over
    // the line: there every byte is a character of one column. In line order.
    struct WideLine {
        int nLine;
        int nWidth;
        int nLastSpecial;
    };
    std::vector<WideLine> m_wideLines;
    bool m_bDragPending = false;
    bool m_bDragSourceActive = false;
    bool m_bMouseSelecting = false;
    bool m_bSelectByWord = false;
    bool m_bSelectByLine = false;
    unsigned m_uAutoScrollTimer = 0;
    CPoint m_ptSelFirst;
    CPoint m_ptSelLast;
    CPoint m_ptCaret;
    CPoint m_ptSelFrom;
    CPoint m_ptSelTo;
    bool m_bHasMarks = false;
    std::unique_ptr<CImageList> m_pMarginIcons;
    std::unique_ptr<CImageList> m_pErrorMarkIcon;
    CVantorTextBuffer* m_pBuffer = nullptr;
    // Expires with the view, so that text offered to other programs is not read from a view
    // that is gone.
    std::shared_ptr<int> m_pAlive = std::make_shared<int>(0);
    bool m_bHoldHorzScroll = false;
    CPoint m_ptDragFrom;
    CPoint m_ptDragTo;
    bool m_bKeepSelectionShown = false;
    bool m_bPrintHeader = false;
    bool m_bPrintFooter = true;
    // The print job's font, line height ("X" in that font), page and print area, and page
    // table, made at its start and first page and dropped at its end.
    std::unique_ptr<CFont> m_pPrintFont;
    int m_nPrintLineHeight = 0;
    CRect m_rcPrintPage;
    CRect m_rcPrintArea;
    int m_nPageCount = 0;
    std::vector<PrintPageStart> m_pnPageStarts;
    int m_nTopLine = 0;
    int m_nFirstColumn = 0;
    // The last Find dialog's flags (its direction included) and text (UTF-8, as the dialog had
    // it); a reset keeps them.
    unsigned m_uFindFlags = 0;
    std::string m_strFindText;
    int m_nLastHitLength = 0;
    RegexMatch m_lastHitGroups;
    std::string m_strSearchError;
    // The column selection: on, its corners (x a screen column, y a line), and set while the
    // view places the stream selection for it or edits its rows, so that neither ends it.
    bool m_bColumnSelect = false;
    CPoint m_ptColumnAnchor;
    CPoint m_ptColumnCaret;
    bool m_bPlacingColumn = false;
    // Alt held with the left button: the drag moves the rectangle's caret corner.
    bool m_bColumnMouse = false;

private:
    // The caret's screen column, kept as the caret moves and the text changes, so that a key
    // measures only the characters it typed or moved over, not the line from its start. Valid
    // for the position (nLine, nChar) with tab size nTab while nLine is not -1.
    struct CaretColumn {
        int nLine = -1;
        int nChar = 0;
        int nColumn = 0;
        int nTab = 0;
    };
    CaretColumn m_caretColumn;
    // Drops the kept column unless the change leaves every character before it as it was.
    void KeepCaretColumnThrough(const CChangeContext* pContext, unsigned nHints);


    // The widest line: its width and how many lines with a measured width have it. While
    // m_bWidestKnown is false it is found again when next asked. m_nWidestCount may be 0 when
    // the figure came from the load: then some line not measured yet has that width.
    int m_nWidest = 0;
    int m_nWidestCount = 0;
    bool m_bWidestKnown = false;
    // The tab size of the widths measured; another one drops them.
    int m_nWidthTabSize = 0;
    // Set by a reset of the text or a connection: until the next change the buffer's own figure
    // of the widest loaded line stands for the longest line.
    bool m_bTakeLoadedWidest = false;
    void DropWidths();
    // Makes the per-line width entries, all unknown, for nLineCount lines (-1: the text's).
    void EnsureWidthCache(int nLineCount = -1);
    // The width measured for the line, or -1.
    int CachedWidth(int nLine);
    WideLine* FindWideLine(int nLine);
    static constexpr int kFindLastSpecial = -2;
    void StoreWidth(int nLine, int nWidth, int nLastSpecial = kFindLastSpecial);
    // The new width of a changed line (the text is the buffer's now), stored, and measured
    // from the edit only when the line is wide and the change allows it.
    int RemeasureLine(int nLine, const WideLine* pOldWide, int nOldLength, const CChangeContext* pChange);
    void TrackWidth(int nWidth);
    void UntrackWidth(int nWidth);
    // A line without a measured width changed or went; its old width was at most nBound.
    void UntrackUnmeasured(int64_t nBound);
    void RescanWidest();
    void AdjustLineWidths(unsigned nHints, int nLine, const CChangeContext* pContext);
    void AdjustLineCaches(unsigned nHints, int nLine, const CChangeContext* pContext);
    void StoreLineEndState(int nLine, uint32_t dwState);
    void UpdateScrollBar(int nBar, int& nFirst, int nVisible, int nCount, bool bPositionOnly);
    // The part of the client area that shows more than one colour, with nTopLine and nFirstColumn
    // as the view's top line and first column: the rows whose lines show text (or, bWithMargin, a
    // margin icon), as far right as any of them reaches. Empty when all is one colour.
    CRect ShownContent(int nTopLine, int nFirstColumn, bool bWithMargin);
    // Invalidates the first column's cell of each row whose selected line end lies left of the view.
    void InvalidateEndsLeftOfView();
    // After a change that added or removed whole lines from a line in view on, moves the rows
    // below that line instead of invalidating them; false when the change is not of that kind.
    bool ShiftRowsBelowChange(const CChangeContext* pContext);
    // Offers the selection's text as the desktop's primary selection.
    void PublishSelection();
    // The selection's ends in text order.
    void OrderSelection(CPoint& ptFirst, CPoint& ptLast) const;

    // How a mouse selection grows from the anchor to the pointer.
    enum class MouseRule { Char, Word, Line };
    // Selects from the anchor to the pointer's text position by the rule and shows the result;
    // bRelease puts the caret of a line selection at its moving end, and scrolls the caret into
    // view, as bScroll does.
    void ApplyMouseRule(MouseRule rule, const CPoint& ptPos, bool bRelease, bool bScroll);
    MouseRule CurrentMouseRule() const;
    // The position after a line: the start of the next one, or the end of the last line.
    CPoint PosAfterLine(int nLine);
    // The text position of a client point rounded to the nearer character edge.
    CPoint MousePos(CPoint ptClient);
    void StartMouseSelection(bool bByWord, bool bByLine);
    // Releases the capture and kills the timer of a mouse selection; the selection stays.
    void EndMouseSelection();
    void StartDrag();
    // A jump to a bookmark: the caret at the start of the line, nothing selected, in view;
    // nothing for a line of -1.
    void GoToBookmarkedLine(int nLine);
    // Where the button went down inside the selection; a drag starts once the pointer has moved
    // the platform's drag distance from there.
    CPoint m_ptDragPress;

    // The run array DrawLine hands to the parser, kept between rows and grown to the longest
    // line drawn (length + 1 runs); its entries are left uninitialised.
    std::unique_ptr<ColorRun[]> m_pRunBuffer;
    size_t m_nRunCapacity = 0;
    // The line whose parse sees only its first m_nParseLimit characters (-1: none).
    int m_nParseLimitLine = -1;
    int m_nParseLimit = 0;
    // While DrawLine draws: the screen column where the next stretch starts; -1 otherwise.
    int m_nDrawColumn = -1;
    // How much of a line DrawLine parses: the whole line, or for a very long one the prefix
    // that covers the visible columns and ends just after a blank.
    int ColoredPrefixLength(const char* pChars, int nLength, int nVisibleColumns);
    // The characters with their tabs expanded from nStartColumn on; returns the cells they take.
    int ExpandTabsFrom(int nStartColumn, const char* p, int nCount, std::string& strOut);

    static const CommandEntry<CVantorTextView> kCommandMap[];
    // The bookmark commands with their own map, asked after kCommandMap.
    bool OnBookmarkCmdMsg(unsigned nID, CCmdUI* pCmdUI);
    // A change of the text takes the error marks off the lines it touched.
    void ClearErrorMarksOfChange(const CChangeContext* pContext);
    // Draws the error mark into a margin cell; false when the line has none.
    bool DrawErrorMark(CSurface& dc, const CRect& rc, int nLine);
};
