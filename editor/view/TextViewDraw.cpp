// Painting the text view row by row through a one-row bitmap: margin cells with bookmark icons,
// text in colour runs, the selection, line backgrounds, and the per-line parse-state cache.
#include "editor/view/VantorTextView.h"

#include "editor/buffer/TabStop.h"
#include "platform/Utf8.h"
#include "res/Resource.h"

#include <algorithm>
#include <cassert>

namespace {

// The line flag of each margin image, in image order; the first flag a line carries wins.
constexpr uint32_t kMarginIconFlags[] = {
    LINEFLAG_ARROW,          LINEFLAG_RED_DISC,       LINEFLAG_EXTRA_ICON,     LineFlagBookmark(1),
    LineFlagBookmark(2),     LineFlagBookmark(3),     LineFlagBookmark(4),     LineFlagBookmark(5),
    LineFlagBookmark(6),     LineFlagBookmark(7),     LineFlagBookmark(8),     LineFlagBookmark(9),
    LineFlagBookmark(0),     LINEFLAG_MARK,           LINEFLAG_OLIVE,
};

// A stretch that starts this many columns left of the visible text is cut before it is
// expanded and output, so that a long line scrolled far to the right costs only what shows.
constexpr int kFarLeftColumns = 256;

// Lines up to this long are parsed whole when drawn, so that drawing stores their end state.
constexpr int kWholeParseChars = 1 << 16;

}  // namespace

COLORREF CVantorTextView::ColorFor(int nColorIndex)
{
    switch (nColorIndex) {
    case CI_EMPTYAREA:
    case CI_TEXTBKGND:
        return GetSysColor(COLOR_WINDOW);
    case CI_NORMALTEXT:
        return GetSysColor(COLOR_WINDOWTEXT);
    case CI_MARGIN:
        return GetSysColor(COLOR_SCROLLBAR);
    case CI_SELECTIONBKGND:
        return RGB(0, 0, 0);
    case CI_SELECTIONTEXT:
        return RGB(255, 255, 255);
    case CI_KEYWORD:
        return RGB(0, 0, 255);
    case CI_COMMENT:
        return RGB(128, 128, 128);
    case CI_NUMBER:
        return RGB(128, 0, 0);
    case CI_SPARE:
        return RGB(0, 0, 0);
    case CI_PREPROCESSOR:
        return RGB(0, 128, 192);
    default:  // strings and anything unknown
        return RGB(255, 0, 0);
    }
}

void CVantorTextView::LineColorsFor(int nLine, COLORREF& clrBk, COLORREF& clrText, bool& bFillToEnd)
{
    const uint32_t dwFlags = LineFlagsAt(nLine);
    bFillToEnd = true;
    clrText = RGB(255, 255, 255);
    if (dwFlags & LINEFLAG_ARROW) {
        clrBk = RGB(0, 128, 0);
    } else if (dwFlags & LINEFLAG_RED_DISC) {
        clrBk = RGB(255, 0, 0);
    } else if (dwFlags & LINEFLAG_OLIVE) {
        clrBk = RGB(128, 128, 0);
    } else {
        clrBk = clrText = CLR_INVALID;
        bFillToEnd = false;
    }
}

bool CVantorTextView::IsItalicFor(int /*nColorIndex*/)
{
    return false;
}

bool CVantorTextView::IsBoldFor(int /*nColorIndex*/)
{
    return false;
}

uint32_t CVantorTextView::ParseLineColors(uint32_t /*dwState*/, int /*nLine*/, ColorRun* /*pRuns*/, int& /*nRunCount*/)
{
    return 0;
}

