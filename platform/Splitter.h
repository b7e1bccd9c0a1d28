// The splitter window that holds the panes of one document window, as the panes see it.
// Panes have control identifiers AFX_IDW_PANE_FIRST + 16 × row + column.
#pragma once

class CView;

constexpr int AFX_IDW_PANE_FIRST = 59648;

class CSplitter {
public:
    virtual ~CSplitter() = default;
    virtual int GetRowCount() const = 0;
    virtual int GetColumnCount() const = 0;
    // The view in a pane, or null.
    virtual CView* GetPane(int nRow, int nColumn) const = 0;

    static constexpr int IdFromRowCol(int nRow, int nColumn) { return AFX_IDW_PANE_FIRST + 16 * nRow + nColumn; }
};
