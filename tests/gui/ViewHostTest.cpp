// The host widget with a view that logs what the host delivers: creation and destruction,
// sizes and focus, timers, the caret, scroll bars and the wheel, painting after a scroll once
// events are processed, claimed keys and cursors.
#include "platform/qt/ViewHost.h"

#include "platform/Splitter.h"
#include "platform/qt/QtFont.h"
#include "res/Accelerators.h"
#include "res/Resource.h"
#include "tests/gui/HostedTextView.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QLineEdit>
#include <QMainWindow>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyleHints>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// A view that logs its handlers into a log that outlives it.
class CLogView : public CView {
public:
    explicit CLogView(Log& log) : m_log(log) {}

    // Runs while the host is being constructed, so the log entry proves that m_pWnd was already
    // attached. The return value decides the host's state: after -1 the host reports itself as not
    // created.
    int OnCreate() override
    {
        m_log.push_back(std::string("create") + (m_pWnd ? " with window" : " without window"));
        // The key tests depend on this table: with it Ctrl+C, Tab and Shift+Tab reach OnCmdMsg as
        // commands, while a key missing from it, such as F6, stays free for the window's
        // shortcuts.
        m_hAccelTable = FindAccelTable(IDR_EDITOR_KEYS);
        return m_nCreateResult;
    }
    void OnInitialUpdate() override { m_log.push_back("initial update"); }
    void OnDestroy() override
    {
        // Two conditions are folded into one entry: the view must still have its window pointer,
        // and that window must still answer IsWindow() with true while the view is being told of
        // its end.
        m_log.push_back(std::string("destroy") + (m_pWnd && m_pWnd->IsWindow() ? " with window" : " without window"));
    }
    void OnDraw(CSurface& dc) override
    {
        // Paints are counted and not logged, because the event loop decides when they come and the
        // tests compare the whole log exactly.
        ++m_nPaints;
        // A drawing function set by a test takes over the whole paint. Without one the client area
        // is plain white, which is why an inverted caret shows up as black in the blinking test.
        if (m_draw)
            m_draw(dc);
        else
            dc.FillSolidRect(m_pWnd->GetClientRect(), m_clrPaint);
    }
    void OnSize(int cx, int cy) override { m_log.push_back("size " + std::to_string(cx) + "," + std::to_string(cy)); }
    void OnSetFocus() override { m_log.push_back("set focus"); }
    void OnKillFocus() override { m_log.push_back("kill focus"); }
    void OnVScroll(int nCode, int nPos) override { Scroll(SB_VERT, "vscroll", nCode, nPos); }
    void OnHScroll(int nCode, int nPos) override { Scroll(SB_HORZ, "hscroll", nCode, nPos); }
    void OnTimer(unsigned nID) override { m_log.push_back("timer " + std::to_string(nID)); }
    void OnChar(unsigned nChar) override { m_log.push_back("char " + std::to_string(nChar)); }
    // Returning false leaves the pointer shape to the host, which then shows the arrow; true means
    // the view has already set it through m_pWnd.
    bool OnSetCursor() override
    {
        if (!m_bChooseCursor)
            return false;
        m_pWnd->SetCursor(m_cursor);
        return true;
    }
    bool OnCmdMsg(unsigned nID, CCmdUI* pCmdUI) override
    {
        // A non-null pCmdUI asks about the state of a command and does not run it, so just the
        // real executions are logged. Answering true claims whatever identifier comes in.
        if (!pCmdUI)
            m_log.push_back("command " + std::to_string(nID));
        return true;
    }

    // Has to be set before the view is handed to the host, since the host's constructor already
    // runs OnCreate.
    int m_nCreateResult = 0;
    int m_nPaints = 0;
    COLORREF m_clrPaint = RGB(255, 255, 255);
    std::function<void(CSurface&)> m_draw;
    // When set, a thumb position moves the bar there, as a view that scrolls would.
    bool m_bFollowThumb = false;
    bool m_bChooseCursor = true;
    CursorShape m_cursor = CursorShape::IBeam;

private:
    // Logs the code with the track position the bar reports meanwhile.
    void Scroll(int nBar, const char* pszName, int nCode, int nPos)
    {
        SCROLLINFO si;
        m_pWnd->GetScrollInfo(nBar, si);
        // The position argument is added when it differs from the track position. An expected
        // entry such as "vscroll 1 11" therefore also demands that the host passed 11 as nPos.
        m_log.push_back(std::string(pszName) + " " + std::to_string(nCode) + " " + std::to_string(si.nTrackPos) +
                        (nPos == si.nTrackPos ? "" : " (pos " + std::to_string(nPos) + ")"));
        // Line, page, top and bottom codes leave the bar alone even with m_bFollowThumb set.
        // Limiting the mask to SIF_POS keeps the range and page that the test set up.
        if (m_bFollowThumb && (nCode == SB_THUMBPOSITION || nCode == SB_THUMBTRACK)) {
            SCROLLINFO pos;
            pos.fMask = SIF_POS;
            pos.nPos = si.nTrackPos;
            m_pWnd->SetScrollInfo(nBar, pos, true);
        }
    }

    Log& m_log;
};

