// The Go to Label dialog: filtering the list, moving through it from the edit, and the choice.
#include "editor/dialogs/GotoLabelDlg.h"

#include "editor/dialogs/DialogIds.h"
#include "platform/MessageBox.h"
#include "res/Accelerators.h"
#include "res/Resource.h"
#include "z80/ByteRules.h"

#include <algorithm>

namespace {

// The rows Page Up and Page Down move by.
constexpr int kPageRows = 10;

}  // namespace

bool GotoLabelMatches(const GotoLabelItem& item, std::string_view filter)
{
    if (item.strScope.empty())
        return ContainsNoCase(item.strName, filter);
    // A local label's name begins with its full stop, so joining the scope in front gives the text
    // as a user would type it: "main" and ".loop" become "main.loop", which "n.lo" matches.
    return ContainsNoCase(item.strScope + item.strName, filter);
}

// A label ".loop" of scope "main" with nLine 41 and file "a.asm" gives ".loop (main)", "42" and
// "a.asm", parted by tabs; without a file the last column is left out.
std::string GotoLabelRow(const GotoLabelItem& item)
{
    std::string strRow = item.strName;
    if (!item.strScope.empty())
        strRow += " (" + item.strScope + ")";
    strRow += "\t" + std::to_string(item.nLine + 1);
    if (!item.strFile.empty())
        strRow += "\t" + item.strFile;
    return strRow;
}

CGotoLabelDlg::CGotoLabelDlg(std::vector<GotoLabelItem> items) : CDialog(IDD_GOTO_LABEL), m_items(std::move(items))
{
    size_t nBytes = 0;
    bool bFiles = false;
    // The argument has been moved from by now, so the loops read m_items. The totals let the
    // filter's storage be reserved once, before any key is added.
    for (const GotoLabelItem& item : m_items) {
        nBytes += item.strScope.size() + item.strName.size();
        bFiles = bFiles || !item.strFile.empty();
    }
    m_filter.Reserve(m_items.size(), nBytes);
    // Adding in the order of m_items makes the filter's indexes the indexes of m_items, which the
    // rows and the final choice rely on.
    for (const GotoLabelItem& item : m_items)
        m_filter.Add(item.strScope, item.strName);
    // The columns of the widest row: every row has its line, some their file.
    m_nColumns = m_items.empty() ? 1 : bFiles ? 3 : 2;
}

bool CGotoLabelDlg::OnInitDialog()
{
    Refill(std::string());
    return true;
}

void CGotoLabelDlg::Refill(const std::string& strFilter)
{
    CDialogWindow* pWnd = GetDialogWindow();
    if (!pWnd)
        return;
    const int nSel = pWnd->GetCurSel(IDC_GOTO_LABEL_LIST);
    // The selected row is turned into a label index before Apply, which rewrites the vector
    // Shown() refers to.
    const int nWasSelected = nSel >= 0 && size_t(nSel) < Shown().size() ? Shown()[size_t(nSel)] : -1;
    const std::vector<int>& shown = m_filter.Apply(strFilter);
    // The rows keep the labels' order, so the label selected before is found by halving.
    const auto itWas = std::lower_bound(shown.begin(), shown.end(), nWasSelected);
    // With labels 2, 5 and 9 shown, a former selection of 5 lands on row 1; a former 4 stops at 5,
    // is not equal and gives row 0. With nothing shown it is -1.
    const int nNewSel = shown.empty() ? -1 : itWas != shown.end() && *itWas == nWasSelected ? int(itWas - shown.begin()) : 0;
    pWnd->SetListRows(IDC_GOTO_LABEL_LIST, int(shown.size()), m_nColumns,
                      [this](int nRow) { return GotoLabelRow(m_items[size_t(Shown()[size_t(nRow)])]); });
    pWnd->SetCurSel(IDC_GOTO_LABEL_LIST, nNewSel);
    EnableOk();
}

void CGotoLabelDlg::EnableOk()
{
    if (CDialogWindow* pWnd = GetDialogWindow())
        pWnd->EnableItem(IDOK, pWnd->GetCurSel(IDC_GOTO_LABEL_LIST) >= 0);
}

void CGotoLabelDlg::OnCommand(int nID, unsigned nCode)
{
    CDialogWindow* pWnd = GetDialogWindow();
    if (pWnd && nID == IDC_GOTO_LABEL_FILTER && nCode == EN_CHANGE) {
        Refill(pWnd->GetItemText(IDC_GOTO_LABEL_FILTER));
        return;
    }
    if (nID == IDC_GOTO_LABEL_LIST) {
        if (nCode == LBN_DBLCLK)
            OnOK();
        else if (nCode == LBN_SELCHANGE)
            EnableOk();
        return;
    }
    CDialog::OnCommand(nID, nCode);
}

bool CGotoLabelDlg::OnItemKey(int nID, unsigned nVirtKey)
{
    CDialogWindow* pWnd = GetDialogWindow();
    // Leaving when no row is shown also keeps the upper bound of the clamp below from being -1.
    if (!pWnd || nID != IDC_GOTO_LABEL_FILTER || Shown().empty())
        return false;
    int nStep = 0;
    switch (nVirtKey) {
    case VK_UP:
        nStep = -1;
        break;
    case VK_DOWN:
        nStep = 1;
        break;
    case VK_PRIOR:
        nStep = -kPageRows;
        break;
    case VK_NEXT:
        nStep = kPageRows;
        break;
    default:
        return false;
    }
    const int nSel = pWnd->GetCurSel(IDC_GOTO_LABEL_LIST);
    // With no selection any of the four keys picks the first row. Among 25 rows, Page Down from
    // row 20 aims at 30 and stops at 24.
    const int nTo = std::clamp(nSel < 0 ? 0 : nSel + nStep, 0, int(Shown().size()) - 1);
    pWnd->SetCurSel(IDC_GOTO_LABEL_LIST, nTo);
    EnableOk();
    return true;
}

void CGotoLabelDlg::OnOK()
{
    CDialogWindow* pWnd = GetDialogWindow();
    const int nSel = pWnd ? pWnd->GetCurSel(IDC_GOTO_LABEL_LIST) : -1;
    // A double click calls this directly, whatever the state of the OK button, so the row is
    // checked here as well.
    if (nSel < 0 || size_t(nSel) >= Shown().size())
        return;
    m_nChosen = Shown()[size_t(nSel)];
    EndDialog(IDOK);
}
