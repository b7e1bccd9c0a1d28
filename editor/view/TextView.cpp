// The text view's state: members and reset, the buffer connection and change notification,
// per-line caches, metrics and fonts, the tab rule and the point conversions.
#include "editor/view/VantorTextView.h"

#include "editor/buffer/ChangeContext.h"
#include "editor/buffer/TabStop.h"

#include <algorithm>
#include <cstring>

CVantorTextView::CVantorTextView()
{
    m_bShowMargin = true;
    CVantorTextView::ResetViewState();
}

CVantorTextView::~CVantorTextView()
{
    // A view that goes without its window being destroyed must not stay in the buffer's list.
    if (m_pBuffer)
        m_pBuffer->DetachView(this);
}

void CVantorTextView::ResetViewState()
{
    m_nTopLine = 0;
    m_nFirstColumn = 0;
    m_nRowHeight = -1;
    m_nCellWidth = -1;
    m_nTabWidth = 4;
    m_nLongestLine = -1;
    m_nVisibleLines = -1;
    m_nVisibleColumns = -1;
    m_nWantedColumn = -1;
    m_caretColumn = CaretColumn();
    m_ptSelOrigin = CPoint(0, 0);
    m_pMarginIcons.reset();
    for (auto& pFont : m_apFonts)
        pFont.reset();
    m_pdwLineEndStates.clear();
    m_pdwLineEndStates.shrink_to_fit();
    m_nLineEndStateCount = 0;
    m_nLineEndStatesValid = 0;
    m_pnExpandedLengths.Clear();
    m_nExpandedLengthCount = 0;
    StopLengthTracking();
    m_bTakeLoadedWidest = false;
    m_ptSelFrom = m_ptSelTo = m_ptCaret = CPoint(0, 0);
    // A new text ends a selection the mouse is making in the old one, capture and timer too.
    EndMouseSelection();
    m_bHoldHorzScroll = false;
    if (m_pWnd && m_pWnd->IsWindow())
        RefreshCaret();
    m_bFindDone = false;
    m_bKeepSelectionShown = false;
    m_bPrintHeader = false;
    m_bPrintFooter = true;
    m_bHasMarks = false;
}

// ---- Lines of the buffer ------------------------------------------------------------------

int CVantorTextView::CountLines()
{
    return m_pBuffer ? m_pBuffer->LineCount() : 1;
}

int CVantorTextView::LineLengthAt(int nLine)
{
    const int nLength = m_pBuffer ? m_pBuffer->LineLength(nLine) : 0;
    // While DrawLine colours a prefix of a very long line, the parser sees only that prefix.
    return nLine == m_nParseLimitLine ? std::min(nLength, m_nParseLimit) : nLength;
}

const char* CVantorTextView::LineTextAt(int nLine)
{
    return m_pBuffer ? m_pBuffer->LineChars(nLine) : nullptr;
}

uint32_t CVantorTextView::LineFlagsAt(int nLine)
{
    return m_pBuffer ? m_pBuffer->LineFlags(nLine) : 0;
}

CVantorTextBuffer* CVantorTextView::FindTextBuffer()
{
    return nullptr;
}

int CVantorTextView::ExpandedLineLength(int nLine)
{
    if (m_nExpandedLengthCount == 0) {
        m_nExpandedLengthCount = CountLines();
        m_pnExpandedLengths.Assign(m_nExpandedLengthCount, -1);
    }
    int& nEntry = m_pnExpandedLengths[nLine];
    if (nEntry >= 0)
        return nEntry;
    const int nLength = LineLengthAt(nLine);
    nEntry = nLength > 0 ? ScreenColumnOf(nLine, nLength) : 0;
    return nEntry;
}

// ---- The longest line -----------------------------------------------------------------------

void CVantorTextView::TrackLength(int nLength, int nDelta)
{
    auto it = m_lengthCounts.try_emplace(nLength, 0).first;
    it->second += nDelta;
    if (it->second <= 0)
        m_lengthCounts.erase(it);
}

void CVantorTextView::StartLengthTracking()
{
    m_lengthCounts.clear();
    const int nLines = CountLines();
    for (int i = 0; i < nLines; ++i)
        TrackLength(ExpandedLineLength(i), +1);
    m_bLengthsTracked = true;
}

void CVantorTextView::StopLengthTracking()
{
    m_lengthCounts.clear();
    m_bLengthsTracked = false;
}

