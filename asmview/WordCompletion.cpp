// The assembler view's completion: finding the word before the caret, gathering and narrowing
// the candidates, the keys of the open list and the insertion.
#include "asmview/WordCompletion.h"

#include "asmview/SampleView.h"
#include "editor/buffer/UndoGroup.h"
#include "res/Accelerators.h"
#include "z80/ByteRules.h"
#include "z80/LabelIndex.h"
#include "z80/LineParser.h"

#include <algorithm>
#include <vector>

namespace {

// The word length at which the list opens by itself.
constexpr int kAutoOpenLength = 3;

}  // namespace

CWordCompletion::CWordCompletion(CSampleView& view) : m_view(view) {}

CWordCompletion::~CWordCompletion() = default;

// Walks left from the caret over label characters and ignores those to its right: in "  ldir" with
// the caret at 4 it gives nStart 2 and the word "ld". The word is a view into the line's text, so
// it must not be used after an edit.
CWordCompletion::CWordAt CWordCompletion::WordBeforeCaret()
{
    CWordAt at;
    const CPoint ptCaret = m_view.CaretPosition();
    at.nLine = ptCaret.y;
    at.nStart = ptCaret.x;
    const char* pChars = m_view.LineTextAt(ptCaret.y);
    if (!pChars)
        return at;
    // A caret beyond the line's end is brought back to it, so the walk never reads past the text.
    const int nEnd = std::min(ptCaret.x, m_view.LineLengthAt(ptCaret.y));
    int nStart = nEnd;
    while (nStart > 0 && IsLabelChar(pChars[nStart - 1]))
        --nStart;
    at.nStart = nStart;
    at.word = std::string_view(pChars + nStart, size_t(nEnd - nStart));
    return at;
}

bool CWordCompletion::IsCodeAt(int nLine, int nChar)
{
    const char* pChars = m_view.LineTextAt(nLine);
    if (!pChars || nChar >= m_view.LineLengthAt(nLine))
        return false;
    // The colour of the character itself: the state at the end of a cut line would say nothing
    // of a line comment, which ends with its line.
    const uint32_t dwStart = nLine > 0 ? m_view.LineEndState(nLine - 1) : 0;
    const int nLength = nChar + 1;
    std::vector<ColorRun> runs(size_t(3 * nLength));
    int nRuns = 0;
    const Z80Dialect dialect = m_view.GetDocument() ? m_view.GetDocument()->GetDialect() : Z80Dialect::Kas;
    ParseAsmLineColors(dwStart, pChars, nLength, runs.data(), nRuns, dialect);
    int nColor = CI_NORMALTEXT;
    // A run holds until the next one starts: with runs at 0 and 4, character 6 takes the second
    // run's colour.
    for (int nRun = 0; nRun < nRuns && runs[size_t(nRun)].charPos <= nChar; ++nRun)
        nColor = runs[size_t(nRun)].colorIndex;
    return nColor != CI_COMMENT && nColor != CI_STRING;
}

// Fills m_list from the document's index and its included labels, or else from the buffer alone.
// With neither index nor buffer, m_list stays as it was.
void CWordCompletion::Gather(const CWordAt& at)
{
    CTextDocument* pDocument = m_view.GetDocument();
    CLabelIndex* pIndex = pDocument ? pDocument->GetLabelIndex() : nullptr;
    std::vector<CFoundLabel> included;
    if (pIndex) {
        pIndex->Sync();
        included = pDocument->CollectIncludedLabels();
        m_list.Gather(*pIndex, &included, at.nLine, at.word);
        return;
    }
    // A document that keeps no index (a test's, say): one for this list only.
    CVantorTextBuffer* pBuffer = m_view.GetBuffer();
    if (!pBuffer)
        return;
    CLabelIndex index(*pBuffer, pDocument ? pDocument->GetDialect() : Z80Dialect::Kas);
    index.Sync();
    m_list.Gather(index, nullptr, at.nLine, at.word);
}

// Expects m_list to be filled for this word already. It puts the choice back on the first row and
// clears m_bOpenedByItself, so a caller that needs the flag sets it afterwards.
void CWordCompletion::Show(const CWordAt& at)
{
    if (m_list.Count() == 0) {
        Close();
        return;
    }
    m_bOpen = true;
    m_bOpenedByItself = false;
    m_nLine = at.nLine;
    m_nStart = at.nStart;
    m_nCurrent = 0;
    // Created once and then reused. Without a window the list still counts as open and answers
    // keys.
    if (!m_pPopup && m_view.GetWindow())
        m_pPopup = m_view.GetWindow()->CreatePopupList(*this);
    if (m_pPopup) {
        const CPoint pt = m_view.TextPosToPoint(CPoint(at.nStart, at.nLine));
        m_pPopup->Show(CRect(pt.x, pt.y, pt.x + 1, pt.y + m_view.RowHeight()));
    }
}