// A window with a line edit above the host of a log view.
class HostTest : public testing::Test {
protected:
    // Builds the window without showing it. The view is configured first and then moved into the
    // host, which owns it from there on; the window in turn owns the host and the line edit. The
    // raw pointers m_pView, m_pHost and m_pEdit therefore dangle once m_pWindow is reset, and
    // tests that reset it look at m_log alone afterwards.
    void Create(int nCreateResult = 0)
    {
        auto pView = std::make_unique<CLogView>(m_log);
        pView->m_nCreateResult = nCreateResult;
        m_pView = pView.get();
        m_pWindow = std::make_unique<QWidget>();
        auto* pLayout = new QVBoxLayout(m_pWindow.get());
        pLayout->setContentsMargins(0, 0, 0, 0);
        m_pEdit = new QLineEdit(m_pWindow.get());
        pLayout->addWidget(m_pEdit);
        m_pHost = new ViewHost(std::move(pView), m_pWindow.get());
        pLayout->addWidget(m_pHost, 1);
        m_pWindow->resize(400, 300);
    }
    bool Show()
    {
        m_pWindow->show();
        m_pWindow->activateWindow();
        // Being exposed is not enough: keyboard focus goes to widgets of the active window, so the
        // focus and key tests need both waits to succeed. Either one gives false when it times
        // out.
        return QTest::qWaitForWindowExposed(m_pWindow.get()) && QTest::qWaitForWindowActive(m_pWindow.get());
    }
    // The common starting point: shown, initially updated, focus in the line edit and an empty
    // log. Parking the focus in the edit makes a later setFocus() on the host a real change, and
    // clearing after Settle() drops the entries of the start-up itself.
    void CreateShown()
    {
        Create();
        ASSERT_TRUE(Show());
        m_pHost->InitialUpdate();
        m_pEdit->setFocus();
        Settle();
        m_log.clear();
    }
    // One pass is not enough, because handling an event can post another, such as a repaint after
    // a resize. The later calls deliver what the first pass left behind.
    static void Settle()
    {
        QApplication::processEvents();
        QApplication::sendPostedEvents();
        QApplication::processEvents();
    }
    bool LogHas(const std::string& line) const { return std::find(m_log.begin(), m_log.end(), line) != m_log.end(); }
    // The view's client area is the viewport, which is smaller than the host whenever scroll bars
    // take room, so sizes are compared with this and not with the host's own size.
    std::string ViewportSize() const
    {
        return std::to_string(m_pHost->viewport()->width()) + "," + std::to_string(m_pHost->viewport()->height());
    }
    QImage Render() const { return RenderViewport(*m_pHost); }
    QImage Screen() const { return ScreenOfViewport(*m_pWindow, *m_pHost); }
    // SIF_DISABLENOSCROLL asks for a bar with nothing to scroll to be disabled instead of hidden,
    // which the cases with fitting content rely on.
    void SetBar(int nBar, int nMin, int nMax, unsigned nPage, int nPos)
    {
        SCROLLINFO si;
        si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
        si.nMin = nMin;
        si.nMax = nMax;
        si.nPage = nPage;
        si.nPos = nPos;
        m_pHost->SetScrollInfo(nBar, si, true);
    }
    void Wheel(QPoint angleDelta)
    {
        QWidget* pViewport = m_pHost->viewport();
        const QPointF pt(20, 20);
        // The pixel delta is left empty, so the host has just the angle to go by. 120 units are
        // one notch of an ordinary wheel, and a negative y turns the wheel towards the user, which
        // scrolls down. The event is sent directly, so the log can be read as soon as this
        // returns.
        QWheelEvent event(pt, pViewport->mapToGlobal(pt), QPoint(), angleDelta, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(pViewport, &event);
    }

    // Must stay declared before m_pWindow. Members are destroyed in reverse order, so the window
    // goes first and takes host and view with it, and the view's "destroy" entry still finds a
    // living log.
    Log m_log;
    CLogView* m_pView = nullptr;
    std::unique_ptr<QWidget> m_pWindow;
    QLineEdit* m_pEdit = nullptr;
    ViewHost* m_pHost = nullptr;
};

TEST_F(HostTest, CreatesSizesAndDestroysTheViewInOrder)
{
    // CreateShown() would not do here, since it already runs the initial update and clears the log
    // that this test wants to follow from the beginning.
    Create();
    EXPECT_EQ(m_log, Log({"create with window"}));
    EXPECT_EQ(m_pView->GetWindow(), m_pHost);
    ASSERT_TRUE(Show());
    Settle();
    // Nothing reaches the view before its initial update: no size, no paint.
    EXPECT_EQ(m_log, Log({"create with window"}));
    EXPECT_EQ(m_pView->m_nPaints, 0);

    // With the focus in the line edit the initial update has no focus to pass on; otherwise "set
    // focus" would turn up in the exact log below.
    m_pEdit->setFocus();
    m_pHost->InitialUpdate();
    // The second call must add nothing: the log still holds one "initial update", followed by one
    // size.
    m_pHost->InitialUpdate();
    EXPECT_EQ(m_log, Log({"create with window", "initial update", "size " + ViewportSize()}));
    Settle();
    EXPECT_GT(m_pView->m_nPaints, 0);

    m_log.clear();
    m_pWindow->resize(500, 350);
    Settle();
    EXPECT_EQ(m_log, Log({"size " + ViewportSize()}));
    EXPECT_EQ(m_pHost->GetClientRect(), CRect(0, 0, m_pHost->viewport()->width(), m_pHost->viewport()->height()));

    m_log.clear();
    // Deleting the window deletes the host and the view. From here on the log is the one thing
    // left to look at.
    m_pWindow.reset();
    EXPECT_EQ(m_log, Log({"destroy with window"}));
}

TEST_F(HostTest, ViewThatFailsToCreateGetsNothingMore)
{
    // The host stays usable as a widget, yet its view hears nothing after the failed creation: no
    // initial update, no size or focus, and no "destroy" when the window goes.
    Create(-1);
    EXPECT_FALSE(m_pHost->IsCreated());
    EXPECT_FALSE(m_pHost->IsWindow());
    ASSERT_TRUE(Show());
    m_pHost->InitialUpdate();
    m_pHost->setFocus();
    Settle();
    m_pWindow.reset();
    EXPECT_EQ(m_log, Log({"create with window"}));
}

TEST_F(HostTest, FocusReachesTheView)
{
    Create();
    ASSERT_TRUE(Show());
    // Focus that comes before the initial update is delivered with it.
    m_pHost->setFocus();
    Settle();
    EXPECT_FALSE(LogHas("set focus"));
    m_pHost->InitialUpdate();
    // There is no Settle() in between, so the pending focus has to be delivered inside
    // InitialUpdate() itself and not by a later event.
    EXPECT_TRUE(LogHas("set focus"));

    m_log.clear();
    m_pEdit->setFocus();
    Settle();
    m_pHost->setFocus();
    Settle();
    EXPECT_EQ(m_log, Log({"kill focus", "set focus"}));
}

TEST_F(HostTest, TimerIsDeliveredByItsIdUntilKilled)
{
    CreateShown();
    EXPECT_EQ(m_pHost->SetTimer(1001, 5), 1001u);
    EXPECT_TRUE(QTest::qWaitFor([&] { return LogHas("timer 1001"); }, 2000));
    m_pHost->KillTimer(1001);
    Settle();
    // Ticks that were logged before the kill are dropped here. The wait that follows spans twelve
    // intervals of 5 ms, so a timer still running would leave an entry.
    m_log.clear();
    QTest::qWait(60);
    EXPECT_TRUE(m_log.empty());
}

TEST_F(HostTest, SettingATimerAgainReplacesIt)
{
    CreateShown();
    m_pHost->SetTimer(7, 5);
    // Were this a second timer beside the first, the single KillTimer(7) would leave one of them
    // ticking, and the 60 ms wait would log it.
    m_pHost->SetTimer(7, 5);
    m_pHost->KillTimer(7);
    QTest::qWait(60);
    EXPECT_FALSE(LogHas("timer 7"));
}

TEST_F(HostTest, CaretInvertsTheCellsUnderIt)
{
    CreateShown();
    // White above y 40 and black below gives the caret one background of each kind, so that
    // inverting can be told from painting in a fixed colour.
    m_pView->m_draw = [this](CSurface& dc) {
        const CRect rc = m_pHost->GetClientRect();
        dc.FillSolidRect(CRect(0, 0, rc.right, 40), RGB(255, 255, 255));
        dc.FillSolidRect(CRect(0, 40, rc.right, rc.bottom), RGB(0, 0, 0));
    };
    m_pHost->CreateCaret(2, 16, CaretStyle::Solid);
    m_pHost->SetCaretPos(CPoint(30, 20));
    // Creating and placing a caret does not make it visible; ShowCaret() does.
    EXPECT_FALSE(m_pHost->IsCaretShown());
    m_pHost->ShowCaret();
    QImage image = Render();
    // A caret of 2 by 16 at (30, 20) covers x 30 to 31 and y 20 to 35. The first two pixels are
    // its opposite corners and the other four lie just outside each side, where an error of one
    // pixel would show.
    EXPECT_EQ(image.pixel(30, 20), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(31, 35), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(29, 20), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(32, 20), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(30, 19), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(30, 36), qRgb(255, 255, 255));

    // On a dark background the caret shows light.
    m_pHost->SetCaretPos(CPoint(50, 60));
    image = Render();
    EXPECT_EQ(image.pixel(50, 60), qRgb(255, 255, 255));
    // The place the caret left is white again, so the inversion does not stay behind when it
    // moves.
    EXPECT_EQ(image.pixel(30, 20), qRgb(255, 255, 255));

    m_pHost->HideCaret();
    EXPECT_EQ(Render().pixel(50, 60), qRgb(0, 0, 0));
    // A new caret starts hidden.
    m_pHost->ShowCaret();
    m_pHost->CreateCaret(2, 16, CaretStyle::Solid);
    EXPECT_FALSE(m_pHost->IsCaretShown());
    EXPECT_EQ(Render().pixel(50, 60), qRgb(0, 0, 0));
}

TEST_F(HostTest, CaretBlinksAtTheDesktopsRateAndShowsAgainWhenMoved)
{
    CreateShown();
    QStyleHints* pHints = QGuiApplication::styleHints();
    // The flash time covers a full cycle, so 60 ms means about 30 ms shown and 30 ms hidden, short
    // enough to wait for in a test.
    pHints->setCursorFlashTime(60);
    // The other tests keep a steady caret, whatever happens here.
    const std::unique_ptr<QStyleHints, void (*)(QStyleHints*)> restore(pHints, [](QStyleHints* p) {
        // This deleter resets the setting and frees nothing, because the style hints belong to the
        // application. It runs however the test is left, since the flash time is shared by the
        // whole process.
        p->setCursorFlashTime(0);
    });
    m_pHost->CreateCaret(2, 16, CaretStyle::Solid);
    m_pHost->SetCaretPos(CPoint(30, 20));
    m_pHost->ShowCaret();
    const auto caretPixel = [this] { return Render().pixel(30, 20); };
    EXPECT_EQ(caretPixel(), qRgb(0, 0, 0));
    // The view paints white, so a white pixel at the caret's place means the hidden phase has
    // come.
    EXPECT_TRUE(QTest::qWaitFor([&] { return caretPixel() == qRgb(255, 255, 255); }, 2000));
    // A caret that moves is shown at once, whatever the phase of the blinking.
    m_pHost->SetCaretPos(CPoint(40, 20));
    EXPECT_EQ(Render().pixel(40, 20), qRgb(0, 0, 0));
    // Hidden and then shown again at the new place: moving restarts the blinking and does not stop
    // it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Render().pixel(40, 20) == qRgb(255, 255, 255); }, 2000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return Render().pixel(40, 20) == qRgb(0, 0, 0); }, 2000));
    pHints->setCursorFlashTime(0);
    m_pHost->SetCaretPos(CPoint(30, 20));
    // Longer than a full cycle of the earlier 60 ms, so a caret that was still blinking would have
    // had time to go through its hidden phase.
    QTest::qWait(100);
    EXPECT_EQ(caretPixel(), qRgb(0, 0, 0));
}

TEST_F(HostTest, CaretMovesWithTheScrolledContents)
{
    CreateShown();
    m_pHost->CreateCaret(2, 16, CaretStyle::Solid);
    m_pHost->SetCaretPos(CPoint(30, 40));
    m_pHost->ShowCaret();
    m_pHost->ScrollWindow(0, -16, nullptr, nullptr);
    // The caret follows the pixels it stands on: y 40 - 16 = 24, with x and size unchanged.
    EXPECT_EQ(m_pHost->CaretRect(), QRect(30, 24, 2, 16));
    // A scroll of another part of the window leaves it where it is.
    const CRect rcRight(100, 0, m_pHost->GetClientRect().right, m_pHost->GetClientRect().bottom);
    // The scrolled part starts at x 100 and the caret covers x 30 to 31, so it is not touched.
    m_pHost->ScrollWindow(-8, 0, &rcRight, &rcRight);
    EXPECT_EQ(m_pHost->CaretRect(), QRect(30, 24, 2, 16));
    // Rows scrolled out of the window take it with them, and bring it back, though only their
    // left part moves.
    const CRect rcLeft(0, 0, 100, m_pHost->GetClientRect().bottom);
    m_pHost->ScrollWindow(0, -40, &rcLeft, &rcLeft);
    // 24 - 40 = -16 puts the caret wholly above the window. The position is kept as it is and not
    // clamped to 0, or the scroll back could not restore it.
    EXPECT_EQ(m_pHost->CaretRect(), QRect(30, -16, 2, 16));
    const CRect rcNarrow(0, 0, 20, m_pHost->GetClientRect().bottom);
    // This strip ends at x 20, left of the caret, and still moves it: -16 + 32 = 16. In a vertical
    // scroll the caret goes with its row, even when its own column is outside the scrolled
    // rectangle.
    m_pHost->ScrollWindow(0, 32, &rcNarrow, &rcNarrow);
    EXPECT_EQ(m_pHost->CaretRect(), QRect(30, 16, 2, 16));
}

// Stripes of 16 pixels whose colours follow a scroll offset, so that the pixels a scroll moves
// and the band painted after it can be compared with a fresh paint.
// The stripe numbered nMarked is magenta, as a changed line.
struct Stripes {
    // Counts how far the contents have moved up, so a scroll by dy is matched by subtracting dy.
    // Scrolls must be multiples of 16, or the stripes drawn from y 0 would no longer line up with
    // the moved pixels.
    int nOffset = 0;
    int nMarked = -1;
    void Draw(CSurface& dc, const CRect& rcClient) const
    {
        for (int y = 0; y < rcClient.bottom; y += 16) {
            // With nOffset 16 the row at y 0 shows stripe 1, which was at y 16 before the scroll.
            // The colours repeat after 12 stripes, so a scroll by 192 pixels could not be told
            // from none.
            const int n = (y + nOffset) / 16;
            dc.FillSolidRect(CRect(0, y, rcClient.right, y + 16),
                             n == nMarked ? RGB(255, 0, 255) : RGB(40 * (n % 6), 255 - 20 * (n % 12), 90));
        }
    }
};

class StripesHostTest : public HostTest {
protected:
    // The host shown, its view drawing the stripes, the screen painted.
    void ShowStripes(Stripes& stripes)
    {
        CreateShown();
        // The stripes are captured by reference, so a test changes the picture by changing its own
        // object. That object has to be alive whenever the view may paint.
        m_pView->m_draw = [&stripes, this](CSurface& dc) { stripes.Draw(dc, m_pHost->GetClientRect()); };
        m_pHost->InvalidateRect(nullptr, false);
        Settle();
        // The baseline: if screen and fresh paint already differed here, the comparisons after a
        // scroll would say nothing about the scroll.
        ASSERT_EQ(Screen(), Render());
    }
};

TEST_F(StripesHostTest, ScrollThenUpdatePaintsOnceEventsAreProcessed)
{
    Stripes stripes;
    // A fatal failure inside the helper leaves just the helper; this wrapper makes it end the test
    // as well.
    ASSERT_NO_FATAL_FAILURE(ShowStripes(stripes));

    for (int dy : {-16, -48, 32}) {
        // The model moves first, so any paint caused by the scroll already draws the new offset.
        // The three steps take nOffset to 16, 64 and 32.
        stripes.nOffset -= dy;
        m_pHost->ScrollWindow(0, dy, nullptr, nullptr);
        const int nPaints = m_pView->m_nPaints;
        m_pHost->UpdateWindow();
        // UpdateWindow() does not paint on the spot. The paint comes with the event loop, exactly
        // once, and has to fill the uncovered band so that the screen matches a fresh paint.
        EXPECT_EQ(m_pView->m_nPaints, nPaints) << "scroll " << dy;
        Settle();
        EXPECT_EQ(m_pView->m_nPaints, nPaints + 1) << "scroll " << dy;
        EXPECT_EQ(Screen(), Render()) << "scroll " << dy;
    }
    // Nothing left to paint: UpdateWindow asks for nothing.
    const int nPaints = m_pView->m_nPaints;
    m_pHost->UpdateWindow();
    Settle();
    EXPECT_EQ(m_pView->m_nPaints, nPaints);
}

// A stripe changed and invalidated, then scrolled twice before any paint: what waited to be
// painted moves with the pixels and is painted where it went.
TEST_F(StripesHostTest, ScrollsBeforeAPaintLeaveAFullPaint)
{
    Stripes stripes;
    ASSERT_NO_FATAL_FAILURE(ShowStripes(stripes));

    // Stripe 6 starts at y 96 and its new colour is not on the screen yet. The scroll by -32 takes
    // it to 64 and the one by 48 to 112. If the area waiting for paint stayed at 96, the stripe at
    // 112 would keep its old colour.
    stripes.nMarked = 6;
    const CRect rcMarked(0, 6 * 16, m_pHost->GetClientRect().right, 7 * 16);
    m_pHost->InvalidateRect(&rcMarked, false);
    for (int dy : {-32, 48}) {
        stripes.nOffset -= dy;
        m_pHost->ScrollWindow(0, dy, nullptr, nullptr);
        m_pHost->UpdateWindow();
    }
    Settle();
    EXPECT_EQ(Screen(), Render());
}

TEST_F(HostTest, InvalidatedAreaWaitsForTheEventLoopEvenAfterUpdateWindow)
{
    CreateShown();
    const int nPaints = m_pView->m_nPaints;
    const CRect rc(10, 10, 50, 30);
    // Neither this call nor UpdateWindow() may raise the count; the event loop then raises it by
    // one, so the two requests are joined in a single paint.
    m_pHost->InvalidateRect(&rc, true);
    EXPECT_EQ(m_pView->m_nPaints, nPaints);
    m_pHost->UpdateWindow();
    EXPECT_EQ(m_pView->m_nPaints, nPaints);
    Settle();
    EXPECT_EQ(m_pView->m_nPaints, nPaints + 1);
}

// The first four values go into SetScrollInfo() and the rest is expected back. Windows counts nMax
// as the last line, while a Qt maximum is the last position, hence 99 - 20 + 1 = 80.
struct BarCase {
    const char* name;
    int nMin, nMax;
    unsigned nPage;
    int nPos;
    // The Qt bar and what GetScrollInfo reports.
    int nQtMax;
    // At least 1 even when the page is 0, as in "no_page", where the maximum also stays at the
    // full 50.
    int nQtPageStep;
    bool bEnabled;
    unsigned nPageAfter;
    // Positions are clamped to what can be scrolled to: 95 becomes 80 and -4 becomes 0.
    int nPosAfter;
};

// GoogleTest finds this by argument lookup and uses it in messages; without it a failing case
// would be printed as raw bytes.
void PrintTo(const BarCase& c, std::ostream* pOut)
{
    *pOut << c.name;
}

// Windows keeps the page within the range and the position where a page still fits; a bar
// whose content fits is shown, disabled.
const BarCase kBarCases[] = {
    {"scrollable", 0, 99, 20, 10, 80, 20, true, 20, 10},
    {"position_past_last_page", 0, 99, 20, 95, 80, 20, true, 20, 80},
    {"negative_position", 0, 99, 20, -4, 80, 20, true, 20, 0},
    {"content_fits", 0, 9, 30, 0, 0, 10, false, 10, 0},
    {"exactly_one_page", 0, 19, 20, 0, 0, 20, false, 20, 0},
    {"one_line_more_than_page", 0, 20, 20, 1, 1, 20, true, 20, 1},
    {"no_page", 0, 50, 0, 25, 50, 1, true, 0, 25},
};

class HostBars : public HostTest, public testing::WithParamInterface<BarCase> {};

TEST_P(HostBars, BarShowsTheWindowsModel)
{
    const BarCase& c = GetParam();
    CreateShown();
    for (int nBar : {SB_VERT, SB_HORZ}) {
        SetBar(nBar, c.nMin, c.nMax, c.nPage, c.nPos);
        QScrollBar* pBar = nBar == SB_VERT ? m_pHost->verticalScrollBar() : m_pHost->horizontalScrollBar();
        EXPECT_TRUE(pBar->isVisible());
        EXPECT_EQ(pBar->minimum(), c.nMin);
        EXPECT_EQ(pBar->maximum(), c.nQtMax);
        EXPECT_EQ(pBar->pageStep(), c.nQtPageStep);
        EXPECT_EQ(pBar->value(), c.nPosAfter);
        EXPECT_EQ(pBar->isEnabled(), c.bEnabled);
        SCROLLINFO si;
        ASSERT_TRUE(m_pHost->GetScrollInfo(nBar, si));
        EXPECT_EQ(si.nMin, c.nMin);
        EXPECT_EQ(si.nMax, c.nMax);
        EXPECT_EQ(si.nPage, c.nPageAfter);
        EXPECT_EQ(si.nPos, c.nPosAfter);
        // With no drag going on, the track position is the same as the position.
        EXPECT_EQ(si.nTrackPos, c.nPosAfter);
    }
}

// The case names become part of the test names, so they have to be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Models, HostBars, testing::ValuesIn(kBarCases),
                         [](const testing::TestParamInfo<BarCase>& info) { return info.param.name; });

