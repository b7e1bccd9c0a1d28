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
// mouse on the dividers. Rows and columns are one rule along two axes: rows split along y and
// share the vertical bars, columns split along x and share the horizontal bars.
struct SplitterWidget::Impl : QWidget {
    static_assert(kMaxRows == 2 && kMaxColumns == 2, "a split divides an axis in two");

    enum Axis { kRows = 0, kColumns = 1 };
    static Axis Across(Axis axis) { return axis == kRows ? kColumns : kRows; }

    // What the splitter keeps for one axis.
    struct Line {
        int nCount = 1;
        // The size of the first row (column) while there are two.
        int nSplit = 0;
        // One bar for each row (column): vertical bars for rows, horizontal for columns.
        SharedScrollBar* apBars[2] = {};
        QWidget* pBox = nullptr;
        QWidget* pTracker = nullptr;
    };

    Impl(SplitterWidget& self, ViewFactory makeView, PaneSetup setupPane);

    // ---- Geometry ---------------------------------------------------------------------------
    int BarExtent() const { return style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this); }
    // The panes and dividers: everything left of the vertical bars and above the horizontal ones;
    // along an axis, its height (rows) or width (columns).
    int AreaExtent(Axis axis) const
    {
        return std::max((axis == kRows ? height() : width()) - BarExtent(), 0);
    }
    static int Along(Axis axis, const QPoint& pt) { return axis == kRows ? pt.y() : pt.x(); }
    // A rectangle given along and across an axis.
    static QRect Oriented(Axis axis, int nAlong, int nAcross, int nAlongSize, int nAcrossSize)
    {
        return axis == kRows ? QRect(nAcross, nAlong, nAcrossSize, nAlongSize)
                             : QRect(nAlong, nAcross, nAlongSize, nAcrossSize);
    }
    // Where the divider starts (the first row's height) as the current size allows.
    int DividerPos(Axis axis) const
    {
        return std::clamp(m_lines[axis].nSplit, 0, std::max(AreaExtent(axis) - kDividerSize, 0));
    }
    // Top and height of a row, left and width of a column.
    std::pair<int, int> Span(Axis axis, int i) const;
    void Layout();

    // ---- Panes ------------------------------------------------------------------------------
    // The pane at index i along an axis and j across it.
    ViewHost*& Pane(Axis axis, int i, int j) { return axis == kRows ? m_apPanes[i][j] : m_apPanes[j][i]; }
    SharedScrollBar* NewBar(Axis axis);
    std::vector<ViewHost*> Sharers(const SharedScrollBar& bar) const;
    // A pane at (nRow, nColumn) in the grid, made and set up but not yet given its initial
    // update; null when its view cannot be made.
    ViewHost* CreatePane(int nRow, int nColumn);
    void DestroyPane(ViewHost* pHost);
    // Gives every pane its identifier and bars after the grid changed.
    void Renumber();
    // Splits into two rows (columns) with the divider at nPos.
    bool Split(Axis axis, int nPos);
    // Removes row (column) i.
    void Delete(Axis axis, int i);
    void DestroyPanes();

    // ---- The active pane --------------------------------------------------------------------
    void SetActive(ViewHost* pHost);
    // Before a row or column goes: the pane beside the active one takes over, and the focus
    // when the active one had it.
    void HandOverActive(ViewHost* pTo);
    std::vector<ViewHost*> PanesInOrder() const;
    void ActivateNext(bool bPrevious);

    // ---- Dragging ---------------------------------------------------------------------------
    enum class Drag { None, Box, Divider };
    // Whether the axis's divider lies under a point of this widget.
    bool OnDivider(Axis axis, const QPoint& pt) const
    {
        const int nPos = Along(axis, pt);
        return m_lines[axis].nCount == 2 && nPos >= DividerPos(axis) && nPos < DividerPos(axis) + kDividerSize;
    }
    // abAxes: which dividers the drag moves (a split box moves its own axis's).
    void BeginDrag(Drag drag, const QPoint& pt, const bool (&abAxes)[2]);
    void TrackDrag(const QPoint& pt);
    void EndDrag(const QPoint& pt);
    // Where the dragged divider would start for the mouse at pt.
    int DraggedPos(Axis axis, const QPoint& pt) const { return Along(axis, pt) - m_anGrab[axis]; }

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

    ViewHost* m_apPanes[kMaxRows][kMaxColumns] = {};
    Line m_lines[2];

    ViewHost* m_pActive = nullptr;
    bool m_bDestroying = false;

    Drag m_drag = Drag::None;
    bool m_abDragged[2] = {false, false};
    // Where in the divider the mouse took hold of it, along each axis.
    int m_anGrab[2] = {0, 0};
};

