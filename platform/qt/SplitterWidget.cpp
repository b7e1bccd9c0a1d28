// The dynamic splitter: a grid of ViewHost panes with one shared vertical bar per row, one
// shared horizontal bar per column, split boxes at the ends of the first bars, and dividers
// that move on release and remove their row or column when dropped near the edge.
#include "platform/qt/SplitterWidget.h"

#include "platform/qt/ViewHost.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// The thickness of a divider between two rows or columns of panes.
constexpr int kDividerSize = 6;
// The length of a split box along its bar.
constexpr int kSplitBoxSize = 7;

// The handle at the end of a bar that the user drags into the window to split it.
class SplitBox : public QWidget {
public:
    SplitBox(Qt::CursorShape cursor, const char* pszName, QWidget* pParent) : QWidget(pParent)
    {
        setObjectName(QString::fromLatin1(pszName));
        setCursor(cursor);
    }

protected:
    void paintEvent(QPaintEvent* pEvent) override
    {
        (void)pEvent;
        QPainter painter(this);
        QStyleOptionButton option;
        option.initFrom(this);
        option.state |= QStyle::State_Raised;
        style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &option, &painter, this);
    }
};

// The band that shows where a divider goes while the user drags it or a split box.
QWidget* MakeTracker(QWidget* pParent)
{
    auto* pTracker = new QWidget(pParent);
    pTracker->setAttribute(Qt::WA_TransparentForMouseEvents);
    pTracker->setAutoFillBackground(true);
    QPalette palette = pTracker->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Dark));
    pTracker->setPalette(palette);
    pTracker->hide();
    return pTracker;
}

}  // namespace

// The widget that lays out the panes, bars and split boxes inside the splitter and takes the
// mouse on the dividers.
struct SplitterWidget::Impl : QWidget {
    Impl(SplitterWidget& self, ViewFactory makeView, PaneSetup setupPane);

    // ---- Geometry ---------------------------------------------------------------------------
    int BarExtent() const { return style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this); }
    // The panes and dividers: everything left of the vertical bars and above the horizontal ones.
    int AreaWidth() const { return std::max(width() - BarExtent(), 0); }
    int AreaHeight() const { return std::max(height() - BarExtent(), 0); }
    // Where the divider starts (the first row's height) as the current size allows.
    int RowDividerPos() const { return std::clamp(m_nRowSplit, 0, std::max(AreaHeight() - kDividerSize, 0)); }
    int ColumnDividerPos() const
    {
        return std::clamp(m_nColumnSplit, 0, std::max(AreaWidth() - kDividerSize, 0));
    }
    // Top and height of a row, left and width of a column.
    std::pair<int, int> RowSpan(int nRow) const;
    std::pair<int, int> ColumnSpan(int nColumn) const;
    void Layout();

    // ---- Panes ------------------------------------------------------------------------------
    SharedScrollBar* NewBar(Qt::Orientation orientation);
    std::vector<ViewHost*> Sharers(const SharedScrollBar& bar) const;
    // A pane at (nRow, nColumn) in the grid, made and set up but not yet given its initial
    // update; null when its view cannot be made.
    ViewHost* CreatePane(int nRow, int nColumn);
    void DestroyPane(ViewHost* pHost);
    // Gives every pane its identifier and bars after the grid changed.
    void Renumber();
    bool SplitRow(int y);
    bool SplitColumn(int x);
    void DeleteRow(int nRow);
    void DeleteColumn(int nColumn);
    void DestroyPanes();

    // ---- The active pane --------------------------------------------------------------------
    void SetActive(ViewHost* pHost);
    // Before a row or column goes: the pane beside the active one takes over, and the focus
    // when the active one had it.
    void HandOverActive(ViewHost* pTo);
    std::vector<ViewHost*> PanesInOrder() const;
    void ActivateNext(bool bPrevious);

    // ---- Dragging ---------------------------------------------------------------------------
    enum class Drag { None, RowBox, ColumnBox, Divider };
    // Which dividers lie under a point of this widget.
    std::pair<bool, bool> HitDividers(const QPoint& pt) const;
    void BeginDrag(Drag drag, const QPoint& pt, bool bRows, bool bColumns);
    void TrackDrag(const QPoint& pt);
    void EndDrag(const QPoint& pt);
    // Where the dragged divider would start for the mouse at pt.
    int DraggedRowPos(const QPoint& pt) const { return pt.y() - m_ptGrab.y(); }
    int DraggedColumnPos(const QPoint& pt) const { return pt.x() - m_ptGrab.x(); }

    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;
    void changeEvent(QEvent* pEvent) override;
    void paintEvent(QPaintEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;

    SplitterWidget& m_self;
    ViewFactory m_makeView;
    PaneSetup m_setupPane;

    int m_nRows = 1;
    int m_nColumns = 1;
    ViewHost* m_apPanes[kMaxRows][kMaxColumns] = {};
    SharedScrollBar* m_apVertBars[kMaxRows] = {};
    SharedScrollBar* m_apHorzBars[kMaxColumns] = {};
    // The height of the first row (width of the first column) while there are two.
    int m_nRowSplit = 0;
    int m_nColumnSplit = 0;

    QWidget* m_pRowBox = nullptr;
    QWidget* m_pColumnBox = nullptr;
    QWidget* m_pRowTracker = nullptr;
    QWidget* m_pColumnTracker = nullptr;

    ViewHost* m_pActive = nullptr;
    bool m_bDestroying = false;

    Drag m_drag = Drag::None;
    bool m_bDragRows = false;
    bool m_bDragColumns = false;
    // Where in the divider the mouse took hold of it.
    QPoint m_ptGrab;
};

