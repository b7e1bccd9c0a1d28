// The Rename Label dialog: its prompt with the old name and the check of the new one.
#include "editor/dialogs/RenameLabelDlg.h"

#include "editor/dialogs/DialogIds.h"
#include "platform/MessageBox.h"
#include "res/Resource.h"

CRenameLabelDlg::CRenameLabelDlg(std::string strOldName, NameCheck check)
    : CDialog(IDD_RENAME_LABEL), m_strOldName(std::move(strOldName)), m_check(std::move(check))
{
}

bool CRenameLabelDlg::OnInitDialog()
{
    if (CDialogWindow* pWnd = GetDialogWindow()) {
        pWnd->SetItemText(IDC_RENAME_LABEL_PROMPT, "&New name for " + m_strOldName + ":");
        pWnd->SetItemText(IDC_RENAME_LABEL_NAME, m_strOldName);
    }
    return true;
}

void CRenameLabelDlg::OnOK()
{
    CDialogWindow* pWnd = GetDialogWindow();
    if (!pWnd)
        return;
    std::string strName = pWnd->GetItemText(IDC_RENAME_LABEL_NAME);
    const auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    // Trailing blanks go first, so a name of blanks only is already empty when the leading ones
    // are looked for. "  new " becomes "  new", then nFirst is 2 and "new" remains.
    while (!strName.empty() && isBlank(strName.back()))
        strName.pop_back();
    const size_t nFirst = strName.find_first_not_of(" \t");
    strName.erase(0, nFirst == std::string::npos ? strName.size() : nFirst);
    // The check sees the trimmed name, the same text that is stored below. Without a check the
    // refusal is empty and every name is accepted, even an empty one.
    if (const std::string strRefusal = m_check ? m_check(strName) : std::string(); !strRefusal.empty()) {
        AfxMessageBox(strRefusal, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // Set only once the name has passed, so a refused name leaves m_strNewName as it was.
    m_strNewName = std::move(strName);
    EndDialog(IDOK);
}
