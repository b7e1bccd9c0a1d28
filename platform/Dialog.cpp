// Dialogs on templates: running them through the installed runner, and their data exchange.
#include "platform/Dialog.h"

#include "res/Dialogs.h"

namespace {

// Runs dialogs through one process-wide runner and moves data between their controls and members.
// DoModal passes the dialog to the runner; once a window is attached, UpdateData builds an
// exchange object for one direction and hands it to DoDataExchange, where the DDX functions read
// that direction.
DialogRunner& Runner()
{
    static DialogRunner runner;
    return runner;
}

}  // namespace

DialogRunner AfxSetDialogRunner(DialogRunner runner)
{
    // Taken out before the slot is overwritten, so the caller can reinstall it later.
    DialogRunner previous = std::move(Runner());
    Runner() = std::move(runner);
    return previous;
}

const DialogTemplate* CDialog::GetTemplate() const
{
    return FindDialogTemplate(m_nIDTemplate);
}

int CDialog::DoModal()
{
    if (!Runner() || !GetTemplate())
        return -1;
    // A copy, so that a runner replaced while this dialog runs stays alive until it returns.
    const DialogRunner runner = Runner();
    return runner(*this);
}

bool CDialog::OnInitDialog()
{
    UpdateData(false);
    return true;
}

void CDialog::OnCommand(int nID, unsigned nCode)
{
    if (nCode != BN_CLICKED)
        return;
    if (nID == 1)
        OnOK();
    else if (nID == 2)
        OnCancel();
}

bool CDialog::OnItemKey(int /*nID*/, unsigned /*nVirtKey*/)
{
    return false;
}

void CDialog::OnOK()
{
    // Without an attached window or a template nothing is copied and the dialog is not ended.
    if (UpdateData(true))
        EndDialog(1);
}

void CDialog::OnCancel()
{
    EndDialog(2);
}

bool CDialog::UpdateData(bool bSaveAndValidate)
{
    const DialogTemplate* pTemplate = GetTemplate();
    if (!m_pDlgWnd || !pTemplate)
        return false;
    CDataExchange dx(*m_pDlgWnd, *pTemplate, bSaveAndValidate);
    DoDataExchange(dx);
    return true;
}

void CDialog::EndDialog(int nResult)
{
    if (m_pDlgWnd)
        m_pDlgWnd->EndDialog(nResult);
}

void DDX_Text(CDataExchange& dx, int nID, std::string& strValue)
{
    if (dx.m_bSaveAndValidate)
        strValue = dx.m_wnd.GetItemText(nID);
    else
        dx.m_wnd.SetItemText(nID, strValue);
}

void DDX_Check(CDataExchange& dx, int nID, bool& bValue)
{
    if (dx.m_bSaveAndValidate)
        bValue = dx.m_wnd.IsChecked(nID);
    else
        dx.m_wnd.SetChecked(nID, bValue);
}

// Indices count template order, not identifiers: with three buttons and the third checked, saving
// gives 2. An nFirstID not in the template skips the loop, so saving gives -1.
void DDX_Radio(CDataExchange& dx, int nFirstID, int& iValue)
{
    const auto& controls = dx.m_tpl.controls;
    size_t nFirst = 0;
    while (nFirst < controls.size() && controls[nFirst].nID != nFirstID)
        ++nFirst;
    if (dx.m_bSaveAndValidate)
        iValue = -1;
    for (size_t i = nFirst; i < controls.size(); ++i) {
        const DialogControl& control = controls[i];
        // The first button may carry DS_GROUP itself, so the flag ends the group only from the
        // second control on.
        if (control.kind != DialogControlKind::RadioButton || (i > nFirst && (control.nStyle & DS_GROUP)))
            break;
        const int iIndex = int(i - nFirst);
        if (dx.m_bSaveAndValidate) {
            if (dx.m_wnd.IsChecked(control.nID))
                iValue = iIndex;
        } else {
            // An iValue of -1 matches no index and so unchecks the whole group.
            dx.m_wnd.SetChecked(control.nID, iIndex == iValue);
        }
    }
}
