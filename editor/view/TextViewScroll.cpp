// The text view as a window: creation and destruction, size, focus, cursor shapes, scroll bars
// and the two scrolling primitives, keeping splitter panes in step, the caret, and commands.
#include "editor/view/VantorTextView.h"

#include "platform/Splitter.h"
#include "res/Accelerators.h"
#include "res/Resource.h"

#include <algorithm>
#include <cstdlib>

const CommandEntry<CVantorTextView> CVantorTextView::kCommandMap[] = {
    {CMD_CHAR_LEFT, CMD_EXT_TEXT_END, &CVantorTextView::OnMoveCommand, nullptr},
    {ID_EDIT_COPY, ID_EDIT_COPY, &CVantorTextView::OnEditCopy, &CVantorTextView::OnUpdateEditCopy},
    {ID_EDIT_SELECT_ALL, ID_EDIT_SELECT_ALL, &CVantorTextView::OnEditSelectAll, nullptr},
    {IND_POSITION, IND_POSITION, nullptr, &CVantorTextView::OnUpdatePositionPane},
    {IND_EOL_STYLE, IND_EOL_STYLE, nullptr, &CVantorTextView::OnUpdateEolPane},
    {ID_FILE_PAGE_SETUP, ID_FILE_PAGE_SETUP, &CVantorTextView::OnPageSetupCommand, nullptr},
    {ID_EDIT_FIND, ID_EDIT_FIND, &CVantorTextView::OnEditFind, nullptr},
    {ID_EDIT_REPEAT, ID_EDIT_REPEAT, &CVantorTextView::OnEditRepeat, &CVantorTextView::OnUpdateEditRepeat},
    {CMD_FIND_PREVIOUS, CMD_FIND_PREVIOUS, &CVantorTextView::OnEditRepeat, &CVantorTextView::OnUpdateEditRepeat},
};

bool CVantorTextView::OnCmdMsg(unsigned nID, CCmdUI* pCmdUI)
{
    return OnColumnCmdMsg(nID, pCmdUI) || DispatchCommandMap<CVantorTextView>(this, kCommandMap, nID, pCmdUI) ||
           OnBookmarkCmdMsg(nID, pCmdUI) || CView::OnCmdMsg(nID, pCmdUI);
}

// ---- Window lifetime ------------------------------------------------------------------------

int CVantorTextView::OnCreate()
{
    m_lfViewFont = LOGFONT();
    m_lfViewFont.SetFaceName("FixedSys");
    m_lfViewFont.lfHeight = 0;
    m_lfViewFont.lfWeight = FW_NORMAL;
    m_lfViewFont.lfItalic = 0;
    m_lfViewFont.lfCharSet = DEFAULT_CHARSET;
    m_hAccelTable = FindAccelTable(IDR_EDITOR_KEYS);
    return 0;
}

void CVantorTextView::OnInitialUpdate()
{
    ConnectBuffer(nullptr);
    CSplitter* pSplitter = m_pWnd ? m_pWnd->GetParentSplitter() : nullptr;
    if (!pSplitter)
        return;
    const int nId = m_pWnd->GetDlgCtrlID() - AFX_IDW_PANE_FIRST;
    const int nRow = nId / 16;
    const int nColumn = nId % 16;
    if (nRow > 0)
        if (CVantorTextView* pAbove = SplitterSibling(0, nColumn); pAbove && pAbove != this)
            m_nFirstColumn = pAbove->m_nFirstColumn;
    if (nColumn > 0)
        if (CVantorTextView* pLeft = SplitterSibling(nRow, 0); pLeft && pLeft != this)
            m_nTopLine = pLeft->m_nTopLine;
}

void CVantorTextView::OnDestroy()
{
    DisconnectBuffer();
    m_hAccelTable = nullptr;
    for (auto& pFont : m_apFonts)
        pFont.reset();
    m_pLineBitmap.reset();
}

void CVantorTextView::OnSize(int /*cx*/, int /*cy*/)
{
    m_pLineBitmap.reset();
    m_nVisibleLines = -1;
    m_nVisibleColumns = -1;
    UpdateVertScrollBar(false);
    UpdateHorzScrollBar(false);
}

void CVantorTextView::OnSysColorChange()
{
    if (m_pWnd)
        m_pWnd->InvalidateRect(nullptr, true);
}

