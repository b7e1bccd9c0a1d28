// SIGTERM, SIGINT and SIGHUP turned into a quit of the program's own: the handler only writes
// to a pipe, and the event loop hears of it and runs the program's code.
#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

class CQuitSignals : public QObject {
    Q_OBJECT

public:
    // Handles the signals from now on, calling onSignal (with the signal's number) from the
    // event loop. One object at a time.
    explicit CQuitSignals(std::function<void(int nSignal)> onSignal, QObject* pParent = nullptr);
    // The signals get their defaults back.
    ~CQuitSignals() override;

private:
    void OnReadable();

    std::function<void(int)> m_onSignal;
    QSocketNotifier* m_pNotifier = nullptr;
};