SplitterWidget::Impl::Impl(SplitterWidget& self, ViewFactory makeView, PaneSetup setupPane)
    : QWidget(&self), m_self(self), m_makeView(std::move(makeView)), m_setupPane(std::move(setupPane))
{
    setAutoFillBackground(true);
    setMouseTracking(true);
    m_pRowBox = new SplitBox(Qt::SplitVCursor, "rowSplitBox", this);
    m_pColumnBox = new SplitBox(Qt::SplitHCursor, "columnSplitBox", this);
    m_pRowBox->installEventFilter(this);
    m_pColumnBox->installEventFilter(this);
    m_apVertBars[0] = NewBar(Qt::Vertical);
    m_apHorzBars[0] = NewBar(Qt::Horizontal);
    m_pRowTracker = MakeTracker(this);
    m_pColumnTracker = MakeTracker(this);
}

// ---- Geometry -----------------------------------------------------------------------------------

std::pair<int, int> SplitterWidget::Impl::RowSpan(int nRow) const
{
    const int nHeight = AreaHeight();
    if (m_nRows < 2)
        return {0, nHeight};
    const int nDivider = RowDividerPos();
    if (nRow == 0)
        return {0, nDivider};
    return {nDivider + kDividerSize, std::max(nHeight - nDivider - kDividerSize, 0)};
}

std::pair<int, int> SplitterWidget::Impl::ColumnSpan(int nColumn) const
{
    const int nWidth = AreaWidth();
    if (m_nColumns < 2)
        return {0, nWidth};
    const int nDivider = ColumnDividerPos();
    if (nColumn == 0)
        return {0, nDivider};
    return {nDivider + kDividerSize, std::max(nWidth - nDivider - kDividerSize, 0)};
}

