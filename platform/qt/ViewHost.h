// The widget that shows one view: its viewport is the view's client area, its two scroll bars
// are the view's bars (a splitter pane's are its splitter's), and it turns Qt events into the
// view's handlers and the view's window calls (platform/Window.h) into Qt.
#pragma once

#include "platform/View.h"
#include "platform/Window.h"
#include "platform/qt/QtClipboard.h"
#include "platform/qt/QtFont.h"
#include "platform/qt/QtToolTip.h"

#include <QAbstractScrollArea>
#include <QRect>
#include <QRegion>
#include <QScrollBar>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class ViewHost;

// The Windows model of one scroll bar: range, page and position as the view set them.
struct ScrollBarState {
    int nMin = 0;
    int nMax = 0;
    unsigned nPage = 0;
    int nPos = 0;

    // Takes the fields that the mask names; as Windows does, the page is then at most the
    // range and the position within what the page leaves.
    void Set(const SCROLLINFO& info);
    // The last position the thumb can take: the range less the page.
    int MaxPos() const;
    bool CanScroll() const { return MaxPos() > nMin; }
    // Shows range, page and position on a Qt bar, which emits nothing meanwhile.
    void ShowOn(QScrollBar& bar) const;
};

// A scroll bar that repaints for a new range, page or position only when what it shows
// changes: the thumb's place or size by a pixel, or whether it sits at an end (styles draw
// the arrows from that). On a text of millions of lines a typed Enter grows the range on every
// key and moves no pixel. Range, page and position themselves stay exact.
class ThumbScrollBar : public QScrollBar {
public:
    explicit ThumbScrollBar(Qt::Orientation orientation, QWidget* pParent = nullptr);

    // Paints since the bar was made, for the tests.
    int PaintCount() const { return m_nPaints; }

protected:
    void sliderChange(SliderChange change) override;
    void paintEvent(QPaintEvent* pEvent) override;

private:
    struct Look {
        QRect rcThumb;
        bool bAtMin = false;
        bool bAtMax = false;
        friend bool operator==(const Look&, const Look&) = default;
    };
    Look CurrentLook() const;

    // What the last paint showed; none before the first.
    std::optional<Look> m_painted;
    int m_nPaints = 0;
};

// A bar of a splitter that the panes of one row (the vertical bar) or one column (the
// horizontal bar) use in place of their own. It shows what the panes last set; what the user
// does with it goes to every pane that shares it, each finding the bar as the user left it.
class SharedScrollBar : public ThumbScrollBar {
    Q_OBJECT

public:
    // The panes that share a bar now, in order (row by row).
    using Sharers = std::function<std::vector<ViewHost*>(const SharedScrollBar& bar)>;

    SharedScrollBar(Qt::Orientation orientation, Sharers sharers, QWidget* pParent = nullptr);

    // SB_VERT or SB_HORZ.
    int BarType() const { return orientation() == Qt::Vertical ? SB_VERT : SB_HORZ; }
    const ScrollBarState& State() const { return m_state; }

    // What a pane's SetScrollInfo, GetScrollInfo and EnableScrollBar do with the bar. Setting
    // the range or page enables the bar when it can scroll and disables it when it cannot.
    void SetScrollInfo(const SCROLLINFO& info);
    void GetScrollInfo(SCROLLINFO& info) const;
    void EnableScrollBar(bool bEnable);
    // Sends a scroll code to every pane that shares the bar; the bar reports nTrackPos as its
    // track position meanwhile.
    void Scroll(int nCode, int nTrackPos);

private:
    void OnAction(int nAction);
    void OnReleased();

    Sharers m_sharers;
    ScrollBarState m_state;
    std::optional<int> m_trackPos;
};

// Usage: auto* pHost = new ViewHost(std::make_unique<CMyView>(), pParent); set up the view
// (its buffer) through GetView(), then pHost->InitialUpdate(). The host owns the view; the
// view's OnDestroy runs when the host is destroyed, while the window is still there.
class ViewHost : public QAbstractScrollArea, public CWindow {
    Q_OBJECT

public:
    // Gives the view this window and runs its OnCreate.
    explicit ViewHost(std::unique_ptr<CView> pView, QWidget* pParent = nullptr);
    ~ViewHost() override;

