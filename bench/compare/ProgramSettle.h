// Waiting until the program has done everything one input set off: the watched widget painted
// and the event loop quiet, so that the idle update and the repaints it causes count too.
#pragma once

#include <QObject>

#include <chrono>
#include <functional>

class QWidget;

namespace kxtable {

// Counts, from the application's event filter, every event delivered and the paints of the
// widgets a predicate picks (the predicate may pick widgets that do not exist yet, such as
// the list of a dialog about to open).
class CSettleWatch : public QObject {
public:
    using Clock = std::chrono::steady_clock;
    enum class Outcome {
        Painted,       // a picked widget painted, then the loop went quiet
        QuietUnpainted,  // the loop went quiet with no paint of a picked widget
        TimedOut,      // still busy, or no paint, when the limit passed
    };
    struct Result {
        Outcome outcome = Outcome::TimedOut;
        // The end of the last round of the event loop that delivered an event: the rounds
        // that only found the loop quiet are not part of the figure.
        Clock::time_point tSettled;
    };

    CSettleWatch();
    ~CSettleWatch() override;
    CSettleWatch(const CSettleWatch&) = delete;
    CSettleWatch& operator=(const CSettleWatch&) = delete;

    void Watch(QWidget* pWidget);
    void Watch(std::function<bool(QWidget*)> pick) { m_pick = std::move(pick); }

    // Call just before sending the input; Settle then waits for what it set off.
    void BeginInput();
    // Processes events until a picked widget painted since BeginInput and then two rounds in a
    // row delivered no event; a loop that stays quiet for quietWait without any paint ends with
    // QuietUnpainted (a new window on an X server paints only once the server has shown it, so
    // the wait is long enough for that). The limit only ends a run that never settles.
    Result Settle(std::chrono::milliseconds limit = std::chrono::seconds(60),
                  std::chrono::milliseconds quietWait = std::chrono::milliseconds(250));

    long Paints() const { return m_nPaints; }

protected:
    bool eventFilter(QObject* pObject, QEvent* pEvent) override;

private:
    std::function<bool(QWidget*)> m_pick;
    long m_nEvents = 0;
    long m_nPaints = 0;
    long m_nPaintsAtInput = 0;
};

}  // namespace kxtable