TEST_F(HostTest, PositionAloneMovesTheBar)
{
    CreateShown();
    SetBar(SB_VERT, 0, 99, 20, 10);
    SCROLLINFO si;
    si.fMask = SIF_POS;
    si.nPos = 42;
    m_pHost->SetScrollInfo(SB_VERT, si, true);
    EXPECT_EQ(m_pHost->verticalScrollBar()->value(), 42);
    EXPECT_EQ(m_pHost->verticalScrollBar()->maximum(), 80);
    // Moving the bar from code sends no scroll message. Otherwise a view that sets the bar from
    // its own scroll handler would be called again by its own change.
    EXPECT_TRUE(m_log.empty());
}

// The vertical bar of a text of 100,000 lines with a page of 40 at line 50,000, then changes
// that a view makes while the user types and scrolls: the bar paints only when its thumb moves
// by a pixel or it reaches an end, and then once; the screen always shows what a full paint
// of the bar shows.
struct BarPaintCase {
    const char* name;
    // Receives a setter for range, page and position and calls it as often as the case needs. The
    // table is built before any host exists, so the steps reach the bar through this argument
    // alone.
    std::function<void(const std::function<void(int, int, unsigned, int)>& set)> steps;
    int nPaints;
};

void PrintTo(const BarPaintCase& c, std::ostream* pOut)
{
    *pOut << c.name;
}

