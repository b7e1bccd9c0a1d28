// The mouse in the text view: placing the caret, selecting by characters, whole words and whole
// lines, extending with Shift, scrolling while the button is held outside the window, the right
// button, and dragging the selected text out of the view.
#include "editor/view/VantorTextView.h"

#include "editor/buffer/UndoGroup.h"
#include "editor/view/CharClass.h"
#include "res/Accelerators.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

// ---- Words and lines ----------------------------------------------------------------------------

CPoint CVantorTextView::WordStartBefore(const CPoint& pt)
{
    const char* pChars = LineTextAt(pt.y);
    int nChar = std::min(pt.x, LineLengthAt(pt.y));
    const TextEncoding enc = Encoding();
    while (nChar > 0 && IsWordChar(pChars[nChar - 1], enc))
        --nChar;
    return CPoint(nChar, pt.y);
}

CPoint CVantorTextView::WordEndAfter(const CPoint& pt)
{
    const char* pChars = LineTextAt(pt.y);
    const int nLength = LineLengthAt(pt.y);
    int nChar = std::min(pt.x, nLength);
    const TextEncoding enc = Encoding();
    while (nChar < nLength && IsWordChar(pChars[nChar], enc))
        ++nChar;
    return CPoint(nChar, pt.y);
}

CPoint CVantorTextView::PosAfterLine(int nLine)
{
    if (nLine + 1 < CountLines())
        return CPoint(0, nLine + 1);
    return CPoint(LineLengthAt(nLine), nLine);
}

CPoint CVantorTextView::MousePos(CPoint ptClient)
{
    RoundPointToCharEdge(ptClient);
    return PointToTextPos(ptClient);
}

// ---- The three ways a selection grows ----------------------------------------------------------

CVantorTextView::MouseRule CVantorTextView::CurrentMouseRule() const
{
    if (m_bSelectByLine)
        return MouseRule::Line;
    return m_bSelectByWord ? MouseRule::Word : MouseRule::Char;
}

void CVantorTextView::ApplyMouseRule(MouseRule rule, const CPoint& ptPos, bool bRelease, bool bScroll)
{
    const CPoint& a = m_ptSelOrigin;
    const bool bBackward = IsBefore(ptPos, a);
    CPoint ptFrom = a;
    CPoint ptTo = ptPos;
    switch (rule) {
    case MouseRule::Char:
        m_ptCaret = ptPos;
        break;
    case MouseRule::Word:
        // The caret goes to the later end whichever way the mouse moved.
        ptFrom = WordStartBefore(bBackward ? ptPos : a);
        ptTo = WordEndAfter(bBackward ? a : ptPos);
        m_ptCaret = ptTo;
        break;
    case MouseRule::Line:
        // Both the anchor's line and the pointer's line are selected whole, line breaks included.
        ptFrom = CPoint(0, bBackward ? ptPos.y : a.y);
        ptTo = PosAfterLine(bBackward ? a.y : ptPos.y);
        // While the button is down the caret stays at the start of the pointer's line; the
        // release puts it at the end that moved.
        m_ptCaret = bRelease && !bBackward ? ptTo : CPoint(0, ptPos.y);
        break;
    }
    m_nWantedColumn = ScreenColumnOf(m_ptCaret.y, m_ptCaret.x);
    if (bScroll)
        MakePosVisible(m_ptCaret);
    RefreshCaret();
    SetSelRange(ptFrom, ptTo);
}

void CVantorTextView::CollapseSelectionAt(const CPoint& ptPos)
{
    m_ptSelOrigin = ptPos;
    PlaceCaret(ptPos);
    MakePosVisible(ptPos);
    SetSelRange(ptPos, ptPos);
}

void CVantorTextView::StartMouseSelection(bool bByWord, bool bByLine)
{
    m_pWnd->SetCapture();
    m_uAutoScrollTimer = m_pWnd->SetTimer(AUTOSCROLL_TIMER_ID, AUTOSCROLL_INTERVAL_MS);
    m_bSelectByWord = bByWord;
    m_bSelectByLine = bByLine;
    m_bMouseSelecting = true;
}

