// The host widget of one view: Qt events to the view's handlers, the view's window calls to Qt.
#include "platform/qt/ViewHost.h"

#include "platform/Color.h"
#include "platform/Utf8.h"
#include "platform/qt/QtImageList.h"
#include "platform/qt/QtKeys.h"
#include "platform/qt/QtPopupList.h"
#include "platform/qt/QtResources.h"
#include "platform/qt/QtSurface.h"
#include "platform/qt/QtSysColors.h"
#include "res/Accelerators.h"
#include "res/Resource.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStatusBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QStyleHints>
#include <QWheelEvent>

#include <algorithm>
#include <optional>
#include <utility>

#ifdef KX_HAVE_XCB
#include <QAbstractNativeEventFilter>
#include <QEventLoop>
#include <QTimer>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#endif

namespace {

// One line or column per 40 eighths of a degree: three per notch of a common wheel.
constexpr int kWheelUnitsPerLine = 40;

// The last position a bar's thumb can take: the range less the page.
int MaxScrollPos(int nMin, int nMax, unsigned nPage)
{
    return std::max(nMin, nMax - std::max(int(nPage) - 1, 0));
}

// The scroll code of what the user did with a bar, or nothing for an action that is none.
std::optional<int> ScrollCodeOf(const QScrollBar& bar, int nAction)
{
    switch (nAction) {
    case QAbstractSlider::SliderSingleStepSub: return SB_LINEUP;
    case QAbstractSlider::SliderSingleStepAdd: return SB_LINEDOWN;
    case QAbstractSlider::SliderPageStepSub: return SB_PAGEUP;
    case QAbstractSlider::SliderPageStepAdd: return SB_PAGEDOWN;
    case QAbstractSlider::SliderToMinimum: return SB_TOP;
    case QAbstractSlider::SliderToMaximum: return SB_BOTTOM;
    case QAbstractSlider::SliderMove: return bar.isSliderDown() ? SB_THUMBTRACK : SB_THUMBPOSITION;
    default: return std::nullopt;
    }
}

void FillScrollInfo(const ScrollBarState& state, int nTrackPos, SCROLLINFO& info)
{
    info.fMask = SIF_ALL;
    info.nMin = state.nMin;
    info.nMax = state.nMax;
    info.nPage = state.nPage;
    info.nPos = state.nPos;
    info.nTrackPos = nTrackPos;
}

// The data of a drag over a view: the text of its mime data, CR LF and one byte a character.
class QtDragData : public CDataObject {
public:
    explicit QtDragData(const QMimeData* pData) : m_pData(pData) {}
    bool IsTextAvailable() const override { return m_pData && m_pData->hasText(); }
    std::optional<std::string> GetText() const override { return ViewTextFromMimeData(m_pData); }

private:
    const QMimeData* m_pData;
};

Qt::DropActions DropActionsOf(DROPEFFECT effects)
{
    Qt::DropActions actions;
    if (effects & DROPEFFECT_COPY)
        actions |= Qt::CopyAction;
    if (effects & DROPEFFECT_MOVE)
        actions |= Qt::MoveAction;
    return actions;
}

DROPEFFECT DropEffectOf(Qt::DropAction action)
{
    switch (action) {
    case Qt::CopyAction: return DROPEFFECT_COPY;
    case Qt::MoveAction: return DROPEFFECT_MOVE;
    default: return DROPEFFECT_NONE;
    }
}

// What a finished drag did to the dragged text. Qt reports the action the target last offered
// while the drag hovered over it; a drop into this program has been accepted or refused by the
// time exec returns, but another program takes the data only afterwards and may still refuse
// it. So a move into another program counts only once that program answers that it moved the
// text; without the answer the text stays here, as after a copy: a word left twice can be
// deleted, a word lost cannot be brought back.
DROPEFFECT EffectOfFinishedDrag(Qt::DropAction result, bool bInThisProgram, std::optional<Qt::DropAction> answer)
{
    if (bInThisProgram || result != Qt::MoveAction)
        return DropEffectOf(result);
    if (!answer)
        return DROPEFFECT_COPY;
    return *answer == Qt::MoveAction ? DROPEFFECT_MOVE : DropEffectOf(*answer);
}

#ifdef KX_HAVE_XCB
// The answer of another program to a drop on the X server: its XdndFinished message, which says
// whether it took the data and whether it moved or copied it. Watched from the start of a drag
// so that an early answer is not missed; Qt handles the message as well.
class DropAnswerWatch : public QAbstractNativeEventFilter {
public:
    DropAnswerWatch()
    {
        auto* pApp = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        m_pConnection = pApp ? pApp->connection() : nullptr;
        if (!m_pConnection)
            return;
        m_finished = Atom("XdndFinished");
        m_move = Atom("XdndActionMove");
        qGuiApp->installNativeEventFilter(this);
    }
    ~DropAnswerWatch() override
    {
        if (m_pConnection)
            qGuiApp->removeNativeEventFilter(this);
    }
    DropAnswerWatch(const DropAnswerWatch&) = delete;
    DropAnswerWatch& operator=(const DropAnswerWatch&) = delete;

    // The answer, waiting a while for it. Input waits meanwhile, so the text cannot change
    // under the pending move; the other program's request for the data is served.
    std::optional<Qt::DropAction> Answer()
    {
        if (m_pConnection && m_finished != XCB_ATOM_NONE && !m_answer) {
            QTimer::singleShot(kAnswerWaitMs, &m_loop, &QEventLoop::quit);
            m_loop.exec(QEventLoop::ExcludeUserInputEvents);
        }
        return m_answer;
    }

