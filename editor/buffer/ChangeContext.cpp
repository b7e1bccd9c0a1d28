// How insertions and deletions move the positions views keep.
#include "editor/buffer/ChangeContext.h"

void CInsertChange::AdjustPosition(CPoint& p) const
{
    if (p.y < start.y)
        return;
    if (p.y > start.y) {
        p.y += end.y - start.y;
        return;
    }
    // A position exactly at the insertion point stays before the inserted text.
    if (p.x > start.x) {
        p.y = end.y;
        p.x += end.x - start.x;
    }
}

void CDeleteChange::AdjustPosition(CPoint& p) const
{
    if (p.y < start.y)
        return;
    if (p.y > end.y) {
        p.y -= end.y - start.y;
        return;
    }
    if (p.y == end.y && p.x >= end.x) {
        // At or after the end of the range on its last line: keep the distance from the end.
        p = CPoint(p.x - end.x + start.x, start.y);
        return;
    }
    if (p.y == start.y) {
        if (p.x > start.x)
            p.x = start.x;
        return;
    }
    p = start;  // inside the removed range
}
