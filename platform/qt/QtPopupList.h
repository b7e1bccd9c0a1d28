// The popup list of platform/PopupList.h as a list view laid over the top-level window of the
// widget that asked for it, reading its rows from the source only as they are painted.
#pragma once

#include "platform/PopupList.h"

#include <QListView>
#include <QObject>
#include <QPointer>

class QWidget;
class QtPopupListModel;

class QtPopupList final : public QObject, public CPopupList {
public:
    // pOwner: the widget whose client coordinates the anchors are in.
    QtPopupList(QWidget* pOwner, CPopupListSource& source);
    ~QtPopupList() override;

    void Show(const CRect& rcAnchor) override;
    void Hide() override;
    bool IsVisible() const override;
    void SetCurrentRow(int nRow) override;
    int VisibleRowCount() const override;

    // The list widget, for tests.
    QListView* ListView() const { return m_pList; }

protected:
    // While the list shows: a mouse press anywhere outside it dismisses it (the source is told once).
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    QPointer<QWidget> m_pOwner;
    CPopupListSource& m_source;
    QtPopupListModel* m_pModel;
    QPointer<QListView> m_pList;
    bool m_bFiltering = false;
    bool m_bDismissed = false;
};