void SplitterWidget::Impl::Layout()
{
    const int nExtent = BarExtent();
    const int nAreaWidth = AreaWidth();
    const int nAreaHeight = AreaHeight();
    for (int r = 0; r < m_nRows; ++r) {
        const auto [nTop, nHeight] = RowSpan(r);
        for (int c = 0; c < m_nColumns; ++c) {
            const auto [nLeft, nWidth] = ColumnSpan(c);
            if (ViewHost* pHost = m_apPanes[r][c])
                pHost->setGeometry(nLeft, nTop, nWidth, nHeight);
        }
        // The row split box sits above the first vertical bar while the window can be split.
        int nBox = 0;
        if (r == 0 && m_nRows < kMaxRows) {
            nBox = std::min(kSplitBoxSize, nHeight);
            m_pRowBox->setGeometry(nAreaWidth, 0, nExtent, nBox);
        }
        m_apVertBars[r]->setGeometry(nAreaWidth, nTop + nBox, nExtent, nHeight - nBox);
    }
    m_pRowBox->setVisible(m_nRows < kMaxRows);

    for (int c = 0; c < m_nColumns; ++c) {
        const auto [nLeft, nWidth] = ColumnSpan(c);
        int nBox = 0;
        if (c == 0 && m_nColumns < kMaxColumns) {
            nBox = std::min(kSplitBoxSize, nWidth);
            m_pColumnBox->setGeometry(0, nAreaHeight, nBox, nExtent);
        }
        m_apHorzBars[c]->setGeometry(nLeft + nBox, nAreaHeight, nWidth - nBox, nExtent);
    }
    m_pColumnBox->setVisible(m_nColumns < kMaxColumns);
    update();
}

void SplitterWidget::Impl::resizeEvent(QResizeEvent* pEvent)
{
    QWidget::resizeEvent(pEvent);
    Layout();
}

void SplitterWidget::Impl::changeEvent(QEvent* pEvent)
{
    QWidget::changeEvent(pEvent);
    if (pEvent->type() == QEvent::StyleChange)
        Layout();
}

void SplitterWidget::Impl::paintEvent(QPaintEvent* pEvent)
{
    (void)pEvent;
    QPainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    if (m_nRows == 2) {
        option.rect = QRect(0, RowDividerPos(), width(), kDividerSize);
        option.state &= ~QStyle::State_Horizontal;
        style()->drawControl(QStyle::CE_Splitter, &option, &painter, this);
    }
    if (m_nColumns == 2) {
        option.rect = QRect(ColumnDividerPos(), 0, kDividerSize, height());
        option.state |= QStyle::State_Horizontal;
        style()->drawControl(QStyle::CE_Splitter, &option, &painter, this);
    }
}

// ---- Panes --------------------------------------------------------------------------------------

SharedScrollBar* SplitterWidget::Impl::NewBar(Qt::Orientation orientation)
{
    auto* pBar = new SharedScrollBar(
        orientation, [this](const SharedScrollBar& bar) { return Sharers(bar); }, this);
    pBar->show();
    return pBar;
}

std::vector<ViewHost*> SplitterWidget::Impl::Sharers(const SharedScrollBar& bar) const
{
    std::vector<ViewHost*> hosts;
    for (int r = 0; r < m_nRows; ++r)
        for (int c = 0; c < m_nColumns; ++c)
            if (m_apPanes[r][c] && (m_apVertBars[r] == &bar || m_apHorzBars[c] == &bar))
                hosts.push_back(m_apPanes[r][c]);
    return hosts;
}

ViewHost* SplitterWidget::Impl::CreatePane(int nRow, int nColumn)
{
    std::unique_ptr<CView> pView = m_makeView ? m_makeView() : nullptr;
    if (!pView)
        return nullptr;
    auto* pHost = new ViewHost(std::move(pView), this);
    if (!pHost->IsCreated()) {
        delete pHost;
        return nullptr;
    }
    if (m_setupPane)
        m_setupPane(*pHost->GetView());
    pHost->SetSplitterPane(&m_self, IdFromRowCol(nRow, nColumn));
    pHost->SetSharedScrollBars(m_apVertBars[nRow], m_apHorzBars[nColumn]);
    pHost->installEventFilter(this);
    m_apPanes[nRow][nColumn] = pHost;
    return pHost;
}

