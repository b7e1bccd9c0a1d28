// Editing a column selection: typing and pasting on every row of the rectangle, a multi-line
// paste row by row, Cut, Delete and Backspace; each of them one undo step.
#include "editor/edit/VantorEditView.h"

#include "editor/buffer/TabStop.h"
#include "editor/buffer/UndoGroup.h"
#include "res/Resource.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The lines of a text, split at CR LF, LF or CR; one line end at the very end ends the last line
// rather than starting an empty one.
std::vector<std::string_view> SplitLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    size_t nStart = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n')
            continue;
        lines.push_back(text.substr(nStart, i - nStart));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        nStart = i + 1;
    }
    if (nStart < text.size() || lines.empty())
        lines.push_back(text.substr(nStart));
    return lines;
}

}  // namespace

// While a rectangle's rows are edited, the changes the view itself makes do not end it.
class CColumnWork {
public:
    explicit CColumnWork(bool& bFlag) : m_bFlag(bFlag), m_bWas(bFlag) { m_bFlag = true; }
    ~CColumnWork() { m_bFlag = m_bWas; }
    CColumnWork(const CColumnWork&) = delete;
    CColumnWork& operator=(const CColumnWork&) = delete;

private:
    bool& m_bFlag;
    bool m_bWas;
};

bool CVantorEditView::OnColumnEditCmdMsg(unsigned nID, CCmdUI* pCmdUI)
{
    if (!HasColumnSelection())
        return false;
    switch (nID) {
    case ID_EDIT_CUT:
        if (pCmdUI) {
            const ColumnBlock block = GetColumnBlock();
            pCmdUI->Enable(block.nLeft < block.nRight);
        } else {
            CutColumn();
        }
        return true;
    case ID_EDIT_PASTE:
        // Whether there is text to paste is asked as without a rectangle.
        if (pCmdUI)
            return false;
        PasteIntoColumn();
        return true;
    case CMD_DELETE_CHAR:
    case CMD_DELETE_BACK:
        if (pCmdUI)
            return false;
        DeleteInColumn(nID == CMD_DELETE_BACK);
        return true;
    default:
        return false;
    }
}

void CVantorEditView::ReplaceColumnText(std::string_view text, int nAction)
{
    if (!CanEdit())
        return;
    const ColumnBlock block = GetColumnBlock();
    const CPoint ptAnchor = m_ptColumnAnchor, ptCaret = m_ptColumnCaret;
    {
        CUndoGroup group(*m_pBuffer, this);
        CColumnWork work(m_bPlacingColumn);
        m_bHoldHorzScroll = true;
        for (int nLine = block.nTop; nLine <= block.nBottom; ++nLine) {
            int nFrom, nTo;
            ColumnRowRange(nLine, block.nLeft, block.nRight, nFrom, nTo);
            // Typing and pasting over cells remove them first, as they do a selection.
            if (nTo > nFrom)
                m_pBuffer->DeleteRange(this, nLine, nFrom, nLine, nTo, text.empty() ? nAction : ACTION_DELETE_SELECTION);
            if (!text.empty()) {
                int nEndLine, nEndChar;
                m_pBuffer->InsertString(this, nLine, nFrom, text, nEndLine, nEndChar, nAction);
            }
        }
        m_bHoldHorzScroll = false;
    }
    UpdateHorzScrollBar(false);
    // The rectangle goes on as the empty column after the text, so the next key goes on every row.
    int nColumn = block.nLeft;
    const int nTab = TabWidth();
    const TextEncoding enc = Encoding();
    for (int i = 0; i < int(text.size());)
        nColumn = ColumnAfterChar(text.data(), int(text.size()), i, nColumn, nTab, enc);
    SetColumnSelection(CPoint(nColumn, ptAnchor.y), CPoint(nColumn, ptCaret.y));
}

