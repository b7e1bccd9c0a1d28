// The text view's state: members and reset, the buffer connection and change notification,
// per-line caches, metrics and fonts, the tab rule and the point conversions.
#include "editor/view/VantorTextView.h"

#include "editor/buffer/ChangeContext.h"
#include "editor/buffer/TabStop.h"

#include <algorithm>
#include <cstdint>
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
    EndColumnSelection();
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
    m_pbLineEndStates.clear();
    m_pbLineEndStates.shrink_to_fit();
    m_lineEndStateOthers.clear();
    m_nLineEndStateCount = 0;
    m_nLineEndStatesValid = 0;
    DropWidths();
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

namespace {

// The screen column after the nCount bytes at p that start at nColumn. A line's width fits an
// int: a view line holds at most INT_MAX bytes, and the width caches stop at that.
int WidthOf(const char* p, int nCount, int nColumn, int nTab, TextEncoding enc)
{
    return int(WidthFrom(p, size_t(nCount), nColumn, nTab, enc));
}

}  // namespace

int CVantorTextView::ExpandedLineLength(int nLine)
{
    EnsureWidthCache();
    const int nCached = CachedWidth(nLine);
    if (nCached >= 0)
        return nCached;
    const int nLength = LineLengthAt(nLine);
    const int nWidth = nLength > 0 ? WidthOf(LineTextAt(nLine), nLength, 0, TabWidth(), Encoding()) : 0;
    StoreWidth(nLine, nWidth);
    TrackWidth(nWidth);
    return nWidth;
}

// ---- Line widths and the longest line ------------------------------------------------------

void CVantorTextView::DropWidths()
{
    m_pwLineWidths.Clear();
    m_nExpandedLengthCount = 0;
    m_wideLines.clear();
    m_wideLines.shrink_to_fit();
    m_bWidestKnown = false;
    m_nWidest = m_nWidestCount = 0;
    m_nWidthTabSize = TabWidth();
}

void CVantorTextView::EnsureWidthCache(int nLineCount)
{
    if (m_nWidthTabSize != TabWidth()) {
        DropWidths();
        m_nLongestLine = -1;
    }
    if (m_nExpandedLengthCount == 0) {
        m_nExpandedLengthCount = nLineCount >= 0 ? nLineCount : CountLines();
        m_pwLineWidths.Assign(m_nExpandedLengthCount, kWidthUnknown);
    }
}

CVantorTextView::WideLine* CVantorTextView::FindWideLine(int nLine)
{
    auto it = std::lower_bound(m_wideLines.begin(), m_wideLines.end(), nLine,
                               [](const WideLine& w, int n) { return w.nLine < n; });
    return it != m_wideLines.end() && it->nLine == nLine ? &*it : nullptr;
}

int CVantorTextView::CachedWidth(int nLine)
{
    const uint16_t wEntry = m_pwLineWidths[nLine];
    if (wEntry < kWidthWide)
        return wEntry;
    if (wEntry == kWidthUnknown)
        return -1;
    const WideLine* pWide = FindWideLine(nLine);
    return pWide ? pWide->nWidth : -1;
}

void CVantorTextView::StoreWidth(int nLine, int nWidth, int nLastSpecial)
{
    WideLine* pWide = FindWideLine(nLine);
    if (nWidth < kWidthWide) {
        m_pwLineWidths[nLine] = uint16_t(nWidth);
        if (pWide)
            m_wideLines.erase(m_wideLines.begin() + (pWide - m_wideLines.data()));
        return;
    }
    m_pwLineWidths[nLine] = kWidthWide;
    if (nLastSpecial == kFindLastSpecial)
        nLastSpecial = LastSpecial(LineTextAt(nLine), LineLengthAt(nLine), Encoding());
    if (pWide) {
        *pWide = {nLine, nWidth, nLastSpecial};
        return;
    }
    auto it = std::lower_bound(m_wideLines.begin(), m_wideLines.end(), nLine,
                               [](const WideLine& w, int n) { return w.nLine < n; });
    m_wideLines.insert(it, {nLine, nWidth, nLastSpecial});
}