void SplitterWidget::Impl::DestroyPane(ViewHost* pHost)
{
    if (!pHost)
        return;
    pHost->removeEventFilter(this);
    if (m_pActive == pHost) {
        m_pActive = nullptr;
        m_self.setFocusProxy(nullptr);
    }
    // The view detaches from its buffer in its OnDestroy, while its window is still there.
    delete pHost;
}

void SplitterWidget::Impl::Renumber()
{
    for (int r = 0; r < m_nRows; ++r)
        for (int c = 0; c < m_nColumns; ++c)
            if (ViewHost* pHost = m_apPanes[r][c]) {
                pHost->SetSplitterPane(&m_self, IdFromRowCol(r, c));
                pHost->SetSharedScrollBars(m_apVertBars[r], m_apHorzBars[c]);
            }
}

bool SplitterWidget::Impl::SplitRow(int y)
{
    if (m_nRows >= kMaxRows || y < kMinPaneSize || AreaHeight() - y - kDividerSize < kMinPaneSize)
        return false;
    m_apVertBars[1] = NewBar(Qt::Vertical);
    m_nRows = 2;
    m_nRowSplit = y;
    ViewHost* apNew[kMaxColumns] = {};
    for (int c = 0; c < m_nColumns; ++c) {
        apNew[c] = CreatePane(1, c);
        if (!apNew[c]) {
            for (int i = 0; i < c; ++i) {
                m_apPanes[1][i] = nullptr;
                DestroyPane(apNew[i]);
            }
            delete m_apVertBars[1];
            m_apVertBars[1] = nullptr;
            m_nRows = 1;
            return false;
        }
    }
    Layout();
    // Left to right: the pane in the second column copies the first one's top line.
    for (int c = 0; c < m_nColumns; ++c)
        apNew[c]->show();
    for (int c = 0; c < m_nColumns; ++c)
        apNew[c]->InitialUpdate();
    return true;
}

bool SplitterWidget::Impl::SplitColumn(int x)
{
    if (m_nColumns >= kMaxColumns || x < kMinPaneSize || AreaWidth() - x - kDividerSize < kMinPaneSize)
        return false;
    m_apHorzBars[1] = NewBar(Qt::Horizontal);
    m_nColumns = 2;
    m_nColumnSplit = x;
    ViewHost* apNew[kMaxRows] = {};
    for (int r = 0; r < m_nRows; ++r) {
        apNew[r] = CreatePane(r, 1);
        if (!apNew[r]) {
            for (int i = 0; i < r; ++i) {
                m_apPanes[i][1] = nullptr;
                DestroyPane(apNew[i]);
            }
            delete m_apHorzBars[1];
            m_apHorzBars[1] = nullptr;
            m_nColumns = 1;
            return false;
        }
    }
    Layout();
    // Top to bottom: the pane in the second row copies the first one's first column.
    for (int r = 0; r < m_nRows; ++r)
        apNew[r]->show();
    for (int r = 0; r < m_nRows; ++r)
        apNew[r]->InitialUpdate();
    return true;
}

void SplitterWidget::Impl::HandOverActive(ViewHost* pTo)
{
    const bool bHadFocus = m_pActive && m_pActive->hasFocus();
    SetActive(pTo);
    if (bHadFocus && pTo)
        pTo->setFocus(Qt::OtherFocusReason);
}

void SplitterWidget::Impl::DeleteRow(int nRow)
{
    if (m_nRows < 2 || nRow < 0 || nRow >= m_nRows)
        return;
    const int nKeep = 1 - nRow;
    for (int c = 0; c < m_nColumns; ++c)
        if (m_pActive && m_pActive == m_apPanes[nRow][c])
            HandOverActive(m_apPanes[nKeep][c]);

    ViewHost* apGone[kMaxColumns] = {};
    for (int c = 0; c < m_nColumns; ++c)
        apGone[c] = std::exchange(m_apPanes[nRow][c], nullptr);
    for (ViewHost* pHost : apGone)
        DestroyPane(pHost);
    delete m_apVertBars[nRow];

    for (int c = 0; c < m_nColumns; ++c) {
        m_apPanes[0][c] = m_apPanes[nKeep][c];
        m_apPanes[1][c] = nullptr;
    }
    m_apVertBars[0] = m_apVertBars[nKeep];
    m_apVertBars[1] = nullptr;
    m_nRows = 1;
    Renumber();
    Layout();
}