void CVantorTextView::OnSetFocus()
{
    m_bHasFocus = true;
    if (HasSelection())
        RepaintLines(m_ptSelFrom.y, m_ptSelTo.y);
    RefreshCaret();
}

void CVantorTextView::OnKillFocus()
{
    m_bHasFocus = false;
    RefreshCaret();
    if (HasSelection())
        RepaintLines(m_ptSelFrom.y, m_ptSelTo.y);
    EndMouseSelection();
    // The release of a press on the selection will not come here any more; a later move
    // must not start a drag with the button up.
    m_bDragPending = false;
}

bool CVantorTextView::OnSetCursor()
{
    if (!m_pWnd)
        return false;
    const CPoint pt = m_pWnd->GetCursorPos();
    if (pt.x < MarginWidth()) {
        m_pWnd->SetCursor(CursorShape::Margin);
        return true;
    }
    const CPoint pos = PointToTextPos(pt);
    NormalizeSelection();
    m_pWnd->SetCursor(IsPosInSelection(pos.x, pos.y) ? CursorShape::Arrow : CursorShape::IBeam);
    return true;
}

// ---- Caret ------------------------------------------------------------------------------------

void CVantorTextView::RefreshCaret()
{
    if (!m_pWnd)
        return;
    if (m_bHasFocus && !m_bCaretSuspended && ScreenColumnOf(m_ptCaret.y, m_ptCaret.x) >= m_nFirstColumn) {
        m_pWnd->CreateCaret(2, RowHeight(), CaretStyle::Solid);
        m_pWnd->SetCaretPos(TextPosToPoint(m_ptCaret));
        m_pWnd->ShowCaret();
    } else {
        m_pWnd->HideCaret();
    }
}

void CVantorTextView::SuspendCaret()
{
    m_bCaretSuspended = true;
    RefreshCaret();
}

void CVantorTextView::ResumeCaret()
{
    m_bCaretSuspended = false;
    RefreshCaret();
}

// ---- Scroll bars ------------------------------------------------------------------------------

// One bar: range 0 to nCount - 1, page nVisible, position nFirst; when everything fits but the
// view is scrolled, it goes back to the start first.
void CVantorTextView::UpdateScrollBar(int nBar, int& nFirst, int nVisible, int nCount, bool bPositionOnly)
{
    if (!m_pWnd)
        return;
    SCROLLINFO si;
    if (bPositionOnly) {
        si.fMask = SIF_POS;
        si.nPos = nFirst;
    } else {
        if (nVisible >= nCount && nFirst > 0) {
            nFirst = 0;
            m_pWnd->InvalidateRect(nullptr, true);
            RefreshCaret();
        }
        si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
        si.nMin = 0;
        si.nMax = nCount - 1;
        si.nPage = unsigned(nVisible);
        si.nPos = nFirst;
    }
    m_pWnd->SetScrollInfo(nBar, si, true);
}

void CVantorTextView::UpdateVertScrollBar(bool bPositionOnly)
{
    if (m_pWnd)
        UpdateScrollBar(SB_VERT, m_nTopLine, bPositionOnly ? 0 : VisibleLineCount(), bPositionOnly ? 0 : CountLines(),
                        bPositionOnly);
}

void CVantorTextView::UpdateHorzScrollBar(bool bPositionOnly)
{
    if (m_pWnd)
        UpdateScrollBar(SB_HORZ, m_nFirstColumn, bPositionOnly ? 0 : VisibleColumnCount(),
                        bPositionOnly ? 0 : LongestLineColumns(), bPositionOnly);
}

namespace {

// Where a scroll-bar message asks the first line or column to go, before clamping; nothing for
// a message that scrolls nothing. The page step keeps one line or column of overlap; the page
// and the thumb's track position are the bar's.
std::optional<int> ScrollTarget(CWindow& wnd, int nBar, int nCode, int nCurrent, int nCount, int nPage)
{
    SCROLLINFO si;
    si.fMask = SIF_ALL;
    wnd.GetScrollInfo(nBar, si);
    switch (nCode) {
    case SB_LINEUP:
        return nCurrent - 1;
    case SB_LINEDOWN:
        return nCurrent + 1;
    case SB_PAGEUP:
        return nCurrent - int(si.nPage) + 1;
    case SB_PAGEDOWN:
        return nCurrent + int(si.nPage) - 1;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        return si.nTrackPos;
    case SB_TOP:
        return 0;
    case SB_BOTTOM:
        return nCount - nPage + 1;
    default:
        return std::nullopt;
    }
}

}  // namespace

