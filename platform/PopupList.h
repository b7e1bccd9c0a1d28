// A list of rows shown beside a place in a view's window that never takes the keyboard focus:
// the view keeps its keys and moves the current row itself, the pointer may choose a row, and a
// click anywhere else dismisses it. Qt: platform/qt/QtPopupList; tests: tests/support/FakePlatform.h.
#pragma once

#include "platform/Geometry.h"

#include <string_view>

// What the list shows, asked row by row (a list may hold a few hundred thousand rows), and who
// hears what the pointer did.
class CPopupListSource {
public:
    virtual int PopupRowCount() = 0;
    // The row's text, UTF-8; read while the row is on screen.
    virtual std::string_view PopupRowText(int nRow) = 0;
    // The user clicked the row.
    virtual void OnPopupRowChosen(int nRow) = 0;
    // The user pressed a mouse button outside the list.
    virtual void OnPopupDismissed() = 0;

protected:
    ~CPopupListSource() = default;
};

class CPopupList {
public:
    virtual ~CPopupList() = default;
    // Shows the list with its rows read again, below rcAnchor (client coordinates of the window
    // that made it; above it when there is no room below), with the current row 0.
    virtual void Show(const CRect& rcAnchor) = 0;
    virtual void Hide() = 0;
    virtual bool IsVisible() const = 0;
    // The current row, scrolled into view.
    virtual void SetCurrentRow(int nRow) = 0;
    // How many rows show at once: the step of Page Up and Page Down.
    virtual int VisibleRowCount() const = 0;
};
