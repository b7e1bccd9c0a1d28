// The Outline pane: its model over the label index's vector, brought up to date from what each
// Sync changed, and the dock with the filter field, the caret following and the jump to a label.
#include "app/OutlineDock.h"

#include "app/ChildFrame.h"
#include "app/MainFrame.h"
#include "app/SampleDoc.h"
#include "platform/Profile.h"
#include "res/Resource.h"
#include "z80/ByteRules.h"
#include "z80/LabelIndex.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Whether the pane shows; off until the user first turns it on.
constexpr const char* kOutlineSection = "Outline";
constexpr const char* kVisibleEntry = "Visible";

// A top row has the internal id 0; a child row the row of its parent plus one.
constexpr quintptr kTopId = 0;

// How a constant is marked in its row: the name, then the word that defines it.
QString RowText(const CLabel& label)
{
    QString text = QString::fromLatin1(label.strName.data(), qsizetype(label.strName.size()));
    if (label.kind == LabelKind::Equ)
        text += QStringLiteral("  (equ)");
    else if (label.kind == LabelKind::Define)
        text += QStringLiteral("  (define)");
    return text;
}

// The places of the global labels among labels[nFirst, nFirst + nCount).
std::vector<int> GlobalsAmong(const std::vector<CLabel>& labels, size_t nFirst, size_t nCount)
{
    std::vector<int> globals;
    for (size_t i = nFirst; i < nFirst + nCount; ++i)
        if (labels[i].kind == LabelKind::Global)
            globals.push_back(int(i));
    return globals;
}

// The tree of the pane. QTreeView::expandAll lays the rows out again for each row it expands,
// which takes seconds over tens of thousands of filtered rows; rows expanded while a layout is
// pending are only noted, and the one layout after them takes them all in.
class COutlineTree : public QTreeView {
public:
    using QTreeView::QTreeView;

    void ExpandEveryParent()
    {
        scheduleDelayedItemsLayout();
        QAbstractItemModel* pModel = model();
        for (int nRow = 0, nRows = pModel->rowCount(); nRow < nRows; ++nRow)
            if (const QModelIndex row = pModel->index(nRow, 0); pModel->hasChildren(row))
                expand(row);
    }
};

}  // namespace

// ---- The model ---------------------------------------------------------------------------------

void COutlineModel::SetIndex(const CLabelIndex* pIndex)
{
    beginResetModel();
    m_pIndex = pIndex;
    Build();
    endResetModel();
}

void COutlineModel::SetFilter(const QString& filter)
{
    std::string strFilter = filter.toLatin1().toStdString();
    if (strFilter == m_strFilter)
        return;
    beginResetModel();
    m_strFilter = std::move(strFilter);
    Build();
    endResetModel();
}

void COutlineModel::Build()
{
    m_globals.clear();
    m_top.clear();
    m_childBegin.clear();
    m_children.clear();
    m_nLabels = m_pIndex ? m_pIndex->Labels().size() : 0;
    m_nGeneration = m_pIndex ? m_pIndex->Generation() : 0;
    m_nPrefix = m_nLabels;
    if (!m_pIndex)
        return;
    if (IsFiltered()) {
        BuildFiltered();
        return;
    }
    m_globals = GlobalsAmong(m_pIndex->Labels(), 0, m_nLabels);
    if (!m_globals.empty())
        m_nPrefix = size_t(m_globals.front());
}

bool COutlineModel::Matches(size_t nLabel) const
{
    return ContainsNoCase(m_pIndex->Labels()[nLabel].strName, m_strFilter);
}

void COutlineModel::BuildFiltered()
{
    const std::vector<CLabel>& labels = m_pIndex->Labels();
    int nGlobal = -1;  // the global label above, while it is not shown yet
    bool bGlobalShown = false;
    const auto addTop = [this](size_t i) {
        m_top.push_back(int(i));
        m_childBegin.push_back(m_children.size());
    };
    for (size_t i = 0; i < labels.size(); ++i) {
        if (labels[i].kind == LabelKind::Global) {
            nGlobal = int(i);
            bGlobalShown = Matches(i);
            if (bGlobalShown)
                addTop(i);
        } else if (Matches(i)) {
            if (nGlobal < 0) {
                addTop(i);
                continue;
            }
            // A matching local keeps its global label shown above it.
            if (!bGlobalShown) {
                addTop(size_t(nGlobal));
                bGlobalShown = true;
            }
            m_children.push_back(int(i));
        }
    }
    m_childBegin.push_back(m_children.size());
}