void SplitterWidget::Impl::DeleteColumn(int nColumn)
{
    if (m_nColumns < 2 || nColumn < 0 || nColumn >= m_nColumns)
        return;
    const int nKeep = 1 - nColumn;
    for (int r = 0; r < m_nRows; ++r)
        if (m_pActive && m_pActive == m_apPanes[r][nColumn])
            HandOverActive(m_apPanes[r][nKeep]);

    ViewHost* apGone[kMaxRows] = {};
    for (int r = 0; r < m_nRows; ++r)
        apGone[r] = std::exchange(m_apPanes[r][nColumn], nullptr);
    for (ViewHost* pHost : apGone)
        DestroyPane(pHost);
    delete m_apHorzBars[nColumn];

    for (int r = 0; r < m_nRows; ++r) {
        m_apPanes[r][0] = m_apPanes[r][nKeep];
        m_apPanes[r][1] = nullptr;
    }
    m_apHorzBars[0] = m_apHorzBars[nKeep];
    m_apHorzBars[1] = nullptr;
    m_nColumns = 1;
    Renumber();
    Layout();
}

void SplitterWidget::Impl::DestroyPanes()
{
    m_bDestroying = true;
    m_self.setFocusProxy(nullptr);
    m_pActive = nullptr;
    std::vector<ViewHost*> hosts = PanesInOrder();
    for (auto& row : m_apPanes)
        for (ViewHost*& pHost : row)
            pHost = nullptr;
    for (ViewHost* pHost : hosts)
        DestroyPane(pHost);
}

// ---- The active pane ----------------------------------------------------------------------------

void SplitterWidget::Impl::SetActive(ViewHost* pHost)
{
    if (pHost == m_pActive || m_bDestroying)
        return;
    m_pActive = pHost;
    // Focus given to the splitter (by its document window, say) goes to the active pane.
    m_self.setFocusProxy(pHost);
    emit m_self.activePaneChanged(pHost);
}

std::vector<ViewHost*> SplitterWidget::Impl::PanesInOrder() const
{
    std::vector<ViewHost*> hosts;
    for (int r = 0; r < m_nRows; ++r)
        for (int c = 0; c < m_nColumns; ++c)
            if (m_apPanes[r][c])
                hosts.push_back(m_apPanes[r][c]);
    return hosts;
}

void SplitterWidget::Impl::ActivateNext(bool bPrevious)
{
    const std::vector<ViewHost*> hosts = PanesInOrder();
    if (hosts.empty())
        return;
    const auto it = std::find(hosts.begin(), hosts.end(), m_pActive);
    const int n = int(hosts.size());
    int i = 0;
    if (it != hosts.end())
        i = (int(it - hosts.begin()) + (bPrevious ? n - 1 : 1)) % n;
    SetActive(hosts[size_t(i)]);
    hosts[size_t(i)]->setFocus(Qt::OtherFocusReason);
}

// ---- Dragging -----------------------------------------------------------------------------------

std::pair<bool, bool> SplitterWidget::Impl::HitDividers(const QPoint& pt) const
{
    const bool bRow = m_nRows == 2 && pt.y() >= RowDividerPos() && pt.y() < RowDividerPos() + kDividerSize;
    const bool bColumn =
        m_nColumns == 2 && pt.x() >= ColumnDividerPos() && pt.x() < ColumnDividerPos() + kDividerSize;
    return {bRow, bColumn};
}

