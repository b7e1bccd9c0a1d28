// The widget that shows one view: its viewport is the view's client area, its two scroll bars
// are the view's bars, and it turns Qt events into the view's handlers and the view's window
// calls (platform/Window.h) into Qt.
#pragma once

#include "platform/View.h"
#include "platform/Window.h"
#include "platform/qt/QtClipboard.h"
#include "platform/qt/QtFont.h"

#include <QAbstractScrollArea>
#include <QRect>
#include <QRegion>
#include <QTimer>

#include <map>
#include <memory>
#include <optional>

class QScrollBar;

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

    void CreateCaret(int nWidth, int nHeight) override;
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
    CSplitter* GetParentSplitter() const override { return m_pSplitter; }
    int GetDlgCtrlID() const override { return m_nCtrlID; }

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
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void timerEvent(QTimerEvent* pEvent) override;
    void changeEvent(QEvent* pEvent) override;
    // The view scrolls itself; the bars only report what the user asked for.
    void scrollContentsBy(int dx, int dy) override;

private:
    // Typed characters (and Enter) that no key table claimed go to the view as OnChar.
    bool DeliverTypedText(QKeyEvent* pEvent);
    // The Windows model of one bar: range, page and position as the view set them.
    struct BarState {
        int nMin = 0;
        int nMax = 0;
        unsigned nPage = 0;
        int nPos = 0;
    };

    QScrollBar* Bar(int nBar) const;
    BarState& State(int nBar) { return m_aBars[nBar == SB_VERT ? 1 : 0]; }
    const BarState& State(int nBar) const { return m_aBars[nBar == SB_VERT ? 1 : 0]; }
    // Shows the bar's state on its Qt scroll bar.
    void ApplyBar(int nBar);
    void OnBarAction(int nBar, int nAction);
    void OnBarReleased(int nBar);
    // Sends a scroll code to the view; the bar reports nTrackPos as its track position meanwhile.
    void SendScroll(int nBar, int nCode, int nTrackPos);

    void Invalidate(const QRect& rc);
    void InvalidateCaret();
    void RestartCaretBlink();
    void ChooseCursor();
    bool IsViewLive() const { return m_pView && m_bCreated && m_bWindowAlive; }
    // Events reach the view only once it has had its initial update.
    bool IsViewReady() const { return IsViewLive() && m_bInitialized; }

    std::unique_ptr<CView> m_pView;
    bool m_bCreated = false;
    bool m_bInitialized = false;
    bool m_bWindowAlive = false;

    BarState m_aBars[2];
    std::optional<int> m_aTrackPos[2];
    int m_aWheelRemainder[2] = {0, 0};

    // What was invalidated and not painted yet, so that UpdateWindow paints it at once.
    QRegion m_rgnPending;

    QRect m_rcCaret;
    bool m_bCaretShown = false;
    bool m_bCaretPhaseOn = true;
    QTimer m_caretBlink;

    std::map<unsigned, int> m_timers;  // view's timer id -> Qt timer id
    bool m_bCaptured = false;
    int m_nWaitCursors = 0;
    std::unique_ptr<QtFont> m_pWindowFont;
    QtClipboard m_clipboard;
    CSplitter* m_pSplitter = nullptr;
    int m_nCtrlID = 0;
};
