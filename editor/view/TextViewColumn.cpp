// The column selection of the text view: a rectangle of cells moved by Alt+Shift and the arrows,
// Page Up/Down, Home and End, or dragged with Alt and the left button; drawn as the selection is,
// and copied row by row.
#include "editor/view/VantorTextView.h"

#include "res/Accelerators.h"
#include "res/Resource.h"

#include <algorithm>

CVantorTextView::ColumnBlock CVantorTextView::GetColumnBlock()
{
    const int nLast = std::max(CountLines() - 1, 0);
    ColumnBlock block;
    block.nTop = std::clamp(std::min(m_ptColumnAnchor.y, m_ptColumnCaret.y), 0, nLast);
    block.nBottom = std::clamp(std::max(m_ptColumnAnchor.y, m_ptColumnCaret.y), 0, nLast);
    block.nLeft = std::min(m_ptColumnAnchor.x, m_ptColumnCaret.x);
    block.nRight = std::max(m_ptColumnAnchor.x, m_ptColumnCaret.x);
    return block;
}

void CVantorTextView::ColumnRowRange(int nLine, int nLeft, int nRight, int& nFrom, int& nTo)
{
    // The edges are where a click or Line Up and Down would put the caret for those columns, so
    // a tab or a wide character is in the rectangle when it covers at least half of it.
    nFrom = CharIndexAtColumn(nLine, nLeft);
    nTo = std::max(CharIndexAtColumn(nLine, nRight), nFrom);
}

void CVantorTextView::SetColumnSelection(CPoint ptAnchorCell, CPoint ptCaretCell, bool bShow)
{
    if (CountLines() <= 0)
        return;
    if (m_bColumnSelect) {
        const ColumnBlock old = GetColumnBlock();
        RepaintLines(old.nTop, old.nBottom);
    }
    const int nLast = CountLines() - 1;
    ptAnchorCell = CPoint(std::max(ptAnchorCell.x, 0), std::clamp(ptAnchorCell.y, 0, nLast));
    ptCaretCell = CPoint(std::max(ptCaretCell.x, 0), std::clamp(ptCaretCell.y, 0, nLast));
    m_bColumnSelect = true;
    m_ptColumnAnchor = ptAnchorCell;
    m_ptColumnCaret = ptCaretCell;

    const CPoint ptCaret(CharIndexAtColumn(ptCaretCell.y, ptCaretCell.x), ptCaretCell.y);
    m_ptCaret = ptCaret;
    m_ptSelOrigin = ptCaret;
    const bool bWasPlacing = m_bPlacingColumn;
    m_bPlacingColumn = true;
    SetSelRange(ptCaret, ptCaret);
    m_bPlacingColumn = bWasPlacing;
    // Up and Down after the rectangle ends aim for its caret column, not the line end.
    m_nWantedColumn = ptCaretCell.x;
    if (bShow)
        MakePosVisible(ptCaret);
    RefreshCaret();
    const ColumnBlock block = GetColumnBlock();
    RepaintLines(block.nTop, block.nBottom);
    if (block.nLeft < block.nRight)
        PublishColumnBlock(block);
}

void CVantorTextView::PublishColumnBlock(const ColumnBlock& block)
{
    if (!m_pWnd)
        return;
    // As with the stream selection the text is taken only when someone pastes it, from the rows
    // as they are by then; a view that is gone gives none.
    std::weak_ptr<int> pAlive = m_pAlive;
    m_pWnd->GetClipboard().OfferPrimaryText([this, pAlive, block]() {
        if (pAlive.expired() || !m_pBuffer)
            return std::string();
        return DesktopTextOf(ColumnBlockText(block));
    });
}

void CVantorTextView::EndColumnSelection()
{
    if (!m_bColumnSelect)
        return;
    const ColumnBlock block = GetColumnBlock();
    m_bColumnSelect = false;
    if (m_bColumnMouse) {
        m_bColumnMouse = false;
        if (m_pWnd)
            m_pWnd->ReleaseCapture();
    }
    RepaintLines(block.nTop, block.nBottom);
}

std::string CVantorTextView::ColumnSelectionText()
{
    if (!m_bColumnSelect || !m_pBuffer)
        return {};
    return ColumnBlockText(GetColumnBlock());
}

std::string CVantorTextView::ColumnBlockText(const ColumnBlock& block)
{
    std::string strText;
    // Rows are joined as the stream selection joins lines; the desktop's clipboard gets the
    // desktop's line ends from the platform layer.
    for (int nLine = block.nTop; nLine <= block.nBottom && nLine < CountLines(); ++nLine) {
        int nFrom, nTo;
        ColumnRowRange(nLine, block.nLeft, block.nRight, nFrom, nTo);
        if (nLine > block.nTop)
            strText += "\r\n";
        strText.append(LineTextAt(nLine) + nFrom, size_t(nTo - nFrom));
    }
    return strText;
}