SplitterWidget::Impl::Impl(SplitterWidget& self, ViewFactory makeView, PaneSetup setupPane)
    : QWidget(&self), m_self(self), m_makeView(std::move(makeView)), m_setupPane(std::move(setupPane))
{
    setAutoFillBackground(true);
    setMouseTracking(true);
    m_lines[kRows].pBox = new SplitBox(Qt::SplitVCursor, "rowSplitBox", this);
    m_lines[kColumns].pBox = new SplitBox(Qt::SplitHCursor, "columnSplitBox", this);
    for (Line& line : m_lines)
        line.pBox->installEventFilter(this);
    for (Axis axis : {kRows, kColumns})
        m_lines[axis].apBars[0] = NewBar(axis);
    for (Line& line : m_lines)
        line.pTracker = MakeTracker(this);
}

// ---- Geometry -----------------------------------------------------------------------------------

std::pair<int, int> SplitterWidget::Impl::Span(Axis axis, int i) const
{
    const int nExtent = AreaExtent(axis);
    if (m_lines[axis].nCount < 2)
        return {0, nExtent};
    const int nDivider = DividerPos(axis);
    if (i == 0)
        return {0, nDivider};
    return {nDivider + kDividerSize, std::max(nExtent - nDivider - kDividerSize, 0)};
}

void SplitterWidget::Impl::Layout()
{
    for (int r = 0; r < m_lines[kRows].nCount; ++r) {
        const auto [nTop, nHeight] = Span(kRows, r);
        for (int c = 0; c < m_lines[kColumns].nCount; ++c) {
            const auto [nLeft, nWidth] = Span(kColumns, c);
            if (ViewHost* pHost = m_apPanes[r][c])
                pHost->setGeometry(nLeft, nTop, nWidth, nHeight);
        }
    }
    // A row's bar lies right of the panes, a column's below them; the split box sits at the
    // start of the first bar while the window can be split that way.
    const int nExtent = BarExtent();
    for (Axis axis : {kRows, kColumns}) {
        Line& line = m_lines[axis];
        const int nBarsAt = AreaExtent(Across(axis));
        for (int i = 0; i < line.nCount; ++i) {
            const auto [nStart, nSize] = Span(axis, i);
            int nBox = 0;
            if (i == 0 && line.nCount < 2) {
                nBox = std::min(kSplitBoxSize, nSize);
                line.pBox->setGeometry(Oriented(axis, 0, nBarsAt, nBox, nExtent));
            }
            line.apBars[i]->setGeometry(Oriented(axis, nStart + nBox, nBarsAt, nSize - nBox, nExtent));
        }
        line.pBox->setVisible(line.nCount < 2);
    }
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
    for (Axis axis : {kRows, kColumns}) {
        if (m_lines[axis].nCount != 2)
            continue;
        // The divider between rows runs across the whole width, that between columns down the
        // whole height.
        option.rect = Oriented(axis, DividerPos(axis), 0, kDividerSize, axis == kRows ? width() : height());
        if (axis == kRows)
            option.state &= ~QStyle::State_Horizontal;
        else
            option.state |= QStyle::State_Horizontal;
        style()->drawControl(QStyle::CE_Splitter, &option, &painter, this);
    }
}

// ---- Panes --------------------------------------------------------------------------------------

SharedScrollBar* SplitterWidget::Impl::NewBar(Axis axis)
{
    auto* pBar = new SharedScrollBar(
        axis == kRows ? Qt::Vertical : Qt::Horizontal, [this](const SharedScrollBar& bar) { return Sharers(bar); },
        this);
    pBar->show();
    return pBar;
}

std::vector<ViewHost*> SplitterWidget::Impl::Sharers(const SharedScrollBar& bar) const
{
    std::vector<ViewHost*> hosts;
    for (int r = 0; r < m_lines[kRows].nCount; ++r)
        for (int c = 0; c < m_lines[kColumns].nCount; ++c)
            if (m_apPanes[r][c] && (m_lines[kRows].apBars[r] == &bar || m_lines[kColumns].apBars[c] == &bar))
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
    pHost->SetSharedScrollBars(m_lines[kRows].apBars[nRow], m_lines[kColumns].apBars[nColumn]);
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
    for (int r = 0; r < m_lines[kRows].nCount; ++r)
        for (int c = 0; c < m_lines[kColumns].nCount; ++c)
            if (ViewHost* pHost = m_apPanes[r][c]) {
                pHost->SetSplitterPane(&m_self, IdFromRowCol(r, c));
                pHost->SetSharedScrollBars(m_lines[kRows].apBars[r], m_lines[kColumns].apBars[c]);
            }
}