int CVantorTextView::LongestLineColumns()
{
    if (m_nLongestLine == -1) {
        // Right after a load the buffer has measured every line at our tab size; the lengths
        // are tracked line by line only from the first change on.
        const int nLoaded = m_bTakeLoadedWidest && m_pBuffer ? m_pBuffer->LoadedWidestColumns(TabWidth()) : -1;
        if (nLoaded >= 0 && !m_bLengthsTracked) {
            m_nLongestLine = nLoaded;
            return m_nLongestLine;
        }
        if (!m_bLengthsTracked)
            StartLengthTracking();
        m_nLongestLine = m_lengthCounts.empty() ? 0 : m_lengthCounts.rbegin()->first;
    }
    return m_nLongestLine;
}

// ---- Buffer connection and change notification ---------------------------------------------

void CVantorTextView::ConnectBuffer(CVantorTextBuffer* pBuffer)
{
    if (m_pBuffer)
        m_pBuffer->DetachView(this);
    if (!pBuffer)
        pBuffer = FindTextBuffer();
    m_pBuffer = pBuffer;
    if (m_pBuffer)
        m_pBuffer->AttachView(this);
    ResetViewState();
    if (m_pWnd && m_pWnd->HasSharedScrollBar(SB_VERT))
        m_pWnd->EnableSharedScrollBar(SB_VERT, VisibleLineCount() < CountLines());
    if (m_pWnd && m_pWnd->HasSharedScrollBar(SB_HORZ))
        m_pWnd->EnableSharedScrollBar(SB_HORZ, VisibleColumnCount() < LongestLineColumns());
    UpdateVertScrollBar(false);
    UpdateHorzScrollBar(false);
}

void CVantorTextView::DisconnectBuffer()
{
    if (!m_pBuffer)
        return;
    m_pBuffer->DetachView(this);
    m_pBuffer = nullptr;
    ResetViewState();
}

// Brings both per-line caches up to date with a change at nLine. The results are those of
// marking every entry from the line on as not computed; but for an edit of the buffer (which
// comes with a change context) entries of lines that only moved keep their values, and the
// longest line follows without a rescan.
void CVantorTextView::AdjustLineCaches(unsigned nHints, int nLine, bool bEdit)
{
    if (!(nHints & HINT_FLAGS_ONLY))
        m_bTakeLoadedWidest = false;
    const int nLines = CountLines();
    const bool bSingleLine = (nHints & HINT_SINGLE_LINE) != 0;
    if (!bSingleLine && nLine < 0)
        nLine = 0;

    if (m_nLineEndStateCount > 0) {
        if (!bSingleLine) {
            m_nLineEndStateCount = nLines;
            if (int(m_pdwLineEndStates.size()) < nLines)
                m_pdwLineEndStates.resize(size_t(nLines), PARSE_STATE_UNKNOWN);
        }
        m_nLineEndStatesValid = std::min(m_nLineEndStatesValid, nLine);
    }

    if (m_nExpandedLengthCount == 0)
        return;
    auto untrack = [&](int i) {
        if (m_bLengthsTracked && m_pnExpandedLengths[i] >= 0)
            TrackLength(m_pnExpandedLengths[i], -1);
    };
    auto refresh = [&](int i) {
        m_pnExpandedLengths[i] = -1;
        if (m_bLengthsTracked)
            TrackLength(ExpandedLineLength(i), +1);
    };
    if (bSingleLine) {
        untrack(nLine);
        refresh(nLine);
        return;
    }
    const int nDelta = nLines - m_nExpandedLengthCount;
    if (!bEdit) {
        // Lines may have changed anywhere from nLine on.
        for (int i = nLine; i < m_nExpandedLengthCount; ++i)
            untrack(i);
        if (nDelta > 0)
            m_pnExpandedLengths.Insert(m_nExpandedLengthCount, nDelta, -1);
        else
            m_pnExpandedLengths.Remove(nLines, -nDelta);
        m_nExpandedLengthCount = nLines;
        for (int i = nLine; i < nLines; ++i)
            refresh(i);
        return;
    }
    // An edit changed nLine and inserted lines after it, or removed the lines after it up to
    // the end of a deleted range; the lines after the change only moved.
    untrack(nLine);
    if (nDelta > 0) {
        m_pnExpandedLengths.Insert(nLine + 1, nDelta, -1);
    } else if (nDelta < 0) {
        for (int i = nLine + 1; i <= nLine - nDelta; ++i)
            untrack(i);
        m_pnExpandedLengths.Remove(nLine + 1, -nDelta);
    }
    m_nExpandedLengthCount = nLines;
    for (int i = nLine; i <= nLine + std::max(nDelta, 0); ++i)
        refresh(i);
}

