// The drop target an edit view registers for its window: passes the drag events to the view,
// which shows where the text would land, scrolls near the edges and inserts the dropped text.
#pragma once

#include "platform/DragDrop.h"

class CVantorEditView;

class CViewDropTarget : public CDropTarget {
public:
    explicit CViewDropTarget(CVantorEditView* pView) : m_pView(pView) {}

    DROPEFFECT OnDragEnter(CDataObject& data, unsigned nKeyState, const CPoint& pt) override;
    DROPEFFECT OnDragOver(CDataObject& data, unsigned nKeyState, const CPoint& pt) override;
    bool OnDrop(CDataObject& data, DROPEFFECT effect, const CPoint& pt) override;
    void OnDragLeave() override;
    DROPEFFECT OnDragScroll(unsigned nKeyState, const CPoint& pt) override;

private:
    // The view served; not owned.
    CVantorEditView* m_pView;
};