uint32_t CVantorTextView::LineEndState(int nLine)
{
    if (m_nLineEndStateCount == 0) {
        m_nLineEndStateCount = CountLines();
        m_pbLineEndStates.clear();
        m_lineEndStateOthers.clear();
        m_nLineEndStatesValid = 0;
    }
    if (nLine < 0)
        return 0;
    // Entries below the watermark are computed; the rest are brought up to the line in order.
    auto stored = [this](int k) -> uint32_t {
        const uint8_t b = m_pbLineEndStates[size_t(k)];
        return b < kStateOther ? b : m_lineEndStateOthers.at(k);
    };
    if (nLine < m_nLineEndStatesValid)
        return stored(nLine);
    uint32_t dwState = m_nLineEndStatesValid > 0 ? stored(m_nLineEndStatesValid - 1) : 0;
    for (int k = m_nLineEndStatesValid; k <= nLine; ++k) {
        int nCount = 0;
        dwState = ParseLineColors(dwState, k, nullptr, nCount);
        StoreLineEndState(k, dwState);
    }
    m_nLineEndStatesValid = nLine + 1;
    return dwState;
}

void CVantorTextView::StoreLineEndState(int nLine, uint32_t dwState)
{
    // The entries grow with the lines parsed, so a large text that shows only its top costs
    // nothing here.
    if (m_pbLineEndStates.size() <= size_t(nLine))
        m_pbLineEndStates.resize(size_t(nLine) + 1, kStateUnknown);
    if (dwState < kStateOther) {
        m_pbLineEndStates[size_t(nLine)] = uint8_t(dwState);
        return;
    }
    // A state of more bits than the parsers use.
    m_pbLineEndStates[size_t(nLine)] = kStateOther;
    m_lineEndStateOthers[nLine] = dwState;
}

int CVantorTextView::ColoredPrefixLength(const char* pChars, int nLength, int nVisibleColumns)
{
    if (nLength <= kWholeParseChars)
        return nLength;
    // The character under the last column that shows, found by the tab rule from the start.
    int nEnd = 0;
    int nChar = CharReachingColumn(pChars, nLength, m_nFirstColumn + nVisibleColumns, TabWidth(), nEnd, Encoding());
    // A parser colours the characters up to a blank without looking past it.
    for (; nChar < nLength; ++nChar) {
        if (pChars[nChar] == ' ' || pChars[nChar] == '\t')
            return nChar + 1;
    }
    return nLength;
}

void CVantorTextView::OnDraw(CSurface& dc)
{
    if (!m_pWnd)
        return;
    const CRect rcClient = m_pWnd->GetClientRect();
    const int nLines = CountLines();
    const int nRow = RowHeight();
    NormalizeSelection();

    if (!m_pLineBitmap)
        m_pLineBitmap = m_pWnd->CreateBitmap(rcClient.Width(), nRow);
    if (!m_pLineBitmap)
        return;
    CSurface& mem = m_pLineBitmap->Surface();
    CFont* pOldFont = mem.SelectFont(nullptr);
    mem.SelectFont(pOldFont);

    // Only the rows that meet the part being repainted are drawn: a typed key repaints a row or
    // two, not the whole window.
    CRect rcPaint = rcClient;
    if (dc.GetClipBox(rcPaint) && rcPaint.IsRectEmpty())
        rcPaint = CRect();
    CRect rcRow(rcClient.left, rcClient.top, rcClient.right, rcClient.top + nRow);
    const CRect rcMargin(0, 0, MarginWidth(), nRow);
    const CRect rcText(MarginWidth(), 0, rcClient.Width(), nRow);
    for (int nLine = m_nTopLine; rcRow.top < rcClient.bottom && rcRow.top < rcPaint.bottom;
         ++nLine, rcRow.OffsetRect(0, nRow)) {
        if (rcRow.bottom <= rcPaint.top)
            continue;
        const int nDrawn = nLine < nLines ? nLine : -1;
        if (m_bColumnSelect)
            ShowColumnRowAsSelection(nDrawn);
        DrawMarginCell(mem, rcMargin, nDrawn);
        DrawLine(mem, rcText, nDrawn);
        if (m_bColumnSelect)
            DrawEmptyColumnEdge(mem, rcText, nDrawn);
        dc.DrawBitmap(rcRow.left, rcRow.top, *m_pLineBitmap);
    }
    // The fonts may be deleted before the next paint; the bitmap must not keep one selected.
    mem.SelectFont(pOldFont);
    if (m_bColumnSelect)
        NormalizeSelection();
}

