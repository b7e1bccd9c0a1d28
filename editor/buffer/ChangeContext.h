// Change contexts: how a change moves the text positions that views keep.
#pragma once

#include "platform/Geometry.h"

class CChangeContext {
public:
    virtual ~CChangeContext() = default;
    // Moves p in place so that it keeps pointing at the same character after the change.
    virtual void AdjustPosition(CPoint& p) const = 0;
};

// Text was inserted at start; end is just after it, in the text after the insertion.
class CInsertChange final : public CChangeContext {
public:
    CInsertChange(CPoint ptStart, CPoint ptEnd) : start(ptStart), end(ptEnd) {}
    void AdjustPosition(CPoint& p) const override;

    CPoint start;
    CPoint end;
};

// The range from start to end (exclusive) was removed, in the text before the deletion.
class CDeleteChange final : public CChangeContext {
public:
    CDeleteChange(CPoint ptStart, CPoint ptEnd) : start(ptStart), end(ptEnd) {}
    void AdjustPosition(CPoint& p) const override;

    CPoint start;
    CPoint end;
};