    bool nativeEventFilter(const QByteArray& type, void* pMessage, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* pEvent = static_cast<const xcb_generic_event_t*>(pMessage);
        if ((pEvent->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
            return false;
        const auto* pClient = reinterpret_cast<const xcb_client_message_event_t*>(pEvent);
        if (pClient->type != m_finished || pClient->format != 32)
            return false;
        // Bit 0 of the second word: the drop was accepted. Programs that predate that word
        // leave it clear, and their drops count as refused.
        const uint32_t nAction = pClient->data.data32[2];
        if (!(pClient->data.data32[1] & 1))
            m_answer = Qt::IgnoreAction;
        else
            m_answer = nAction == m_move ? Qt::MoveAction : Qt::CopyAction;
        m_loop.quit();
        return false;
    }

private:
    static constexpr int kAnswerWaitMs = 3000;

    xcb_atom_t Atom(const char* pszName) const
    {
        xcb_intern_atom_reply_t* pReply = xcb_intern_atom_reply(
            m_pConnection, xcb_intern_atom(m_pConnection, 0, uint16_t(std::strlen(pszName)), pszName), nullptr);
        if (!pReply)
            return XCB_ATOM_NONE;
        const xcb_atom_t atom = pReply->atom;
        std::free(pReply);
        return atom;
    }

    xcb_connection_t* m_pConnection = nullptr;
    xcb_atom_t m_finished = XCB_ATOM_NONE;
    xcb_atom_t m_move = XCB_ATOM_NONE;
    QEventLoop m_loop;
    std::optional<Qt::DropAction> m_answer;
};
#else
// Without the X server's messages no answer is known, and a move elsewhere counts as a copy.
struct DropAnswerWatch {
    std::optional<Qt::DropAction> Answer() { return std::nullopt; }
};
#endif

// The key-state bits of a drag event.
unsigned DragKeyState(const QDropEvent& event)
{
    unsigned nState = 0;
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    const Qt::MouseButtons buttons = event.buttons();
    if (modifiers & Qt::ControlModifier)
        nState |= MK_CONTROL;
    if (modifiers & Qt::ShiftModifier)
        nState |= MK_SHIFT;
    if (buttons & Qt::LeftButton)
        nState |= MK_LBUTTON;
    if (buttons & Qt::RightButton)
        nState |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton)
        nState |= MK_MBUTTON;
    return nState;
}

CPoint DragPoint(const QDropEvent& event)
{
    const QPoint pt = event.position().toPoint();
    return CPoint(pt.x(), pt.y());
}

QCursor MarginCursor(qreal dDevicePixelRatio)
{
    const QString path = QtResourceImagePath(IDR_MARGIN_CURSOR);
    if (path.isEmpty())
        return QCursor(Qt::ArrowCursor);
    // On a screen of twice the density the cursor drawn at twice the size keeps its size on
    // screen. The X server gets the pixmap's pixels as they are, and the hot spot with them
    // unscaled, so the hot spot is given in the pixmap's own pixels.
    const QString doubled = dDevicePixelRatio >= 1.5 ? QtDoubleDensityPath(path) : QString();
    QPixmap pixmap(doubled.isEmpty() ? path : doubled);
    const int nScale = doubled.isEmpty() ? 1 : 2;
    pixmap.setDevicePixelRatio(nScale);
    // The arrow points up and to the right; its tip is the hot spot.
    return QCursor(pixmap, 12 * nScale, 0);
}

}  // namespace

// ---- The Windows model of a bar ----------------------------------------------------------------

void ScrollBarState::Set(const SCROLLINFO& info)
{
    if (info.fMask & SIF_RANGE) {
        nMin = info.nMin;
        nMax = std::max(info.nMax, info.nMin);
    }
    if (info.fMask & SIF_PAGE)
        nPage = info.nPage;
    if (info.fMask & SIF_POS)
        nPos = info.nPos;
    nPage = std::min(nPage, unsigned(nMax - nMin + 1));
    nPos = std::clamp(nPos, nMin, MaxPos());
}

int ScrollBarState::MaxPos() const
{
    return MaxScrollPos(nMin, nMax, nPage);
}

void ScrollBarState::ShowOn(QScrollBar& bar) const
{
    // Only what changed is set: a row or column scrolled moves the thumb and nothing else, and
    // the bar is not asked to repaint for the rest.
    const QSignalBlocker blocker(&bar);
    if (bar.minimum() != nMin || bar.maximum() != MaxPos())
        bar.setRange(nMin, MaxPos());
    if (bar.singleStep() != 1)
        bar.setSingleStep(1);
    const int nPageStep = std::max(int(nPage), 1);
    if (bar.pageStep() != nPageStep)
        bar.setPageStep(nPageStep);
    // Inside an action the thumb has already gone where the action takes it: both are set.
    if (bar.value() != nPos || bar.sliderPosition() != nPos)
        bar.setValue(nPos);
}

// ---- A bar that repaints when its thumb moves --------------------------------------------------

ThumbScrollBar::ThumbScrollBar(Qt::Orientation orientation, QWidget* pParent) : QScrollBar(orientation, pParent) {}

ThumbScrollBar::Look ThumbScrollBar::CurrentLook() const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    Look look;
    look.rcThumb = style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
    // Styles grey an arrow at an end, by the thumb's place or by the value.
    look.bAtMin = sliderPosition() == minimum() || value() == minimum();
    look.bAtMax = sliderPosition() == maximum() || value() == maximum();
    return look;
}

