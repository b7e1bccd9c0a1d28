// The tooltip of a view's window through QToolTip.
#pragma once

#include "platform/ToolTip.h"

class QWidget;

class QtToolTip : public CToolTip {
public:
    // pWidget: the widget whose client coordinates the points are in; it outlives this object.
    explicit QtToolTip(QWidget* pWidget) : m_pWidget(pWidget) {}

    // With KX_TOOLTIP_LOG naming a file, the text Qt then reports as shown is appended to it,
    // followed by a line holding only a form feed: so that the tests under Xvfb can read what
    // the real tooltip shows.
    void Show(const CPoint& ptClient, std::string_view text, const CRect& rcKeep) override;
    void Hide() override;

private:
    QWidget* m_pWidget;
};
