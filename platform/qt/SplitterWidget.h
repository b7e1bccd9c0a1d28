// The dynamic splitter of a document window: up to two rows and two columns of panes, each a
// view of the same document in a ViewHost. Panes of a row share one vertical scroll bar, panes of
// a column one horizontal bar; the split boxes at the ends of the bars are dragged to split, and
// a divider dragged to the edge removes its row or column.
#pragma once

#include "platform/Splitter.h"
#include "platform/View.h"

#include <QWidget>

#include <functional>
#include <memory>

class ViewHost;

class SplitterWidget : public QWidget, public CSplitter {
    Q_OBJECT

public:
    // Makes the view of a new pane.
    using ViewFactory = std::function<std::unique_ptr<CView>()>;
    // Prepares a new pane's view (its document, for instance) before its initial update.
    using PaneSetup = std::function<void(CView& view)>;

    static constexpr int kMaxRows = 2;
    static constexpr int kMaxColumns = 2;
    static constexpr int kMinPaneSize = 30;

    // Starts with one pane, made and set up at once and given its initial update.
    SplitterWidget(ViewFactory makeView, PaneSetup setupPane, QWidget* pParent = nullptr);
    ~SplitterWidget() override;

    // CSplitter
    int GetRowCount() const override;
    int GetColumnCount() const override;
    CView* GetPane(int nRow, int nColumn) const override;

    ViewHost* PaneHost(int nRow, int nColumn) const;
    // Splits into two rows (columns) with the divider at y (x) pixels from the top (left), as a
    // split box dragged there does; false when already split that way or a pane would be smaller
    // than the minimum.
    bool SplitRow(int y);
    bool SplitColumn(int x);
    // The height of the first row (width of the first column) while there are two.
    int RowSplit() const;
    int ColumnSplit() const;
    // Removes a row (column) of panes, as dragging its divider to the edge does.
    void DeleteRow(int nRow);
    void DeleteColumn(int nColumn);

    // The pane that has or last had the focus.
    ViewHost* ActivePane() const;
    // Moves the focus to the next (previous) pane, row by row, wrapping around.
    void ActivateNextPane(bool bPrevious);

signals:
    void activePaneChanged(ViewHost* pHost);

private:
    struct Impl;
    std::unique_ptr<Impl> m_pImpl;
};