    CView* GetView() const { return m_pView.get(); }
    // False when the view's OnCreate failed; such a host delivers no events to its view.
    bool IsCreated() const { return m_bCreated; }
    // OnInitialUpdate, then the first OnSize with the viewport's size.
    void InitialUpdate();

    // Makes the host a splitter pane: the view then finds its splitter and its row and column
    // (nCtrlID = CSplitter::IdFromRowCol). The splitter is not owned.
    void SetSplitterPane(CSplitter* pSplitter, int nCtrlID);
    // Makes the host use a splitter's bars in place of its own (null: its own bar again); its
    // own bars are hidden while it does. The bars are not owned.
    void SetSharedScrollBars(SharedScrollBar* pVert, SharedScrollBar* pHorz);
    // The shared bar the host uses for SB_VERT or SB_HORZ, or null.
    SharedScrollBar* SharedBar(int nBar) const { return m_apShared[nBar == SB_VERT ? 1 : 0]; }

    // The caret in client coordinates, and whether it is shown (blinking aside).
    QRect CaretRect() const { return m_rcCaret; }
    bool IsCaretShown() const { return m_bCaretShown; }

    // ---- CWindow ---------------------------------------------------------------------------
    bool IsWindow() const override { return m_bWindowAlive; }
    CRect GetClientRect() const override;
    void InvalidateRect(const CRect* pRect, bool bErase) override;
    void ScrollWindow(int dx, int dy, const CRect* pScroll, const CRect* pClip) override;
    void UpdateWindow() override;

    void SetScrollInfo(int nBar, const SCROLLINFO& info, bool bRedraw) override;
    bool GetScrollInfo(int nBar, SCROLLINFO& info) const override;
    bool HasSharedScrollBar(int nBar) const override;
    void EnableSharedScrollBar(int nBar, bool bEnable) override;

    void CreateCaret(int nWidth, int nHeight, CaretStyle style) override;
    void SetCaretPos(const CPoint& pt) override;
    void ShowCaret() override;
    void HideCaret() override;

    unsigned SetTimer(unsigned nID, unsigned nMilliseconds) override;
    void KillTimer(unsigned nID) override;
    void SetCapture() override;
    void ReleaseCapture() override;
    void SetCursor(CursorShape shape) override;
    void BeginWaitCursor() override;
    void EndWaitCursor() override;
    bool IsKeyDown(unsigned vk) const override;
    CPoint GetCursorPos() const override;

    std::unique_ptr<CFont> CreateFont(const LOGFONT& lf) override;
    CFont* GetWindowFont() override;
    CSize GetTextExtent(CFont* pFont, std::string_view text) override;
    std::unique_ptr<CBitmap> CreateBitmap(int nWidth, int nHeight) override;
    std::unique_ptr<CImageList> CreateImageList(unsigned nBitmapID, int nWidth, COLORREF clrMask) override;

    CClipboard& GetClipboard() override { return m_clipboard; }
    CToolTip* GetToolTip() override { return &m_toolTip; }
    DROPEFFECT DoDragDrop(std::string_view text, DROPEFFECT allowed) override;
    bool RegisterDropTarget(CDropTarget* pTarget) override;
    void RevokeDropTarget() override;
    int GetDragDistance() const override;

