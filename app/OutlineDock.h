// The Outline pane (View > Outline): the labels of the active document as a tree beside the
// windows, filtered as the user types, following the caret, kept current by each Sync's change.
#pragma once

#include "platform/CmdTarget.h"

#include <QAbstractItemModel>
#include <QDockWidget>
#include <QString>

#include <cstdint>
#include <string>
#include <vector>

class CLabelIndex;
class CMainFrame;
class CSampleDoc;
class QLineEdit;
class QTreeView;

// The labels of one index as a tree, read from the index's vector (no item per label). The top
// rows are the labels above the first global label and every global label; the rows under a
// global label are the labels after it up to the next one (its locals, and the equ and
// %define names written among them), in line order. With a filter only the names holding it
// (ASCII case ignored) are shown, a global label also for a local of its that matches.
class COutlineModel : public QAbstractItemModel {
    Q_OBJECT

public:
    // Qt::UserRole: the label's kind (a LabelKind as int); kLineRole: its line.
    static constexpr int kLineRole = Qt::UserRole + 1;

    // Shows the labels of pIndex as they are now (null: none); the index must stay until the
    // next SetIndex.
    void SetIndex(const CLabelIndex* pIndex);
    const CLabelIndex* Index() const { return m_pIndex; }
    // After the index's Sync: a change the model saw the labels before is applied to the rows
    // it touched, keeping the other rows, the selection and what is expanded; anything else
    // reads the labels again. Whether any row changed.
    bool Update();
    void SetFilter(const QString& filter);
    bool IsFiltered() const { return !m_strFilter.empty(); }

    // The row of label nLabel (its place in Labels()), invalid when it is filtered out.
    QModelIndex IndexOfLabel(size_t nLabel) const;
    // The label of a row, or -1.
    int LabelOf(const QModelIndex& index) const;

    QModelIndex index(int nRow, int nColumn, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int nRole) const override;

private:
    // Reads the rows from the labels: the global labels (and the count above the first), or
    // with a filter the shown labels.
    void Build();
    void BuildFiltered();
    bool Matches(size_t nLabel) const;
    // The top row's label and the range of its children's labels (unfiltered: in Labels();
    // filtered: in m_children).
    int TopLabel(int nRow) const;
    void ChildRange(int nRow, size_t& nBegin, size_t& nEnd) const;
    int TopRowCount() const;
    // Applies a change that removed and added labels under one global label only.
    bool UpdateUnderOneGlobal(size_t nFirst, size_t nOld, size_t nNew);
    // Applies any change through a layout change, moving the persistent rows with their labels.
    void UpdateLayout(size_t nFirst, size_t nOld, size_t nNew);

    const CLabelIndex* m_pIndex = nullptr;
    uint64_t m_nGeneration = 0;
    size_t m_nLabels = 0;
    std::string m_strFilter;
    // Unfiltered: how many labels lie above the first global label, and the global labels.
    size_t m_nPrefix = 0;
    std::vector<int> m_globals;
    // Filtered: the top rows' labels, each one's first child in m_children (one more at the
    // end), and the children's labels.
    std::vector<int> m_top;
    std::vector<size_t> m_childBegin;
    std::vector<int> m_children;
};

class COutlineDock : public QDockWidget, public CCmdTarget {
    Q_OBJECT

public:
    // Docks at the left of the frame, shown when the settings say it was.
    explicit COutlineDock(CMainFrame* pFrame);

    // Part of the frame's update pass: follows the active document, brings the rows up to date
    // with its label index (one Sync, which reads only the lines edited since the last) and
    // selects the label the caret is under. Nothing while the pane is hidden.
    void OnIdleUpdate();
    // The document is closing: its index goes now, not at the next update.
    void OnDocumentClosing(CSampleDoc* pDoc);

    COutlineModel* Model() const { return m_pModel; }
    QTreeView* Tree() const { return m_pTree; }
    QLineEdit* Filter() const { return m_pFilter; }

    // View > Outline.
    bool OnCmdMsg(unsigned nID, CCmdUI* pCmdUI) override;

protected:
    // The pane's own close button: hidden, and remembered so.
    void closeEvent(QCloseEvent* pEvent) override;
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    void OnViewOutline(unsigned nID);
    void OnUpdateViewOutline(CCmdUI* pCmdUI);
    void SetShown(bool bShown);
    void Attach(CSampleDoc* pDoc);
    void FollowCaret(bool bForce);
    // Goes to the row's label in the active view and gives the view the focus.
    void GoToRow(const QModelIndex& index);
    void OnFilterChanged(const QString& text);

    CMainFrame* m_pFrame;
    COutlineModel* m_pModel;
    QTreeView* m_pTree;
    QLineEdit* m_pFilter;
    CSampleDoc* m_pDocument = nullptr;
    // What the selection was last set from: the caret's line and the labels' generation.
    int m_nFollowedLine = -1;
    uint64_t m_nFollowedGeneration = 0;

    static const CommandEntry<COutlineDock> kCommandMap[];
};
