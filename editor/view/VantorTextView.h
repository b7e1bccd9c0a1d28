// The read-only text view: shows one text buffer with a selection margin, a caret, a
// selection and colouring; scrolls, moves the caret and exchanges text with the clipboard.
#pragma once

#include "editor/buffer/GapArray.h"
#include "editor/buffer/VantorTextBuffer.h"
#include "editor/colors/ColorRun.h"
#include "platform/Color.h"
#include "platform/Font.h"
#include "platform/Geometry.h"
#include "platform/Surface.h"
#include "platform/View.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Timer of the automatic scrolling while a mouse selection is held.
constexpr unsigned TIMER_AUTOSCROLL = 1001;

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
    // The effects a drag out of this view offers: copy only, since this view cannot delete.
    virtual DROPEFFECT AllowedDropEffects();
    // Called after a drag out of this view ended in a drop (effect not DROPEFFECT_NONE).
    virtual void OnDragSourceDone(DROPEFFECT effect);
    virtual COLORREF ColorFor(int nColorIndex);
    virtual void LineColorsFor(int nLine, COLORREF& clrBk, COLORREF& clrText, bool& bFillToEnd);
    virtual bool IsItalicFor(int nColorIndex);
    virtual bool IsBoldFor(int nColorIndex);
    virtual void DrawLine(CSurface& dc, const CRect& rc, int nLine);
    virtual void DrawMarginCell(CSurface& dc, const CRect& rc, int nLine);
    // The state at the end of nLine, from the state at the end of the previous line; runs are
    // appended at nRunCount when pRuns is not null (room for 3 × the line's length).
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
    void RepaintLines(int nFirst, int nLast);

    // ---- Buffer ---------------------------------------------------------------------------
    void ConnectBuffer(CVantorTextBuffer* pBuffer);
    void DisconnectBuffer();
    CVantorTextBuffer* GetBuffer() const { return m_pBuffer; }

    // ---- Drawing --------------------------------------------------------------------------
    uint32_t LineEndState(int nLine);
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

    // ---- Clipboard ------------------------------------------------------------------------
    void CopySelection();
    void SelectWholeText();

protected:
    // Command handlers of the view's command map.
    void OnMoveCommand(unsigned nID);
    void OnEditCopy(unsigned nID);
    void OnUpdateEditCopy(CCmdUI* pCmdUI);
    void OnEditSelectAll(unsigned nID);
    // The caret's line and character, both counted from 1, as "Ln %d, Col %d".
    void OnUpdatePositionPane(CCmdUI* pCmdUI);
    // "DOS", "UNIX" or "MAC"; empty and disabled without a buffer or a known style.
    void OnUpdateEolPane(CCmdUI* pCmdUI);

    // The caret's screen column is remembered (all placements but Line Up and Down), the caret
    // is scrolled into view and shown, and the selection runs from the anchor to the caret.
    void FinishMove(bool bExtend, bool bRememberColumn = true);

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
    // The parse state at the end of each line. Entries below m_nLineEndStatesValid are
    // computed; a change invalidates from its line on without touching later entries.
    std::vector<uint32_t> m_pdwLineEndStates;
    int m_nLineEndStateCount = 0;
    int m_nLineEndStatesValid = 0;
    int m_nExpandedLengthCount = 0;
    // Expanded length of each line (-1: not computed). Entries of lines that only moved keep
    // their values.
    CGapArray<int> m_pnExpandedLengths;
    bool m_bDragSourceActive = false;
    bool m_bMouseSelecting = false;
    unsigned m_uAutoScrollTimer = 0;
    CPoint m_ptSelFirst;
    CPoint m_ptSelLast;
    CPoint m_ptCaret;
    CPoint m_ptSelFrom;
    CPoint m_ptSelTo;
    bool m_bHasMarks = false;
    std::unique_ptr<CImageList> m_pMarginIcons;
    CVantorTextBuffer* m_pBuffer = nullptr;
    bool m_bHoldHorzScroll = false;
    CPoint m_ptDragFrom;
    CPoint m_ptDragTo;
    bool m_bKeepSelectionShown = false;
    bool m_bPrintHeader = false;
    bool m_bPrintFooter = true;
    int m_nTopLine = 0;
    int m_nFirstColumn = 0;

private:
    // How many lines have each expanded length, once every line's length is known, so that the
    // longest line follows edits without a scan of the text.
    std::map<int, int> m_lengthCounts;
    bool m_bLengthsTracked = false;
    void TrackLength(int nLength, int nDelta);
    void StartLengthTracking();
    void StopLengthTracking();
    void AdjustLineCaches(unsigned nHints, int nLine, bool bEdit);
    void UpdateScrollBar(int nBar, int& nFirst, int nVisible, int nCount, bool bPositionOnly);

    // The run array DrawLine hands to the parser, kept between rows.
    std::vector<ColorRun> m_runBuffer;

    static const CommandEntry<CVantorTextView> kCommandMap[];
};