void CWordCompletion::Invoke()
{
    const CWordAt at = WordBeforeCaret();
    // An empty word passes, so the command can also offer candidates where nothing is typed yet.
    if (!at.word.empty() && !IsCompletableWord(at.word)) {
        Close();
        return;
    }
    Gather(at);
    // A single candidate goes in without a list; the position is set here because Insert checks
    // the caret against it and Show is skipped.
    if (m_list.Count() == 1) {
        m_nLine = at.nLine;
        m_nStart = at.nStart;
        Insert(0);
        return;
    }
    if (m_list.Count() == 0 && m_view.GetWindow())
        m_view.GetWindow()->SetMessageText("No completion for the word before the caret.");
    Show(at);
}

bool CWordCompletion::OnKey(unsigned vk, unsigned fModifiers)
{
    if (!m_bOpen || (fModifiers & FMODIFIERS) != 0)
        return false;
    const int nPage = m_pPopup ? m_pPopup->VisibleRowCount() : 10;
    switch (vk) {
    case VK_ESCAPE:
        Close();
        return true;
    case VK_RETURN:
    case VK_TAB:
        Insert(m_nCurrent);
        return true;
    case VK_UP:
        MoveCurrent(m_nCurrent - 1);
        return true;
    case VK_DOWN:
        MoveCurrent(m_nCurrent + 1);
        return true;
    case VK_PRIOR:
        MoveCurrent(m_nCurrent - nPage);
        return true;
    case VK_NEXT:
        MoveCurrent(m_nCurrent + nPage);
        return true;
    default:
        return false;
    }
}

void CWordCompletion::MoveCurrent(int nRow)
{
    // With 5 rows, a page of 10 down from row 3 asks for 13 and gets 4. The inner max keeps the
    // upper bound at 0 for an empty list.
    m_nCurrent = std::clamp(nRow, 0, std::max(0, m_list.Count() - 1));
    if (m_pPopup)
        m_pPopup->SetCurrentRow(m_nCurrent);
}

void CWordCompletion::AfterChar(unsigned nChar)
{
    if (m_bOpen) {
        AfterKey();
        return;
    }
    // The range is tested before the cast, which could turn 0x141 into 'A'.
    if (nChar > 0x7F || !IsLabelChar(char(nChar)))
        return;
    const CWordAt at = WordBeforeCaret();
    // Equal, not at least: a list dismissed at three characters does not come back at the fourth.
    if (int(at.word.size()) != kAutoOpenLength || !IsCompletableWord(at.word) || !IsCodeAt(at.nLine, at.nStart))
        return;
    Gather(at);
    if (m_list.Contains(at.word))
        return;
    Show(at);
    m_bOpenedByItself = true;
}

void CWordCompletion::AfterKey()
{
    if (!m_bOpen)
        return;
    const CWordAt at = WordBeforeCaret();
    // Moving the caret inside the word keeps its start, so the list stays open; another word or
    // line closes it.
    if (at.nLine != m_nLine || at.nStart != m_nStart || at.word.empty() || !IsCompletableWord(at.word)) {
        Close();
        return;
    }
    // Show would move the choice back to the first row, so an unchanged word leaves the list
    // alone.
    if (at.word == m_list.Word())
        return;
    if (!m_list.Filter(at.word))
        Gather(at);
    // A list that opened by itself goes once the word is complete, which gives Enter and Tab back
    // to the text; one opened by command stays.
    if (m_list.Count() == 0 || (m_bOpenedByItself && m_list.Contains(at.word))) {
        Close();
        return;
    }
    const bool bByItself = m_bOpenedByItself;
    Show(at);
    m_bOpenedByItself = bByItself;
}

void CWordCompletion::Close()
{
    m_bOpen = false;
    if (m_pPopup)
        m_pPopup->Hide();
}

void CWordCompletion::OnPopupRowChosen(int nRow)
{
    if (m_bOpen)
        Insert(nRow);
}

void CWordCompletion::Insert(int nRow)
{
    // Closing leaves m_list filled, so the row can still be read below. The list is gone even when
    // nothing gets inserted.
    Close();
    CVantorTextBuffer* pBuffer = m_view.GetBuffer();
    if (nRow < 0 || nRow >= m_list.Count() || !pBuffer || !m_view.CanEdit())
        return;
    const std::string strText = m_list.InsertText(nRow);
    const CPoint ptCaret = m_view.CaretPosition();
    if (ptCaret.y != m_nLine || ptCaret.x < m_nStart)
        return;
    int nEndLine = m_nLine, nEndChar = m_nStart;
    {
        CUndoGroup group(*pBuffer, &m_view);
        // Removes the part already typed: with the word at 4 and the caret at 7, characters 4 to 6
        // go before the full text is inserted at 4.
        if (ptCaret.x > m_nStart)
            pBuffer->DeleteRange(&m_view, m_nLine, m_nStart, m_nLine, ptCaret.x, ACTION_TYPING);
        pBuffer->InsertString(&m_view, m_nLine, m_nStart, strText, nEndLine, nEndChar, ACTION_TYPING);
    }
    m_view.CollapseAt(CPoint(nEndChar, nEndLine));
}