void ThumbScrollBar::sliderChange(SliderChange change)
{
    // A new orientation, or a bar not painted yet, always goes through.
    const bool bLooksTheSame = change != SliderOrientationChange && m_painted && isVisible() && *m_painted == CurrentLook();
    if (!bLooksTheSame)
        QScrollBar::sliderChange(change);
}

void ThumbScrollBar::paintEvent(QPaintEvent* pEvent)
{
    ++m_nPaints;
    QScrollBar::paintEvent(pEvent);
    m_painted = CurrentLook();
}

// ---- A splitter's shared bar -------------------------------------------------------------------

SharedScrollBar::SharedScrollBar(Qt::Orientation orientation, Sharers sharers, QWidget* pParent)
    : ThumbScrollBar(orientation, pParent), m_sharers(std::move(sharers))
{
    connect(this, &QAbstractSlider::actionTriggered, this, &SharedScrollBar::OnAction);
    connect(this, &QAbstractSlider::sliderReleased, this, &SharedScrollBar::OnReleased);
    m_state.ShowOn(*this);
    setEnabled(false);
}

void SharedScrollBar::SetScrollInfo(const SCROLLINFO& info)
{
    m_state.Set(info);
    m_state.ShowOn(*this);
    // As Windows does with a bar control: a new range or page that leaves nothing to scroll
    // disables the bar, one that does enables it again (a new page alone does not).
    if (info.fMask & (SIF_RANGE | SIF_PAGE | SIF_DISABLENOSCROLL)) {
        if (!m_state.CanScroll())
            setEnabled(false);
        else if (info.fMask != SIF_PAGE)
            setEnabled(true);
    }
}

void SharedScrollBar::GetScrollInfo(SCROLLINFO& info) const
{
    FillScrollInfo(m_state, m_trackPos ? *m_trackPos : sliderPosition(), info);
}

void SharedScrollBar::EnableScrollBar(bool bEnable)
{
    setEnabled(bEnable);
}

void SharedScrollBar::Scroll(int nCode, int nTrackPos)
{
    const std::vector<ViewHost*> hosts = m_sharers ? m_sharers(*this) : std::vector<ViewHost*>();
    // Each pane finds the bar where the user left it, not where the pane before put it; the
    // bar then shows where the panes went.
    const int nStartPos = m_state.nPos;
    int nEndPos = nStartPos;
    m_trackPos = nTrackPos;
    for (ViewHost* pHost : hosts) {
        m_state.nPos = nStartPos;
        pHost->DeliverScroll(BarType(), nCode, nTrackPos);
        if (m_state.nPos != nStartPos)
            nEndPos = m_state.nPos;
    }
    m_trackPos.reset();
    m_state.nPos = nEndPos;
    m_state.ShowOn(*this);
}

void SharedScrollBar::OnAction(int nAction)
{
    const std::optional<int> code = ScrollCodeOf(*this, nAction);
    if (!code)
        return;
    Scroll(*code, sliderPosition());
    // The bar ends where the panes put it, not where the action would have taken it.
    setSliderPosition(m_state.nPos);
}

void SharedScrollBar::OnReleased()
{
    Scroll(SB_THUMBPOSITION, sliderPosition());
    Scroll(SB_ENDSCROLL, m_state.nPos);
    const QSignalBlocker blocker(this);
    setValue(m_state.nPos);
}

// ---- The host ----------------------------------------------------------------------------------

ViewHost::ViewHost(std::unique_ptr<CView> pView, QWidget* pParent)
    : QAbstractScrollArea(pParent), m_pView(std::move(pView))
{
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The view paints every pixel of its client area, so nothing is erased before a paint and
    // scrolling can move the pixels on screen.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAutoFillBackground(false);
    viewport()->setMouseTracking(true);

    setVerticalScrollBar(new ThumbScrollBar(Qt::Vertical, this));
    setHorizontalScrollBar(new ThumbScrollBar(Qt::Horizontal, this));
    for (int nBar : {SB_VERT, SB_HORZ}) {
        connect(Bar(nBar), &QAbstractSlider::actionTriggered, this,
                [this, nBar](int nAction) { OnBarAction(nBar, nAction); });
        connect(Bar(nBar), &QAbstractSlider::sliderReleased, this, [this, nBar] { OnBarReleased(nBar); });
        ApplyBar(nBar);
    }

    connect(&m_caretBlink, &QTimer::timeout, this, [this] {
        m_bCaretPhaseOn = !m_bCaretPhaseOn;
        Invalidate(m_rcCaret);
    });

    InstallSysColors(palette());

    m_bWindowAlive = true;
    if (m_pView) {
        m_pView->SetWindow(this);
        m_bCreated = m_pView->OnCreate() != -1;
        if (!m_bCreated) {
            m_pView->SetWindow(nullptr);
            m_bWindowAlive = false;
        }
    }
}

ViewHost::~ViewHost()
{
    if (m_pView && m_bCreated)
        m_pView->OnDestroy();
    m_bWindowAlive = false;
    for (const auto& [nID, nQtTimer] : m_timers)
        killTimer(nQtTimer);
    m_timers.clear();
    m_caretBlink.stop();
    while (m_nWaitCursors > 0)
        EndWaitCursor();
    if (m_bCaptured)
        ReleaseCapture();
    if (m_pView)
        m_pView->SetWindow(nullptr);
    m_pView.reset();
}

void ViewHost::InitialUpdate()
{
    if (!IsViewLive() || m_bInitialized)
        return;
    m_bInitialized = true;
    m_pView->OnInitialUpdate();
    m_pView->OnSize(viewport()->width(), viewport()->height());
    // Focus that came before the view had its buffer is delivered now.
    if (hasFocus())
        m_pView->OnSetFocus();
    Invalidate(viewport()->rect());
}