void CVantorEditView::DeleteInColumn(bool bBack)
{
    if (!CanEdit())
        return;
    const ColumnBlock block = GetColumnBlock();
    if (block.nLeft < block.nRight) {
        ReplaceColumnText({}, bBack ? ACTION_BACKSPACE : ACTION_DELETE);
        return;
    }
    if (bBack && block.nLeft == 0)
        return;
    // An empty rectangle is a caret on every row: only rows that reach its column take part, and
    // no line break goes.
    const CPoint ptAnchor = m_ptColumnAnchor, ptCaret = m_ptColumnCaret;
    int nColumn = block.nLeft;
    bool bFirst = true;
    {
        CUndoGroup group(*m_pBuffer, this);
        CColumnWork work(m_bPlacingColumn);
        for (int nLine = block.nTop; nLine <= block.nBottom; ++nLine) {
            int nAt, nTo;
            ColumnRowRange(nLine, block.nLeft, block.nLeft, nAt, nTo);
            if (ScreenColumnOf(nLine, nAt) != block.nLeft)
                continue;
            int nFrom = nAt;
            nTo = nAt;
            if (bBack) {
                if (nAt == 0)
                    continue;
                nFrom = PrevCharIndex(nLine, nAt);
            } else {
                if (nAt >= LineLengthAt(nLine))
                    continue;
                nTo = NextCharIndex(nLine, nAt);
            }
            if (bBack && bFirst)
                nColumn = ScreenColumnOf(nLine, nFrom);
            bFirst = false;
            m_pBuffer->DeleteRange(this, nLine, nFrom, nLine, nTo, bBack ? ACTION_BACKSPACE : ACTION_DELETE);
        }
    }
    SetColumnSelection(CPoint(nColumn, ptAnchor.y), CPoint(nColumn, ptCaret.y));
}

void CVantorEditView::CutColumn()
{
    if (!CanEdit())
        return;
    const ColumnBlock block = GetColumnBlock();
    if (block.nLeft >= block.nRight)
        return;
    // A clipboard that refuses the text does not keep it from being cut: Undo brings it back.
    CopyTextToClipboard(ColumnSelectionText());
    ReplaceColumnText({}, ACTION_CUT);
}

void CVantorEditView::PasteIntoColumn()
{
    if (!CanEdit())
        return;
    std::string strDesktop, strText;
    if (!ReadTextFromClipboard(strDesktop) || !DocumentTextForInsert(strDesktop, strText))
        return;
    const std::vector<std::string_view> lines = SplitLines(strText);
    if (lines.size() == 1) {
        ReplaceColumnText(lines[0], ACTION_PASTE);
        return;
    }

    const ColumnBlock block = GetColumnBlock();
    const int nRows = std::max(int(lines.size()), block.nBottom - block.nTop + 1);
    CPoint ptEnd;
    {
        CUndoGroup group(*m_pBuffer, this);
        CColumnWork work(m_bPlacingColumn);
        m_bHoldHorzScroll = true;
        for (int i = 0; i < nRows; ++i) {
            const int nLine = block.nTop + i;
            const std::string_view text = i < int(lines.size()) ? lines[size_t(i)] : std::string_view();
            int nEndLine = nLine, nEndChar = 0;
            if (nLine < CountLines()) {
                // Rows below the rectangle take their line at its left column, and take nothing away.
                int nFrom, nTo;
                ColumnRowRange(nLine, block.nLeft, nLine <= block.nBottom ? block.nRight : block.nLeft, nFrom, nTo);
                if (nTo > nFrom)
                    m_pBuffer->DeleteRange(this, nLine, nFrom, nLine, nTo, ACTION_DELETE_SELECTION);
                nEndChar = nFrom;
                if (!text.empty())
                    m_pBuffer->InsertString(this, nLine, nFrom, text, nEndLine, nEndChar, ACTION_PASTE);
            } else {
                // Past the last line the text goes on new lines, indented to the rectangle's column.
                const int nLast = CountLines() - 1;
                const std::string strLine = "\r\n" + std::string(size_t(block.nLeft), ' ') + std::string(text);
                m_pBuffer->InsertString(this, nLast, LineLengthAt(nLast), strLine, nEndLine, nEndChar, ACTION_PASTE);
            }
            if (i < int(lines.size()))
                ptEnd = CPoint(nEndChar, nEndLine);
        }
        m_bHoldHorzScroll = false;
    }
    UpdateHorzScrollBar(false);
    // The caret ends after the last line pasted, as after a paste of a stream.
    CollapseAt(ptEnd);
}