const BarPaintCase kBarPaintCases[] = {
    {"fifty_enters_grow_the_range",
     [](const auto& set) {
         // Going from 99,999 to 100,049 shifts the relative position by about 0.00025, which is
         // less than a tenth of a pixel in a bar under 300 pixels high, so no paint is due.
         for (int i = 1; i <= 50; ++i)
             set(0, 99999 + i, 40, 50000);
     },
     0},
    {"a_line_down_and_up",
     [](const auto& set) {
         set(0, 99999, 40, 50001);
         set(0, 99999, 40, 50000);
     },
     0},
    {"a_jump_moves_the_thumb", [](const auto& set) { set(0, 99999, 40, 90000); }, 1},
    {"many_small_moves_add_up",
     [](const auto& set) {
         // Each step is far below a pixel, but together they cross several. No events are
         // processed in between, so the outcome is one paint and not one for each pixel.
         for (int i = 1; i <= 3000; ++i)
             set(0, 99999, 40, 50000 + i);
     },
     1},
    {"the_range_halves", [](const auto& set) { set(0, 49999, 40, 25000); }, 1},
    {"a_much_larger_page", [](const auto& set) { set(0, 99999, 30000, 50000); }, 1},
    {"reaching_the_top",
     [](const auto& set) {
         set(0, 99999, 40, 1);
         QApplication::processEvents();
         set(0, 99999, 40, 0);
     },
     2},
    {"reaching_the_bottom",
     [](const auto& set) {
         set(0, 99999, 40, 99959);
         // The same at the other end, where the last position is 99999 - 40 + 1 = 99960.
         QApplication::processEvents();
         set(0, 99999, 40, 99960);
     },
     2},
    {"the_text_now_fits", [](const auto& set) { set(0, 9, 40, 0); }, 1},
};