void ViewHost::SetSplitterPane(CSplitter* pSplitter, int nCtrlID)
{
    m_pSplitter = pSplitter;
    m_nCtrlID = nCtrlID;
}

void ViewHost::SetSharedScrollBars(SharedScrollBar* pVert, SharedScrollBar* pHorz)
{
    for (int nBar : {SB_VERT, SB_HORZ}) {
        SharedScrollBar*& pShared = m_apShared[nBar == SB_VERT ? 1 : 0];
        SharedScrollBar* pNew = nBar == SB_VERT ? pVert : pHorz;
        // A bar of its own again starts from what the shared bar showed.
        if (pShared && !pNew) {
            State(nBar) = pShared->State();
            ApplyBar(nBar);
        }
        pShared = pNew;
    }
    setVerticalScrollBarPolicy(pVert ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(pHorz ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);
}

// ---- Painting, invalidation and scrolling --------------------------------------------------

CRect ViewHost::GetClientRect() const
{
    return CRect(0, 0, viewport()->width(), viewport()->height());
}

void ViewHost::Invalidate(const QRect& rc)
{
    const QRect rcClient = rc & viewport()->rect();
    if (rcClient.isEmpty())
        return;
    m_rgnPending += rcClient;
    viewport()->update(rcClient);
}

void ViewHost::InvalidateRect(const CRect* pRect, bool bErase)
{
    // Nothing is ever erased: the view paints the whole area.
    (void)bErase;
    Invalidate(pRect ? QRectFromCRect(*pRect) : viewport()->rect());
}

void ViewHost::ScrollWindow(int dx, int dy, const CRect* pScroll, const CRect* pClip)
{
    const QRect rcClient = viewport()->rect();
    const QRect rcScroll = pScroll ? QRectFromCRect(*pScroll) & rcClient : rcClient;
    const QRect rcClip = pClip ? QRectFromCRect(*pClip) & rcClient : rcClient;
    const QRect rc = rcScroll & rcClip;
    if (rc.isEmpty() || (dx == 0 && dy == 0))
        return;

    // What was waiting to be painted moves with the pixels (as Qt moves its own request for
    // it); the uncovered band joins it.
    const QRegion rgnMoved = (m_rgnPending & rc).translated(dx, dy) & rc;
    m_rgnPending = (m_rgnPending - rc) + rgnMoved + (QRegion(rc) - rc.translated(dx, dy));

    // The caret moves with the text it is in. A vertical scroll moves it also when it is above or
    // below the window (a row scrolled back brings it with its line), and across the whole width:
    // the view moves only the part of the rows that shows text, and a caret on a line out of view
    // may stand right of it.
    const QRect rcOldCaret = m_rcCaret;
    constexpr int kFar = 1 << 28;
    const QRect rcBand = dx == 0 ? QRect(rcClient.left(), -kFar, rcClient.width(), 2 * kFar) : rcScroll;
    if (m_rcCaret.intersects(rcBand))
        m_rcCaret.translate(dx, dy);
    viewport()->scroll(dx, dy, rc);
    // A caret cut by the edge of the moved area would leave a part behind.
    if (m_bCaretShown) {
        Invalidate(rcOldCaret);
        Invalidate(m_rcCaret);
    }
}

void ViewHost::UpdateWindow()
{
    // A request that the event loop merges with the others, not a paint inside the handler that
    // asks: a key that scrolls returns at once, and the scroll bars and the rest of the window
    // are painted with the viewport, once. The screen is the same once events are processed.
    if (!m_rgnPending.isEmpty())
        viewport()->update(m_rgnPending);
}

void ViewHost::paintEvent(QPaintEvent* pEvent)
{
    QPainter painter(viewport());
    if (IsViewReady()) {
        QtSurface surface(painter);
        const QRect rcPaint = pEvent->rect();
        surface.SetClipBox(CRect(rcPaint.left(), rcPaint.top(), rcPaint.right() + 1, rcPaint.bottom() + 1));
        m_pView->OnDraw(surface);
    } else {
        painter.fillRect(pEvent->rect(), QColorFromColorRef(GetSysColor(COLOR_WINDOW)));
    }
    m_rgnPending -= pEvent->region();

    if (m_bCaretShown && m_bCaretPhaseOn && pEvent->region().intersects(m_rcCaret)) {
        // A caret inverts what lies under it, so it shows on any background; the grey one, where
        // a drop would land, only every other pixel.
        painter.setClipping(false);
        painter.setCompositionMode(QPainter::CompositionMode_Difference);
        if (m_caretStyle == CaretStyle::Grey)
            painter.fillRect(m_rcCaret, QBrush(Qt::white, Qt::Dense4Pattern));
        else
            painter.fillRect(m_rcCaret, Qt::white);
    }
}

// ---- Scroll bars -----------------------------------------------------------------------------

QScrollBar* ViewHost::Bar(int nBar) const
{
    return nBar == SB_VERT ? verticalScrollBar() : horizontalScrollBar();
}

void ViewHost::SetScrollInfo(int nBar, const SCROLLINFO& info, bool bRedraw)
{
    // The bar is always redrawn: a Qt scroll bar repaints itself on every change.
    (void)bRedraw;
    if (SharedScrollBar* pShared = SharedBar(nBar)) {
        pShared->SetScrollInfo(info);
        return;
    }
    State(nBar).Set(info);
    ApplyBar(nBar);
}

bool ViewHost::GetScrollInfo(int nBar, SCROLLINFO& info) const
{
    if (const SharedScrollBar* pShared = SharedBar(nBar)) {
        pShared->GetScrollInfo(info);
        return true;
    }
    const std::optional<int>& track = m_aTrackPos[nBar == SB_VERT ? 1 : 0];
    FillScrollInfo(State(nBar), track ? *track : Bar(nBar)->sliderPosition(), info);
    return true;
}

bool ViewHost::HasSharedScrollBar(int nBar) const
{
    return SharedBar(nBar) != nullptr;
}

void ViewHost::EnableSharedScrollBar(int nBar, bool bEnable)
{
    if (SharedScrollBar* pShared = SharedBar(nBar))
        pShared->EnableScrollBar(bEnable);
}

void ViewHost::ApplyBar(int nBar)
{
    // A bar whose content fits is shown disabled whether or not SIF_DISABLENOSCROLL is given,
    // since the host keeps both bars on screen.
    const ScrollBarState& state = State(nBar);
    QScrollBar* pBar = Bar(nBar);
    state.ShowOn(*pBar);
    const bool bEnable = state.CanScroll();
    // WA_ForceDisabled is the bar's own setting, whatever its parents'.
    if (pBar->testAttribute(Qt::WA_ForceDisabled) == bEnable)
        pBar->setEnabled(bEnable);
}

void ViewHost::SendScroll(int nBar, int nCode, int nTrackPos)
{
    std::optional<int>& track = m_aTrackPos[nBar == SB_VERT ? 1 : 0];
    track = nTrackPos;
    DeliverScroll(nBar, nCode, nTrackPos);
    track.reset();
}

void ViewHost::DeliverScroll(int nBar, int nCode, int nTrackPos)
{
    if (!IsViewReady())
        return;
    if (nBar == SB_VERT)
        m_pView->OnVScroll(nCode, nTrackPos);
    else
        m_pView->OnHScroll(nCode, nTrackPos);
}

void ViewHost::OnBarAction(int nBar, int nAction)
{
    QScrollBar* pBar = Bar(nBar);
    const std::optional<int> code = ScrollCodeOf(*pBar, nAction);
    if (!code)
        return;
    SendScroll(nBar, *code, pBar->sliderPosition());
    // The bar ends where the view put it, not where the action would have taken it.
    pBar->setSliderPosition(State(nBar).nPos);
}

void ViewHost::OnBarReleased(int nBar)
{
    QScrollBar* pBar = Bar(nBar);
    SendScroll(nBar, SB_THUMBPOSITION, pBar->sliderPosition());
    SendScroll(nBar, SB_ENDSCROLL, State(nBar).nPos);
    const QSignalBlocker blocker(pBar);
    pBar->setValue(State(nBar).nPos);
}

void ViewHost::scrollContentsBy(int dx, int dy)
{
    (void)dx, (void)dy;
}

void ViewHost::wheelEvent(QWheelEvent* pEvent)
{
    const QPoint delta = pEvent->angleDelta();
    const int aDelta[2] = {delta.x(), delta.y()};
    for (int nBar : {SB_VERT, SB_HORZ}) {
        const int i = nBar == SB_VERT ? 1 : 0;
        SharedScrollBar* pShared = SharedBar(nBar);
        const ScrollBarState& state = pShared ? pShared->State() : State(nBar);
        const int nMaxPos = state.MaxPos();
        if (aDelta[i] == 0 || nMaxPos <= state.nMin) {
            m_aWheelRemainder[i] = 0;
            continue;
        }
        m_aWheelRemainder[i] += aDelta[i];
        const int nSteps = m_aWheelRemainder[i] / kWheelUnitsPerLine;
        m_aWheelRemainder[i] -= nSteps * kWheelUnitsPerLine;
        // Turning the wheel away from the user shows earlier lines (or columns to the left).
        // The wheel stops at the ends of the bar rather than scrolling the text off the page.
        const int nTarget = std::clamp(state.nPos - nSteps, state.nMin, nMaxPos);
        if (nSteps == 0 || nTarget == state.nPos)
            continue;
        // A pane's wheel moves the bar it shares, and with it every pane that shares it.
        if (pShared) {
            if (IsViewReady())
                pShared->Scroll(SB_THUMBPOSITION, nTarget);
        } else {
            SendScroll(nBar, SB_THUMBPOSITION, nTarget);
        }
    }
    pEvent->accept();
}

// ---- Caret -----------------------------------------------------------------------------------

void ViewHost::InvalidateCaret()
{
    if (m_bCaretShown)
        Invalidate(m_rcCaret);
}

void ViewHost::RestartCaretBlink()
{
    m_bCaretPhaseOn = true;
    const int nFlashTime = QGuiApplication::styleHints()->cursorFlashTime();
    if (m_bCaretShown && nFlashTime > 0)
        m_caretBlink.start(nFlashTime / 2);
    else
        m_caretBlink.stop();
}

void ViewHost::CreateCaret(int nWidth, int nHeight, CaretStyle style)
{
    m_caretStyle = style;
    // A new caret replaces the old one and starts hidden.
    InvalidateCaret();
    m_bCaretShown = false;
    m_caretBlink.stop();
    m_rcCaret.setSize(QSize(std::max(nWidth, 0), std::max(nHeight, 0)));
}

void ViewHost::SetCaretPos(const CPoint& pt)
{
    if (m_rcCaret.topLeft() == QPoint(pt.x, pt.y))
        return;
    InvalidateCaret();
    m_rcCaret.moveTopLeft(QPoint(pt.x, pt.y));
    InvalidateCaret();
    RestartCaretBlink();
}

void ViewHost::ShowCaret()
{
    if (m_bCaretShown)
        return;
    m_bCaretShown = true;
    InvalidateCaret();
    RestartCaretBlink();
}

void ViewHost::HideCaret()
{
    if (!m_bCaretShown)
        return;
    InvalidateCaret();
    m_bCaretShown = false;
    m_caretBlink.stop();
}

// ---- Timers, capture, cursor, keys -----------------------------------------------------------

unsigned ViewHost::SetTimer(unsigned nID, unsigned nMilliseconds)
{
    KillTimer(nID);
    const int nQtTimer = startTimer(int(std::min(nMilliseconds, 0x7FFFFFFFu)));
    if (nQtTimer == 0)
        return 0;
    m_timers[nID] = nQtTimer;
    return nID;
}

void ViewHost::KillTimer(unsigned nID)
{
    auto it = m_timers.find(nID);
    if (it == m_timers.end())
        return;
    killTimer(it->second);
    m_timers.erase(it);
}

void ViewHost::timerEvent(QTimerEvent* pEvent)
{
    for (const auto& [nID, nQtTimer] : m_timers) {
        if (nQtTimer == pEvent->timerId()) {
            if (IsViewReady())
                m_pView->OnTimer(nID);
            return;
        }
    }
    QAbstractScrollArea::timerEvent(pEvent);
}

DROPEFFECT ViewHost::DoDragDrop(std::string_view text, DROPEFFECT allowed)
{
    const Qt::DropActions actions = DropActionsOf(allowed);
    if (!actions)
        return DROPEFFECT_NONE;
    // Other programs get LF line breaks, as from the clipboard. The drag owns its data, and
    // the loop runs inside exec: a drop into this very view happens before it returns.
    // A drop into another program does not: exec returns once the drop is sent, and that
    // program asks for the data afterwards. The platform keeps the drag until it is answered
    // and deletes it then, so it is not deleted here; deleting it left nothing to serve.
    DropAnswerWatch watch;
    QPointer<QDrag> pDrag = new QDrag(viewport());
    pDrag->setMimeData(MimeDataFromViewText(text));
    const Qt::DropAction result =
        pDrag->exec(actions, (actions & Qt::MoveAction) ? Qt::MoveAction : Qt::CopyAction);
    const bool bInThisProgram = pDrag && pDrag->target();
    std::optional<Qt::DropAction> answer;
    if (result == Qt::MoveAction && !bInThisProgram)
        answer = watch.Answer();
    return EffectOfFinishedDrag(result, bInThisProgram, answer);
}

bool ViewHost::RegisterDropTarget(CDropTarget* pTarget)
{
    m_pDropTarget = pTarget;
    viewport()->setAcceptDrops(pTarget != nullptr);
    return true;
}

void ViewHost::RevokeDropTarget()
{
    m_pDropTarget = nullptr;
    m_dragEffect = DROPEFFECT_NONE;
    viewport()->setAcceptDrops(false);
}

bool ViewHost::ReportDropEffect(QDropEvent* pEvent, DROPEFFECT effect)
{
    Qt::DropAction action = Qt::IgnoreAction;
    if (effect & DROPEFFECT_MOVE)
        action = Qt::MoveAction;
    else if (effect & DROPEFFECT_COPY)
        action = Qt::CopyAction;
    // A source that cannot give up its text (a read-only view, or a program that offers copies
    // only) has it copied where a move was asked for.
    if (action == Qt::MoveAction && !(pEvent->possibleActions() & Qt::MoveAction))
        action = Qt::CopyAction;
    if (action == Qt::IgnoreAction || !(pEvent->possibleActions() & action)) {
        m_dragEffect = DROPEFFECT_NONE;
        pEvent->ignore();
        return false;
    }
    m_dragEffect = DropEffectOf(action);
    pEvent->setDropAction(action);
    pEvent->accept();
    return true;
}

void ViewHost::dragEnterEvent(QDragEnterEvent* pEvent)
{
    if (!m_pDropTarget || !IsViewReady()) {
        pEvent->ignore();
        return;
    }
    QtDragData data(pEvent->mimeData());
    // Refused here, the drag sends this viewport no moves and no drop until it comes in again.
    ReportDropEffect(pEvent, m_pDropTarget->OnDragEnter(data, DragKeyState(*pEvent), DragPoint(*pEvent)));
}

void ViewHost::dragMoveEvent(QDragMoveEvent* pEvent)
{
    if (!m_pDropTarget || !IsViewReady()) {
        pEvent->ignore();
        return;
    }
    QtDragData data(pEvent->mimeData());
    const unsigned nKeys = DragKeyState(*pEvent);
    const CPoint pt = DragPoint(*pEvent);
    m_pDropTarget->OnDragScroll(nKeys, pt);
    ReportDropEffect(pEvent, m_pDropTarget->OnDragOver(data, nKeys, pt));
}

void ViewHost::dragLeaveEvent(QDragLeaveEvent* pEvent)
{
    m_dragEffect = DROPEFFECT_NONE;
    if (m_pDropTarget && IsViewReady())
        m_pDropTarget->OnDragLeave();
    pEvent->accept();
}

void ViewHost::dropEvent(QDropEvent* pEvent)
{
    const DROPEFFECT effect = std::exchange(m_dragEffect, DROPEFFECT_NONE);
    if (!m_pDropTarget || !IsViewReady()) {
        pEvent->ignore();
        return;
    }
    QtDragData data(pEvent->mimeData());
    // A refused drop is ignored, so that the source sees no drop and deletes nothing.
    if (m_pDropTarget->OnDrop(data, effect, DragPoint(*pEvent)) && effect != DROPEFFECT_NONE) {
        pEvent->setDropAction(effect == DROPEFFECT_MOVE ? Qt::MoveAction : Qt::CopyAction);
        pEvent->accept();
    } else {
        pEvent->ignore();
    }
}

int ViewHost::GetDragDistance() const
{
    return QApplication::startDragDistance();
}

void ViewHost::SetMessageText(std::string_view text)
{
    // The frame's own status bar, if it has one; asking QMainWindow for it would make one.
    QWidget* pTop = window();
    if (!pTop)
        return;
    if (auto* pBar = pTop->findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly))
        pBar->showMessage(QString::fromUtf8(text.data(), qsizetype(text.size())));
}

