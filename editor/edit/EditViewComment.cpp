// Toggle Comment: "; " put in front of the lines of the selection at the indentation of the least
// indented of them, or taken away again when every one of them is a comment.
#include "editor/edit/VantorEditView.h"

#include "editor/buffer/TabStop.h"
#include "editor/buffer/UndoGroup.h"
#include "res/Resource.h"

#include <algorithm>
#include <climits>

namespace {

// The spaces and tabs at the start of a line; all of it on a blank line.
int IndentLength(const char* pChars, int nLength)
{
    int nIndent = 0;
    while (nIndent < nLength && (pChars[nIndent] == ' ' || pChars[nIndent] == '\t'))
        ++nIndent;
    return nIndent;
}

}  // namespace

void CVantorEditView::OnUpdateToggleComment(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(CanEdit());
}

void CVantorEditView::OnToggleComment(unsigned)
{
    if (!CanEdit())
        return;
    int nFirst, nLast;
    if (HasColumnSelection()) {
        const ColumnBlock block = GetColumnBlock();
        nFirst = block.nTop;
        nLast = block.nBottom;
    } else {
        SelectedLines(nFirst, nLast);
    }

    // Blank lines take no part: they neither set the column nor keep the block from being all
    // comments, and stay as they are.
    const int nTab = TabWidth();
    const TextEncoding enc = Encoding();
    int nColumn = INT_MAX;
    bool bAllComments = true;
    for (int nLine = nFirst; nLine <= nLast; ++nLine) {
        const char* pChars = LineTextAt(nLine);
        const int nLength = LineLengthAt(nLine);
        const int nIndent = IndentLength(pChars, nLength);
        if (nIndent == nLength)
            continue;
        nColumn = std::min(nColumn, ScreenColumnOf(nLine, nIndent));
        bAllComments = bAllComments && pChars[nIndent] == ';';
    }
    if (nColumn == INT_MAX)
        return;

    const CPoint ptAnchor = m_ptColumnAnchor, ptCaret = m_ptColumnCaret;
    const bool bColumn = HasColumnSelection();
    {
        CUndoGroup group(*m_pBuffer, this);
        // The stream selection follows the edits on its own; a rectangle is set again below.
        const bool bWasPlacing = m_bPlacingColumn;
        m_bPlacingColumn = true;
        m_bHoldHorzScroll = true;
        for (int nLine = nFirst; nLine <= nLast; ++nLine) {
            const char* pChars = LineTextAt(nLine);
            const int nLength = LineLengthAt(nLine);
            const int nIndent = IndentLength(pChars, nLength);
            if (nIndent == nLength)
                continue;
            if (bAllComments) {
                const int nRemove = nIndent + 1 < nLength && pChars[nIndent + 1] == ' ' ? 2 : 1;
                m_pBuffer->DeleteRange(this, nLine, nIndent, nLine, nIndent + nRemove, ACTION_COMMENT);
                continue;
            }
            // The comment goes at the last character edge of the indentation that does not pass
            // the column: before a tab that covers it, so the text after the tab stays in place.
            int nAt = 0, nAtColumn = 0;
            while (nAt < nIndent) {
                int nNext = nAt;
                const int nNextColumn = ColumnAfterChar(pChars, nLength, nNext, nAtColumn, nTab, enc);
                if (nNextColumn > nColumn)
                    break;
                nAt = nNext;
                nAtColumn = nNextColumn;
            }
            int nEndLine, nEndChar;
            m_pBuffer->InsertString(this, nLine, nAt, "; ", nEndLine, nEndChar, ACTION_COMMENT);
        }
        m_bHoldHorzScroll = false;
        m_bPlacingColumn = bWasPlacing;
    }
    UpdateHorzScrollBar(false);
    if (bColumn)
        SetColumnSelection(ptAnchor, ptCaret);
}