void CVantorTextView::OnBufferChanged(CView* /*pSource*/, CChangeContext* pContext, unsigned nHints, int nLine)
{
    KeepCaretColumnThrough(pContext, nHints);
    if (nHints & HINT_RESET) {
        ResetViewState();
        // A reset follows a load (or a new text), so the widths the load measured still hold.
        m_bTakeLoadedWidest = true;
        UpdateVertScrollBar(false);
        UpdateHorzScrollBar(false);
        return;
    }

    AdjustLineCaches(nHints, nLine, pContext != nullptr);
    RepaintLines(nHints & HINT_SINGLE_LINE ? nLine : std::max(nLine, 0), -1);

    if (pContext) {
        pContext->AdjustPosition(m_ptCaret);
        pContext->AdjustPosition(m_ptSelFrom);
        pContext->AdjustPosition(m_ptSelTo);
        pContext->AdjustPosition(m_ptSelOrigin);
        if (m_bDragSourceActive) {
            pContext->AdjustPosition(m_ptDragFrom);
            pContext->AdjustPosition(m_ptDragTo);
        }
        CPoint ptTop(0, m_nTopLine);
        pContext->AdjustPosition(ptTop);
        m_nTopLine = ptTop.y;
        RefreshCaret();
    }

    if (nHints & HINT_LINE_COUNT)
        UpdateVertScrollBar(false);
    if (nHints & HINT_HORZ_EXTENT) {
        m_nLongestLine = -1;
        if (!m_bHoldHorzScroll)
            UpdateHorzScrollBar(false);
    }
}

// ---- Metrics and fonts ----------------------------------------------------------------------

void CVantorTextView::MeasureCells()
{
    if (!m_pWnd) {
        m_nRowHeight = 1;
        m_nCellWidth = 0;
        return;
    }
    const CSize extent = m_pWnd->GetTextExtent(FontFor(false, false), "X");
    m_nRowHeight = std::max(extent.cy, 1);
    m_nCellWidth = extent.cx;
}

int CVantorTextView::RowHeight()
{
    if (m_nRowHeight == -1)
        MeasureCells();
    return m_nRowHeight;
}

int CVantorTextView::CellWidth()
{
    if (m_nCellWidth == -1)
        MeasureCells();
    return m_nCellWidth;
}

int CVantorTextView::VisibleLineCount()
{
    if (m_nVisibleLines == -1) {
        const CRect rc = m_pWnd ? m_pWnd->GetClientRect() : CRect();
        m_nVisibleLines = rc.Height() / RowHeight();
    }
    return m_nVisibleLines;
}

int CVantorTextView::VisibleColumnCount()
{
    if (m_nVisibleColumns == -1) {
        const CRect rc = m_pWnd ? m_pWnd->GetClientRect() : CRect();
        const int nCell = CellWidth();
        m_nVisibleColumns = nCell > 0 ? (rc.Width() - MarginWidth()) / nCell : 0;
    }
    return m_nVisibleColumns;
}

CFont* CVantorTextView::FontFor(bool bItalic, bool bBold)
{
    const int nIndex = (bItalic ? 2 : 0) + (bBold ? 1 : 0);
    if (m_apFonts[nIndex])
        return m_apFonts[nIndex].get();
    // The two style fields keep the last requested style.
    m_lfViewFont.lfItalic = bItalic ? 1 : 0;
    m_lfViewFont.lfWeight = bBold ? FW_BOLD : FW_NORMAL;
    if (!m_pWnd)
        return nullptr;
    m_apFonts[nIndex] = m_pWnd->CreateFont(m_lfViewFont);
    if (!m_apFonts[nIndex])
        return m_pWnd->GetWindowFont();
    return m_apFonts[nIndex].get();
}

void CVantorTextView::SetViewFont(const LOGFONT& lf)
{
    m_lfViewFont = lf;
    m_nVisibleLines = m_nVisibleColumns = m_nCellWidth = m_nRowHeight = -1;
    m_pLineBitmap.reset();
    for (auto& pFont : m_apFonts)
        pFont.reset();
    if (m_pWnd && m_pWnd->IsWindow()) {
        UpdateVertScrollBar(false);
        UpdateHorzScrollBar(false);
        RefreshCaret();
        m_pWnd->InvalidateRect(nullptr, true);
    }
}

// ---- The tab rule and point conversions -------------------------------------------------------

