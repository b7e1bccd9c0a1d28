// The Go to Line dialog: its prompt with the range and the check of the number typed.
#include "editor/dialogs/GotoLineDlg.h"

#include "editor/dialogs/DialogIds.h"
#include "platform/MessageBox.h"
#include "res/Resource.h"

#include <charconv>
#include <string>

// Shows the permitted range and a starting line, then accepts only a whole number within that
// range. OnOK passes the edit's text to ParseLineNumber, which judges the form alone, and checks
// the range itself. m_nLine changes only once both tests pass, so a refused entry leaves the
// earlier value in place.
CGotoLineDlg::CGotoLineDlg(int nLineCount, int nLine)
    : CDialog(IDD_GOTO_LINE), m_nLineCount(nLineCount), m_nLine(nLine)
{
}

bool CGotoLineDlg::OnInitDialog()
{
    if (CDialogWindow* pWnd = GetDialogWindow()) {
        pWnd->SetItemText(IDC_GOTO_LINE_PROMPT, "&Line number (1 - " + std::to_string(m_nLineCount) + "):");
        pWnd->SetItemText(IDC_GOTO_LINE_NUMBER, std::to_string(m_nLine));
    }
    return true;
}

void CGotoLineDlg::OnOK()
{
    CDialogWindow* pWnd = GetDialogWindow();
    if (!pWnd)
        return;
    const std::optional<int> nLine = ParseLineNumber(pWnd->GetItemText(IDC_GOTO_LINE_NUMBER));
    if (!nLine || *nLine < 1 || *nLine > m_nLineCount) {
        AfxMessageBox("Enter a line number between 1 and " + std::to_string(m_nLineCount) + ".",
                      MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    m_nLine = *nLine;
    EndDialog(IDOK);
}

std::optional<int> ParseLineNumber(std::string_view text)
{
    const auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    // from_chars would accept a leading minus sign, so the first character must be a digit: "-5"
    // stops here.
    if (text.empty() || text.front() < '0' || text.front() > '9')
        return std::nullopt;
    int nValue = 0;
    const auto [pEnd, error] = std::from_chars(text.data(), text.data() + text.size(), nValue);
    // from_chars stops quietly at the first character that is not a digit, so "12a" yields 12 and
    // only the end pointer reveals the rest. The error code catches values beyond an int.
    if (error != std::errc() || pEnd != text.data() + text.size())
        return std::nullopt;
    return nValue;
}
