// Whether Caps Lock, Num Lock and Scroll Lock are on, as the window system knows it, for the
// status bar's key panes.
#pragma once

#include <QEvent>
#include <QObject>

// Qt tells no lock state. This follows the lock keys pressed in any window of the program, and
// on an X server reads the keyboard's lock lamps as well (at the start, when the program comes
// back to the front, and after each lock key), so that a lock changed in another program, on a
// remote or virtual display too, shows once the program is used again.
class QtLockKeys : public QObject {
    Q_OBJECT

public:
    enum Key { CapsLock, NumLock, ScrollLock };

    // Follows the keys of the whole application from now on.
    explicit QtLockKeys(QObject* pParent = nullptr);
    ~QtLockKeys() override;

    bool IsOn(Key key) const { return m_abOn[key]; }

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    // Takes Caps Lock and Num Lock (and, when bScroll, Scroll Lock) from the X server's lamps;
    // nothing where there is no X server.
    void ReadServerState(bool bScroll);
    // False for an event seen already on its way from a child to its parents.
    bool IsNewKeyEvent(const QObject* pWatched, const QEvent* pEvent, int nKey);

    bool m_abOn[3] = {false, false, false};
    // The key event seen last, and where.
    const QEvent* m_pLastEvent = nullptr;
    QEvent::Type m_lastType = QEvent::None;
    int m_nLastKey = 0;
    const QObject* m_pLastReceiver = nullptr;
};