int CVantorTextView::ScreenColumnOf(int nLine, int nChar)
{
    const char* pChars = LineTextAt(nLine);
    const int nTab = TabWidth();
    const CaretColumn& mark = m_caretColumn;
    int nColumn = -1;
    if (mark.nLine == nLine && mark.nTab == nTab && nChar > 0 && mark.nChar <= LineLengthAt(nLine)) {
        if (mark.nChar <= nChar) {
            nColumn = mark.nColumn;
            for (int i = mark.nChar; i < nChar; ++i)
                nColumn = ColumnAfter(pChars[i], nColumn, nTab);
        } else if (!std::memchr(pChars + nChar, '\t', size_t(mark.nChar - nChar))) {
            // Back over characters of one column each; a tab's width depends on what precedes it.
            nColumn = mark.nColumn - (mark.nChar - nChar);
        }
    }
    if (nColumn < 0)
        nColumn = ColumnOf(pChars, nChar, nTab);
    if (nLine == m_ptCaret.y && nChar == m_ptCaret.x)
        m_caretColumn = CaretColumn{nLine, nChar, nColumn, nTab};
    return nColumn;
}

void CVantorTextView::KeepCaretColumnThrough(const CChangeContext* pContext, unsigned nHints)
{
    if (m_caretColumn.nLine < 0 || (nHints & HINT_FLAGS_ONLY))
        return;
    // A change that starts at or after the kept position leaves the characters before it, and
    // its line number, as they were.
    CPoint ptStart(0, -1);
    if (const auto* pInsert = dynamic_cast<const CInsertChange*>(pContext))
        ptStart = pInsert->start;
    else if (const auto* pDelete = dynamic_cast<const CDeleteChange*>(pContext))
        ptStart = pDelete->start;
    const CPoint ptMark(m_caretColumn.nChar, m_caretColumn.nLine);
    if ((nHints & HINT_RESET) || ptStart.y < 0 || IsBefore(ptStart, ptMark))
        m_caretColumn = CaretColumn();
}

int CVantorTextView::CharIndexAtColumn(int nLine, int nColumn)
{
    if (nColumn == 0)
        return 0;
    const int nLength = LineLengthAt(nLine);
    const int nTab = TabWidth();
    int nEnd = 0;
    const int nChar = CharReachingColumn(LineTextAt(nLine), nLength, nColumn, nTab, nEnd);
    if (nChar == nLength)
        return nLength;
    // Inside a tab the nearer edge wins.
    return nColumn <= nEnd - nTab / 2 ? nChar : nChar + 1;
}

void CVantorTextView::ExpandTabs(const char* pChars, int nOffset, int nCount, std::string& strOut)
{
    strOut.clear();
    if (nCount <= 0)
        return;
    ExpandTabsFrom(ColumnOf(pChars, nOffset, TabWidth()), pChars + nOffset, nCount, strOut);
}

void CVantorTextView::ExpandTabsFrom(int nStart, const char* p, int nCount, std::string& strOut)
{
    strOut.clear();
    if (nCount <= 0)
        return;
    const int nTab = TabWidth();
    if (!std::memchr(p, '\t', size_t(nCount))) {
        strOut.assign(p, size_t(nCount));
        return;
    }
    strOut.reserve(size_t(nCount) + size_t(nTab));
    for (int i = 0; i < nCount; ++i) {
        if (p[i] == '\t') {
            const int nColumn = nStart + int(strOut.size());
            strOut.append(size_t(NextTabStop(nColumn, nTab) - nColumn), ' ');
        } else {
            strOut += p[i];
        }
    }
}

CPoint CVantorTextView::PointToTextPos(const CPoint& ptClient)
{
    const int nLines = CountLines();
    const int nLine = std::clamp(ptClient.y / RowHeight() + m_nTopLine, 0, nLines - 1);
    const int nCell = CellWidth();
    // A point in the margin, or left of the window, names the first visible column: the
    // truncating division alone would give one or two columns less once the view is scrolled.
    const int nColumn = std::max((nCell > 0 ? (ptClient.x - MarginWidth()) / nCell : 0) + m_nFirstColumn,
                                 std::max(m_nFirstColumn, 0));

    // The character whose cells cover the column.
    int nEnd = 0;
    return CPoint(CharReachingColumn(LineTextAt(nLine), LineLengthAt(nLine), nColumn + 1, TabWidth(), nEnd), nLine);
}

CPoint CVantorTextView::TextPosToPoint(const CPoint& ptText)
{
    return CPoint((ScreenColumnOf(ptText.y, ptText.x) - m_nFirstColumn) * CellWidth() + MarginWidth(),
                  (ptText.y - m_nTopLine) * RowHeight());
}

