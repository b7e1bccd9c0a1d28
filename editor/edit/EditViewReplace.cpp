// The edit view's Replace command: the Replace dialog preset from the settings and the
// selection, the selection kept and moved along while the dialog edits, the settings stored
// again; the replacement of the selected text that the dialog's buttons use; and Replace All as
// one undo step.
#include "editor/edit/VantorEditView.h"

#include "editor/buffer/ChangeContext.h"
#include "platform/Profile.h"
#include "platform/Utf8.h"
#include "res/Resource.h"
#include "res/StringTable.h"

#include <string>

namespace {

constexpr const char* kReplaceSection = "Replace";

ReplaceDialogFactory& Factory()
{
    static ReplaceDialogFactory factory;
    return factory;
}

// A stored dialog text, UTF-8 as the dialog gives it; a value that older builds stored as Latin-1
// bytes is not UTF-8, and is read as Latin-1 rather than shown broken.
std::string StoredDialogText(CProfile& profile, const char* pszEntry)
{
    const std::string strValue = profile.GetProfileString(kReplaceSection, pszEntry, "");
    return utf8::IsValid(strValue) ? strValue : utf8::Latin1ToUtf8(strValue);
}

// A count with a comma between each three digits ("1,500"), as the status bar shows it.
std::string GroupedCount(int nCount)
{
    const std::string strDigits = std::to_string(nCount);
    std::string strOut;
    for (size_t i = 0; i < strDigits.size(); ++i) {
        if (i > 0 && (strDigits.size() - i) % 3 == 0)
            strOut += ',';
        strOut += strDigits[i];
    }
    return strOut;
}

}  // namespace

CReplaceDlgBase::CReplaceDlgBase(CVantorEditView* pView) : CDialog(IDD_REPLACE_DIALOG), m_pTargetView(pView) {}

ReplaceDialogFactory CVantorEditView::SetReplaceDialogFactory(ReplaceDialogFactory factory)
{
    ReplaceDialogFactory previous = std::move(Factory());
    Factory() = std::move(factory);
    return previous;
}

void CVantorEditView::OnEditReplace(unsigned)
{
    if (!CanEdit() || !Factory())
        return;
    // A copy, so that a factory replaced while the dialog runs stays alive until it returns.
    const ReplaceDialogFactory factory = Factory();
    const std::unique_ptr<CReplaceDlgBase> pDlg = factory(*this);
    if (!pDlg)
        return;

    CProfile& profile = AfxGetProfile();
    pDlg->m_bCaseSensitive = profile.GetProfileInt(kReplaceSection, "MatchCase", 0) != 0;
    pDlg->m_bWholeWordsOnly = profile.GetProfileInt(kReplaceSection, "WholeWord", 0) != 0;
    pDlg->m_strFindWhat = StoredDialogText(profile, "FindWhat");
    pDlg->m_strReplaceWith = StoredDialogText(profile, "ReplaceWith");
    pDlg->m_bRegExp = profile.GetProfileInt(kReplaceSection, "RegExp", 0) != 0;

    if (HasSelection()) {
        GetSelRange(m_ptReplaceRangeFrom, m_ptReplaceRangeTo);
        pDlg->m_ptSearchFrom = pDlg->m_ptRangeFrom = m_ptReplaceRangeFrom;
        pDlg->m_ptRangeTo = m_ptReplaceRangeTo;
        pDlg->m_iScope = 0;
        pDlg->m_bSelectionScopeAllowed = true;
        m_bKeepReplaceRange = true;
    } else {
        pDlg->m_iScope = 1;
        pDlg->m_ptSearchFrom = CaretPosition();
        pDlg->m_bSelectionScopeAllowed = false;
    }

    // The dialog has the focus, but the user must still see what is selected.
    m_bKeepSelectionShown = true;
    pDlg->DoModal();
    m_bKeepSelectionShown = false;

    if (m_bKeepReplaceRange) {
        // The caret and the anchor stay where the dialog's last action left them.
        SetSelRange(m_ptReplaceRangeFrom, m_ptReplaceRangeTo);
        m_bKeepReplaceRange = false;
    }

    profile.WriteProfileInt(kReplaceSection, "MatchCase", pDlg->m_bCaseSensitive ? 1 : 0);
    profile.WriteProfileInt(kReplaceSection, "WholeWord", pDlg->m_bWholeWordsOnly ? 1 : 0);
    profile.WriteProfileString(kReplaceSection, "FindWhat", pDlg->m_strFindWhat);
    profile.WriteProfileString(kReplaceSection, "ReplaceWith", pDlg->m_strReplaceWith);
    profile.WriteProfileInt(kReplaceSection, "RegExp", pDlg->m_bRegExp ? 1 : 0);
}

bool CVantorEditView::SubstituteSelection(std::string_view text, bool bShow, bool bEmptyHit)
{
    std::string strText;
    if ((!HasSelection() && !bEmptyHit) || !DocumentTextForInsert(text, strText))
        return false;
    // Alone, no undo group: the deletion and the insertion stay two steps, so the first Undo
    // takes the inserted text away and the second brings the replaced text back. Within a
    // Replace All both join its group, and the deletion too is a "Replace", since the group's
    // first record names the step.
    const bool bInReplaceAll = m_nReplacedInStep >= 0;
    RemoveSelectedText(bShow, bInReplaceAll ? ACTION_REPLACE : ACTION_DELETE_SELECTION);
    const CPoint pt = CaretPosition();
    int nEndLine = pt.y, nEndChar = pt.x;
    m_pBuffer->InsertString(this, pt.y, pt.x, strText, nEndLine, nEndChar, ACTION_REPLACE);
    const CPoint ptEnd(nEndChar, nEndLine);
    SetSelOrigin(ptEnd);
    SetSelRange(pt, ptEnd);
    PlaceCaret(ptEnd);
    if (bShow)
        MakePosVisible(ptEnd);
    if (bInReplaceAll)
        ++m_nReplacedInStep;
    return true;
}

void CVantorEditView::BeginReplaceAll()
{
    m_pBuffer->OpenUndoGroup(false);
    m_nReplacedInStep = 0;
}

void CVantorEditView::EndReplaceAll()
{
    const int nReplaced = m_nReplacedInStep;
    m_nReplacedInStep = -1;
    // A group that recorded nothing must not run the hook for an older step's last record.
    m_pBuffer->CloseUndoGroup(m_pBuffer->GroupHasRecords() ? this : nullptr);
    // With nothing replaced the status bar keeps what it says (why the first replacement was
    // refused, say).
    if (nReplaced > 0)
        ShowStatusMessage(FormatResString(nReplaced == 1 ? IDS_REPLACED_ONE : IDS_REPLACED_COUNT,
                                          {GroupedCount(nReplaced)}));
}

void CVantorEditView::OnBufferChanged(CView* pSource, CChangeContext* pContext, unsigned nHints, int nLine)
{
    CVantorTextView::OnBufferChanged(pSource, pContext, nHints, nLine);
    if (m_bKeepReplaceRange && pContext) {
        pContext->AdjustPosition(m_ptReplaceRangeFrom);
        pContext->AdjustPosition(m_ptReplaceRangeTo);
    }
}