void CVantorTextView::TrackWidth(int nWidth)
{
    if (!m_bWidestKnown)
        return;
    if (nWidth > m_nWidest) {
        m_nWidest = nWidth;
        m_nWidestCount = 1;
    } else if (nWidth == m_nWidest) {
        ++m_nWidestCount;
    }
}

void CVantorTextView::UntrackWidth(int nWidth)
{
    if (m_bWidestKnown && nWidth == m_nWidest && --m_nWidestCount <= 0)
        m_bWidestKnown = false;
}

void CVantorTextView::UntrackUnmeasured(int64_t nBound)
{
    // With a measured line of the widest width left, the widest stays; otherwise the line may
    // have been the one the load found.
    if (m_bWidestKnown && m_nWidestCount == 0 && nBound >= m_nWidest)
        m_bWidestKnown = false;
}

void CVantorTextView::RescanWidest()
{
    EnsureWidthCache();
    m_bWidestKnown = false;
    int nWidest = 0, nCount = 0;
    const int nLines = m_nExpandedLengthCount;
    auto itWide = m_wideLines.begin();
    for (int i = 0; i < nLines; ++i) {
        const uint16_t wEntry = m_pwLineWidths[i];
        int nWidth;
        if (wEntry < kWidthWide) {
            nWidth = wEntry;
        } else if (wEntry == kWidthWide) {
            while (itWide->nLine < i)
                ++itWide;
            nWidth = itWide->nWidth;
        } else {
            nWidth = ExpandedLineLength(i);
            itWide = std::lower_bound(m_wideLines.begin(), m_wideLines.end(), i,
                                      [](const WideLine& w, int n) { return w.nLine < n; });
        }
        if (nWidth > nWidest) {
            nWidest = nWidth;
            nCount = 1;
        } else if (nWidth == nWidest) {
            ++nCount;
        }
    }
    m_nWidest = nWidest;
    m_nWidestCount = nCount;
    m_bWidestKnown = true;
}