class HostBarPaints : public HostTest, public testing::WithParamInterface<BarPaintCase> {};

TEST_P(HostBarPaints, BarPaintsOnlyWhenItsLookChanges)
{
    const BarPaintCase& c = GetParam();
    CreateShown();
    SetBar(SB_VERT, 0, 99999, 40, 50000);
    Settle();
    // The paint counter belongs to ThumbScrollBar, so the host must have put its own bar in place
    // of the standard one.
    auto* pBar = dynamic_cast<ThumbScrollBar*>(m_pHost->verticalScrollBar());
    ASSERT_NE(pBar, nullptr);
    ASSERT_GT(pBar->PaintCount(), 0);

    const int nBefore = pBar->PaintCount();
    // Keeps the last values a case has set, against which the bar is checked after its steps.
    int nMax = 0;
    unsigned nPage = 0;
    int nPos = 0;
    c.steps([&](int nMin, int nMaxNow, unsigned nPageNow, int nPosNow) {
        SetBar(SB_VERT, nMin, nMaxNow, nPageNow, nPosNow);
        nMax = nMaxNow;
        nPage = nPageNow;
        nPos = nPosNow;
    });
    Settle();
    // Has to come before the grab() below, which paints the bar once more.
    EXPECT_EQ(pBar->PaintCount() - nBefore, c.nPaints);

    // The bar itself is exact, whatever it painted.
    EXPECT_EQ(pBar->maximum(), std::max(nMax - int(nPage) + 1, 0));
    EXPECT_EQ(pBar->value(), std::min(nPos, pBar->maximum()));
    const QPoint pt = pBar->mapTo(m_pWindow.get(), QPoint(0, 0));
    // The screen shows what the bar really painted, while grab() draws it anew. Equal images mean
    // that no paint was left out that would have changed the look.
    const QImage screen = m_pWindow->screen()
                              ->grabWindow(m_pWindow->winId(), pt.x(), pt.y(), pBar->width(), pBar->height())
                              .toImage()
                              .convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(screen, pBar->grab().toImage().convertToFormat(QImage::Format_RGB32));
}

