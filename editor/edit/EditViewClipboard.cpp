// The Edit menu commands that change text through the clipboard or the undo history: Cut,
// Paste, Undo and Redo, with the menu texts that name what Undo and Redo would do; and the
// middle button's paste of the primary selection.
#include "editor/edit/VantorEditView.h"

#include "editor/buffer/UndoGroup.h"
#include "res/Resource.h"
#include "res/StringTable.h"

#include <string>

namespace {

// Enables an Undo or Redo item; a menu item also shows what the step would do.
void UpdateStepItem(CCmdUI* pCmdUI, bool bEnabled, unsigned nFormatID, unsigned nDisabledID,
                    const std::string& strLabel)
{
    pCmdUI->Enable(bEnabled);
    if (!pCmdUI->IsMenuItem())
        return;
    pCmdUI->SetText(bEnabled ? FormatResString(nFormatID, {strLabel}) : std::string(ResString(nDisabledID)));
}

}  // namespace

void CVantorEditView::OnEditCut(unsigned)
{
    if (!CanEdit() || !HasSelection())
        return;
    CPoint ptFirst, ptLast;
    GetSelRange(ptFirst, ptLast);
    std::string strText;
    ExtractText(ptFirst, ptLast, strText);
    // A clipboard that refuses the text does not keep the text from being cut: Undo brings it
    // back.
    CopyTextToClipboard(strText);
    CollapseAt(ptFirst);
    m_pBuffer->DeleteRange(this, ptFirst.y, ptFirst.x, ptLast.y, ptLast.x, ACTION_CUT);
}

void CVantorEditView::OnUpdateEditCut(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(HasSelection());
}

void CVantorEditView::OnEditPaste(unsigned)
{
    if (!CanEdit())
        return;
    // Text the document cannot hold changes nothing at all, not even the selection (the status
    // bar says why); an empty clipboard still takes the selection away.
    std::string strDesktop, strText;
    const bool bRead = ReadTextFromClipboard(strDesktop);
    if (bRead && !DocumentTextForInsert(strDesktop, strText))
        return;
    // Removing the selection and inserting the text are one undo step, named after its first
    // record: "Delete Selection" when a selection was replaced.
    CUndoGroup group(*m_pBuffer, this);
    RemoveSelectedText();
    if (bRead) {
        const CPoint pt = CaretPosition();
        int nEndLine = pt.y, nEndChar = pt.x;
        m_pBuffer->InsertString(this, pt.y, pt.x, strText, nEndLine, nEndChar, ACTION_PASTE);
        CollapseAt(CPoint(nEndChar, nEndLine));
    }
}

void CVantorEditView::OnUpdateEditPaste(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(ClipboardHasText());
}

void CVantorEditView::OnMButtonDown(const CPoint& pt)
{
    std::string strDesktop, strText;
    if (!CanEdit() || !m_pWnd || !m_pWnd->GetClipboard().GetPrimaryText(strDesktop) || strDesktop.empty() ||
        !DocumentTextForInsert(strDesktop, strText))
        return;
    // The text goes where the pointer is, not to the caret, and the selection stays in the
    // text: only Paste replaces it.
    CPoint ptClient = pt;
    RoundPointToCharEdge(ptClient);
    const CPoint ptAt = PointToTextPos(ptClient);
    int nEndLine = ptAt.y, nEndChar = ptAt.x;
    m_pBuffer->InsertString(this, ptAt.y, ptAt.x, strText, nEndLine, nEndChar, ACTION_PASTE);
    CollapseAt(CPoint(nEndChar, nEndLine));
}

void CVantorEditView::OnEditUndo(unsigned)
{
    // A read-only buffer refuses the step itself; the caret then stays.
    CPoint pt;
    if (m_pBuffer && m_pBuffer->HasUndo() && m_pBuffer->UndoStep(pt))
        CollapseAt(pt);
}

void CVantorEditView::OnUpdateEditUndo(CCmdUI* pCmdUI)
{
    const bool bEnabled = m_pBuffer && m_pBuffer->HasUndo();
    std::string strLabel;
    if (bEnabled && pCmdUI->IsMenuItem())
        m_pBuffer->UndoLabel(strLabel);
    UpdateStepItem(pCmdUI, bEnabled, IDS_UNDO_FMT, IDS_UNDO, strLabel);
}

void CVantorEditView::OnEditRedo(unsigned)
{
    CPoint pt;
    if (m_pBuffer && m_pBuffer->HasRedo() && m_pBuffer->RedoStep(pt))
        CollapseAt(pt);
}

void CVantorEditView::OnUpdateEditRedo(CCmdUI* pCmdUI)
{
    const bool bEnabled = m_pBuffer && m_pBuffer->HasRedo();
    std::string strLabel;
    if (bEnabled && pCmdUI->IsMenuItem())
        m_pBuffer->RedoLabel(strLabel);
    UpdateStepItem(pCmdUI, bEnabled, IDS_REDO_FMT, IDS_REDO, strLabel);
}
