// The edit view as a place to drop text: its drop target's life, the grey drop caret, scrolling
// near the edges during a drag, the insertion of dropped text, and what a move out of the view
// deletes afterwards.
#include "editor/edit/VantorEditView.h"

int CVantorEditView::OnCreate()
{
    if (CVantorTextView::OnCreate() == -1)
        return -1;
    m_pDropHandler = std::make_unique<CViewDropTarget>(this);
    if (!m_pWnd || !m_pWnd->RegisterDropTarget(m_pDropHandler.get()))
        m_pDropHandler.reset();
    return 0;
}

void CVantorEditView::OnDestroy()
{
    if (m_pDropHandler) {
        if (m_pWnd)
            m_pWnd->RevokeDropTarget();
        m_pDropHandler.reset();
    }
    CVantorTextView::OnDestroy();
}

DROPEFFECT CVantorEditView::AllowedDropEffects()
{
    // Offered over a read-only buffer too: the buffer then refuses the deletion after a move.
    return DROPEFFECT_COPY | DROPEFFECT_MOVE;
}

void CVantorEditView::OnDragSourceDone(DROPEFFECT effect)
{
    // The change notifications kept the dragged range on the dragged text while the drop
    // inserted elsewhere in the buffer, so exactly that text goes.
    if (m_bDragSourceActive && effect == DROPEFFECT_MOVE && m_pBuffer)
        m_pBuffer->DeleteRange(this, m_ptDragFrom.y, m_ptDragFrom.x, m_ptDragTo.y, m_ptDragTo.x, ACTION_DRAG_DROP);
}

void CVantorEditView::ShowDropCaret(const CPoint& pt)
{
    if (!m_pWnd)
        return;
    if (!m_bDropCaretShown) {
        SuspendCaret();
        m_ptCaretBeforeDrop = CaretPosition();
        m_bDropCaretShown = true;
        m_pWnd->CreateCaret(2, RowHeight(), CaretStyle::Grey);
    }
    // Not rounded to the nearest edge: anywhere over a character (a whole tab included) means
    // before that character.
    m_ptDropAt = PointToTextPos(pt);
    if (ScreenColumnOf(m_ptDropAt.y, m_ptDropAt.x) < m_nFirstColumn) {
        m_pWnd->HideCaret();
    } else {
        m_pWnd->SetCaretPos(TextPosToPoint(m_ptDropAt));
        m_pWnd->ShowCaret();
    }
}

void CVantorEditView::HideDropCaret()
{
    if (!m_bDropCaretShown)
        return;
    PlaceCaret(m_ptCaretBeforeDrop);
    ResumeCaret();
    m_bDropCaretShown = false;
}

void CVantorEditView::ScrollForDrag(const CPoint& pt)
{
    if (!m_pWnd)
        return;
    // Within this many pixels of an edge (of the margin's right edge on the left) the view scrolls.
    constexpr int kEdge = 5;
    const CRect rc = m_pWnd->GetClientRect();
    void (CVantorTextView::*pScroll)() = nullptr;
    if (pt.y < rc.top + kEdge)
        pScroll = &CVantorTextView::ScrollLineUp;
    else if (pt.y >= rc.bottom - kEdge)
        pScroll = &CVantorTextView::ScrollLineDown;
    else if (pt.x < rc.left + MarginWidth() + kEdge)
        pScroll = &CVantorTextView::ScrollColumnLeft;
    else if (pt.x >= rc.right - kEdge)
        pScroll = &CVantorTextView::ScrollColumnRight;
    if (!pScroll)
        return;
    HideDropCaret();
    (this->*pScroll)();
    m_pWnd->UpdateWindow();
    ShowDropCaret(pt);
}

bool CVantorEditView::InsertDroppedText(CDataObject& data, const CPoint& pt)
{
    const std::optional<std::string> text = data.GetText();
    if (!text || !m_pBuffer)
        return false;
    const CPoint ptAt = PointToTextPos(pt);
    // Dropped onto the dragged text itself: the caret only goes there, and the source, seeing
    // no drop, deletes nothing.
    if (m_bDragSourceActive && IsPosInSelection(ptAt)) {
        CollapseAt(ptAt);
        return false;
    }
    // Text the document cannot hold is refused as a drop, so that a move leaves it at its source.
    std::string strText;
    if (!DocumentTextForInsert(*text, strText))
        return false;
    int nEndLine = ptAt.y, nEndChar = ptAt.x;
    m_pBuffer->InsertString(this, ptAt.y, ptAt.x, strText, nEndLine, nEndChar, ACTION_DRAG_DROP);
    const CPoint ptEnd(nEndChar, nEndLine);
    SetSelOrigin(ptAt);
    SetSelRange(ptAt, ptEnd);
    PlaceCaret(ptEnd);
    MakePosVisible(ptEnd);
    return true;
}