void CVantorTextView::DrawMarginCell(CSurface& dc, const CRect& rc, int nLine)
{
    if (!m_bShowMargin) {
        dc.FillSolidRect(rc, ColorFor(CI_TEXTBKGND));
        return;
    }
    dc.FillSolidRect(rc, ColorFor(CI_MARGIN));
    if (nLine < 0 || DrawErrorMark(dc, rc, nLine))
        return;
    const uint32_t dwFlags = LineFlagsAt(nLine);
    int nIcon = -1;
    for (int i = 0; i < int(std::size(kMarginIconFlags)); ++i) {
        if (dwFlags & kMarginIconFlags[i]) {
            nIcon = i;
            break;
        }
    }
    if (nIcon < 0)
        return;
    if (!m_pMarginIcons && m_pWnd)
        m_pMarginIcons = m_pWnd->CreateImageList(IDB_MARGIN_ICONS, 16, RGB(255, 255, 255));
    if (m_pMarginIcons)
        m_pMarginIcons->Draw(dc, nIcon, rc.left + 2, rc.top + (rc.Height() - 16) / 2);
}

void CVantorTextView::DrawLine(CSurface& dc, const CRect& rc, int nLine)
{
    if (nLine == -1) {
        dc.FillSolidRect(rc, ColorFor(CI_EMPTYAREA));
        return;
    }
    bool bFillToEnd = false;
    COLORREF clrBk, clrText;
    LineColorsFor(nLine, clrBk, clrText, bFillToEnd);
    if (clrBk == CLR_INVALID)
        clrBk = ColorFor(CI_TEXTBKGND);
    const int nLength = LineLengthAt(nLine);
    const bool bShowSelection = m_bHasFocus || m_bKeepSelectionShown;
    const int nCell = CellWidth();

    if (nLength == 0) {
        CRect r = rc;
        if (bShowSelection && IsPosInSelection(0, nLine)) {
            dc.FillSolidRect(CRect(r.left, r.top, r.left + nCell, r.bottom), ColorFor(CI_SELECTIONBKGND));
            r.left += nCell;
        }
        dc.FillSolidRect(r, bFillToEnd ? clrBk : ColorFor(CI_EMPTYAREA));
        return;
    }

    const char* pChars = LineTextAt(nLine);
    const uint32_t dwPrev = LineEndState(nLine - 1);
    // A very long line is coloured only as far as the view shows it (see ParseLineColors): the
    // parser then sees a prefix, and its state at the prefix's end is not the line's.
    int nParsed = ColoredPrefixLength(pChars, nLength, nCell > 0 ? rc.Width() / nCell + 2 : nLength);
    m_nParseLimitLine = nParsed < nLength ? nLine : -1;
    m_nParseLimit = nParsed;
    // A view whose own LineLengthAt does not pass the prefix on has its whole line parsed.
    if (nParsed < nLength && LineLengthAt(nLine) != nParsed) {
        m_nParseLimitLine = -1;
        nParsed = nLength;
    }
    // The parser appends at most one run per character and one more (an empty line has none).
    const size_t nRoom = size_t(nParsed) + 1;
    if (m_nRunCapacity < nRoom) {
        // Not value-initialised: only the runs the parser writes are ever touched.
        m_pRunBuffer.reset(new ColorRun[nRoom]);
        m_nRunCapacity = nRoom;
    }
    int nRuns = 0;
    uint32_t dwState = 0;
    dwState = ParseLineColors(dwPrev, nLine, m_pRunBuffer.get(), nRuns);
    m_nParseLimitLine = -1;
    assert(size_t(nRuns) <= nRoom);
    // The state of the line after the known ones is kept; those below are known already.
    if (nParsed == nLength && m_nLineEndStatesValid == nLine) {
        StoreLineEndState(nLine, dwState);
        m_nLineEndStatesValid = nLine + 1;
    }
    // A short line's width is measured while it is at hand, so that an edit of it later finds
    // its old width.
    if (m_nExpandedLengthCount > 0 && nLength <= kWholeParseChars && CachedWidth(nLine) < 0)
        ExpandedLineLength(nLine);

    CPoint ptOrigin(rc.left - nCell * m_nFirstColumn, rc.top);
    dc.SetBkColor(clrBk);
    if (clrText != CLR_INVALID)
        dc.SetTextColor(clrText);

    // The stretches are walked once along the line with their starting column, so that none is
    // measured from the line's start again: those far left of the view only move the origin, and
    // the walk ends at the view's right edge.
    const int nTab = TabWidth();
    const TextEncoding enc = Encoding();
    m_nDrawColumn = 0;
    auto drawStretch = [&](int nIndex, int nStart, int nCount) {
        if (nCount <= 0)
            return;
        // A character takes at most a tab's cells (a wide one two cells of its three bytes or more).
        if (nCell > 0 && m_nDrawColumn + nCount * nTab < m_nFirstColumn - kFarLeftColumns) {
            int c = m_nDrawColumn;
            if (IsUtf8Text(enc)) {
                for (int i = nStart; i < nStart + nCount;)
                    c = Utf8ColumnAfter(pChars, nStart + nCount, i, c, nTab);
            } else {
                for (int i = nStart; i < nStart + nCount; ++i)
                    c = ColumnAfter(pChars[i], c, nTab);
            }
            if (c < m_nFirstColumn - kFarLeftColumns) {
                ptOrigin.x += (c - m_nDrawColumn) * nCell;
                m_nDrawColumn = c;
                return;
            }
        }
        if (clrText == CLR_INVALID)
            dc.SetTextColor(ColorFor(nIndex));
        dc.SelectFont(FontFor(IsItalicFor(nIndex), IsBoldFor(nIndex)));
        DrawStretch(dc, ptOrigin, rc, nIndex, pChars, nStart, nCount, CPoint(nStart, nLine));
    };
    if (nRuns > 0) {
        // The runs are byte offsets; in UTF-8 text one that falls inside a character starts at
        // the next character, so that a character is drawn whole in one colour.
        const ColorRun* pRuns = m_pRunBuffer.get();
        auto runStart = [&](int k) {
            const int nAt = std::clamp(pRuns[k].charPos, 0, nLength);
            return IsUtf8Text(enc) ? CharStartFrom(pChars, nLength, nAt, enc) : nAt;
        };
        drawStretch(CI_NORMALTEXT, 0, runStart(0));
        for (int k = 0; k < nRuns && !(nCell > 0 && ptOrigin.x >= rc.right); ++k) {
            const int nFrom = runStart(k);
            const int nEnd = k + 1 < nRuns ? std::max(runStart(k + 1), nFrom) : nLength;
            drawStretch(pRuns[k].colorIndex, nFrom, nEnd - nFrom);
        }
    } else {
        drawStretch(CI_NORMALTEXT, 0, nLength);
    }
    m_nDrawColumn = -1;
    // A walk that stopped at the right edge left the rest of the line unmeasured; it lies past
    // the edge in any case.
    if (nCell > 0 && ptOrigin.x >= rc.right)
        ptOrigin.x = std::max(ptOrigin.x, rc.right);

    CRect r = rc;
    r.left = std::max(rc.left, ptOrigin.x);
    if (!r.IsRectEmpty()) {
        if (bShowSelection && IsPosInSelection(nLength, nLine)) {
            dc.FillSolidRect(CRect(r.left, r.top, r.left + nCell, r.bottom), ColorFor(CI_SELECTIONBKGND));
            r.left += nCell;
        }
        if (!r.IsRectEmpty())
            dc.FillSolidRect(r, bFillToEnd ? clrBk : ColorFor(CI_EMPTYAREA));
    }
}

