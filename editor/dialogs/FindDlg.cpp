// The Find dialog: its data exchange, Find Next enabled only with a text, and the search.
#include "editor/dialogs/FindDlg.h"

#include "editor/dialogs/DialogIds.h"
#include "platform/MessageBox.h"
#include "platform/Utf8.h"
#include "res/Resource.h"

CFindDlg::CFindDlg(CVantorTextView* pView) : CDialog(IDD_FIND_DIALOG), m_pTargetView(pView) {}

void CFindDlg::DoDataExchange(CDataExchange& dx)
{
    DDX_Radio(dx, IDC_DIRECTION_UP, m_iDirection);
    DDX_Check(dx, IDC_MATCH_CASE, m_bCaseSensitive);
    DDX_Text(dx, IDC_FIND_WHAT, m_strFindWhat);
    DDX_Check(dx, IDC_WHOLE_WORD, m_bWholeWordsOnly);
    DDX_Check(dx, IDC_REGEXP, m_bRegExp);
}

bool CFindDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    EnableFindNext(m_strFindWhat);
    return true;
}

void CFindDlg::EnableFindNext(const std::string& strText)
{
    if (CDialogWindow* pWnd = GetDialogWindow())
        pWnd->EnableItem(IDOK, !strText.empty());
}

void CFindDlg::OnCommand(int nID, unsigned nCode)
{
    if (nID == IDC_FIND_WHAT && nCode == EN_CHANGE) {
        if (CDialogWindow* pWnd = GetDialogWindow())
            EnableFindNext(pWnd->GetItemText(IDC_FIND_WHAT));
        return;
    }
    CDialog::OnCommand(nID, nCode);
}

void CFindDlg::OnOK()
{
    if (!UpdateData(true))
        return;
    const unsigned uFlags = SearchFlags(m_bCaseSensitive, m_bWholeWordsOnly, m_iDirection == 0, m_bRegExp);
    std::string strPattern;
    CPoint ptFound;
    const bool bSearched = SearchPatternOf(*m_pTargetView, m_strFindWhat, strPattern);
    if (bSearched && m_pTargetView->SearchText(strPattern, m_ptSearchFrom, uFlags, true, ptFound)) {
        m_pTargetView->SelectMatch(ptFound, m_pTargetView->LastHitLength());
        CDialog::OnOK();
        return;
    }
    // An invalid regular expression is reported by PCRE2's words and the dialog stays open for
    // the user to correct it.
    if (bSearched)
        m_pTargetView->ReportSearchFailure(m_strFindWhat);
    else
        ShowNotFoundMessage(m_strFindWhat);
    // The search wraps, so the text holds no hit at all: a corrected text is looked for from
    // the start of the text, and its first hit is the first one there.
    m_ptSearchFrom = CPoint(0, 0);
}

void CFindDlg::OnCancel()
{
    UpdateData(true);
    CDialog::OnCancel();
}

bool SearchPatternOf(const CVantorTextView& view, const std::string& strFindWhat, std::string& strPattern)
{
    return utf8::IsValid(strFindWhat) && view.DocumentTextOf(strFindWhat, strPattern);
}

int RunFindDialog(CVantorTextView& view, FindDialogFields& fields)
{
    CFindDlg dlg(&view);
    dlg.m_bCaseSensitive = fields.bMatchCase;
    dlg.m_bWholeWordsOnly = fields.bWholeWord;
    dlg.m_bRegExp = fields.bRegExp;
    dlg.m_iDirection = fields.bUpward ? 0 : 1;
    dlg.m_strFindWhat = fields.strFindWhat;
    dlg.m_ptSearchFrom = fields.ptSearchFrom;
    const int nResult = dlg.DoModal();
    fields.bMatchCase = dlg.m_bCaseSensitive;
    fields.bWholeWord = dlg.m_bWholeWordsOnly;
    fields.bRegExp = dlg.m_bRegExp;
    fields.bUpward = dlg.m_iDirection == 0;
    fields.strFindWhat = dlg.m_strFindWhat;
    return nResult;
}

void InstallFindDialog()
{
    CVantorTextView::SetFindDialogRunner(&RunFindDialog);
}