void ViewHost::SetCapture()
{
    m_bCaptured = true;
    viewport()->grabMouse();
}

void ViewHost::ReleaseCapture()
{
    if (!m_bCaptured)
        return;
    m_bCaptured = false;
    viewport()->releaseMouse();
}

void ViewHost::SetCursor(CursorShape shape)
{
    switch (shape) {
    case CursorShape::Arrow: viewport()->setCursor(Qt::ArrowCursor); break;
    case CursorShape::IBeam: viewport()->setCursor(Qt::IBeamCursor); break;
    case CursorShape::Margin: viewport()->setCursor(MarginCursor(viewport()->devicePixelRatioF())); break;
    case CursorShape::Wait: viewport()->setCursor(Qt::WaitCursor); break;
    }
}

void ViewHost::BeginWaitCursor()
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    ++m_nWaitCursors;
}

void ViewHost::EndWaitCursor()
{
    if (m_nWaitCursors == 0)
        return;
    --m_nWaitCursors;
    QGuiApplication::restoreOverrideCursor();
}

void ViewHost::ChooseCursor()
{
    // A captured mouse keeps the cursor it has, as under Windows.
    if (!IsViewReady() || m_bCaptured)
        return;
    if (!m_pView->OnSetCursor())
        viewport()->setCursor(Qt::ArrowCursor);
}

