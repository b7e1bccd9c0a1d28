// The lock keys' state from the key events of the application and the X server's lamps.
#include "platform/qt/QtLockKeys.h"

#include <QGuiApplication>
#include <QKeyEvent>

#ifdef KX_HAVE_XCB
#include <xcb/xcb.h>

#include <cstdlib>
#endif

namespace {

int LockKeyOf(int nQtKey)
{
    switch (nQtKey) {
    case Qt::Key_CapsLock: return QtLockKeys::CapsLock;
    case Qt::Key_NumLock: return QtLockKeys::NumLock;
    case Qt::Key_ScrollLock: return QtLockKeys::ScrollLock;
    default: return -1;
    }
}

}  // namespace

QtLockKeys::QtLockKeys(QObject* pParent) : QObject(pParent)
{
    ReadServerState(true);
    if (QCoreApplication* pApp = QCoreApplication::instance())
        pApp->installEventFilter(this);
}

QtLockKeys::~QtLockKeys()
{
    if (QCoreApplication* pApp = QCoreApplication::instance())
        pApp->removeEventFilter(this);
}

bool QtLockKeys::IsNewKeyEvent(const QObject* pWatched, const QEvent* pEvent, int nKey)
{
    // A key event that a widget ignores goes on to its parent, and the application's filter
    // sees it again there; a new event may take the address of the last one, but then it is a
    // press after a release or goes to the same object again.
    const bool bSame = pEvent == m_pLastEvent && pEvent->type() == m_lastType && nKey == m_nLastKey &&
                       pWatched != m_pLastReceiver;
    m_pLastEvent = pEvent;
    m_lastType = pEvent->type();
    m_nLastKey = nKey;
    m_pLastReceiver = pWatched;
    return !bSame;
}

bool QtLockKeys::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    switch (pEvent->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const auto* pKey = static_cast<const QKeyEvent*>(pEvent);
        const int nLock = LockKeyOf(pKey->key());
        if (nLock < 0 || pKey->isAutoRepeat() || !IsNewKeyEvent(pWatched, pEvent, pKey->key()))
            break;
        if (pEvent->type() == QEvent::KeyPress)
            m_abOn[nLock] = !m_abOn[nLock];
        else
            ReadServerState(false);
        break;
    }
    case QEvent::ApplicationStateChange:
        if (QGuiApplication::applicationState() == Qt::ApplicationActive)
            ReadServerState(false);
        break;
    default:
        break;
    }
    return QObject::eventFilter(pWatched, pEvent);
}

void QtLockKeys::ReadServerState(bool bScroll)
{
#ifdef KX_HAVE_XCB
    auto* pApp = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* pConnection = pApp ? pApp->connection() : nullptr;
    if (!pConnection)
        return;
    xcb_get_keyboard_control_reply_t* pReply =
        xcb_get_keyboard_control_reply(pConnection, xcb_get_keyboard_control(pConnection), nullptr);
    if (!pReply)
        return;
    // The lamps of the X keyboard maps: 1 Caps Lock, 2 Num Lock, 3 Scroll Lock. Most maps
    // lock nothing with Scroll Lock and leave its lamp dark, so after the start it follows the
    // key presses alone.
    m_abOn[CapsLock] = (pReply->led_mask & 0x1) != 0;
    m_abOn[NumLock] = (pReply->led_mask & 0x2) != 0;
    if (bScroll)
        m_abOn[ScrollLock] = (pReply->led_mask & 0x4) != 0;
    std::free(pReply);
#else
    (void)bScroll;
#endif
}