INSTANTIATE_TEST_SUITE_P(Changes, HostBarPaints, testing::ValuesIn(kBarPaintCases),
                         [](const testing::TestParamInfo<BarPaintCase>& info) { return info.param.name; });

struct BarActionCase {
    const char* name;
    QAbstractSlider::SliderAction action;
    // For example "3 30" is a page down, 10 + 20 = 30, and "2 0" a page up, where 10 - 20 is
    // clamped to 0. The bottom is 99 - 20 + 1 = 80.
    std::string logged;  // code and the track position the bar reports during the call
};

void PrintTo(const BarActionCase& c, std::ostream* pOut)
{
    *pOut << c.name;
}

// From position 10 of range 0..99 with page 20. The view does not move, so the bar stays.
const BarActionCase kBarActions[] = {
    {"line_down", QAbstractSlider::SliderSingleStepAdd, "1 11"},
    {"line_up", QAbstractSlider::SliderSingleStepSub, "0 9"},
    {"page_down", QAbstractSlider::SliderPageStepAdd, "3 30"},
    {"page_up", QAbstractSlider::SliderPageStepSub, "2 0"},
    {"top", QAbstractSlider::SliderToMinimum, "6 0"},
    {"bottom", QAbstractSlider::SliderToMaximum, "7 80"},
};

class HostBarActions : public HostTest, public testing::WithParamInterface<BarActionCase> {};

TEST_P(HostBarActions, ActionBecomesAScrollCode)
{
    const BarActionCase& c = GetParam();
    CreateShown();
    SetBar(SB_VERT, 0, 99, 20, 10);
    SetBar(SB_HORZ, 0, 99, 20, 10);
    m_pHost->verticalScrollBar()->triggerAction(c.action);
    m_pHost->horizontalScrollBar()->triggerAction(c.action);
    EXPECT_EQ(m_log, Log({"vscroll " + c.logged, "hscroll " + c.logged}));
    // Without m_bFollowThumb the view ignores the message, and the host puts the bar back to 10.
    // The bar's position is the view's decision, not the slider's.
    EXPECT_EQ(m_pHost->verticalScrollBar()->value(), 10);
    EXPECT_EQ(m_pHost->horizontalScrollBar()->value(), 10);
}

INSTANTIATE_TEST_SUITE_P(Actions, HostBarActions, testing::ValuesIn(kBarActions),
                         [](const testing::TestParamInfo<BarActionCase>& info) { return info.param.name; });

TEST_F(HostTest, DraggedThumbTracksThenSetsThePosition)
{
    CreateShown();
    m_pView->m_bFollowThumb = true;
    SetBar(SB_VERT, 0, 99, 20, 10);
    QScrollBar* pBar = m_pHost->verticalScrollBar();
    // While the slider is held, each new position is sent as thumb track, code 5. Letting go sends
    // the final position as code 4 and then the end of the scroll as code 8.
    pBar->setSliderDown(true);
    pBar->setSliderPosition(40);
    pBar->setSliderPosition(55);
    pBar->setSliderDown(false);
    EXPECT_EQ(m_log, Log({"vscroll 5 40", "vscroll 5 55", "vscroll 4 55", "vscroll 8 55"}));
    EXPECT_EQ(pBar->value(), 55);
    SCROLLINFO si;
    m_pHost->GetScrollInfo(SB_VERT, si);
    EXPECT_EQ(si.nPos, 55);
}

struct WheelCase {
    const char* name;
    // Sent one after another to the same host, so a remainder can carry over. One line takes 40
    // units: of three steps of 20 the second completes a line, giving 11, and the third is kept
    // for later.
    std::vector<QPoint> deltas;
    // Wheel scrolls arrive as thumb positions with the target already clamped. From 10, a delta of
    // -4000 asks for 100 lines and stops at 80; the next notch cannot move further and logs
    // nothing.
    Log logged;
};

void PrintTo(const WheelCase& c, std::ostream* pOut)
{
    *pOut << c.name;
}

// From position 10 of range 0..99 (page 20, last position 80) on both bars; the view moves
// each bar to the thumb position it is sent.
const WheelCase kWheelCases[] = {
    {"notch_down_three_lines", {QPoint(0, -120)}, {"vscroll 4 13"}},
    {"notch_up_three_lines", {QPoint(0, 120)}, {"vscroll 4 7"}},
    {"two_notches", {QPoint(0, -240)}, {"vscroll 4 16"}},
    {"fine_steps_add_up", {QPoint(0, -20), QPoint(0, -20), QPoint(0, -20)}, {"vscroll 4 11"}},
    {"one_line_each", {QPoint(0, -40), QPoint(0, -40)}, {"vscroll 4 11", "vscroll 4 12"}},
    {"horizontal_wheel_right", {QPoint(-120, 0)}, {"hscroll 4 13"}},
    {"horizontal_wheel_left", {QPoint(120, 0)}, {"hscroll 4 7"}},
    {"stops_at_top", {QPoint(0, 480)}, {"vscroll 4 0"}},
    {"stops_at_last_page", {QPoint(0, -4000), QPoint(0, -120)}, {"vscroll 4 80"}},
};

class HostWheel : public HostTest, public testing::WithParamInterface<WheelCase> {};

TEST_P(HostWheel, WheelScrollsThreeLinesPerNotch)
{
    CreateShown();
    m_pView->m_bFollowThumb = true;
    SetBar(SB_VERT, 0, 99, 20, 10);
    SetBar(SB_HORZ, 0, 99, 20, 10);
    for (const QPoint& delta : GetParam().deltas)
        Wheel(delta);
    EXPECT_EQ(m_log, GetParam().logged);
}

INSTANTIATE_TEST_SUITE_P(Wheels, HostWheel, testing::ValuesIn(kWheelCases),
                         [](const testing::TestParamInfo<WheelCase>& info) { return info.param.name; });

