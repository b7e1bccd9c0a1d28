// The assembler view's tooltips: the pointer resting on a word for half a second, or F1 at the
// caret, shows what an instruction does, where a label is defined or what a number is worth.
#include "asmview/SampleView.h"

#include "z80/ByteRules.h"
#include "z80/IncludedLabels.h"
#include "z80/InstructionHelp.h"
#include "z80/LabelIndex.h"
#include "z80/LineParser.h"
#include "res/Accelerators.h"
#include "res/Resource.h"

#include <filesystem>

namespace {

// The defining line as the tooltip shows it: blanks at the ends gone, tabs as single blanks.
std::string ShownLine(std::string_view line)
{
    size_t nStart = SkipBlanks(line, 0);
    size_t nEnd = line.size();
    while (nEnd > nStart && IsCSpace(line[nEnd - 1]))
        --nEnd;
    std::string str(line.substr(nStart, nEnd - nStart));
    for (char& c : str)
        if (c == '\t')
            c = ' ';
    return str;
}

std::string LineOf(const CVantorTextBuffer& buffer, int nLine)
{
    if (nLine < 0 || nLine >= buffer.LineCount())
        return {};
    return std::string(buffer.LineChars(nLine), size_t(buffer.LineLength(nLine)));
}

}  // namespace

std::string CSampleView::HelpTextAt(int nLine, int nChar, bool bWordBefore)
{
    const CVantorTextBuffer* pBuffer = GetBuffer();
    if (!m_pDocument || !pBuffer || nLine < 0 || nLine >= pBuffer->LineCount())
        return {};
    const std::string strLine = LineOf(*pBuffer, nLine);
    // Only the word itself, or with bWordBefore the one that ends at the caret.
    const bool bOnWord = nChar < int(strLine.size()) && IsLabelChar(strLine[size_t(nChar)]);
    const bool bAfterWord = bWordBefore && nChar > 0 && nChar <= int(strLine.size()) && IsLabelChar(strLine[size_t(nChar) - 1]);
    if (!bOnWord && !bAfterWord)
        return {};
    if (!bOnWord)
        --nChar;
    const uint32_t dwState = nLine > 0 ? LineEndState(nLine - 1) : 0;
    const Z80Dialect dialect = m_pDocument->GetDialect();
    if (const Z80Form* pForm = FormAtMnemonic(strLine, dwState, nChar, dialect))
        return FormatInstructionHelp(*pForm);
    if (std::string strNumber = NumberHelpAt(strLine, dwState, nChar, dialect); !strNumber.empty())
        return strNumber;
    // A label is a word in plain text: not a keyword, number, comment, string or directive.
    if (WordColorAt(strLine, dwState, nChar, dialect) != CI_NORMALTEXT)
        return {};
    const std::string_view word = LabelWordAt(strLine, nChar);
    CLabelIndex* pIndex = m_pDocument->GetLabelIndex();
    std::unique_ptr<CIncludedLabels> pIncluded = m_pDocument->MakeIncludedLabels();
    if (word.empty() || !pIndex || !pIncluded)
        return {};
    const std::string strPath = m_pDocument->GetSourcePath();
    const std::optional<CFoundLabel> found = pIncluded->FindDefinition(*pIndex, strPath, word, nLine);
    if (!found)
        return {};
    const CVantorTextBuffer* pDefining = found->strPath.empty() ? &pIndex->Buffer() : pIncluded->BufferOf(found->strPath);
    if (!pDefining || found->label.nLine >= pDefining->LineCount())
        return {};
    const std::string strFile = found->strPath.empty()
                                    ? std::filesystem::path(strPath).filename().string()
                                    : ShownIncludePath(strPath, found->strPath);
    const std::string strWhere = "line " + std::to_string(found->label.nLine + 1);
    return ShownLine(LineOf(*pDefining, found->label.nLine)) + "\n" +
           (strFile.empty() ? strWhere : strFile + ", " + strWhere);
}