int COutlineModel::TopRowCount() const
{
    return IsFiltered() ? int(m_top.size()) : int(m_nPrefix + m_globals.size());
}

int COutlineModel::TopLabel(int nRow) const
{
    if (IsFiltered())
        return m_top[size_t(nRow)];
    return size_t(nRow) < m_nPrefix ? nRow : m_globals[size_t(nRow) - m_nPrefix];
}

void COutlineModel::ChildRange(int nRow, size_t& nBegin, size_t& nEnd) const
{
    if (IsFiltered()) {
        nBegin = m_childBegin[size_t(nRow)];
        nEnd = m_childBegin[size_t(nRow) + 1];
        return;
    }
    nBegin = nEnd = 0;
    if (size_t(nRow) < m_nPrefix)
        return;
    const size_t k = size_t(nRow) - m_nPrefix;
    nBegin = size_t(m_globals[k]) + 1;
    nEnd = k + 1 < m_globals.size() ? size_t(m_globals[k + 1]) : m_nLabels;
}

QModelIndex COutlineModel::index(int nRow, int nColumn, const QModelIndex& parent) const
{
    if (nColumn != 0 || nRow < 0 || nRow >= rowCount(parent))
        return {};
    if (!parent.isValid())
        return createIndex(nRow, 0, kTopId);
    return createIndex(nRow, 0, quintptr(parent.row()) + 1);
}

QModelIndex COutlineModel::parent(const QModelIndex& child) const
{
    if (!child.isValid() || child.internalId() == kTopId)
        return {};
    return createIndex(int(child.internalId() - 1), 0, kTopId);
}

int COutlineModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return TopRowCount();
    if (parent.internalId() != kTopId || parent.row() >= TopRowCount())
        return 0;
    size_t nBegin = 0, nEnd = 0;
    ChildRange(parent.row(), nBegin, nEnd);
    return int(nEnd - nBegin);
}

int COutlineModel::columnCount(const QModelIndex& /*parent*/) const
{
    return 1;
}

bool COutlineModel::hasChildren(const QModelIndex& parent) const
{
    return rowCount(parent) > 0;
}

int COutlineModel::LabelOf(const QModelIndex& index) const
{
    if (!index.isValid() || index.model() != this)
        return -1;
    if (index.internalId() == kTopId)
        return index.row() < TopRowCount() ? TopLabel(index.row()) : -1;
    const int nParent = int(index.internalId() - 1);
    if (nParent >= TopRowCount())
        return -1;
    size_t nBegin = 0, nEnd = 0;
    ChildRange(nParent, nBegin, nEnd);
    const size_t n = nBegin + size_t(index.row());
    if (n >= nEnd)
        return -1;
    return IsFiltered() ? m_children[n] : int(n);
}

QModelIndex COutlineModel::IndexOfLabel(size_t nLabel) const
{
    if (nLabel >= m_nLabels)
        return {};
    if (!IsFiltered()) {
        if (nLabel < m_nPrefix)
            return createIndex(int(nLabel), 0, kTopId);
        // The global label at or above it: the first one is at m_nPrefix, not after nLabel.
        const auto it = std::upper_bound(m_globals.begin(), m_globals.end(), int(nLabel)) - 1;
        const int nTop = int(m_nPrefix) + int(it - m_globals.begin());
        if (size_t(*it) == nLabel)
            return createIndex(nTop, 0, kTopId);
        return createIndex(int(nLabel) - *it - 1, 0, quintptr(nTop) + 1);
    }
    const auto it = std::upper_bound(m_top.begin(), m_top.end(), int(nLabel));
    if (it == m_top.begin())
        return {};
    const int nTop = int(it - m_top.begin()) - 1;
    if (size_t(m_top[size_t(nTop)]) == nLabel)
        return createIndex(nTop, 0, kTopId);
    const auto first = m_children.begin() + ptrdiff_t(m_childBegin[size_t(nTop)]);
    const auto last = m_children.begin() + ptrdiff_t(m_childBegin[size_t(nTop) + 1]);
    const auto found = std::lower_bound(first, last, int(nLabel));
    if (found == last || size_t(*found) != nLabel)
        return {};
    return createIndex(int(found - first), 0, quintptr(nTop) + 1);
}