    CSplitter* GetParentSplitter() const override { return m_pSplitter; }
    int GetDlgCtrlID() const override { return m_nCtrlID; }
    void SetMessageText(std::string_view text) override;
    std::unique_ptr<CPopupList> CreatePopupList(CPopupListSource& source) override;
    CSize GetLogPixels() const override { return CSize(viewport()->logicalDpiX(), viewport()->logicalDpiY()); }

protected:
    bool event(QEvent* pEvent) override;
    bool viewportEvent(QEvent* pEvent) override;
    void paintEvent(QPaintEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;
    void focusInEvent(QFocusEvent* pEvent) override;
    void focusOutEvent(QFocusEvent* pEvent) override;
    void contextMenuEvent(QContextMenuEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;
    void wheelEvent(QWheelEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void timerEvent(QTimerEvent* pEvent) override;
    // Drags over the viewport go to the registered drop target.
    void dragEnterEvent(QDragEnterEvent* pEvent) override;
    void dragMoveEvent(QDragMoveEvent* pEvent) override;
    void dragLeaveEvent(QDragLeaveEvent* pEvent) override;
    void dropEvent(QDropEvent* pEvent) override;
    void changeEvent(QEvent* pEvent) override;
    // The view scrolls itself; the bars only report what the user asked for.
    void scrollContentsBy(int dx, int dy) override;

private:
    friend class SharedScrollBar;

    // Typed characters (and Enter) that no key table claimed go to the view as OnChar.
    bool DeliverTypedText(QKeyEvent* pEvent);
    QScrollBar* Bar(int nBar) const;
    ScrollBarState& State(int nBar) { return m_aBars[nBar == SB_VERT ? 1 : 0]; }
    const ScrollBarState& State(int nBar) const { return m_aBars[nBar == SB_VERT ? 1 : 0]; }
    // Shows the bar's state on its Qt scroll bar.
    void ApplyBar(int nBar);
    void OnBarAction(int nBar, int nAction);
    void OnBarReleased(int nBar);
    // Sends a scroll code of the host's own bar to the view; the bar reports nTrackPos as its
    // track position meanwhile.
    void SendScroll(int nBar, int nCode, int nTrackPos);
    // Sends a scroll code to the view once it is ready: for a shared bar, which keeps the track
    // position itself, or for SendScroll.
    void DeliverScroll(int nBar, int nCode, int nTrackPos);

    void Invalidate(const QRect& rc);
    void InvalidateCaret();
    void RestartCaretBlink();
    void ChooseCursor();
    // Runs a mouse handler of the view at the event's viewport point. With bEventKeys IsKeyDown
    // reports Shift and Ctrl as the event saw them meanwhile, as a key state read during a
    // message does; only presses ask, and a move may run a whole drag loop.
    template <class Handler>
    void DeliverMouse(QMouseEvent* pEvent, Handler handler, bool bEventKeys = false);
    // A press or the second press of a double click.
    void DeliverPress(QMouseEvent* pEvent, bool bDouble);
    // Tells the drag source the effect the drop target reported; false when it is none.
    bool ReportDropEffect(QDropEvent* pEvent, DROPEFFECT effect);
    bool IsViewLive() const { return m_pView && m_bCreated && m_bWindowAlive; }
    // Events reach the view only once it has had its initial update.
    bool IsViewReady() const { return IsViewLive() && m_bInitialized; }

    std::unique_ptr<CView> m_pView;
    bool m_bCreated = false;
    bool m_bInitialized = false;
    bool m_bWindowAlive = false;

    ScrollBarState m_aBars[2];
    SharedScrollBar* m_apShared[2] = {nullptr, nullptr};
    std::optional<int> m_aTrackPos[2];
    int m_aWheelRemainder[2] = {0, 0};

    // What was invalidated and not painted yet, moved with the pixels that a scroll moves.
    QRegion m_rgnPending;

    QRect m_rcCaret;
    CaretStyle m_caretStyle = CaretStyle::Solid;
    CDropTarget* m_pDropTarget = nullptr;
    // What the drop target last reported for the drag over the viewport.
    DROPEFFECT m_dragEffect = DROPEFFECT_NONE;
    bool m_bCaretShown = false;
    bool m_bCaretPhaseOn = true;
    QTimer m_caretBlink;

    std::map<unsigned, int> m_timers;  // view's timer id -> Qt timer id
    bool m_bCaptured = false;
    std::optional<Qt::KeyboardModifiers> m_mouseModifiers;
    int m_nWaitCursors = 0;
    std::unique_ptr<QtFont> m_pWindowFont;
    QtClipboard m_clipboard;
    QtToolTip m_toolTip{viewport()};
    CSplitter* m_pSplitter = nullptr;
    int m_nCtrlID = 0;
};
