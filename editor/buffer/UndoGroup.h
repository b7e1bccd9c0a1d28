// A scoped undo group: opened on construction, closed on every way out of the scope, so that an
// early return can never leave a group open to swallow the edits that follow.
#pragma once

#include "editor/buffer/VantorTextBuffer.h"

class CUndoGroup {
public:
    // bMerge: the group joins the step before it (typed characters after the first of a word).
    // pSource is the view whose OnAfterEdit runs when the group closes.
    CUndoGroup(CVantorTextBuffer& buffer, CView* pSource, bool bMerge = false)
        : m_buffer(buffer), m_pSource(pSource)
    {
        m_buffer.OpenUndoGroup(bMerge);
    }
    // Runs the source's OnAfterEdit (the indentation after Enter, say) as the scope ends.
    ~CUndoGroup() { m_buffer.CloseUndoGroup(m_pSource); }
    CUndoGroup(const CUndoGroup&) = delete;
    CUndoGroup& operator=(const CUndoGroup&) = delete;

private:
    CVantorTextBuffer& m_buffer;
    CView* m_pSource;
};