bool SplitterWidget::Impl::Split(Axis axis, int nPos)
{
    Line& line = m_lines[axis];
    if (line.nCount >= 2 || nPos < kMinPaneSize || AreaExtent(axis) - nPos - kDividerSize < kMinPaneSize)
        return false;
    line.apBars[1] = NewBar(axis);
    line.nCount = 2;
    line.nSplit = nPos;
    const int nAcross = m_lines[Across(axis)].nCount;
    ViewHost* apNew[2] = {};
    for (int j = 0; j < nAcross; ++j) {
        apNew[j] = axis == kRows ? CreatePane(1, j) : CreatePane(j, 1);
        if (!apNew[j]) {
            for (int k = 0; k < j; ++k) {
                Pane(axis, 1, k) = nullptr;
                DestroyPane(apNew[k]);
            }
            delete line.apBars[1];
            line.apBars[1] = nullptr;
            line.nCount = 1;
            return false;
        }
    }
    Layout();
    // In grid order: the second of two new panes copies the first one's top line (or first
    // column).
    for (int j = 0; j < nAcross; ++j)
        apNew[j]->show();
    for (int j = 0; j < nAcross; ++j)
        apNew[j]->InitialUpdate();
    return true;
}

void SplitterWidget::Impl::HandOverActive(ViewHost* pTo)
{
    const bool bHadFocus = m_pActive && m_pActive->hasFocus();
    SetActive(pTo);
    if (bHadFocus && pTo)
        pTo->setFocus(Qt::OtherFocusReason);
}

