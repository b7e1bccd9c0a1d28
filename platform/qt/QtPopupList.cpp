// The Qt popup list: a QListView over a model that asks the source for each row it paints, so
// that a list of a few hundred thousand rows costs no more to show than one of ten.
#include "platform/qt/QtPopupList.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QFontMetrics>
#include <QListView>
#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>

namespace {

constexpr int kMostVisibleRows = 10;
constexpr int kMinWidthChars = 24;
constexpr int kMaxWidthChars = 60;
// Rows measured for the width: enough for what shows first, few enough to stay fast.
constexpr int kMeasuredRows = 200;

}  // namespace

class QtPopupListModel final : public QAbstractListModel {
public:
    explicit QtPopupListModel(CPopupListSource& source, QObject* pParent) : QAbstractListModel(pParent), m_source(source) {}

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : m_nRows;
    }
    QVariant data(const QModelIndex& index, int nRole) const override
    {
        if (nRole != Qt::DisplayRole || !index.isValid() || index.row() >= m_nRows)
            return QVariant();
        const std::string_view text = m_source.PopupRowText(index.row());
        return QString::fromUtf8(text.data(), qsizetype(text.size()));
    }
    // The source's rows changed: read their count again.
    void Reload()
    {
        beginResetModel();
        m_nRows = std::max(0, m_source.PopupRowCount());
        endResetModel();
    }
    int Rows() const { return m_nRows; }

private:
    CPopupListSource& m_source;
    int m_nRows = 0;
};

QtPopupList::QtPopupList(QWidget* pOwner, CPopupListSource& source)
    : m_pOwner(pOwner), m_source(source), m_pModel(new QtPopupListModel(source, this))
{
    m_pList = new QListView(pOwner->window());
    m_pList->setObjectName(QStringLiteral("completionList"));
    m_pList->setModel(m_pModel);
    // Every row is as high as the first: the view lays out no row it does not paint.
    m_pList->setUniformItemSizes(true);
    m_pList->setFocusPolicy(Qt::NoFocus);
    m_pList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pList->setFont(pOwner->font());
    m_pList->hide();
    QObject::connect(m_pList, &QListView::clicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            m_source.OnPopupRowChosen(index.row());
    });
}

QtPopupList::~QtPopupList()
{
    Hide();
    delete m_pList.data();
}

void QtPopupList::Show(const CRect& rcAnchor)
{
    if (!m_pList || !m_pOwner)
        return;
    m_pModel->Reload();
    const int nRows = m_pModel->Rows();
    const QFontMetrics metrics(m_pList->font());
    int nWidthChars = kMinWidthChars;
    for (int nRow = 0; nRow < std::min(nRows, kMeasuredRows); ++nRow)
        nWidthChars = std::max(nWidthChars, int(m_source.PopupRowText(nRow).size()) + 2);
    nWidthChars = std::min(nWidthChars, kMaxWidthChars);
    const int nRowHeight = std::max(metrics.height() + 2, m_pList->sizeHintForRow(0));
    const int nFrame = 2 * m_pList->frameWidth();
    const int nWidth = nWidthChars * metrics.averageCharWidth() + nFrame + m_pList->verticalScrollBar()->sizeHint().width();
    const int nHeight = std::clamp(nRows, 1, kMostVisibleRows) * nRowHeight + nFrame;

    QWidget* pTop = m_pList->parentWidget();
    QPoint ptBelow = m_pOwner->mapTo(pTop, QPoint(rcAnchor.left, rcAnchor.bottom));
    const QPoint ptAbove = m_pOwner->mapTo(pTop, QPoint(rcAnchor.left, rcAnchor.top));
    if (ptBelow.y() + nHeight > pTop->height() && ptAbove.y() - nHeight >= 0)
        ptBelow.setY(ptAbove.y() - nHeight);
    ptBelow.setX(std::clamp(ptBelow.x(), 0, std::max(0, pTop->width() - nWidth)));
    m_pList->setGeometry(ptBelow.x(), ptBelow.y(), nWidth, nHeight);
    SetCurrentRow(0);
    m_bDismissed = false;
    m_pList->show();
    m_pList->raise();
    if (!m_bFiltering) {
        qApp->installEventFilter(this);
        m_bFiltering = true;
    }
}

void QtPopupList::Hide()
{
    if (m_bFiltering) {
        qApp->removeEventFilter(this);
        m_bFiltering = false;
    }
    if (m_pList)
        m_pList->hide();
}

bool QtPopupList::IsVisible() const
{
    return m_pList && m_pList->isVisible();
}

void QtPopupList::SetCurrentRow(int nRow)
{
    if (!m_pList || nRow < 0 || nRow >= m_pModel->Rows())
        return;
    const QModelIndex index = m_pModel->index(nRow);
    m_pList->setCurrentIndex(index);
    m_pList->scrollTo(index);
}

int QtPopupList::VisibleRowCount() const
{
    if (!m_pList)
        return 1;
    const int nRowHeight = std::max(1, m_pList->sizeHintForRow(0));
    return std::max(1, m_pList->viewport()->height() / nRowHeight);
}

bool QtPopupList::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    // A press goes to the widget under it and on to each parent that does not take it: the
    // source hears of the first only, once per showing.
    if (pEvent->type() == QEvent::MouseButtonPress && !m_bDismissed && m_pList && m_pList->isVisible()) {
        auto* pWidget = qobject_cast<QWidget*>(pWatched);
        if (pWidget && pWidget != m_pList && !m_pList->isAncestorOf(pWidget)) {
            m_bDismissed = true;
            m_source.OnPopupDismissed();
        }
    }
    return QObject::eventFilter(pWatched, pEvent);
}