void CVantorTextView::DrawStretch(CSurface& dc, CPoint& ptOrigin, const CRect& rcClip, int /*nColorIndex*/,
                                  const char* pChars, int nOffset, int nCount, CPoint ptText)
{
    if (nCount <= 0)
        return;
    if (!(m_bHasFocus || m_bKeepSelectionShown)) {
        DrawExpandedText(dc, ptOrigin, rcClip, pChars, nOffset, nCount);
        return;
    }
    auto edge = [&](const CPoint& pt) {
        if (pt.y > ptText.y)
            return nCount;
        if (pt.y == ptText.y)
            return std::clamp(pt.x - ptText.x, 0, nCount);
        return 0;
    };
    const int b = edge(m_ptSelFirst);
    const int e = edge(m_ptSelLast);
    if (b > 0)
        DrawExpandedText(dc, ptOrigin, rcClip, pChars, nOffset, b);
    if (b < e) {
        const COLORREF clrOldBk = dc.SetBkColor(ColorFor(CI_SELECTIONBKGND));
        const COLORREF clrOldText = dc.SetTextColor(ColorFor(CI_SELECTIONTEXT));
        DrawExpandedText(dc, ptOrigin, rcClip, pChars, nOffset + b, e - b);
        dc.SetBkColor(clrOldBk);
        dc.SetTextColor(clrOldText);
    }
    if (e < nCount)
        DrawExpandedText(dc, ptOrigin, rcClip, pChars, nOffset + e, nCount - e);
}