void SplitterWidget::Impl::BeginDrag(Drag drag, const QPoint& pt, bool bRows, bool bColumns)
{
    m_drag = drag;
    m_bDragRows = bRows;
    m_bDragColumns = bColumns;
    if (drag == Drag::Divider)
        m_ptGrab = QPoint(pt.x() - ColumnDividerPos(), pt.y() - RowDividerPos());
    else
        // A divider made from a split box is centred on the mouse.
        m_ptGrab = QPoint(kDividerSize / 2, kDividerSize / 2);
    TrackDrag(pt);
    if (m_bDragRows)
        m_pRowTracker->show();
    if (m_bDragColumns)
        m_pColumnTracker->show();
}

void SplitterWidget::Impl::TrackDrag(const QPoint& pt)
{
    if (m_bDragRows) {
        const int y = std::clamp(DraggedRowPos(pt), 0, std::max(AreaHeight() - kDividerSize, 0));
        m_pRowTracker->setGeometry(0, y, AreaWidth(), kDividerSize);
        m_pRowTracker->raise();
    }
    if (m_bDragColumns) {
        const int x = std::clamp(DraggedColumnPos(pt), 0, std::max(AreaWidth() - kDividerSize, 0));
        m_pColumnTracker->setGeometry(x, 0, kDividerSize, AreaHeight());
        m_pColumnTracker->raise();
    }
}

void SplitterWidget::Impl::EndDrag(const QPoint& pt)
{
    const Drag drag = std::exchange(m_drag, Drag::None);
    m_pRowTracker->hide();
    m_pColumnTracker->hide();
    const bool bInside = rect().contains(pt);
    switch (drag) {
    case Drag::None:
        break;
    case Drag::RowBox:
        // Dropped back on the bars or outside the window: no split.
        if (bInside && pt.y() < AreaHeight())
            SplitRow(DraggedRowPos(pt));
        break;
    case Drag::ColumnBox:
        if (bInside && pt.x() < AreaWidth())
            SplitColumn(DraggedColumnPos(pt));
        break;
    case Drag::Divider:
        // A divider dropped so close to an edge that a pane would be smaller than the minimum
        // removes that pane's row or column; elsewhere it moves there.
        if (m_bDragRows) {
            const int y = DraggedRowPos(pt);
            if (y < kMinPaneSize)
                DeleteRow(0);
            else if (AreaHeight() - y - kDividerSize < kMinPaneSize)
                DeleteRow(1);
            else
                m_nRowSplit = y;
        }
        if (m_bDragColumns) {
            const int x = DraggedColumnPos(pt);
            if (x < kMinPaneSize)
                DeleteColumn(0);
            else if (AreaWidth() - x - kDividerSize < kMinPaneSize)
                DeleteColumn(1);
            else
                m_nColumnSplit = x;
        }
        Layout();
        break;
    }
}

void SplitterWidget::Impl::mousePressEvent(QMouseEvent* pEvent)
{
    const auto [bRow, bColumn] = HitDividers(pEvent->position().toPoint());
    if (pEvent->button() != Qt::LeftButton || (!bRow && !bColumn) || m_drag != Drag::None) {
        QWidget::mousePressEvent(pEvent);
        return;
    }
    BeginDrag(Drag::Divider, pEvent->position().toPoint(), bRow, bColumn);
    pEvent->accept();
}

void SplitterWidget::Impl::mouseMoveEvent(QMouseEvent* pEvent)
{
    const QPoint pt = pEvent->position().toPoint();
    if (m_drag == Drag::Divider) {
        TrackDrag(pt);
        return;
    }
    const auto [bRow, bColumn] = HitDividers(pt);
    if (bRow && bColumn)
        setCursor(Qt::SizeAllCursor);
    else if (bRow)
        setCursor(Qt::SplitVCursor);
    else if (bColumn)
        setCursor(Qt::SplitHCursor);
    else
        unsetCursor();
}

void SplitterWidget::Impl::mouseReleaseEvent(QMouseEvent* pEvent)
{
    if (m_drag != Drag::Divider || pEvent->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(pEvent);
        return;
    }
    EndDrag(pEvent->position().toPoint());
}

