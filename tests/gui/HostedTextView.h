// A text view coloured by the assembler parser, hosted in a real ViewHost inside a top-level
// window on the offscreen screen, beside a line edit that could take the focus.
#pragma once

#include "z80/LineParser.h"
#include "platform/qt/QtSurface.h"
#include "platform/qt/ViewHost.h"
#include "tests/support/BufferText.h"
#include "tests/support/ViewHarness.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>
#include <string_view>
#include <vector>

// Lets every pending event and paint happen.
inline void SettleEvents()
{
    QApplication::processEvents();
    QApplication::sendPostedEvents();
    QApplication::processEvents();
}

// Shows and activates the window, gives the host's view its initial update and the focus;
// false when the window does not come up or the view does not get the focus.
// The viewport drawn anew from its view, whatever is on the screen.
inline QImage RenderViewport(const ViewHost& host)
{
    return host.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// What the screen shows of the host's viewport now: the window's pixels as painted so far.
inline QImage ScreenOfViewport(const QWidget& window, const ViewHost& host)
{
    QWidget* pViewport = host.viewport();
    const QPoint pt = pViewport->mapTo(&window, QPoint(0, 0));
    return window.screen()
        ->grabWindow(window.winId(), pt.x(), pt.y(), pViewport->width(), pViewport->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

inline bool ShowHostedView(QWidget& window, ViewHost& host)
{
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return false;
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window))
        return false;
    host.InitialUpdate();
    host.setFocus();
    SettleEvents();
    return host.hasFocus();
}

// The test view with the assembler's colouring; it records every command that reaches it.
class CAsmTestView : public CTestView<> {
public:
    uint32_t ParseLineColors(uint32_t dwState, int nLine, ColorRun* pRuns, int& nRunCount) override
    {
        const char* pChars = LineTextAt(nLine);
        if (!pChars)
            return 0;
        return ParseAsmLineColors(dwState, pChars, LineLengthAt(nLine), pRuns, nRunCount);
    }
    bool OnCmdMsg(unsigned nID, CCmdUI* pCmdUI) override
    {
        if (!pCmdUI)
            m_commands.push_back(nID);
        return CTestView<>::OnCmdMsg(nID, pCmdUI);
    }

    std::vector<unsigned> m_commands;
};

// The window: a line edit above the host. Fill or Load the buffer, then Show.
class CHostedTextView {
public:
    explicit CHostedTextView(int cx = 640, int cy = 480)
    {
        auto pView = std::make_unique<CAsmTestView>();
        m_pView = pView.get();
        m_pView->m_pTestBuffer = &m_buffer;
        m_pWindow = std::make_unique<QWidget>();
        auto* pLayout = new QVBoxLayout(m_pWindow.get());
        pLayout->setContentsMargins(0, 0, 0, 0);
        m_pEdit = new QLineEdit(m_pWindow.get());
        pLayout->addWidget(m_pEdit);
        m_pHost = new ViewHost(std::move(pView), m_pWindow.get());
        pLayout->addWidget(m_pHost, 1);
        m_pWindow->resize(cx, cy);
    }
    ~CHostedTextView()
    {
        // The host (and with it the view) goes before the buffer it shows.
        m_pWindow.reset();
        m_buffer.ReleaseAll();
    }

    // text: lines joined by LF.
    void Fill(std::string_view text, EolStyle style = EOL_DOS) { FillBuffer(m_buffer, text, style); }
    bool Load(const char* pszPath) { return m_buffer.LoadFile(pszPath); }

    // Shows and activates the window, gives the view its initial update and the focus, and
    // lets every pending paint happen.
    bool Show() { return ShowHostedView(*m_pWindow, *m_pHost); }
    static void Settle() { SettleEvents(); }

    QImage Render() const { return RenderViewport(*m_pHost); }
    QImage Screen() const { return ScreenOfViewport(*m_pWindow, *m_pHost); }

    CVantorTextBuffer& Buffer() { return m_buffer; }
    CAsmTestView& View() { return *m_pView; }
    ViewHost& Host() { return *m_pHost; }
    QWidget& Viewport() { return *m_pHost->viewport(); }
    QWidget& Window() { return *m_pWindow; }
    QLineEdit& Edit() { return *m_pEdit; }

private:
    CVantorTextBuffer m_buffer;
    CAsmTestView* m_pView = nullptr;
    std::unique_ptr<QWidget> m_pWindow;
    QLineEdit* m_pEdit = nullptr;
    ViewHost* m_pHost = nullptr;
};