bool ViewHost::IsKeyDown(unsigned vk) const
{
    if (m_mouseModifiers && (vk == VK_SHIFT || vk == VK_CONTROL))
        return *m_mouseModifiers & (vk == VK_SHIFT ? Qt::ShiftModifier : Qt::ControlModifier);
    switch (vk) {
    case VK_SHIFT: return QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier;
    case VK_CONTROL: return QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier;
    case VK_MENU: return QGuiApplication::queryKeyboardModifiers() & Qt::AltModifier;
    case VK_LBUTTON: return QGuiApplication::mouseButtons() & Qt::LeftButton;
    case VK_RBUTTON: return QGuiApplication::mouseButtons() & Qt::RightButton;
    case VK_MBUTTON: return QGuiApplication::mouseButtons() & Qt::MiddleButton;
    default: return false;
    }
}

CPoint ViewHost::GetCursorPos() const
{
    const QPoint pt = viewport()->mapFromGlobal(QCursor::pos());
    return CPoint(pt.x(), pt.y());
}

// ---- Fonts, bitmaps, images ------------------------------------------------------------------

std::unique_ptr<CFont> ViewHost::CreateFont(const LOGFONT& lf)
{
    return std::make_unique<QtFont>(lf);
}

CFont* ViewHost::GetWindowFont()
{
    if (!m_pWindowFont)
        m_pWindowFont = std::make_unique<QtFont>(font());
    return m_pWindowFont.get();
}