bool SplitterWidget::Impl::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pEvent->type() == QEvent::FocusIn) {
        if (auto* pHost = qobject_cast<ViewHost*>(pWatched))
            SetActive(pHost);
        return false;
    }
    if (pWatched != m_pRowBox && pWatched != m_pColumnBox)
        return false;
    // A split box has the mouse from the press on, so its events follow the whole drag.
    const Drag box = pWatched == m_pRowBox ? Drag::RowBox : Drag::ColumnBox;
    auto* pBox = static_cast<QWidget*>(pWatched);
    switch (pEvent->type()) {
    case QEvent::MouseButtonPress: {
        auto* pMouse = static_cast<QMouseEvent*>(pEvent);
        if (pMouse->button() == Qt::LeftButton && m_drag == Drag::None)
            BeginDrag(box, pBox->mapTo(this, pMouse->position().toPoint()), box == Drag::RowBox,
                      box == Drag::ColumnBox);
        return true;
    }
    case QEvent::MouseMove:
        if (m_drag == box)
            TrackDrag(pBox->mapTo(this, static_cast<QMouseEvent*>(pEvent)->position().toPoint()));
        return true;
    case QEvent::MouseButtonRelease: {
        auto* pMouse = static_cast<QMouseEvent*>(pEvent);
        if (pMouse->button() == Qt::LeftButton && m_drag == box)
            EndDrag(pBox->mapTo(this, pMouse->position().toPoint()));
        return true;
    }
    default:
        return false;
    }
}

// ---- SplitterWidget -----------------------------------------------------------------------------

SplitterWidget::SplitterWidget(ViewFactory makeView, PaneSetup setupPane, QWidget* pParent)
    : QWidget(pParent), m_pImpl(std::make_unique<Impl>(*this, std::move(makeView), std::move(setupPane)))
{
    // The signal's argument is known here, so queued connections and spies can carry it.
    qRegisterMetaType<ViewHost*>();
    auto* pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->setSpacing(0);
    pLayout->addWidget(m_pImpl.get());

    if (ViewHost* pHost = m_pImpl->CreatePane(0, 0)) {
        m_pImpl->Layout();
        pHost->show();
        m_pImpl->SetActive(pHost);
        pHost->InitialUpdate();
    }
    m_pImpl->Layout();
}

SplitterWidget::~SplitterWidget()
{
    // The panes go while the splitter is whole: their views may still ask it about their
    // siblings as they detach.
    m_pImpl->DestroyPanes();
}

int SplitterWidget::GetRowCount() const
{
    return m_pImpl->m_nRows;
}

int SplitterWidget::GetColumnCount() const
{
    return m_pImpl->m_nColumns;
}

CView* SplitterWidget::GetPane(int nRow, int nColumn) const
{
    ViewHost* pHost = PaneHost(nRow, nColumn);
    return pHost ? pHost->GetView() : nullptr;
}

ViewHost* SplitterWidget::PaneHost(int nRow, int nColumn) const
{
    if (nRow < 0 || nRow >= m_pImpl->m_nRows || nColumn < 0 || nColumn >= m_pImpl->m_nColumns)
        return nullptr;
    return m_pImpl->m_apPanes[nRow][nColumn];
}

bool SplitterWidget::SplitRow(int y)
{
    return m_pImpl->SplitRow(y);
}

bool SplitterWidget::SplitColumn(int x)
{
    return m_pImpl->SplitColumn(x);
}

void SplitterWidget::DeleteRow(int nRow)
{
    m_pImpl->DeleteRow(nRow);
}

void SplitterWidget::DeleteColumn(int nColumn)
{
    m_pImpl->DeleteColumn(nColumn);
}

ViewHost* SplitterWidget::ActivePane() const
{
    return m_pImpl->m_pActive;
}

void SplitterWidget::ActivateNextPane(bool bPrevious)
{
    m_pImpl->ActivateNext(bPrevious);
}