QVariant COutlineModel::data(const QModelIndex& index, int nRole) const
{
    const int nLabel = LabelOf(index);
    // Another reader's Sync may have changed the labels since the last update; the rows are
    // put right at the next one.
    if (nLabel < 0 || !m_pIndex || size_t(nLabel) >= m_pIndex->Labels().size())
        return {};
    const CLabel& label = m_pIndex->Labels()[size_t(nLabel)];
    switch (nRole) {
    case Qt::DisplayRole:
        return RowText(label);
    case Qt::ToolTipRole:
        return QStringLiteral("Line %1").arg(label.nLine + 1);
    case Qt::UserRole:
        return int(label.kind);
    case kLineRole:
        return label.nLine;
    default:
        return {};
    }
}

bool COutlineModel::Update()
{
    if (!m_pIndex || m_pIndex->Generation() == m_nGeneration)
        return false;
    // Completion, the tooltips and the label tools sync the index too, so more than one Sync
    // may have passed since the model last looked.
    const CLabelChange change = m_pIndex->ChangeSince(m_nGeneration);
    if (change.bAll) {
        beginResetModel();
        Build();
        endResetModel();
        return true;
    }
    m_nGeneration = m_pIndex->Generation();
    // Lines read again that hold the labels they held (most keys): the rows stay, and a filter
    // need not be applied again.
    if (change.nOldCount == 0 && change.nNewCount == 0)
        return false;
    if (!UpdateUnderOneGlobal(change.nFirst, change.nOldCount, change.nNewCount))
        UpdateLayout(change.nFirst, change.nOldCount, change.nNewCount);
    return true;
}

bool COutlineModel::UpdateUnderOneGlobal(size_t nFirst, size_t nOld, size_t nNew)
{
    if (IsFiltered())
        return false;
    const std::vector<CLabel>& labels = m_pIndex->Labels();
    // The global labels the change took and the ones it made: the same places when it only
    // renamed them (a key typed into a label), none for an edit among a global label's locals.
    const auto lo = std::lower_bound(m_globals.begin(), m_globals.end(), int(nFirst));
    const auto hi = std::lower_bound(lo, m_globals.end(), int(nFirst + nOld));
    const std::vector<int> made = GlobalsAmong(labels, nFirst, nNew);
    if (nOld == nNew && std::equal(lo, hi, made.begin(), made.end())) {
        for (size_t i = nFirst; i < nFirst + nNew; ++i) {
            const QModelIndex row = IndexOfLabel(i);
            emit dataChanged(row, row);
        }
        return true;
    }
    // Removed or added rows under one global label, which stays where it is.
    if (lo != hi || !made.empty() || m_globals.empty() || size_t(m_globals.front()) >= nFirst)
        return false;
    const ptrdiff_t k = (lo - m_globals.begin()) - 1;
    const QModelIndex parent = createIndex(int(m_nPrefix) + int(k), 0, kTopId);
    const int nRow = int(nFirst) - m_globals[size_t(k)] - 1;
    const int nShift = int(nNew) - int(nOld);
    const auto apply = [&] {
        for (auto it = m_globals.begin() + k + 1; it != m_globals.end(); ++it)
            *it += nShift;
        m_nLabels = labels.size();
    };
    if (nShift > 0) {
        beginInsertRows(parent, nRow + int(nOld), nRow + int(nNew) - 1);
        apply();
        endInsertRows();
    } else if (nShift < 0) {
        beginRemoveRows(parent, nRow + int(nNew), nRow + int(nOld) - 1);
        apply();
        endRemoveRows();
    }
    if (const size_t nCommon = std::min(nOld, nNew); nCommon > 0)
        emit dataChanged(index(nRow, 0, parent), index(nRow + int(nCommon) - 1, 0, parent));
    return true;
}