void CVantorTextView::EndMouseSelection()
{
    if (!m_bMouseSelecting)
        return;
    if (m_pWnd) {
        m_pWnd->ReleaseCapture();
        m_pWnd->KillTimer(m_uAutoScrollTimer);
    }
    m_bMouseSelecting = false;
}

// ---- Buttons and moves ---------------------------------------------------------------------------

void CVantorTextView::OnLButtonDown(const CPoint& pt)
{
    if (!m_pWnd)
        return;
    const bool bShift = m_pWnd->IsKeyDown(VK_SHIFT);
    const bool bControl = m_pWnd->IsKeyDown(VK_CONTROL);

    if (pt.x >= MarginWidth() && m_pWnd->IsKeyDown(VK_MENU)) {
        StartColumnMouse(pt);
        return;
    }
    if (pt.x < MarginWidth()) {
        if (bControl) {
            SelectWholeText();
            return;
        }
        const CPoint ptPos = MousePos(pt);
        if (!bShift)
            m_ptSelOrigin = CPoint(0, ptPos.y);
        ApplyMouseRule(MouseRule::Line, ptPos, false, true);
        StartMouseSelection(false, true);
        return;
    }

    // A press on selected text may start a drag; nothing else happens until the pointer moves
    // or the button comes up.
    if (IsPosInSelection(PointToTextPos(pt))) {
        m_bDragPending = true;
        m_ptDragPress = pt;
        return;
    }

    const CPoint ptPos = MousePos(pt);
    if (!bShift)
        m_ptSelOrigin = ptPos;
    ApplyMouseRule(bControl ? MouseRule::Word : MouseRule::Char, ptPos, false, true);
    StartMouseSelection(bControl, false);
}

void CVantorTextView::OnMouseMove(const CPoint& pt)
{
    if (!m_pWnd)
        return;
    if (m_bColumnMouse) {
        // Moves do not scroll, as in a stream selection.
        SetColumnSelection(m_ptColumnAnchor, ColumnCellAt(pt), false);
        return;
    }
    if (m_bMouseSelecting) {
        const bool bInMargin = pt.x < MarginWidth();
        const CPoint ptPos = MousePos(pt);
        if (m_bSelectByLine) {
            if (bInMargin) {
                ApplyMouseRule(MouseRule::Line, ptPos, false, false);
                return;
            }
            // Out of the margin a line selection goes on by characters for good.
            m_pWnd->SetCursor(CursorShape::IBeam);
            m_bSelectByWord = m_bSelectByLine = false;
        }
        // Moves do not scroll: the timer does that while the pointer is outside.
        ApplyMouseRule(CurrentMouseRule(), ptPos, false, false);
    }
    if (m_bDragPending) {
        // The platform decides how far the pointer must go before a press becomes a drag.
        const int nMoved = std::abs(pt.x - m_ptDragPress.x) + std::abs(pt.y - m_ptDragPress.y);
        if (nMoved >= m_pWnd->GetDragDistance())
            StartDrag();
    }
}

void CVantorTextView::OnLButtonUp(const CPoint& pt)
{
    if (!m_pWnd)
        return;
    if (m_bColumnMouse) {
        m_bColumnMouse = false;
        m_pWnd->ReleaseCapture();
        SetColumnSelection(m_ptColumnAnchor, ColumnCellAt(pt));
        return;
    }
    if (m_bMouseSelecting) {
        const MouseRule rule = CurrentMouseRule();
        if (rule == MouseRule::Char) {
            // The caret stays where the last move or tick left it.
            MakePosVisible(m_ptCaret);
            RefreshCaret();
            SetSelRange(m_ptSelOrigin, m_ptCaret);
        } else {
            ApplyMouseRule(rule, MousePos(pt), true, true);
        }
        EndMouseSelection();
    }
    if (m_bDragPending) {
        // Pressed on the selection and released without dragging: a plain click there.
        m_bDragPending = false;
        CollapseSelectionAt(MousePos(pt));
    }
}

