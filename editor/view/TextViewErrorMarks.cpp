// Error marks: the margin's mark on the lines the last assembly reported (LINEFLAG_ERROR), which
// an edit of the line takes off, and the jump to such a line.
#include "editor/view/VantorTextView.h"

#include "res/Resource.h"

#include <algorithm>

void CVantorTextView::GoToLineTextStart(int nLine)
{
    if (!m_pBuffer || nLine < 0 || nLine >= CountLines())
        return;
    const char* pChars = LineTextAt(nLine);
    const int nLength = LineLengthAt(nLine);
    int nChar = 0;
    while (nChar < nLength && (pChars[nChar] == ' ' || pChars[nChar] == '\t'))
        ++nChar;
    // A line already in view stays where it is; one out of view comes to the middle, so that
    // the lines before it show too.
    const int nVisible = VisibleLineCount();
    if (nLine < m_nTopLine || nLine >= m_nTopLine + nVisible) {
        const int nTop = std::clamp(nLine - nVisible / 2, 0, std::max(0, CountLines() - 1));
        ScrollToTopLine(nTop, false, true);
        SyncSplitterSiblings(true);
    }
    CollapseSelectionAt(CPoint(nChar, nLine));
}

void CVantorTextView::ClearErrorMarksOfChange(const CChangeContext* pContext)
{
    if (!m_pBuffer || !pContext)
        return;
    // The lines that hold changed text after the change: the inserted block, or the line a
    // deletion joined. The first view told clears them; the others find them clear.
    int nFirst = 0;
    int nLast = -1;
    if (const auto* pInsert = dynamic_cast<const CInsertChange*>(pContext)) {
        nFirst = pInsert->start.y;
        nLast = pInsert->end.y;
    } else if (const auto* pDelete = dynamic_cast<const CDeleteChange*>(pContext)) {
        nFirst = nLast = pDelete->start.y;
    }
    nLast = std::min(nLast, m_pBuffer->LineCount() - 1);
    for (int nLine = std::max(nFirst, 0); nLine <= nLast; ++nLine)
        if (m_pBuffer->LineFlags(nLine) & LINEFLAG_ERROR)
            m_pBuffer->ChangeLineFlag(nLine, LINEFLAG_ERROR, false, false);
}

bool CVantorTextView::DrawErrorMark(CSurface& dc, const CRect& rc, int nLine)
{
    // The mark wins over a bookmark on the same line: it goes with the next edit or assembly,
    // and the bookmark shows again then.
    if (!(LineFlagsAt(nLine) & LINEFLAG_ERROR))
        return false;
    if (!m_pErrorMarkIcon && m_pWnd)
        m_pErrorMarkIcon = m_pWnd->CreateImageList(IDB_ERROR_MARK, 16, RGB(255, 255, 255));
    if (m_pErrorMarkIcon)
        m_pErrorMarkIcon->Draw(dc, 0, rc.left + 2, rc.top + (rc.Height() - 16) / 2);
    return true;
}