TEST_F(HostTest, WheelDoesNotScrollContentThatFits)
{
    CreateShown();
    // A page of 30 over ten lines leaves nothing to scroll, so the wheel must not reach the view
    // at all.
    SetBar(SB_VERT, 0, 9, 30, 0);
    Wheel(QPoint(0, -120));
    EXPECT_TRUE(m_log.empty());
}

TEST_F(HostTest, OwnKeysAreClaimedBeforeTheWindowsShortcuts)
{
    CreateShown();
    int nCopyAction = 0, nPaneAction = 0;
    auto* pCopy = new QAction(m_pWindow.get());
    pCopy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    QObject::connect(pCopy, &QAction::triggered, [&] { ++nCopyAction; });
    // A shortcut works just when its action belongs to a widget; adding it to the window makes it
    // compete with the view for the key.
    m_pWindow->addAction(pCopy);
    auto* pPane = new QAction(m_pWindow.get());
    pPane->setShortcut(QKeySequence(Qt::Key_F6));
    QObject::connect(pPane, &QAction::triggered, [&] { ++nPaneAction; });
    m_pWindow->addAction(pPane);
    m_pHost->setFocus();
    Settle();
    m_log.clear();

    // Both the window's action and the view's table want Ctrl+C. The view has the focus and wins,
    // and the action's counter staying at 0 shows that the key was not delivered twice.
    QTest::keyClick(m_pHost, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(m_log, Log({"command " + std::to_string(ID_EDIT_COPY)}));
    EXPECT_EQ(nCopyAction, 0);
    // F6 is not a key of the view's table: the window's shortcut gets it.
    m_log.clear();
    QTest::keyClick(m_pHost, Qt::Key_F6);
    EXPECT_TRUE(m_log.empty());
    EXPECT_EQ(nPaneAction, 1);
}

TEST_F(HostTest, TabAndShiftTabStayWithTheView)
{
    CreateShown();
    m_pHost->setFocus();
    Settle();
    m_log.clear();
    // Qt would normally use Tab to move the focus, here to the line edit. Shift+Tab arrives from
    // Qt as its own key, Key_Backtab, and has to be matched to the table's unindent entry.
    QTest::keyClick(m_pHost, Qt::Key_Tab);
    QTest::keyClick(m_pHost, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(m_pHost->hasFocus());
    EXPECT_EQ(m_log, Log({"command " + std::to_string(CMD_INDENT), "command " + std::to_string(CMD_UNINDENT)}));
}

TEST_F(HostTest, MouseOverTheViewAsksItForTheCursor)
{
    CreateShown();
    QWidget* pViewport = m_pHost->viewport();
    m_pView->m_cursor = CursorShape::IBeam;
    QTest::mouseMove(pViewport, QPoint(50, 50));
    EXPECT_EQ(pViewport->cursor().shape(), Qt::IBeamCursor);
    m_pView->m_cursor = CursorShape::Wait;
    QTest::mouseMove(pViewport, QPoint(60, 50));
    EXPECT_EQ(pViewport->cursor().shape(), Qt::WaitCursor);
    // A view that leaves the choice gets the arrow.
    m_pView->m_bChooseCursor = false;
    QTest::mouseMove(pViewport, QPoint(70, 50));
    EXPECT_EQ(pViewport->cursor().shape(), Qt::ArrowCursor);
    // The margin cursor is its own image.
    m_pHost->SetCursor(CursorShape::Margin);
    EXPECT_EQ(pViewport->cursor().shape(), Qt::BitmapCursor);
}

TEST_F(HostTest, CursorPositionIsInClientCoordinates)
{
    CreateShown();
    // Set in screen coordinates and read back relative to the viewport, so the position of the
    // window and the line edit above the host must drop out.
    QCursor::setPos(m_pHost->viewport()->mapToGlobal(QPoint(33, 44)));
    EXPECT_EQ(m_pHost->GetCursorPos(), CPoint(33, 44));
}

TEST_F(HostTest, WaitCursorsNestAndEnd)
{
    CreateShown();
    m_pHost->BeginWaitCursor();
    m_pHost->BeginWaitCursor();
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    m_pHost->EndWaitCursor();
    EXPECT_NE(QGuiApplication::overrideCursor(), nullptr);
    m_pHost->EndWaitCursor();
    // One call more than was begun. It must have no effect, because the override cursor is shared
    // by the whole application and the count must not drop below zero.
    m_pHost->EndWaitCursor();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    // A host that goes while showing the wait cursor takes it away.
    m_pHost->BeginWaitCursor();
    m_pWindow.reset();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(HostTest, KeysAndButtonsHeldDownAreReported)
{
    constexpr unsigned kLButton = 0x01, kShift = 0x10, kControl = 0x11, kMenu = 0x12;
    CreateShown();
    m_pHost->setFocus();
    Settle();
    // The state of the modifiers is what the last key event said; earlier tests held some.
    QTest::keyRelease(m_pHost, Qt::Key_Shift, Qt::NoModifier);
    EXPECT_FALSE(m_pHost->IsKeyDown(kShift));
    // The modifier is passed along with the key, since the host answers from the modifier state
    // that Qt took from the last event.
    QTest::keyPress(m_pHost, Qt::Key_Shift, Qt::ShiftModifier);
    EXPECT_TRUE(m_pHost->IsKeyDown(kShift));
    QTest::keyRelease(m_pHost, Qt::Key_Shift, Qt::NoModifier);
    QTest::keyPress(m_pHost, Qt::Key_Control, Qt::ControlModifier);
    EXPECT_TRUE(m_pHost->IsKeyDown(kControl));
    EXPECT_FALSE(m_pHost->IsKeyDown(kShift));
    EXPECT_FALSE(m_pHost->IsKeyDown(kMenu));
    QTest::keyRelease(m_pHost, Qt::Key_Control, Qt::NoModifier);
    EXPECT_FALSE(m_pHost->IsKeyDown(kControl));
    QTest::keyPress(m_pHost, Qt::Key_Alt, Qt::AltModifier);
    EXPECT_TRUE(m_pHost->IsKeyDown(kMenu));
    QTest::keyRelease(m_pHost, Qt::Key_Alt, Qt::NoModifier);

    // Buttons go to the viewport and keys to the host, as in real use; IsKeyDown() answers for
    // both.
    QTest::mousePress(m_pHost->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_TRUE(m_pHost->IsKeyDown(kLButton));
    QTest::mouseRelease(m_pHost->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_FALSE(m_pHost->IsKeyDown(kLButton));
    // Letters are no modifier keys: nobody asks, and the answer is no.
    EXPECT_FALSE(m_pHost->IsKeyDown('A'));
}

// The key's text reaches the view one code point at a time: Latin-1, beyond it, and a character
// outside the first plane (two UTF-16 units in Qt) as one.
TEST_F(HostTest, TypedTextReachesTheViewByCodePoint)
{
    CreateShown();
    m_pHost->setFocus();
    Settle();
    struct Typed {
        QString text;
        Log expected;
    };
    const Typed typed[] = {
        {QStringLiteral("a"), {"char 97"}},
        {QString(QChar(0xE9)), {"char 233"}},
        {QString(QChar(0x2192)), {"char 8594"}},
        {QString::fromUtf8("\xF0\x9F\x98\x80"), {"char 128512"}},
        {QString::fromUtf8("\xC3\xA9\xE2\x86\x92"), {"char 233", "char 8594"}},
    };
    for (const Typed& t : typed) {
        m_log.clear();
        // The key code is 0 and just the text is filled in, so no entry of the key table can match
        // and the text has to come through as characters. Several characters in one event give one
        // OnChar call each, in order.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, t.text);
        QApplication::sendEvent(m_pHost, &press);
        EXPECT_EQ(m_log, t.expected) << t.text.toStdString();
    }
}

// A view's message goes to the status bar of the window it lives in, as UTF-8; a window
// without one gets none made for it.
TEST(HostMessage, GoesToTheFramesStatusBar)
{
    // Declared before both frames so that it outlives the views, which write to it when their
    // windows are destroyed.
    Log log;
    QMainWindow frame;
    // QMainWindow makes its status bar on the first call of statusBar(), so this line is what sets
    // this frame apart from the bare one.
    frame.statusBar();
    auto* pHost = new ViewHost(std::make_unique<CLogView>(log), &frame);
    frame.setCentralWidget(pHost);
    pHost->SetMessageText("Cannot insert \xE2\x80\x9C\xE2\x86\x92\xE2\x80\x9D");
    EXPECT_EQ(frame.statusBar()->currentMessage(), QString::fromUtf8("Cannot insert \u201c\u2192\u201d"));

    QMainWindow bare;
    auto* pBareHost = new ViewHost(std::make_unique<CLogView>(log), &bare);
    bare.setCentralWidget(pBareHost);
    pBareHost->SetMessageText("nowhere");
    // Looks for a child instead of calling statusBar(), which would itself create the bar whose
    // absence is being checked.
    EXPECT_EQ(bare.findChild<QStatusBar*>(), nullptr);
}

TEST_F(HostTest, TextExtentIsWholeCellsOfTheFont)
{
    CreateShown();
    LOGFONT lf;
    lf.SetFaceName("Courier New");
    lf.lfHeight = -16;
    std::unique_ptr<CFont> pFont = m_pHost->CreateFont(lf);
    auto* pQtFont = dynamic_cast<QtFont*>(pFont.get());
    ASSERT_NE(pQtFont, nullptr);
    EXPECT_EQ(m_pHost->GetTextExtent(pFont.get(), "X"), CSize(pQtFont->CellWidth(), pQtFont->CellHeight()));
    // Six narrow characters take six cells. In the next string the five narrow ones, the space
    // included, take five and the wide last one takes two, which makes seven.
    EXPECT_EQ(m_pHost->GetTextExtent(pFont.get(), "ld a,b"), CSize(6 * pQtFont->CellWidth(), pQtFont->CellHeight()));
    // UTF-8 text: the cells of its characters, not its bytes.
    EXPECT_EQ(m_pHost->GetTextExtent(pFont.get(), "café 日"), CSize(7 * pQtFont->CellWidth(), pQtFont->CellHeight()));
    auto* pWindowFont = dynamic_cast<QtFont*>(m_pHost->GetWindowFont());
    ASSERT_NE(pWindowFont, nullptr);
    EXPECT_EQ(m_pHost->GetWindowFont(), pWindowFont);
    // A null font stands for the window font, which the host keeps and returns as the same object
    // each time; the caller does not own it.
    EXPECT_EQ(m_pHost->GetTextExtent(nullptr, "ab"), CSize(2 * pWindowFont->CellWidth(), pWindowFont->CellHeight()));
}

TEST_F(HostTest, BitmapsAndImageLists)
{
    CreateShown();
    std::unique_ptr<CBitmap> pBitmap = m_pHost->CreateBitmap(120, 17);
    ASSERT_NE(pBitmap, nullptr);
    EXPECT_EQ(pBitmap->GetSize(), CSize(120, 17));
    // The margin icons are a strip of fourteen; other identifiers are no strips.
    std::unique_ptr<CImageList> pIcons = m_pHost->CreateImageList(IDB_MARGIN_ICONS, 16, RGB(255, 255, 255));
    ASSERT_NE(pIcons, nullptr);
    EXPECT_EQ(pIcons->GetImageCount(), 14);
    // The identifier of a key table names no image strip, so the answer is null and not an empty
    // list.
    EXPECT_EQ(m_pHost->CreateImageList(IDR_EDITOR_KEYS, 16, RGB(255, 255, 255)), nullptr);
}

TEST_F(HostTest, SplitterPaneSeam)
{
    Create();
    EXPECT_EQ(m_pHost->GetParentSplitter(), nullptr);
    EXPECT_EQ(m_pHost->GetDlgCtrlID(), 0);
    EXPECT_FALSE(m_pHost->HasSharedScrollBar(SB_VERT));
    // The least a splitter must implement. Its panes are null, as the host is asked just for its
    // splitter and its own identifier.
    class CNoSplitter : public CSplitter {
    public:
        int GetRowCount() const override { return 1; }
        int GetColumnCount() const override { return 2; }
        CView* GetPane(int, int) const override { return nullptr; }
    } splitter;
    // Row 0, column 1 gives the second pane identifier, AFX_IDW_PANE_FIRST + 1, which the host
    // reports as its control identifier.
    m_pHost->SetSplitterPane(&splitter, CSplitter::IdFromRowCol(0, 1));
    EXPECT_EQ(m_pHost->GetParentSplitter(), &splitter);
    EXPECT_EQ(m_pHost->GetDlgCtrlID(), AFX_IDW_PANE_FIRST + 1);
    // The host outlives the local splitter, since the fixture destroys the window after the test
    // body, so the pointer is taken back before the splitter goes.
    m_pHost->SetSplitterPane(nullptr, 0);
}

}  // namespace