void COutlineModel::UpdateLayout(size_t nFirst, size_t nOld, size_t nNew)
{
    emit layoutAboutToBeChanged();
    const QModelIndexList from = persistentIndexList();
    std::vector<int> labelsOf;
    labelsOf.reserve(size_t(from.size()));
    for (const QModelIndex& index : from)
        labelsOf.push_back(LabelOf(index));

    const std::vector<CLabel>& labels = m_pIndex->Labels();
    const int nShift = int(nNew) - int(nOld);
    if (IsFiltered()) {
        Build();
    } else {
        const auto lo = std::lower_bound(m_globals.begin(), m_globals.end(), int(nFirst));
        const auto hi = std::lower_bound(lo, m_globals.end(), int(nFirst + nOld));
        for (auto it = hi; it != m_globals.end(); ++it)
            *it += nShift;
        const std::vector<int> made = GlobalsAmong(labels, nFirst, nNew);
        const auto at = m_globals.erase(lo, hi);
        m_globals.insert(at, made.begin(), made.end());
        m_nLabels = labels.size();
        m_nPrefix = m_globals.empty() ? m_nLabels : size_t(m_globals.front());
    }

    // A row keeps its label; a label of the lines read again keeps its place in them.
    QModelIndexList to;
    to.reserve(from.size());
    for (const int nLabel : labelsOf) {
        int nNewLabel = -1;
        if (nLabel >= 0 && size_t(nLabel) < nFirst)
            nNewLabel = nLabel;
        else if (nLabel >= 0 && size_t(nLabel) >= nFirst + nOld)
            nNewLabel = nLabel + nShift;
        else if (nLabel >= 0 && size_t(nLabel) - nFirst < nNew)
            nNewLabel = nLabel;
        to.append(nNewLabel >= 0 ? IndexOfLabel(size_t(nNewLabel)) : QModelIndex());
    }
    changePersistentIndexList(from, to);
    emit layoutChanged();
}

// ---- The dock ----------------------------------------------------------------------------------

const CommandEntry<COutlineDock> COutlineDock::kCommandMap[] = {
    {CMD_VIEW_OUTLINE, CMD_VIEW_OUTLINE, &COutlineDock::OnViewOutline, &COutlineDock::OnUpdateViewOutline},
};

COutlineDock::COutlineDock(CMainFrame* pFrame)
    : QDockWidget(QStringLiteral("Outline"), pFrame), m_pFrame(pFrame), m_pModel(new COutlineModel)
{
    setObjectName(QStringLiteral("Outline"));
    m_pModel->setParent(this);
    auto* pBody = new QWidget(this);
    auto* pLayout = new QVBoxLayout(pBody);
    pLayout->setContentsMargins(2, 2, 2, 2);
    pLayout->setSpacing(2);
    m_pFilter = new QLineEdit(pBody);
    m_pFilter->setPlaceholderText(QStringLiteral("Filter"));
    m_pFilter->setClearButtonEnabled(true);
    m_pFilter->installEventFilter(this);
    m_pTree = new COutlineTree(pBody);
    m_pTree->setHeaderHidden(true);
    // Every row is one line of text: the tree need not measure 262,000 of them.
    m_pTree->setUniformRowHeights(true);
    m_pTree->setModel(m_pModel);
    m_pTree->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    pLayout->addWidget(m_pFilter);
    pLayout->addWidget(m_pTree);
    setWidget(pBody);

    connect(m_pTree, &QTreeView::clicked, this, &COutlineDock::GoToRow);
    connect(m_pTree, &QTreeView::activated, this, &COutlineDock::GoToRow);
    connect(m_pFilter, &QLineEdit::textChanged, this, &COutlineDock::OnFilterChanged);
    connect(m_pFilter, &QLineEdit::returnPressed, this, [this] {
        const QModelIndex current = m_pTree->currentIndex();
        GoToRow(current.isValid() ? current : m_pModel->index(0, 0));
    });
    connect(this, &QDockWidget::visibilityChanged, this, [this](bool bVisible) {
        if (bVisible)
            OnIdleUpdate();
    });

    pFrame->addDockWidget(Qt::LeftDockWidgetArea, this);
    setVisible(AfxGetProfile().GetProfileInt(kOutlineSection, kVisibleEntry, 0) != 0);
}

bool COutlineDock::OnCmdMsg(unsigned nID, CCmdUI* pCmdUI)
{
    return DispatchCommandMap<COutlineDock>(this, kCommandMap, nID, pCmdUI);
}

void COutlineDock::OnViewOutline(unsigned /*nID*/)
{
    SetShown(isHidden());
}

void COutlineDock::OnUpdateViewOutline(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(true);
    pCmdUI->SetCheck(isHidden() ? 0 : 1);
}