void CVantorTextView::OnVScroll(int nCode, int /*nPos*/)
{
    if (!m_pWnd)
        return;
    const int nLines = CountLines();
    if (const std::optional<int> t = ScrollTarget(*m_pWnd, SB_VERT, nCode, m_nTopLine, nLines, VisibleLineCount()))
        ScrollToTopLine(std::min(std::max(*t, 0), nLines - 1), true, true);
}

void CVantorTextView::OnHScroll(int nCode, int /*nPos*/)
{
    if (!m_pWnd)
        return;
    const int nColumns = LongestLineColumns();
    const std::optional<int> t = ScrollTarget(*m_pWnd, SB_HORZ, nCode, m_nFirstColumn, nColumns, VisibleColumnCount());
    if (!t)
        return;
    // Lowered first, then raised: without any columns the first column stays 0.
    ScrollToFirstColumn(std::max(std::min(*t, nColumns - 1), 0), true, true);
    RefreshCaret();
}

// ---- Scrolling --------------------------------------------------------------------------------

namespace {

// The smallest rectangle that holds both; an empty one adds nothing.
CRect Union(const CRect& a, const CRect& b)
{
    if (a.IsRectEmpty())
        return b;
    if (b.IsRectEmpty())
        return a;
    return CRect(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                 std::max(a.bottom, b.bottom));
}

}  // namespace

CRect CVantorTextView::ShownContent(int nTopLine, int nFirstColumn, bool bWithMargin)
{
    // Right of a line's text (and of the cell that marks a selected line end) a row shows only
    // the empty area's colour, unless its line colours fill to the end; so does the margin of a
    // line without an icon, and a row past the last line.
    const CRect rcClient = m_pWnd->GetClientRect();
    const int nRow = RowHeight();
    const int nCell = CellWidth();
    const int nLines = CountLines();
    const int nRows = VisibleLineCount() + 1;
    const int nLeft = bWithMargin ? 0 : MarginWidth();
    const bool bShowSelection = m_bHasFocus || m_bKeepSelectionShown;
    NormalizeSelection();
    CRect rc;
    for (int r = 0; r < nRows && nTopLine + r < nLines; ++r) {
        const int nLine = nTopLine + r;
        COLORREF clrBk, clrText;
        bool bFillToEnd = false;
        LineColorsFor(nLine, clrBk, clrText, bFillToEnd);
        int nRight = bFillToEnd ? rcClient.right
                                : MarginWidth() + (ExpandedLineLength(nLine) + 1 - nFirstColumn) * nCell;
        // A selected line end left of the view is shown in the first column.
        if (nRight <= MarginWidth() && bShowSelection && IsPosInSelection(LineLengthAt(nLine), nLine))
            nRight = MarginWidth() + nCell;
        if (nRight <= MarginWidth()) {
            if (!bWithMargin || LineFlagsAt(nLine) == 0)
                continue;
            nRight = MarginWidth();
        }
        rc = Union(rc, CRect(nLeft, r * nRow, std::min(nRight, rcClient.right), std::min((r + 1) * nRow, rcClient.bottom)));
    }
    return rc;
}

void CVantorTextView::InvalidateEndsLeftOfView()
{
    // A selected line end left of the view is drawn in the first column, whatever the column: it
    // does not move with the text when the view scrolls sideways.
    if (!(m_bHasFocus || m_bKeepSelectionShown) || !HasSelection())
        return;
    NormalizeSelection();
    const int nRow = RowHeight();
    const int nLines = CountLines();
    const int nRows = VisibleLineCount() + 1;
    for (int r = 0; r < nRows && m_nTopLine + r < nLines; ++r) {
        const int nLine = m_nTopLine + r;
        if (ExpandedLineLength(nLine) < m_nFirstColumn && IsPosInSelection(LineLengthAt(nLine), nLine)) {
            const CRect rcCell(MarginWidth(), r * nRow, MarginWidth() + CellWidth(), (r + 1) * nRow);
            m_pWnd->InvalidateRect(&rcCell, false);
        }
    }
}