void CVantorTextView::DrawExpandedText(CSurface& dc, CPoint& ptOrigin, const CRect& rcClip, const char* pChars,
                                       int nOffset, int nCount)
{
    if (nCount <= 0)
        return;
    const int nCell = CellWidth();
    const int nTab = TabWidth();
    const TextEncoding enc = Encoding();
    const bool bUtf8 = IsUtf8Text(enc);

    // The stretch's starting column on the line, and how many whole columns lie left of the
    // clip; a stretch far to the left is cut at a tab-aligned column before the visible text.
    int nSkipColumns = 0;
    int nFirst = nOffset;
    // DrawLine walks the line and knows where the stretch starts; other callers measure it.
    const int nStart = m_nDrawColumn >= 0 ? m_nDrawColumn : ColumnOf(pChars, nOffset, nTab, enc);
    if (nCell > 0 && rcClip.left - ptOrigin.x > kFarLeftColumns * nCell) {
        const int nWanted = (rcClip.left - ptOrigin.x) / nCell - nTab;
        const int nStretchEnd = nOffset + nCount;
        int c = nStart;
        while (nFirst < nStretchEnd) {
            int nNextChar = nFirst;
            const int nNext = ColumnAfterChar(pChars, nStretchEnd, nNextChar, c, nTab, enc);
            if (nNext - nStart > nWanted)
                break;
            c = nNext;
            nFirst = nNextChar;
        }
        nSkipColumns = c - nStart;
    }

    std::string text;
    const int nCells = ExpandTabsFrom(nStart + nSkipColumns, pChars + nFirst, nOffset + nCount - nFirst, text);
    const int x = ptOrigin.x + nSkipColumns * nCell;
    if (rcClip.right - x > 0) {
        std::string_view out(text);
        if (nCell > 0) {
            // Only the cells up to the clip's right edge, and the one it cuts, go out; in UTF-8
            // the cut falls after the character that reaches them.
            const int nShown = (rcClip.right - x) / nCell + 1;
            if (!bUtf8) {
                out = out.substr(0, std::min(out.size(), size_t(nShown)));
            } else if (nCells > nShown) {
                int nEndColumn = 0;
                const int nReach = CharReachingColumn(text.data(), int(text.size()), nShown, nTab, nEndColumn, enc);
                const int nSize = int(text.size());
                int nCut = nReach;
                if (nCut < nSize)
                    ColumnAfterChar(text.data(), nSize, nCut, 0, nTab, enc);
                // The combining marks on that character go with it.
                while (nCut < nSize) {
                    int nNext = nCut;
                    if (ColumnAfterChar(text.data(), nSize, nNext, 0, nTab, enc) != 0)
                        break;
                    nCut = nNext;
                }
                out = out.substr(0, size_t(nCut));
            }
        }
        // The surface takes UTF-8: an 8-bit document's bytes go out as their Latin-1 characters.
        if (enc == TextEncoding::EightBit &&
            std::any_of(out.begin(), out.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; })) {
            const std::string strShown = utf8::Latin1ToUtf8(out);
            dc.ExtTextOut(x, ptOrigin.y, rcClip, strShown);
        } else {
            dc.ExtTextOut(x, ptOrigin.y, rcClip, out);
        }
    }
    ptOrigin.x = x + nCell * nCells;
    if (m_nDrawColumn >= 0)
        m_nDrawColumn = nStart + nSkipColumns + nCells;
}