void COutlineDock::SetShown(bool bShown)
{
    setVisible(bShown);
    AfxGetProfile().WriteProfileInt(kOutlineSection, kVisibleEntry, bShown ? 1 : 0);
    if (bShown)
        OnIdleUpdate();
}

void COutlineDock::closeEvent(QCloseEvent* pEvent)
{
    QDockWidget::closeEvent(pEvent);
    if (pEvent->isAccepted())
        AfxGetProfile().WriteProfileInt(kOutlineSection, kVisibleEntry, 0);
}

bool COutlineDock::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    // Down from the filter field goes on into the list.
    if (pWatched == m_pFilter && pEvent->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(pEvent)->key() == Qt::Key_Down) {
        m_pTree->setFocus();
        if (!m_pTree->currentIndex().isValid())
            m_pTree->setCurrentIndex(m_pModel->index(0, 0));
        return true;
    }
    return QDockWidget::eventFilter(pWatched, pEvent);
}

void COutlineDock::OnDocumentClosing(CSampleDoc* pDoc)
{
    if (pDoc == m_pDocument)
        Attach(nullptr);
}

void COutlineDock::Attach(CSampleDoc* pDoc)
{
    m_pDocument = pDoc;
    CLabelIndex* pIndex = pDoc ? pDoc->GetLabelIndex() : nullptr;
    if (pIndex)
        pIndex->Sync();
    m_pModel->SetIndex(pIndex);
    if (m_pModel->IsFiltered())
        static_cast<COutlineTree*>(m_pTree)->ExpandEveryParent();
    m_nFollowedLine = -1;
}

void COutlineDock::OnIdleUpdate()
{
    if (isHidden())
        return;
    CSampleDoc* pDoc = m_pFrame->GetActiveDocument();
    if (pDoc != m_pDocument) {
        Attach(pDoc);
    } else if (pDoc) {
        CLabelIndex* pIndex = pDoc->GetLabelIndex();
        pIndex->Sync();
        if (m_pModel->Update() && m_pModel->IsFiltered())
            static_cast<COutlineTree*>(m_pTree)->ExpandEveryParent();
    }
    FollowCaret(false);
}

void COutlineDock::FollowCaret(bool bForce)
{
    const CLabelIndex* pIndex = m_pModel->Index();
    CPaneView* pView = m_pFrame->GetActiveView();
    if (!pIndex || !pView)
        return;
    const int nLine = pView->CaretPosition().y;
    if (!bForce && nLine == m_nFollowedLine && pIndex->Generation() == m_nFollowedGeneration)
        return;
    m_nFollowedLine = nLine;
    m_nFollowedGeneration = pIndex->Generation();
    // The last label at or above the caret's line.
    const std::vector<CLabel>& labels = pIndex->Labels();
    const auto it = std::upper_bound(labels.begin(), labels.end(), nLine,
                                     [](int n, const CLabel& label) { return n < label.nLine; });
    const QModelIndex row = it == labels.begin() ? QModelIndex() : m_pModel->IndexOfLabel(size_t(it - labels.begin()) - 1);
    QItemSelectionModel* pSelection = m_pTree->selectionModel();
    if (!row.isValid()) {
        pSelection->clear();
        return;
    }
    // A key that leaves the caret under the same label leaves the list as the user scrolled it.
    if (pSelection->currentIndex() == row && pSelection->isSelected(row))
        return;
    pSelection->setCurrentIndex(row, QItemSelectionModel::ClearAndSelect);
    m_pTree->scrollTo(row);
}

void COutlineDock::GoToRow(const QModelIndex& index)
{
    const CLabelIndex* pIndex = m_pModel->Index();
    const int nLabel = m_pModel->LabelOf(index);
    CChildFrame* pFrame = m_pFrame->GetActiveFrame();
    if (!pIndex || nLabel < 0 || size_t(nLabel) >= pIndex->Labels().size() || !pFrame)
        return;
    if (CPaneView* pView = pFrame->GetActiveView())
        pView->JumpToLine(pIndex->Labels()[size_t(nLabel)].nLine);
    pFrame->FocusActivePane();
    m_pFrame->ScheduleIdleUpdate();
}

void COutlineDock::OnFilterChanged(const QString& text)
{
    m_pModel->SetFilter(text);
    if (m_pModel->IsFiltered())
        static_cast<COutlineTree*>(m_pTree)->ExpandEveryParent();
    FollowCaret(true);
}