bool CVantorTextView::ShiftRowsBelowChange(const CChangeContext* pContext)
{
    if (!m_pWnd)
        return false;
    // The changed line, the last line of the change in the text after it, and how many rows the
    // lines below it move.
    int nChanged, nLastChanged, nDelta;
    if (const auto* pIns = dynamic_cast<const CInsertChange*>(pContext)) {
        nChanged = pIns->start.y;
        nLastChanged = pIns->end.y;
        nDelta = pIns->end.y - pIns->start.y;
    } else if (const auto* pDel = dynamic_cast<const CDeleteChange*>(pContext)) {
        nChanged = pDel->start.y;
        nLastChanged = nChanged;
        nDelta = pDel->start.y - pDel->end.y;
    } else {
        return false;
    }
    // A change above the top line moves the top line with its text: every row shows another line.
    if (nDelta == 0 || nChanged < m_nTopLine)
        return false;
    const CRect rcClient = m_pWnd->GetClientRect();
    const int nRow = RowHeight();
    const int nBandTop = (nChanged - m_nTopLine + 1) * nRow;
    const int dy = nDelta * nRow;
    // Nothing below the changed line that stays in view.
    if (nBandTop + std::abs(dy) >= rcClient.bottom)
        return false;

    // Right of what the rows show, before and after, the band is the window's colour: only the
    // left part moves. The rows before showed the same lines, but for an insertion those pushed
    // out at the bottom, and for a deletion the removed ones; their part right of the moved area
    // is painted again below. A selected line end left of the view takes the first column.
    int nRight = std::max(ShownContent(m_nTopLine, m_nFirstColumn, true).right, MarginWidth() + CellWidth());
    if (nDelta > 0)
        nRight = std::max(nRight, ShownContent(m_nTopLine + nDelta, m_nFirstColumn, true).right);
    const CRect rcBand(0, nBandTop, std::min(nRight, rcClient.right), rcClient.bottom);
    m_pWnd->ScrollWindow(0, dy, &rcBand, &rcBand);

    // The changed rows, and for a deletion the rows that come into view at the bottom and what the
    // removed lines showed right of the moved area.
    const CRect rcChanged(0, nBandTop - nRow, rcClient.right, (nLastChanged - m_nTopLine + 1) * nRow);
    m_pWnd->InvalidateRect(&rcChanged, false);
    if (dy < 0) {
        const CRect rcEntering(0, rcClient.bottom + dy, rcClient.right, rcClient.bottom);
        m_pWnd->InvalidateRect(&rcEntering, false);
        if (rcBand.right < rcClient.right) {
            const CRect rcRemoved(rcBand.right, nBandTop, rcClient.right, nBandTop - dy);
            m_pWnd->InvalidateRect(&rcRemoved, false);
        }
    }
    m_pWnd->UpdateWindow();
    return true;
}

void CVantorTextView::ScrollToTopLine(int nLine, bool /*bImmediate*/, bool bUpdateScrollBar)
{
    if (nLine == m_nTopLine)
        return;
    const int dy = (m_nTopLine - nLine) * RowHeight();
    if (!m_pWnd) {
        m_nTopLine = nLine;
    } else if (const CRect rcClient = m_pWnd->GetClientRect(); std::abs(dy) >= rcClient.Height()) {
        // Nothing stays in view: the whole window goes, and the caret's place with it (an
        // invalidation alone would leave the caret drawn where its line was).
        m_nTopLine = nLine;
        m_pWnd->ScrollWindow(0, dy, nullptr, nullptr);
        m_pWnd->UpdateWindow();
    } else {
        // Only the part that shows text or icons moves; the rest of the window is one colour
        // before and after, and moving it would cost as much as the text (a key that scrolls one
        // row would move the whole window).
        const CRect rcBefore = ShownContent(m_nTopLine, m_nFirstColumn, true);
        m_nTopLine = nLine;
        const CRect rc = Union(rcBefore, ShownContent(m_nTopLine, m_nFirstColumn, true));
        if (!rc.IsRectEmpty())
            m_pWnd->ScrollWindow(0, dy, &rc, &rc);
        // The rows that come into view, across the whole width.
        const CRect rcEntering = dy < 0 ? CRect(0, rcClient.bottom + dy, rcClient.right, rcClient.bottom)
                                        : CRect(0, 0, rcClient.right, dy);
        m_pWnd->InvalidateRect(&rcEntering, false);
        m_pWnd->UpdateWindow();
    }
    if (bUpdateScrollBar)
        UpdateVertScrollBar(true);
}

