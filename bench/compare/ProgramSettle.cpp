// The settle watch of the program rows: paints of the picked widgets and every delivered event,
// seen from the application's event filter.
#include "bench/compare/ProgramSettle.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace kxtable {

CSettleWatch::CSettleWatch()
{
    QCoreApplication::instance()->installEventFilter(this);
}

CSettleWatch::~CSettleWatch()
{
    QCoreApplication::instance()->removeEventFilter(this);
}

void CSettleWatch::Watch(QWidget* pWidget)
{
    m_pick = [pWidget](QWidget* p) { return p == pWidget; };
}

void CSettleWatch::BeginInput()
{
    m_nPaintsAtInput = m_nPaints;
}

CSettleWatch::Result CSettleWatch::Settle(std::chrono::milliseconds limit, std::chrono::milliseconds quietWait)
{
    Result result;
    const Clock::time_point tLimit = Clock::now() + limit;
    result.tSettled = Clock::now();
    int nQuiet = 0;
    while (Clock::now() < tLimit) {
        const long nBefore = m_nEvents;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (m_nEvents != nBefore) {
            result.tSettled = Clock::now();
            nQuiet = 0;
            continue;
        }
        ++nQuiet;
        const bool bPainted = m_nPaints != m_nPaintsAtInput;
        // Two quiet rounds: a timer of 0 ms started by the last event fires in the next round.
        if (bPainted && nQuiet >= 2) {
            result.outcome = Outcome::Painted;
            return result;
        }
        if (!bPainted && Clock::now() - result.tSettled >= quietWait) {
            result.outcome = Outcome::QuietUnpainted;
            return result;
        }
    }
    result.outcome = Outcome::TimedOut;
    return result;
}

bool CSettleWatch::eventFilter(QObject* pObject, QEvent* pEvent)
{
    ++m_nEvents;
    if (pEvent->type() == QEvent::Paint && m_pick && pObject->isWidgetType() &&
        m_pick(static_cast<QWidget*>(pObject)))
        ++m_nPaints;
    return QObject::eventFilter(pObject, pEvent);
}

}  // namespace kxtable
