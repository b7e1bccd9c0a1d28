// The application itself, from its start with a file named on the command line to the first
// paint of that file's text in its window: the path a user waits through.
#include "bench/compare/ProgramStart.h"

#include "app/SampleApp.h"
#include "platform/qt/QtProfile.h"
#include "platform/qt/ViewHost.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QSettings>

#include <chrono>
#include <memory>

namespace kxtable {

namespace {

// Notes the first paint of a text view's viewport; widgets around it (menus, the frame) do
// not count.
class CFirstTextPaint : public QObject {
public:
    bool eventFilter(QObject* pObject, QEvent* pEvent) override
    {
        if (pEvent->type() == QEvent::Paint && !m_bSeen && pObject->parent() &&
            dynamic_cast<ViewHost*>(pObject->parent()))
            m_bSeen = true;
        return false;
    }
    bool m_bSeen = false;
};

}  // namespace

double ProgramStartMs(const std::string& strPath, const std::string& strSettingsFile)
{
    CFirstTextPaint watch;
    QCoreApplication::instance()->installEventFilter(&watch);
    QElapsedTimer timer;
    timer.start();
    double dMs = -1;
    {
        auto pApp = std::make_unique<CSampleApp>(
            std::make_unique<QtProfile>(QString::fromStdString(strSettingsFile), QSettings::IniFormat));
        if (pApp->InitInstance({strPath})) {
            while (!watch.m_bSeen && timer.elapsed() < 20000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            if (watch.m_bSeen)
                dMs = double(timer.nsecsElapsed()) / 1e6;
        }
    }
    QCoreApplication::instance()->removeEventFilter(&watch);
    QCoreApplication::processEvents();
    return dMs;
}

}  // namespace kxtable