void CVantorTextView::ScrollToFirstColumn(int nColumn, bool /*bImmediate*/, bool bUpdateScrollBar)
{
    if (nColumn == m_nFirstColumn)
        return;
    const int nDelta = m_nFirstColumn - nColumn;
    if (m_pWnd) {
        // The margin stays where it is, and of the text only the rows that show some move: a
        // long line scrolled along moves one row, not the window.
        const CRect rcBefore = ShownContent(m_nTopLine, m_nFirstColumn, false);
        InvalidateEndsLeftOfView();
        m_nFirstColumn = nColumn;
        const CRect rc = Union(rcBefore, ShownContent(m_nTopLine, m_nFirstColumn, false));
        if (!rc.IsRectEmpty())
            m_pWnd->ScrollWindow(nDelta * CellWidth(), 0, &rc, &rc);
        InvalidateEndsLeftOfView();
        m_pWnd->UpdateWindow();
    } else {
        m_nFirstColumn = nColumn;
    }
    if (bUpdateScrollBar)
        UpdateHorzScrollBar(true);
}

void CVantorTextView::MakePosVisible(const CPoint& pt)
{
    int t = m_nTopLine;
    const int nVisibleLines = VisibleLineCount();
    if (pt.y >= t + nVisibleLines)
        t = pt.y - nVisibleLines + 1;
    if (pt.y < t)
        t = pt.y;
    t = std::min(std::max(t, 0), CountLines() - 1);
    if (t != m_nTopLine) {
        ScrollToTopLine(t, false, true);
        SyncSplitterSiblings(true);
    }

    const int c = ScreenColumnOf(pt.y, pt.x);
    int f = m_nFirstColumn;
    const int nVisibleColumns = VisibleColumnCount();
    if (c > f + nVisibleColumns)
        f = c - nVisibleColumns;
    if (c < f)
        f = c;
    f = std::max(std::min(f, LongestLineColumns() - 1), 0);
    if (f != m_nFirstColumn) {
        ScrollToFirstColumn(f, false, true);
        RefreshCaret();
        SyncSplitterSiblings(false);
    }
}

// ---- Splitter panes ---------------------------------------------------------------------------

CVantorTextView* CVantorTextView::SplitterSibling(int nRow, int nColumn)
{
    CSplitter* pSplitter = m_pWnd ? m_pWnd->GetParentSplitter() : nullptr;
    if (!pSplitter)
        return nullptr;
    return dynamic_cast<CVantorTextView*>(pSplitter->GetPane(nRow, nColumn));
}

void CVantorTextView::SyncSplitterSiblings(bool bVertical)
{
    CSplitter* pSplitter = m_pWnd ? m_pWnd->GetParentSplitter() : nullptr;
    if (!pSplitter)
        return;
    const int nId = m_pWnd->GetDlgCtrlID() - AFX_IDW_PANE_FIRST;
    const int nRow = nId / 16;
    const int nColumn = nId % 16;
    if (bVertical) {
        for (int i = 0; i < pSplitter->GetColumnCount(); ++i)
            if (i != nColumn)
                if (CVantorTextView* pView = SplitterSibling(nRow, i))
                    pView->OnSiblingScrolled(this, true);
    } else {
        for (int i = 0; i < pSplitter->GetRowCount(); ++i)
            if (i != nRow)
                if (CVantorTextView* pView = SplitterSibling(i, nColumn))
                    pView->OnSiblingScrolled(this, false);
    }
}

void CVantorTextView::OnSiblingScrolled(CVantorTextView* pSource, bool bVertical)
{
    if (pSource == this)
        return;
    if (bVertical) {
        if (pSource->m_nTopLine != m_nTopLine) {
            ScrollToTopLine(pSource->m_nTopLine, true, false);
            RefreshCaret();
        }
    } else if (pSource->m_nFirstColumn != m_nFirstColumn) {
        ScrollToFirstColumn(pSource->m_nFirstColumn, true, false);
        RefreshCaret();
    }
}