int CVantorTextView::LongestLineColumns()
{
    if (m_nWidthTabSize != TabWidth()) {
        DropWidths();
        m_nLongestLine = -1;
    }
    if (m_nLongestLine != -1)
        return m_nLongestLine;
    if (!m_bWidestKnown) {
        // Right after a load the buffer has measured every line at our tab size; the lines are
        // measured one by one only as they are wanted or changed.
        const int nLoaded = m_bTakeLoadedWidest && m_pBuffer ? m_pBuffer->LoadedWidestColumns(TabWidth()) : -1;
        if (nLoaded >= 0) {
            m_nWidest = nLoaded;
            m_nWidestCount = 0;
            m_bWidestKnown = true;
        } else {
            RescanWidest();
        }
    }
    m_nLongestLine = m_nWidest;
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
    // A buffer loaded and not changed since knows its widest line.
    m_bTakeLoadedWidest = true;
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

int CVantorTextView::RemeasureLine(int nLine, const WideLine* pOld, int nOldLength, const CChangeContext* pChange)
{
    const char* p = LineTextAt(nLine);
    const int nLength = LineLengthAt(nLine);
    const int nTab = TabWidth();
    const TextEncoding enc = Encoding();
    int nWidth = -1;
    int nLastSpecial = kFindLastSpecial;
    if (pOld && nOldLength >= 0) {
        // A wide line changed within itself: the width follows from the cached one and the
        // characters from the edit to the next tab, not from a walk over the line.
        if (const auto* pIns = dynamic_cast<const CInsertChange*>(pChange)) {
            const int x = pIns->start.x, nAdded = pIns->end.x - x;
            if (x > pOld->nLastSpecial) {
                // Only characters of one column from the edit on: the rest keeps its width.
                const int nRest = nOldLength - x;
                nWidth = WidthOf(p + x, nAdded, pOld->nWidth - nRest, nTab, enc) + nRest;
                const int nSpecialAdded = LastSpecial(p + x, nAdded, enc);
                nLastSpecial = nSpecialAdded >= 0 ? x + nSpecialAdded : pOld->nLastSpecial;
            } else {
                // The first tab after the inserted text ends at another stop; every column
                // after it moves by the same whole number of stops. The characters up to that
                // tab take the same cells wherever they start.
                const int nAfter = x + nAdded;
                const void* pTab = std::memchr(p + nAfter, '\t', size_t(nLength - nAfter));
                if (pTab) {
                    const int nColumn = WidthOf(p, x, 0, nTab, enc);
                    const int nToTab = WidthOf(p + nAfter, int(static_cast<const char*>(pTab) - (p + nAfter)), 0,
                                               nTab, enc);
                    const int nOldStop = NextTabStop(nColumn + nToTab, nTab);
                    const int nNewStop = NextTabStop(WidthOf(p + x, nAdded, nColumn, nTab, enc) + nToTab, nTab);
                    nWidth = pOld->nWidth + nNewStop - nOldStop;
                    nLastSpecial = pOld->nLastSpecial + nAdded;
                }
            }
        } else if (const auto* pDel = dynamic_cast<const CDeleteChange*>(pChange)) {
            // Behind the last tab (and high byte) every character takes one column.
            if (pDel->start.x > pOld->nLastSpecial) {
                nWidth = pOld->nWidth - (pDel->end.x - pDel->start.x);
                nLastSpecial = pOld->nLastSpecial;
            }
        }
    }
    if (nWidth < 0)
        nWidth = nLength > 0 ? WidthOf(p, nLength, 0, nTab, enc) : 0;
    StoreWidth(nLine, nWidth, nLastSpecial);
    return nWidth;
}

// Brings the widths and the widest line up to date with a change at nLine. For an edit (which
// comes with a change context) entries of lines that only moved keep their values, and only
// the changed lines are measured: their old widths come from the entries, or, for an insertion,
// from the text around the inserted part.
void CVantorTextView::AdjustLineWidths(unsigned nHints, int nLine, const CChangeContext* pContext)
{
    if (m_nWidthTabSize != TabWidth()) {
        DropWidths();
        return;
    }
    // Without an entry a width is measured when wanted; a known widest needs the entries
    // from now on to follow the old widths of changed lines.
    if (m_nExpandedLengthCount == 0 && !m_bWidestKnown)
        return;
    const auto* pIns = dynamic_cast<const CInsertChange*>(pContext);
    const auto* pDel = dynamic_cast<const CDeleteChange*>(pContext);
    const int nLines = CountLines();
    // Entries made now are made for the text before the change, which the code below moves
    // with it: made for the text after it, a deletion of whole lines would read and remove
    // entries past their end.
    EnsureWidthCache(pIns   ? nLines - (pIns->end.y - pIns->start.y)
                     : pDel ? nLines + (pDel->end.y - pDel->start.y)
                            : nLines);
    const int nOldLines = m_nExpandedLengthCount;
    const int nTab = TabWidth();
    auto shiftWide = [&](int nFrom, int nDelta) {
        for (WideLine& w : m_wideLines) {
            if (w.nLine >= nFrom)
                w.nLine += nDelta;
        }
    };
    auto eraseWide = [&](int nFirst, int nLast) {
        std::erase_if(m_wideLines, [&](const WideLine& w) { return w.nLine >= nFirst && w.nLine <= nLast; });
    };

    if (!pIns && !pDel) {
        if (nHints & HINT_SINGLE_LINE) {
            const int nOld = CachedWidth(nLine);
            m_pwLineWidths[nLine] = kWidthUnknown;
            eraseWide(nLine, nLine);
            if (m_bWidestKnown)
                TrackWidth(RemeasureLine(nLine, nullptr, -1, nullptr));
            if (nOld >= 0)
                UntrackWidth(nOld);
            else
                UntrackUnmeasured(INT64_MAX);
            return;
        }
        // Lines may have changed anywhere from nLine on: they are measured again when wanted.
        nLine = std::max(nLine, 0);
        if (nLines > nOldLines)
            m_pwLineWidths.Insert(nOldLines, nLines - nOldLines, kWidthUnknown);
        else
            m_pwLineWidths.Remove(nLines, nOldLines - nLines);
        m_nExpandedLengthCount = nLines;
        for (int i = nLine; i < nLines; ++i)
            m_pwLineWidths[i] = kWidthUnknown;
        eraseWide(nLine, INT32_MAX);
        m_bWidestKnown = false;
        return;
    }

    if (pIns) {
        const int y = pIns->start.y, nEndLine = pIns->end.y;
        const int nAdded = nEndLine - y;
        const int nOld = CachedWidth(y);
        const int nOldLength = LineLengthAt(y) - (nAdded == 0 ? pIns->end.x - pIns->start.x : 0);
        std::optional<WideLine> oldWide;
        if (const WideLine* pWide = nAdded == 0 ? FindWideLine(y) : nullptr)
            oldWide = *pWide;
        m_pwLineWidths[y] = kWidthUnknown;
        if (nAdded > 0) {
            eraseWide(y, y);
            m_pwLineWidths.Insert(y + 1, nAdded, kWidthUnknown);
            shiftWide(y + 1, nAdded);
            m_nExpandedLengthCount = nLines;
        }
        if (!m_bWidestKnown)
            return;
        // The new widths count first, so that a widest line that grows stays the widest.
        for (int i = y; i <= nEndLine; ++i)
            TrackWidth(RemeasureLine(i, oldWide ? &*oldWide : nullptr, nOldLength, pIns));
        if (nOld >= 0) {
            UntrackWidth(nOld);
        } else {
            // The old line was the text before the insertion and the text after its end.
            const TextEncoding enc = Encoding();
            const int nBefore = WidthOf(LineTextAt(y), pIns->start.x, 0, nTab, enc);
            UntrackUnmeasured(WidthOf(LineTextAt(nEndLine) + pIns->end.x, LineLengthAt(nEndLine) - pIns->end.x,
                                      nBefore, nTab, enc));
        }
        return;
    }

    const int y = pDel->start.y, nEndLine = pDel->end.y;
    const int nRemoved = nEndLine - y;
    const int nOldFirst = CachedWidth(y);
    bool bUnmeasured = nOldFirst < 0;
    std::vector<int> removedWidths;
    if (m_bWidestKnown) {
        for (int i = y + 1; i <= nEndLine; ++i) {
            const int nWidth = CachedWidth(i);
            if (nWidth >= 0)
                removedWidths.push_back(nWidth);
            else
                bUnmeasured = true;
        }
    }
    std::optional<WideLine> oldWide;
    if (const WideLine* pWide = nRemoved == 0 ? FindWideLine(y) : nullptr)
        oldWide = *pWide;
    m_pwLineWidths[y] = kWidthUnknown;
    if (nRemoved > 0) {
        eraseWide(y, nEndLine);
        m_pwLineWidths.Remove(y + 1, nRemoved);
        shiftWide(nEndLine + 1, -nRemoved);
        m_nExpandedLengthCount = nLines;
    }
    if (!m_bWidestKnown)
        return;
    const int nOldLength = LineLengthAt(y) + (nRemoved == 0 ? pDel->end.x - pDel->start.x : 0);
    const int nNew = RemeasureLine(y, oldWide ? &*oldWide : nullptr, nOldLength, pDel);
    TrackWidth(nNew);
    if (nOldFirst >= 0)
        UntrackWidth(nOldFirst);
    for (int nWidth : removedWidths)
        UntrackWidth(nWidth);
    if (bUnmeasured) {
        // A character takes at most a tab's columns; lines removed whole have no bound.
        const int64_t nBound =
            nRemoved == 0 ? int64_t(nNew) + int64_t(pDel->end.x - pDel->start.x) * nTab : INT64_MAX;
        UntrackUnmeasured(nBound);
    }
}

// Brings both per-line caches up to date with a change at nLine. The results are those of
// marking every entry from the line on as not computed; but for an edit of the buffer entries
// of lines that only moved keep their values, and the widest line follows without a rescan.
void CVantorTextView::AdjustLineCaches(unsigned nHints, int nLine, const CChangeContext* pContext)
{
    if (!(nHints & HINT_FLAGS_ONLY))
        m_bTakeLoadedWidest = false;
    const bool bSingleLine = (nHints & HINT_SINGLE_LINE) != 0;
    if (!bSingleLine && nLine < 0)
        nLine = 0;

    if (m_nLineEndStateCount > 0) {
        if (!bSingleLine) {
            const int nLines = CountLines();
            m_nLineEndStateCount = nLines;
        }
        m_nLineEndStatesValid = std::min(m_nLineEndStatesValid, nLine);
        m_lineEndStateOthers.erase(m_lineEndStateOthers.lower_bound(m_nLineEndStatesValid),
                                   m_lineEndStateOthers.end());
    }

    // Flags do not change the text.
    if (!(nHints & HINT_FLAGS_ONLY))
        AdjustLineWidths(nHints, nLine, pContext);
}

void CVantorTextView::OnBufferChanged(CView* /*pSource*/, CChangeContext* pContext, unsigned nHints, int nLine)
{
    // A rectangle is kept in cells, which a change made elsewhere (another view, Undo) moves.
    if (m_bColumnSelect && !m_bPlacingColumn)
        EndColumnSelection();
    KeepCaretColumnThrough(pContext, nHints);
    if (nHints & HINT_RESET) {
        ResetViewState();
        // A reset follows a load (or a new text), so the widths the load measured still hold.
        m_bTakeLoadedWidest = true;
        UpdateVertScrollBar(false);
        UpdateHorzScrollBar(false);
        return;
    }

    AdjustLineCaches(nHints, nLine, pContext);
    // Enter, a joined line or a pasted block moves the rows under it: they are moved, not drawn again.
    if (!(nHints & HINT_LINE_COUNT) || !ShiftRowsBelowChange(pContext))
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
    ClearErrorMarksOfChange(pContext);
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
    const TextEncoding enc = Encoding();
    const CaretColumn& mark = m_caretColumn;
    int nColumn = -1;
    if (mark.nLine == nLine && mark.nTab == nTab && nChar > 0 && mark.nChar <= LineLengthAt(nLine)) {
        if (mark.nChar <= nChar) {
            nColumn = mark.nColumn;
            if (IsUtf8Text(enc)) {
                for (int i = mark.nChar; i < nChar;)
                    nColumn = Utf8ColumnAfter(pChars, nChar, i, nColumn, nTab);
            } else {
                for (int i = mark.nChar; i < nChar; ++i)
                    nColumn = ColumnAfter(pChars[i], nColumn, nTab);
            }
        } else if (LastSpecial(pChars + nChar, mark.nChar - nChar, enc) < 0) {
            // Back over characters of one column each; a tab's width depends on what precedes it.
            nColumn = mark.nColumn - (mark.nChar - nChar);
        }
    }
    if (nColumn < 0)
        nColumn = ColumnOf(pChars, nChar, nTab, enc);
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
    const TextEncoding enc = Encoding();
    const char* pChars = LineTextAt(nLine);
    int nEnd = 0;
    const int nChar = CharReachingColumn(pChars, nLength, nColumn, nTab, nEnd, enc);
    if (nChar == nLength)
        return nLength;
    // Inside a tab the nearer edge wins.
    if (!IsUtf8Text(enc) || pChars[nChar] == '\t')
        return nColumn <= nEnd - nTab / 2 ? nChar : nChar + 1;
    // So it does inside a wide character; one of a single cell that reaches the column ends there.
    int nNext = nChar;
    const int nCells = Utf8ColumnAfter(pChars, nLength, nNext, 0, nTab);
    if (nCells > 1 && nColumn <= nEnd - nCells / 2)
        return nChar;
    // The combining marks on the character end where it does: the caret goes after them.
    while (nNext < nLength) {
        int nAfter = nNext;
        if (Utf8ColumnAfter(pChars, nLength, nAfter, 0, nTab) != 0)
            break;
        nNext = nAfter;
    }
    return nNext;
}

void CVantorTextView::ExpandTabs(const char* pChars, int nOffset, int nCount, std::string& strOut)
{
    strOut.clear();
    if (nCount <= 0)
        return;
    ExpandTabsFrom(ColumnOf(pChars, nOffset, TabWidth(), Encoding()), pChars + nOffset, nCount, strOut);
}

int CVantorTextView::ExpandTabsFrom(int nStart, const char* p, int nCount, std::string& strOut)
{
    strOut.clear();
    if (nCount <= 0)
        return 0;
    const int nTab = TabWidth();
    const TextEncoding enc = Encoding();
    if (!std::memchr(p, '\t', size_t(nCount))) {
        strOut.assign(p, size_t(nCount));
        return IsUtf8Text(enc) ? WidthOf(p, nCount, 0, nTab, enc) : nCount;
    }
    strOut.reserve(size_t(nCount) + size_t(nTab));
    if (!IsUtf8Text(enc)) {
        for (int i = 0; i < nCount; ++i) {
            if (p[i] == '\t') {
                const int nColumn = nStart + int(strOut.size());
                strOut.append(size_t(NextTabStop(nColumn, nTab) - nColumn), ' ');
            } else {
                strOut += p[i];
            }
        }
        return int(strOut.size());
    }
    // A tab's stop follows from the cells before it, which a wide character makes more than
    // its bytes and a combining mark fewer.
    int nColumn = nStart;
    for (int i = 0; i < nCount;) {
        const int nFrom = i;
        const int nNext = Utf8ColumnAfter(p, nCount, i, nColumn, nTab);
        if (p[nFrom] == '\t')
            strOut.append(size_t(nNext - nColumn), ' ');
        else
            strOut.append(p + nFrom, size_t(i - nFrom));
        nColumn = nNext;
    }
    return nColumn - nStart;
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
    return CPoint(CharReachingColumn(LineTextAt(nLine), LineLengthAt(nLine), nColumn + 1, TabWidth(), nEnd, Encoding()),
                  nLine);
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

void CVantorTextView::SelectedLines(int& nFirst, int& nLast)
{
    CPoint ptFirst, ptLast;
    GetSelRange(ptFirst, ptLast);
    nFirst = ptFirst.y;
    nLast = ptLast.y > ptFirst.y && ptLast.x == 0 ? ptLast.y - 1 : ptLast.y;
}

void CVantorTextView::SetSelRange(const CPoint& ptFrom, const CPoint& ptTo)
{
    // Any other placement of the selection (a move, a click, a jump, an edit) ends a rectangle.
    if (m_bColumnSelect && !m_bPlacingColumn)
        EndColumnSelection();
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
        // An end cut to a shorter line by an edit since stays at a character start.
        const auto clamp = [this](CPoint pt) {
            pt.y = std::clamp(pt.y, 0, CountLines() - 1);
            const int nLength = LineLengthAt(pt.y);
            pt.x = std::clamp(pt.x, 0, nLength);
            if (pt.x < nLength)
                pt.x = CharStartAt(LineTextAt(pt.y), pt.x, Encoding());
            return pt;
        };
        // Both ends may be cut to one line with the first behind the last: nothing is left.
        const CPoint ptFrom = clamp(ptFirst), ptTo = clamp(ptLast);
        if (ptTo.y == ptFrom.y && ptTo.x < ptFrom.x)
            return strText;
        ExtractText(ptFrom, ptTo, strText);
        return DesktopTextOf(strText);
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
