// The progress window of long loads and saves, the events it lets run, and the work that waits
// until no load or save is running.
#include "app/FileProgress.h"

#include "editor/buffer/VantorTextBuffer.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <utility>
#include <vector>

namespace {

constexpr int kSteps = 1000;

CFileProgress::Timing& CurrentTiming()
{
    static CFileProgress::Timing timing;
    return timing;
}

struct PendingWork {
    QPointer<QObject> pContext;
    std::function<void()> fn;
};

std::vector<PendingWork>& Pending()
{
    static std::vector<PendingWork> pending;
    return pending;
}

std::chrono::steady_clock::time_point Now()
{
    const CFileProgress::Clock& clock = CurrentTiming().now;
    return clock ? clock() : std::chrono::steady_clock::now();
}

QString FileName(const std::string& strPath)
{
    return QFileInfo(QFile::decodeName(QByteArray::fromStdString(strPath))).fileName();
}

// The dialog stays up until the task ends, whatever the user does to it: hidden early, it would
// let input reach the windows behind it while the buffer is still being read or written. Cancel,
// Escape and the window's close button only ask for the stop (where a stop is allowed).
class CProgressWindow : public QProgressDialog {
public:
    CProgressWindow(QWidget* pParent, bool bCancellable) : QProgressDialog(pParent), m_bCancellable(bCancellable)
    {
        // QProgressDialog hides itself on its own signal; the task's end closes it instead.
        QObject::disconnect(this, SIGNAL(canceled()), this, nullptr);
    }

    void reject() override
    {
        if (m_bCancellable)
            emit canceled();
    }

protected:
    void closeEvent(QCloseEvent* pEvent) override
    {
        pEvent->ignore();
        reject();
    }

private:
    bool m_bCancellable;
};

}  // namespace

int CFileProgress::s_nRunning = 0;

CFileProgress::CFileProgress(CVantorTextBuffer& buffer, FileTask task, const std::string& strPath,
                             QWidget* pParent, FileCancel cancel)
    : m_buffer(buffer), m_task(task), m_strPath(strPath), m_pParent(pParent), m_cancel(cancel), m_tStarted(Now())
{
    ++s_nRunning;
    m_buffer.SetFileProgress([this](uint64_t nDone, uint64_t nTotal) { return OnReport(nDone, nTotal); });
}

CFileProgress::~CFileProgress()
{
    m_buffer.SetFileProgress(nullptr);
    delete m_pDialog.data();
    if (--s_nRunning > 0)
        return;
    // Posted rather than run here: the caller is still in the middle of its open or save.
    std::vector<PendingWork> pending = std::exchange(Pending(), {});
    for (PendingWork& work : pending)
        if (work.pContext)
            QTimer::singleShot(0, work.pContext.data(), std::move(work.fn));
}

QString CFileProgress::LabelText(FileTask task, const std::string& strPath)
{
    return (task == FileTask::Open ? QStringLiteral("Opening ") : QStringLiteral("Saving ")) + FileName(strPath) +
           QChar(0x2026);
}

QString CFileProgress::CancelledText(FileTask task, const std::string& strPath)
{
    return (task == FileTask::Open ? QStringLiteral("Opening ") : QStringLiteral("Saving ")) + FileName(strPath) +
           QStringLiteral(" was cancelled.");
}

void CFileProgress::WhenIdle(QObject* pContext, std::function<void()> fn)
{
    if (IsBusy())
        Pending().push_back({pContext, std::move(fn)});
    else
        QTimer::singleShot(0, pContext, std::move(fn));
}

void CFileProgress::SetTiming(Timing timing)
{
    CurrentTiming() = std::move(timing);
}

const CFileProgress::Timing& CFileProgress::GetTiming()
{
    return CurrentTiming();
}

void CFileProgress::ShowDialog()
{
    const bool bCancellable = m_cancel == FileCancel::Allowed;
    auto* pDialog = new CProgressWindow(m_pParent, bCancellable);
    pDialog->setWindowTitle(QStringLiteral("Kestrix Editor"));
    pDialog->setLabelText(LabelText(m_task, m_strPath));
    if (bCancellable)
        pDialog->setCancelButtonText(QStringLiteral("Cancel"));
    else
        pDialog->setCancelButton(nullptr);
    QObject::connect(pDialog, &QProgressDialog::canceled, pDialog, [this] { m_bCancelled = true; });
    // Window-modal: the main window keeps painting but takes no input, so no second open,
    // close or quit starts while this one runs.
    pDialog->setWindowModality(Qt::WindowModal);
    pDialog->setAutoClose(false);
    pDialog->setAutoReset(false);
    pDialog->setMinimumDuration(0);
    pDialog->setRange(0, kSteps);
    pDialog->show();
    m_pDialog = pDialog;
}

bool CFileProgress::OnReport(uint64_t nDone, uint64_t nTotal)
{
    const Timing& timing = CurrentTiming();
    const auto tNow = Now();
    bool bRunEvents = false;
    if (!m_pDialog && m_pParent && tNow - m_tStarted >= timing.showAfter) {
        ShowDialog();
        bRunEvents = true;
    }
    // The buffer reports about every megabyte; events run at most every eventsEvery, so that
    // a fast disk is not slowed down by painting.
    if (m_pDialog && (bRunEvents || tNow - m_tLastEvents >= timing.eventsEvery)) {
        m_pDialog->setValue(nTotal ? int(nDone * kSteps / nTotal) : 0);
        QCoreApplication::processEvents();
        m_tLastEvents = Now();
    }
    if (timing.onReport)
        timing.onReport(*this);
    return !m_bCancelled;
}