void CVantorTextView::OnLButtonDblClk(const CPoint& pt)
{
    if (!m_pWnd || m_bMouseSelecting)
        return;
    const CPoint ptPos = MousePos(pt);
    m_ptSelOrigin = ptPos;
    ApplyMouseRule(MouseRule::Word, ptPos, false, true);
    StartMouseSelection(true, false);
}

void CVantorTextView::OnRButtonDown(const CPoint& pt)
{
    if (!m_pWnd)
        return;
    // The context menu that follows acts on the selection when the click was on it.
    const CPoint ptPos = MousePos(pt);
    if (!IsPosInSelection(ptPos))
        CollapseSelectionAt(ptPos);
}

// ---- Scrolling while the button is held outside the window -------------------------------------

void CVantorTextView::OnTimer(unsigned nID)
{
    if (nID != AUTOSCROLL_TIMER_ID || !m_pWnd)
        return;
    const CPoint pt = m_pWnd->GetCursorPos();
    const CRect rc = m_pWnd->GetClientRect();

    // One line per tick, three once the pointer is more than a row beyond the edge.
    const int nRow = RowHeight();
    int nTopLine = m_nTopLine;
    if (pt.y < rc.top)
        nTopLine -= pt.y < rc.top - nRow ? 3 : 1;
    else if (pt.y >= rc.bottom)
        nTopLine += pt.y >= rc.bottom + nRow ? 3 : 1;
    nTopLine = std::clamp(nTopLine, 0, CountLines() - 1);
    const bool bVertical = nTopLine != m_nTopLine;
    if (bVertical) {
        ScrollToTopLine(nTopLine, false, true);
        SyncSplitterSiblings(true);
    }

    int nFirstColumn = m_nFirstColumn;
    if (pt.x < rc.left)
        --nFirstColumn;
    else if (pt.x >= rc.right)
        ++nFirstColumn;
    nFirstColumn = std::max(std::min(nFirstColumn, LongestLineColumns() - 1), 0);
    const bool bHorizontal = nFirstColumn != m_nFirstColumn;
    if (bHorizontal) {
        ScrollToFirstColumn(nFirstColumn, false, true);
        RefreshCaret();
        SyncSplitterSiblings(false);
    }

    if (!bVertical && !bHorizontal)
        return;
    // A tick selects by characters even in a word or line selection; the next move or the
    // release applies their rule again.
    const CPoint ptPos = MousePos(pt);
    if (ptPos != m_ptCaret)
        PlaceCaret(ptPos);
    SetSelRange(m_ptSelOrigin, m_ptCaret);
}

// ---- Dragging the selection out -----------------------------------------------------------------

DROPEFFECT CVantorTextView::AllowedDropEffects()
{
    return DROPEFFECT_COPY;
}

void CVantorTextView::OnDragSourceDone(DROPEFFECT /*effect*/)
{
}

void CVantorTextView::StartDrag()
{
    m_bDragPending = false;
    const std::optional<std::string> text = MakeDragPayload();
    if (!text)
        return;
    // One undo group for the whole drag, so that a move within this buffer (the drop's
    // insertion and the deletion here) is undone as one step. It closes on the way out.
    std::optional<CUndoGroup> group;
    if (m_pBuffer)
        group.emplace(*m_pBuffer, this, false);
    // The drop, and the change notifications it brings, happen inside the drag loop; while the
    // flag is set they keep the dragged range on the dragged text.
    m_bDragSourceActive = true;
    const DROPEFFECT effect = m_pWnd->DoDragDrop(*text, AllowedDropEffects());
    if (effect != DROPEFFECT_NONE)
        OnDragSourceDone(effect);
    m_bDragSourceActive = false;
}