CSize ViewHost::GetTextExtent(CFont* pFont, std::string_view text)
{
    // Text is drawn on the cell grid (QtSurface::ExtTextOut), so its extent is whole cells.
    auto* pQtFont = dynamic_cast<QtFont*>(pFont);
    if (!pQtFont)
        pQtFont = static_cast<QtFont*>(GetWindowFont());
    return CSize(pQtFont->CellWidth() * utf8::TextCells(text), pQtFont->CellHeight());
}

std::unique_ptr<CBitmap> ViewHost::CreateBitmap(int nWidth, int nHeight)
{
    return std::make_unique<QtBitmap>(nWidth, nHeight, viewport()->devicePixelRatioF());
}

std::unique_ptr<CImageList> ViewHost::CreateImageList(unsigned nBitmapID, int nWidth, COLORREF clrMask)
{
    bool bKnown = false;
    const QString path = QtResourceImagePath(nBitmapID, &bKnown);
    if (!bKnown)
        return nullptr;
    // A known strip whose image is not there yet gives a list without images: its icons draw
    // nothing, and the view does not ask again on every row.
    QImage strip, doubleStrip;
    if (!path.isEmpty()) {
        strip.load(path);
        doubleStrip.load(QtDoubleDensityPath(path));
    }
    return std::make_unique<QtImageList>(strip, nWidth, clrMask, doubleStrip);
}

std::unique_ptr<CPopupList> ViewHost::CreatePopupList(CPopupListSource& source)
{
    return std::make_unique<QtPopupList>(viewport(), source);
}

// ---- Events ----------------------------------------------------------------------------------