void CSampleView::OnMouseMove(const CPoint& pt)
{
    CVantorEditView::OnMouseMove(pt);
    if (!m_pWnd || pt == m_ptHelpPointer)
        return;
    // Every move starts the wait again; a tooltip shown stays until the pointer leaves its word.
    m_ptHelpPointer = pt;
    if (m_bHelpTimer)
        m_pWnd->KillTimer(HELP_TIMER_ID);
    m_bHelpTimer = m_pWnd->SetTimer(HELP_TIMER_ID, HELP_DELAY_MS) != 0;
}

void CSampleView::OnTimer(unsigned nID)
{
    if (nID != HELP_TIMER_ID) {
        CVantorEditView::OnTimer(nID);
        return;
    }
    if (m_pWnd && m_bHelpTimer)
        m_pWnd->KillTimer(HELP_TIMER_ID);
    m_bHelpTimer = false;
    CToolTip* pToolTip = m_pWnd ? m_pWnd->GetToolTip() : nullptr;
    const CPoint pt = m_ptHelpPointer;
    // Not while a button is down (a selection or a drag goes on), and only where the pointer
    // still rests, over a character of the text.
    const CRect rcClient = m_pWnd ? m_pWnd->GetClientRect() : CRect();
    if (!pToolTip || m_pWnd->IsKeyDown(VK_LBUTTON) || m_pWnd->GetCursorPos() != pt || pt.x < MarginWidth() ||
        pt.x >= rcClient.right || pt.y < 0 || pt.y >= rcClient.bottom)
        return;
    const int nLine = pt.y / RowHeight() + GetTopLine();
    if (nLine >= CountLines())
        return;
    const CPoint ptText = PointToTextPos(pt);
    const CPoint ptCharLeft = TextPosToPoint(ptText);
    const CPoint ptCharRight = TextPosToPoint(CPoint(ptText.x + 1, ptText.y));
    if (ptText.x >= LineLengthAt(nLine) || pt.x < ptCharLeft.x || pt.x >= ptCharRight.x)
        return;
    const std::string strText = HelpTextAt(nLine, ptText.x, false);
    if (strText.empty())
        return;
    // Kept while the pointer stays on the word; below its line, so that it hides nothing the
    // pointer is on.
    const char* pChars = LineTextAt(nLine);
    int nStart = ptText.x;
    int nEnd = ptText.x;
    while (nStart > 0 && IsLabelChar(pChars[nStart - 1]))
        --nStart;
    while (nEnd < LineLengthAt(nLine) && IsLabelChar(pChars[nEnd]))
        ++nEnd;
    const CRect rcKeep(TextPosToPoint(CPoint(nStart, nLine)).x, ptCharLeft.y, TextPosToPoint(CPoint(nEnd, nLine)).x,
                       ptCharLeft.y + RowHeight());
    pToolTip->Show(CPoint(pt.x, ptCharLeft.y + RowHeight() + 2), strText, rcKeep);
}

void CSampleView::OnInstructionHelp(unsigned /*nID*/)
{
    CToolTip* pToolTip = m_pWnd ? m_pWnd->GetToolTip() : nullptr;
    if (!pToolTip)
        return;
    const CPoint ptCaret = CaretPosition();
    const std::string strText = HelpTextAt(ptCaret.y, ptCaret.x, true);
    if (strText.empty()) {
        pToolTip->Hide();
        m_pWnd->SetMessageText("Nothing known of the word at the caret.");
        return;
    }
    const CPoint ptAt = TextPosToPoint(ptCaret);
    const CRect rcClient = m_pWnd->GetClientRect();
    pToolTip->Show(CPoint(ptAt.x, ptAt.y + RowHeight() + 2), strText,
                   CRect(rcClient.left, rcClient.top, rcClient.right, rcClient.bottom));
}

void CSampleView::OnUpdateInstructionHelp(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_pDocument != nullptr);
}