void CVantorTextView::ShowColumnRowAsSelection(int nLine)
{
    const ColumnBlock block = GetColumnBlock();
    if (nLine < block.nTop || nLine > block.nBottom) {
        m_ptSelFirst = m_ptSelLast = CPoint(0, nLine);
        return;
    }
    int nFrom, nTo;
    ColumnRowRange(nLine, block.nLeft, block.nRight, nFrom, nTo);
    m_ptSelFirst = CPoint(nFrom, nLine);
    m_ptSelLast = CPoint(nTo, nLine);
}

void CVantorTextView::DrawEmptyColumnEdge(CSurface& dc, const CRect& rcText, int nLine)
{
    const ColumnBlock block = GetColumnBlock();
    if (block.nLeft != block.nRight || nLine < block.nTop || nLine > block.nBottom ||
        !(m_bHasFocus || m_bKeepSelectionShown))
        return;
    const int x = rcText.left + (block.nLeft - m_nFirstColumn) * CellWidth();
    if (x >= rcText.left && x < rcText.right)
        dc.FillSolidRect(CRect(x, rcText.top, std::min(x + 2, rcText.right), rcText.bottom),
                         ColorFor(CI_SELECTIONBKGND));
}

CPoint CVantorTextView::ColumnCellAt(const CPoint& ptClient)
{
    const int nLine = std::clamp(ptClient.y / std::max(RowHeight(), 1) + m_nTopLine, 0, std::max(CountLines() - 1, 0));
    const int nCell = CellWidth();
    // The nearer cell edge, as a click puts the caret at the nearer character edge.
    const int nColumn = nCell > 0 ? (ptClient.x - MarginWidth() + nCell / 2) / nCell : 0;
    return CPoint(std::max(nColumn, 0) + m_nFirstColumn, nLine);
}

void CVantorTextView::StartColumnMouse(const CPoint& ptClient)
{
    const CPoint ptCell = ColumnCellAt(ptClient);
    SetColumnSelection(ptCell, ptCell);
    m_bColumnMouse = true;
    m_pWnd->SetCapture();
}

bool CVantorTextView::OnColumnCmdMsg(unsigned nID, CCmdUI* pCmdUI)
{
    if (nID >= CMD_COLUMN_LEFT && nID <= CMD_COLUMN_HOME) {
        if (pCmdUI) {
            pCmdUI->Enable(m_pBuffer != nullptr);
            return true;
        }
        if (!m_pBuffer)
            return true;
        // The first key starts the rectangle at the caret; a stream selection gives way to it.
        CPoint ptAnchor = m_ptColumnAnchor, ptCell = m_ptColumnCaret;
        if (!m_bColumnSelect)
            ptAnchor = ptCell = CPoint(ScreenColumnOf(m_ptCaret.y, m_ptCaret.x), m_ptCaret.y);
        const int nPage = std::max(VisibleLineCount() - 1, 1);
        switch (nID) {
        case CMD_COLUMN_LEFT:
            ptCell.x = std::max(ptCell.x - 1, 0);
            break;
        case CMD_COLUMN_RIGHT:
            // Past the longest line there is nothing more to take in.
            if (ptCell.x < LongestLineColumns())
                ++ptCell.x;
            break;
        case CMD_COLUMN_UP:
            --ptCell.y;
            break;
        case CMD_COLUMN_DOWN:
            ++ptCell.y;
            break;
        case CMD_COLUMN_PAGE_UP:
            ptCell.y -= nPage;
            break;
        case CMD_COLUMN_PAGE_DOWN:
            ptCell.y += nPage;
            break;
        case CMD_COLUMN_LINE_END:
            ptCell.x = ExpandedLineLength(std::clamp(ptCell.y, 0, CountLines() - 1));
            break;
        case CMD_COLUMN_HOME:
            ptCell.x = 0;
            break;
        }
        SetColumnSelection(ptAnchor, ptCell);
        return true;
    }
    if (m_bColumnSelect && nID == ID_EDIT_COPY) {
        const ColumnBlock block = GetColumnBlock();
        if (pCmdUI)
            pCmdUI->Enable(block.nLeft < block.nRight);
        else if (block.nLeft < block.nRight)
            CopyTextToClipboard(ColumnSelectionText());
        return true;
    }
    return false;
}