void CVantorTextView::RoundPointToCharEdge(CPoint& ptClient)
{
    ptClient.x += CellWidth() / 2;
}

// ---- Caret and selection state -----------------------------------------------------------------

void CVantorTextView::PlaceCaret(const CPoint& pt)
{
    m_ptCaret = pt;
    m_nWantedColumn = ScreenColumnOf(pt.y, pt.x);
    RefreshCaret();
}

void CVantorTextView::OrderSelection(CPoint& ptFirst, CPoint& ptLast) const
{
    if (IsBefore(m_ptSelFrom, m_ptSelTo)) {
        ptFirst = m_ptSelFrom;
        ptLast = m_ptSelTo;
    } else {
        ptFirst = m_ptSelTo;
        ptLast = m_ptSelFrom;
    }
}

void CVantorTextView::NormalizeSelection()
{
    OrderSelection(m_ptSelFirst, m_ptSelLast);
}

void CVantorTextView::GetSelRange(CPoint& ptFirst, CPoint& ptLast)
{
    NormalizeSelection();
    ptFirst = m_ptSelFirst;
    ptLast = m_ptSelLast;
}

void CVantorTextView::SetSelRange(const CPoint& ptFrom, const CPoint& ptTo)
{
    if (ptFrom == m_ptSelFrom) {
        if (!(ptTo == m_ptSelTo))
            RepaintLines(ptTo.y, m_ptSelTo.y);
    } else {
        RepaintLines(ptFrom.y, ptTo.y);
        RepaintLines(m_ptSelFrom.y, m_ptSelTo.y);
    }
    const bool bChanged = !(ptFrom == m_ptSelFrom) || !(ptTo == m_ptSelTo);
    m_ptSelFrom = ptFrom;
    m_ptSelTo = ptTo;
    if (bChanged && HasSelection())
        PublishSelection();
}

void CVantorTextView::PublishSelection()
{
    // Every selection made in the view is offered to other programs as the primary selection,
    // as X desktops expect; an empty one leaves the last text offered.
    if (!m_pWnd)
        return;
    // m_ptSelFirst and m_ptSelLast keep the range last normalised: offering the text leaves them.
    CPoint ptFirst, ptLast;
    OrderSelection(ptFirst, ptLast);
    // The text is taken only when someone pastes it, from the range as it was offered (cut to the
    // text as it is by then); a view that is gone gives none.
    std::weak_ptr<int> pAlive = m_pAlive;
    m_pWnd->GetClipboard().OfferPrimaryText([this, pAlive, ptFirst, ptLast]() {
        std::string strText;
        if (pAlive.expired() || !m_pBuffer || CountLines() <= 0)
            return strText;
        const auto clamp = [this](CPoint pt) {
            pt.y = std::clamp(pt.y, 0, CountLines() - 1);
            pt.x = std::clamp(pt.x, 0, LineLengthAt(pt.y));
            return pt;
        };
        // Both ends may be cut to one line with the first behind the last: nothing is left.
        const CPoint ptFrom = clamp(ptFirst), ptTo = clamp(ptLast);
        if (ptTo.y == ptFrom.y && ptTo.x < ptFrom.x)
            return strText;
        ExtractText(ptFrom, ptTo, strText);
        return strText;
    });
}

bool CVantorTextView::IsPosInSelection(int x, int y) const
{
    const CPoint& first = m_ptSelFirst;
    const CPoint& last = m_ptSelLast;
    if (y < first.y || y > last.y)
        return false;
    if (y > first.y && y < last.y)
        return true;
    if (first.y == last.y)
        return x >= first.x && x < last.x;
    if (y == first.y)
        return x >= first.x;
    return x < last.x;
}

bool CVantorTextView::IsPosInSelection(const CPoint& pt)
{
    NormalizeSelection();
    return IsPosInSelection(pt.x, pt.y);
}

void CVantorTextView::RepaintLines(int nFirst, int nLast)
{
    if (!m_pWnd)
        return;
    const CRect rcClient = m_pWnd->GetClientRect();
    const int nRow = RowHeight();
    CRect rc = rcClient;
    if (nLast == -1) {
        rc.top = (nFirst - m_nTopLine) * nRow;
    } else {
        if (nLast < nFirst)
            std::swap(nFirst, nLast);
        rc.top = (nFirst - m_nTopLine) * nRow;
        rc.bottom = (nLast - m_nTopLine + 1) * nRow;
    }
    m_pWnd->InvalidateRect(&rc, false);
}
