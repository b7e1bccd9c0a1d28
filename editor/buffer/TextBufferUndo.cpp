// The undo history: groups of records, undo and redo steps, and the modified state they drive.
#include "editor/buffer/VantorTextBuffer.h"

#include "platform/ViewNotify.h"
#include "res/Resource.h"
#include "res/StringTable.h"

#include <iterator>

namespace {

// String resources of the edit-action texts, by action code; "Delete" is stored out of the
// code order.
constexpr unsigned kActionStrings[] = {
    IDS_ACTION_UNKNOWN, IDS_ACTION_PASTE,     IDS_ACTION_DELETE_SELECTION, IDS_ACTION_CUT,
    IDS_ACTION_TYPING,  IDS_ACTION_BACKSPACE, IDS_ACTION_INDENT,           IDS_ACTION_DRAG_DROP,
    IDS_ACTION_REPLACE, IDS_ACTION_DELETE,    IDS_ACTION_AUTO_INDENT,      IDS_ACTION_RENAME,
    IDS_ACTION_COMMENT,
};

}  // namespace

// Codes outside 0 to 10, the indexes of the table, give false, and the label functions then return
// an empty text.
bool CVantorTextBuffer::DescribeAction(int nAction, std::string& strDesc)
{
    if (nAction < 0 || nAction >= int(std::size(kActionStrings)))
        return false;
    return LoadResString(kActionStrings[nAction], strDesc);
}

// Setting both positions to 0 makes the current text count as the saved one. The records
// themselves stay; ReleaseAll clears them.
void CVantorTextBuffer::ResetHistoryState()
{
    m_nUndoPos = 0;
    m_nSavedPos = 0;
    m_bGroupOpen = false;
    m_bNextStartsGroup = false;
    m_bGroupHasRecords = false;
    m_nUndoLimit = 1024;
}

void CVantorTextBuffer::UndoLabel(std::string& strLabel)
{
    // The record before the position is the last of the step to undo, so the walk goes back to the
    // one that starts its group. Needs m_nUndoPos above 0.
    int i = m_nUndoPos - 1;
    while (i > 0 && !m_undo[i].StartsGroup())
        --i;
    strLabel.clear();
    if (!DescribeAction(m_undo[i].action, strLabel))
        strLabel.clear();
}

void CVantorTextBuffer::RedoLabel(std::string& strLabel)
{
    strLabel.clear();
    // No walk is needed here: undo stops on a group start, so the record at the position begins
    // the next step. Needs an undone record to be there.
    if (!DescribeAction(m_undo[m_nUndoPos].action, strLabel))
        strLabel.clear();
}

void CVantorTextBuffer::OpenUndoGroup(bool bMerge)
{
    m_bGroupOpen = true;
    m_bGroupHasRecords = false;
    // With no record before the position there is no step to join, so a merge request is ignored.
    m_bNextStartsGroup = m_nUndoPos == 0 || !bMerge;
}

void CVantorTextBuffer::CloseUndoGroup(CView* pSource)
{
    if (m_nUndoPos > 0) {
        // Set before the hook runs: edits the hook makes through InsertString or DeleteRange find
        // the group still open, yet their first record starts a step of its own.
        m_bNextStartsGroup = true;
        if (pSource) {
            // Copied first: the hook may record changes, which can move the history's storage.
            const UndoRecord& last = m_undo[m_nUndoPos - 1];
            const int nAction = last.action;
            const std::string text = last.text;
            NotifyAfterEdit(*pSource, nAction, text);
        }
    }
    m_bGroupOpen = false;
}

void CVantorTextBuffer::PushRecord(bool bInsert, CPoint ptStart, CPoint ptEnd, std::string_view text,
                                   std::vector<int> literalCRs, int nAction)
{
    // A new change drops the steps that were undone. If the saved text was among them, no
    // later position of the history holds it any more.
    if (m_nUndoPos < m_undo.Count()) {
        if (m_nSavedPos > m_nUndoPos)
            m_nSavedPos = -1;
        m_undo.TruncateAt(m_nUndoPos);
    }

    UndoRecord rec;
    rec.flags = bInsert ? UNDO_INSERT : 0;
    if (m_bNextStartsGroup || m_undo.IsEmpty()) {
        rec.flags |= UNDO_GROUP_START;
        m_bNextStartsGroup = false;
    }
    rec.start = ptStart;
    rec.end = ptEnd;
    rec.action = nAction;
    rec.text.assign(text);
    rec.literalCRs = std::move(literalCRs);

    m_undo.Add(std::move(rec));
    m_nUndoPos = m_undo.Count();
    m_bGroupHasRecords = true;

    // Past the limit the oldest whole groups go, but never one of the two newest: a step larger
    // than the limit (Replace All of thousands of hits) is neither cut while it is recorded nor
    // lost to the edit right after it. Positions into the history move down with the drop.
    while (m_undo.Count() > m_nUndoLimit && m_undo.SecondNewestGroupStart() > 0) {
        int nDrop = 1;
        while (!m_undo[nDrop].StartsGroup())
            ++nDrop;
        m_undo.DropOldest(nDrop);
        m_nUndoPos -= nDrop;
        if (m_nSavedPos >= nDrop)
            m_nSavedPos -= nDrop;
        else
            m_nSavedPos = -1;
    }
}

void CVantorTextBuffer::UpdateModifiedAfterStep()
{
    // The raw edits of a step set the modified state, so it is cleared here when the step lands on
    // the saved position.
    if (m_bModified && m_nSavedPos == m_nUndoPos)
        SetModified(false);
    if (!m_bModified && m_nSavedPos != m_nUndoPos)
        SetModified(true);
}

bool CVantorTextBuffer::UndoStep(CPoint& ptCaret)
{
    if (m_bReadOnly)
        return false;
    while (m_nUndoPos > 0) {
        // Records are reverted newest first, because each one's coordinates hold only for the text
        // as it was right after that change. The raw calls push no records.
        const UndoRecord& rec = m_undo[--m_nUndoPos];
        if (rec.IsInsert()) {
            DeleteRaw(nullptr, rec.start.y, rec.start.x, rec.end.y, rec.end.x);
            ptCaret = rec.start;
        } else {
            int nEndLine, nEndChar;
            InsertRawExact(nullptr, rec.start.y, rec.start.x, rec.text, rec.literalCRs, nEndLine, nEndChar);
            ptCaret = rec.end;
        }
        if (rec.StartsGroup())
            break;
    }
    UpdateModifiedAfterStep();
    return true;
}

bool CVantorTextBuffer::RedoStep(CPoint& ptCaret)
{
    if (m_bReadOnly)
        return false;
    while (m_nUndoPos < m_undo.Count()) {
        const UndoRecord& rec = m_undo[m_nUndoPos];
        if (rec.IsInsert()) {
            int nEndLine, nEndChar;
            InsertRawExact(nullptr, rec.start.y, rec.start.x, rec.text, rec.literalCRs, nEndLine, nEndChar);
            ptCaret = rec.end;
        } else {
            DeleteRaw(nullptr, rec.start.y, rec.start.x, rec.end.y, rec.end.x);
            ptCaret = rec.start;
        }
        ++m_nUndoPos;
        // The group start belongs to the following step. If records 4 to 6 form a group, redo from
        // 4 stops at 7, and undo from 7 returns to 4.
        if (m_nUndoPos < m_undo.Count() && m_undo[m_nUndoPos].StartsGroup())
            break;
    }
    UpdateModifiedAfterStep();
    return true;
}
