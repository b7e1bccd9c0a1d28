// The edit view's drop target: which drags it accepts and with which effect.
#include "editor/edit/ViewDropTarget.h"

#include "editor/edit/VantorEditView.h"

namespace {

// Ctrl copies; without it the text moves.
DROPEFFECT EffectByKeys(unsigned nKeyState)
{
    return (nKeyState & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
}

}  // namespace

DROPEFFECT CViewDropTarget::OnDragEnter(CDataObject& data, unsigned nKeyState, const CPoint& pt)
{
    if (!m_pView)
        return DROPEFFECT_NONE;
    // Whether the text may be changed is left to the first move over the view: the caret shows
    // where the text would go even over a read-only document until then.
    if (data.IsTextAvailable()) {
        m_pView->ShowDropCaret(pt);
        return EffectByKeys(nKeyState);
    }
    m_pView->HideDropCaret();
    return DROPEFFECT_NONE;
}

DROPEFFECT CViewDropTarget::OnDragOver(CDataObject& data, unsigned nKeyState, const CPoint& pt)
{
    if (!m_pView)
        return DROPEFFECT_NONE;
    if (m_pView->CanEdit() && data.IsTextAvailable()) {
        m_pView->ShowDropCaret(pt);
        return EffectByKeys(nKeyState);
    }
    m_pView->HideDropCaret();
    return DROPEFFECT_NONE;
}

bool CViewDropTarget::OnDrop(CDataObject& data, DROPEFFECT /*effect*/, const CPoint& pt)
{
    if (!m_pView)
        return false;
    m_pView->HideDropCaret();
    if (!m_pView->CanEdit() || !data.IsTextAvailable())
        return false;
    return m_pView->InsertDroppedText(data, pt);
}

void CViewDropTarget::OnDragLeave()
{
    if (m_pView)
        m_pView->HideDropCaret();
}

DROPEFFECT CViewDropTarget::OnDragScroll(unsigned nKeyState, const CPoint& pt)
{
    if (m_pView)
        m_pView->ScrollForDrag(pt);
    return EffectByKeys(nKeyState);
}