void SplitterWidget::Impl::Delete(Axis axis, int i)
{
    Line& line = m_lines[axis];
    if (line.nCount < 2 || i < 0 || i >= line.nCount)
        return;
    const int nAcross = m_lines[Across(axis)].nCount;
    const int nKeep = 1 - i;
    for (int j = 0; j < nAcross; ++j)
        if (m_pActive && m_pActive == Pane(axis, i, j))
            HandOverActive(Pane(axis, nKeep, j));

    ViewHost* apGone[2] = {};
    for (int j = 0; j < nAcross; ++j)
        apGone[j] = std::exchange(Pane(axis, i, j), nullptr);
    for (ViewHost* pHost : apGone)
        DestroyPane(pHost);
    delete line.apBars[i];

    for (int j = 0; j < nAcross; ++j) {
        Pane(axis, 0, j) = Pane(axis, nKeep, j);
        Pane(axis, 1, j) = nullptr;
    }
    line.apBars[0] = line.apBars[nKeep];
    line.apBars[1] = nullptr;
    line.nCount = 1;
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
    for (int r = 0; r < m_lines[kRows].nCount; ++r)
        for (int c = 0; c < m_lines[kColumns].nCount; ++c)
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

void SplitterWidget::Impl::BeginDrag(Drag drag, const QPoint& pt, const bool (&abAxes)[2])
{
    m_drag = drag;
    for (Axis axis : {kRows, kColumns}) {
        m_abDragged[axis] = abAxes[axis];
        // A divider made from a split box is centred on the mouse.
        m_anGrab[axis] = drag == Drag::Divider ? Along(axis, pt) - DividerPos(axis) : kDividerSize / 2;
    }
    TrackDrag(pt);
    for (Axis axis : {kRows, kColumns})
        if (m_abDragged[axis])
            m_lines[axis].pTracker->show();
}

void SplitterWidget::Impl::TrackDrag(const QPoint& pt)
{
    for (Axis axis : {kRows, kColumns}) {
        if (!m_abDragged[axis])
            continue;
        const int nPos = std::clamp(DraggedPos(axis, pt), 0, std::max(AreaExtent(axis) - kDividerSize, 0));
        QWidget* pTracker = m_lines[axis].pTracker;
        pTracker->setGeometry(Oriented(axis, nPos, 0, kDividerSize, AreaExtent(Across(axis))));
        pTracker->raise();
    }
}

void SplitterWidget::Impl::EndDrag(const QPoint& pt)
{
    const Drag drag = std::exchange(m_drag, Drag::None);
    for (Line& line : m_lines)
        line.pTracker->hide();
    const bool bInside = rect().contains(pt);
    for (Axis axis : {kRows, kColumns}) {
        if (drag == Drag::None || !m_abDragged[axis])
            continue;
        const int nPos = DraggedPos(axis, pt);
        if (drag == Drag::Box) {
            // Dropped back on the bars or outside the window: no split.
            if (bInside && Along(axis, pt) < AreaExtent(axis))
                Split(axis, nPos);
            continue;
        }
        // A divider dropped so close to an edge that a pane would be smaller than the minimum
        // removes that pane's row or column; elsewhere it moves there.
        if (nPos < kMinPaneSize)
            Delete(axis, 0);
        else if (AreaExtent(axis) - nPos - kDividerSize < kMinPaneSize)
            Delete(axis, 1);
        else
            m_lines[axis].nSplit = nPos;
    }
    if (drag == Drag::Divider)
        Layout();
}

void SplitterWidget::Impl::mousePressEvent(QMouseEvent* pEvent)
{
    const QPoint pt = pEvent->position().toPoint();
    const bool abHit[2] = {OnDivider(kRows, pt), OnDivider(kColumns, pt)};
    if (pEvent->button() != Qt::LeftButton || (!abHit[kRows] && !abHit[kColumns]) || m_drag != Drag::None) {
        QWidget::mousePressEvent(pEvent);
        return;
    }
    BeginDrag(Drag::Divider, pt, abHit);
    pEvent->accept();
}

void SplitterWidget::Impl::mouseMoveEvent(QMouseEvent* pEvent)
{
    const QPoint pt = pEvent->position().toPoint();
    if (m_drag == Drag::Divider) {
        TrackDrag(pt);
        return;
    }
    const bool bRow = OnDivider(kRows, pt);
    const bool bColumn = OnDivider(kColumns, pt);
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
    if (pWatched != m_lines[kRows].pBox && pWatched != m_lines[kColumns].pBox)
        return false;
    // A split box has the mouse from the press on, so its events follow the whole drag.
    const Axis axis = pWatched == m_lines[kRows].pBox ? kRows : kColumns;
    const bool bDraggingThisBox = m_drag == Drag::Box && m_abDragged[axis];
    auto* pBox = static_cast<QWidget*>(pWatched);
    switch (pEvent->type()) {
    case QEvent::MouseButtonPress: {
        auto* pMouse = static_cast<QMouseEvent*>(pEvent);
        if (pMouse->button() == Qt::LeftButton && m_drag == Drag::None) {
            const bool abAxes[2] = {axis == kRows, axis == kColumns};
            BeginDrag(Drag::Box, pBox->mapTo(this, pMouse->position().toPoint()), abAxes);
        }
        return true;
    }
    case QEvent::MouseMove:
        if (bDraggingThisBox)
            TrackDrag(pBox->mapTo(this, static_cast<QMouseEvent*>(pEvent)->position().toPoint()));
        return true;
    case QEvent::MouseButtonRelease: {
        auto* pMouse = static_cast<QMouseEvent*>(pEvent);
        if (pMouse->button() == Qt::LeftButton && bDraggingThisBox)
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
    return m_pImpl->m_lines[Impl::kRows].nCount;
}

int SplitterWidget::GetColumnCount() const
{
    return m_pImpl->m_lines[Impl::kColumns].nCount;
}

CView* SplitterWidget::GetPane(int nRow, int nColumn) const
{
    ViewHost* pHost = PaneHost(nRow, nColumn);
    return pHost ? pHost->GetView() : nullptr;
}

ViewHost* SplitterWidget::PaneHost(int nRow, int nColumn) const
{
    if (nRow < 0 || nRow >= GetRowCount() || nColumn < 0 || nColumn >= GetColumnCount())
        return nullptr;
    return m_pImpl->m_apPanes[nRow][nColumn];
}

bool SplitterWidget::SplitRow(int y)
{
    return m_pImpl->Split(Impl::kRows, y);
}

bool SplitterWidget::SplitColumn(int x)
{
    return m_pImpl->Split(Impl::kColumns, x);
}

int SplitterWidget::RowSplit() const
{
    return m_pImpl->DividerPos(Impl::kRows);
}

int SplitterWidget::ColumnSplit() const
{
    return m_pImpl->DividerPos(Impl::kColumns);
}

void SplitterWidget::DeleteRow(int nRow)
{
    m_pImpl->Delete(Impl::kRows, nRow);
}

void SplitterWidget::DeleteColumn(int nColumn)
{
    m_pImpl->Delete(Impl::kColumns, nColumn);
}

ViewHost* SplitterWidget::ActivePane() const
{
    return m_pImpl->m_pActive;
}

void SplitterWidget::ActivateNextPane(bool bPrevious)
{
    m_pImpl->ActivateNext(bPrevious);
}
