// A tooltip a view shows over its window: a few lines of text near a client point, gone again
// when the pointer leaves a rectangle, a key is pressed or the view asks. Qt:
// platform/qt/QtToolTip.cpp; tests: tests/support/FakePlatform.h.
#pragma once

#include "platform/Geometry.h"

#include <string_view>

class CToolTip {
public:
    virtual ~CToolTip() = default;

    // Shows text (UTF-8, lines separated by \n) with its top left corner at ptClient, replacing
    // the one shown; it stays while the pointer is inside rcKeep (client coordinates).
    virtual void Show(const CPoint& ptClient, std::string_view text, const CRect& rcKeep) = 0;
    virtual void Hide() = 0;
};