bool ViewHost::event(QEvent* pEvent)
{
    switch (pEvent->type()) {
    case QEvent::ShortcutOverride: {
        // The view's own keys reach it before any shortcut of the windows around it.
        auto* pKey = static_cast<QKeyEvent*>(pEvent);
        if (IsViewReady()) {
            const unsigned vk = VirtualKeyFromQt(pKey->key(), pKey->modifiers());
            if (vk != 0 && m_pView->IsOwnKey(vk, ModifierBitsFromQt(pKey->key(), pKey->modifiers()))) {
                pKey->accept();
                return true;
            }
        }
        break;
    }
    case QEvent::KeyPress: {
        // Tab and Shift+Tab are keys of the view, not a way to the next widget.
        auto* pKey = static_cast<QKeyEvent*>(pEvent);
        if ((pKey->key() == Qt::Key_Tab || pKey->key() == Qt::Key_Backtab) &&
            !(pKey->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            keyPressEvent(pKey);
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QAbstractScrollArea::event(pEvent);
}

bool ViewHost::viewportEvent(QEvent* pEvent)
{
    if (pEvent->type() == QEvent::Enter)
        ChooseCursor();
    return QAbstractScrollArea::viewportEvent(pEvent);
}

void ViewHost::keyPressEvent(QKeyEvent* pEvent)
{
    if (IsViewReady()) {
        const unsigned vk = VirtualKeyFromQt(pEvent->key(), pEvent->modifiers());
        if (vk != 0 && m_pView->PreTranslateKey(vk, ModifierBitsFromQt(pEvent->key(), pEvent->modifiers()))) {
            pEvent->accept();
            return;
        }
        if (DeliverTypedText(pEvent)) {
            pEvent->accept();
            return;
        }
    }
    // Not the view's: the windows around it may want the key.
    pEvent->ignore();
}

bool ViewHost::DeliverTypedText(QKeyEvent* pEvent)
{
    // Keys held with Ctrl or Alt are shortcuts, not text.
    if (pEvent->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    if (pEvent->key() == Qt::Key_Return || pEvent->key() == Qt::Key_Enter) {
        m_pView->OnChar(13);
        return true;
    }
    // The key's text by code point: a character beyond the first plane (a surrogate pair in
    // Qt's text) is one character. Whether the document can hold it is the view's to say.
    const QList<uint> codePoints = pEvent->text().toUcs4();
    bool bDelivered = false;
    for (const uint cp : codePoints) {
        if (cp == 0)
            continue;
        m_pView->OnChar(cp);
        bDelivered = true;
    }
    return bDelivered;
}

void ViewHost::contextMenuEvent(QContextMenuEvent* pEvent)
{
    if (IsViewReady())
        m_pView->OnContextMenu(CPoint(pEvent->pos().x(), pEvent->pos().y()));
    pEvent->accept();
}

void ViewHost::resizeEvent(QResizeEvent* pEvent)
{
    if (IsViewReady())
        m_pView->OnSize(pEvent->size().width(), pEvent->size().height());
}

void ViewHost::focusInEvent(QFocusEvent* pEvent)
{
    QAbstractScrollArea::focusInEvent(pEvent);
    // A menu or popup does not take the focus from the view (as under Windows).
    if (pEvent->reason() != Qt::PopupFocusReason && IsViewReady())
        m_pView->OnSetFocus();
}

void ViewHost::focusOutEvent(QFocusEvent* pEvent)
{
    QAbstractScrollArea::focusOutEvent(pEvent);
    if (pEvent->reason() != Qt::PopupFocusReason && IsViewReady())
        m_pView->OnKillFocus();
}

template <class Handler>
void ViewHost::DeliverMouse(QMouseEvent* pEvent, Handler handler, bool bEventKeys)
{
    pEvent->accept();
    if (!IsViewReady())
        return;
    const QPoint pt = pEvent->position().toPoint();
    if (bEventKeys)
        m_mouseModifiers = pEvent->modifiers();
    handler(CPoint(pt.x(), pt.y()));
    m_mouseModifiers.reset();
}

void ViewHost::DeliverPress(QMouseEvent* pEvent, bool bDouble)
{
    // The right press comes before the context menu event that Qt sends after it. The second
    // press of a double click is the view's double click for the left button, and just another
    // press for the right one.
    if (pEvent->button() == Qt::LeftButton)
        DeliverMouse(
            pEvent,
            [this, bDouble](const CPoint& pt) {
                if (bDouble)
                    m_pView->OnLButtonDblClk(pt);
                else
                    m_pView->OnLButtonDown(pt);
            },
            true);
    else if (pEvent->button() == Qt::RightButton)
        DeliverMouse(pEvent, [this](const CPoint& pt) { m_pView->OnRButtonDown(pt); }, true);
    else if (pEvent->button() == Qt::MiddleButton && !bDouble)
        DeliverMouse(pEvent, [this](const CPoint& pt) { m_pView->OnMButtonDown(pt); });
    else
        QAbstractScrollArea::mousePressEvent(pEvent);
}

void ViewHost::mousePressEvent(QMouseEvent* pEvent)
{
    DeliverPress(pEvent, false);
}

void ViewHost::mouseDoubleClickEvent(QMouseEvent* pEvent)
{
    DeliverPress(pEvent, true);
}

void ViewHost::mouseReleaseEvent(QMouseEvent* pEvent)
{
    if (pEvent->button() == Qt::LeftButton)
        DeliverMouse(pEvent, [this](const CPoint& pt) { m_pView->OnLButtonUp(pt); });
    else
        QAbstractScrollArea::mouseReleaseEvent(pEvent);
}

void ViewHost::mouseMoveEvent(QMouseEvent* pEvent)
{
    ChooseCursor();
    DeliverMouse(pEvent, [this](const CPoint& pt) { m_pView->OnMouseMove(pt); });
}

void ViewHost::changeEvent(QEvent* pEvent)
{
    if (pEvent->type() == QEvent::PaletteChange) {
        InstallSysColors(palette());
        if (IsViewReady())
            m_pView->OnSysColorChange();
        Invalidate(viewport()->rect());
    }
    QAbstractScrollArea::changeEvent(pEvent);
}
