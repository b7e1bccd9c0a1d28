// Bookmarks: the ten numbered bookmarks (Ctrl+digit, Alt+digit) and the unnumbered marks
// (Ctrl+F2, F2, Shift+F2, Ctrl+Shift+F2), kept as flags of the buffer's lines.
#include "editor/view/VantorTextView.h"

#include "res/Resource.h"

bool CVantorTextView::OnBookmarkCmdMsg(unsigned nID, CCmdUI* pCmdUI)
{
    // The numbered commands come in two ranges, each handled by one handler that takes n from
    // the identifier. The mark commands that need a mark are enabled by m_bHasMarks.
    static const CommandEntry<CVantorTextView> kBookmarkCommandMap[] = {
        {CMD_BOOKMARK_0, CMD_BOOKMARK_9, &CVantorTextView::OnToggleBookmark, nullptr},
        {CMD_GOTO_BOOKMARK_0, CMD_GOTO_BOOKMARK_9, &CVantorTextView::OnGoToBookmark, nullptr},
        {CMD_CLEAR_NUMBERED_BOOKMARKS, CMD_CLEAR_NUMBERED_BOOKMARKS, &CVantorTextView::OnClearBookmarks, nullptr},
        {CMD_TOGGLE_MARK, CMD_TOGGLE_MARK, &CVantorTextView::OnToggleMark, nullptr},
        {CMD_NEXT_MARK, CMD_NEXT_MARK, &CVantorTextView::OnNextMark, &CVantorTextView::OnUpdateMarkCommand},
        {CMD_PREV_MARK, CMD_PREV_MARK, &CVantorTextView::OnPrevMark, &CVantorTextView::OnUpdateMarkCommand},
        {CMD_CLEAR_MARKS, CMD_CLEAR_MARKS, &CVantorTextView::OnClearMarks, &CVantorTextView::OnUpdateMarkCommand},
    };
    return DispatchCommandMap<CVantorTextView>(this, kBookmarkCommandMap, nID, pCmdUI);
}

void CVantorTextView::GoToBookmarkedLine(int nLine)
{
    // Always the start of the line, whatever column the caret was on. No line, no jump, and
    // nothing said.
    if (nLine >= 0)
        CollapseSelectionAt(CPoint(0, nLine));
}

void CVantorTextView::OnToggleBookmark(unsigned nID)
{
    if (!m_pBuffer)
        return;
    const uint32_t dwBit = LineFlagBookmark(int(nID - CMD_BOOKMARK_0));
    const int nLine = m_ptCaret.y;
    // Exclusive: setting it takes the bookmark off the line that had it.
    m_pBuffer->ChangeLineFlag(nLine, dwBit, !(LineFlagsAt(nLine) & dwBit), true);
}

void CVantorTextView::OnGoToBookmark(unsigned nID)
{
    if (!m_pBuffer)
        return;
    GoToBookmarkedLine(m_pBuffer->FindLineWithFlag(LineFlagBookmark(int(nID - CMD_GOTO_BOOKMARK_0))));
}

void CVantorTextView::OnClearBookmarks(unsigned)
{
    if (!m_pBuffer)
        return;
    for (int n = 0; n <= 9; ++n) {
        const int nLine = m_pBuffer->FindLineWithFlag(LineFlagBookmark(n));
        if (nLine >= 0)
            m_pBuffer->ChangeLineFlag(nLine, LineFlagBookmark(n), false, true);
    }
}

void CVantorTextView::OnToggleMark(unsigned)
{
    if (!m_pBuffer)
        return;
    const int nLine = m_ptCaret.y;
    m_pBuffer->ChangeLineFlag(nLine, LINEFLAG_MARK, !(LineFlagsAt(nLine) & LINEFLAG_MARK), false);
    m_bHasMarks = m_pBuffer->FindLineWithFlag(LINEFLAG_MARK) >= 0;
}

// Both wrap around the text; a single mark on the caret's line is found again.
void CVantorTextView::OnNextMark(unsigned)
{
    if (m_pBuffer)
        GoToBookmarkedLine(m_pBuffer->NextBookmarkedLine(m_ptCaret.y));
}

void CVantorTextView::OnPrevMark(unsigned)
{
    if (m_pBuffer)
        GoToBookmarkedLine(m_pBuffer->PrevBookmarkedLine(m_ptCaret.y));
}

void CVantorTextView::OnClearMarks(unsigned)
{
    if (!m_pBuffer)
        return;
    const int nLines = CountLines();
    for (int i = 0; i < nLines; ++i)
        if (m_pBuffer->LineFlags(i) & LINEFLAG_MARK)
            m_pBuffer->ChangeLineFlag(i, LINEFLAG_MARK, false, true);
    m_bHasMarks = false;
}

// Only what this view did counts: marks set in another view of the same text, or the deletion
// of the last marked line, leave the commands as they were.
void CVantorTextView::OnUpdateMarkCommand(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_bHasMarks);
}
