// The progress window of a long load or save of a document's file: it appears once the work has
// taken a moment, names the file, offers Cancel, and lets the windows repaint meanwhile.
#pragma once

#include <QPointer>
#include <QProgressDialog>
#include <QString>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

class CVantorTextBuffer;
class QObject;
class QWidget;

enum class FileTask { Open, Save };
// Whether the user may stop the task halfway. A reload replaces the text in place, so once it
// has begun there is no old text to go back to.
enum class FileCancel { Allowed, NotAllowed };

class CFileProgress {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    // When the window appears, how often events run once it shows, the clock both are measured
    // on (steady_clock when empty) and a look at each report after it was handled. Tests change it.
    struct Timing {
        std::chrono::milliseconds showAfter{500};
        std::chrono::milliseconds eventsEvery{50};
        Clock now;
        std::function<void(CFileProgress&)> onReport;
    };

    // Takes the buffer's progress reports until it is destroyed. Without pParent nothing is
    // shown and nothing is cancelled.
    CFileProgress(CVantorTextBuffer& buffer, FileTask task, const std::string& strPath, QWidget* pParent,
                  FileCancel cancel = FileCancel::Allowed);
    ~CFileProgress();
    CFileProgress(const CFileProgress&) = delete;
    CFileProgress& operator=(const CFileProgress&) = delete;

    bool WasCancelled() const { return m_bCancelled; }
    // The window, once it shows; null before.
    QProgressDialog* Dialog() const { return m_pDialog; }

    // "Opening big.kas…", "Saving big.kas…".
    static QString LabelText(FileTask task, const std::string& strPath);
    // "Opening big.kas was cancelled.", for the status bar.
    static QString CancelledText(FileTask task, const std::string& strPath);

    // Whether a load or save is running. Its window lets events run, and what must not happen
    // in the middle of one (a look at the files on disk, closing the program) asks this.
    static bool IsBusy() { return s_nRunning > 0; }
    // Runs fn from the event loop once no load or save is running (soon, when none is); not at
    // all when pContext has gone by then.
    static void WhenIdle(QObject* pContext, std::function<void()> fn);

    static void SetTiming(Timing timing);
    static const Timing& GetTiming();

private:
    bool OnReport(uint64_t nDone, uint64_t nTotal);
    void ShowDialog();

    CVantorTextBuffer& m_buffer;
    FileTask m_task;
    std::string m_strPath;
    QWidget* m_pParent;
    FileCancel m_cancel;
    std::chrono::steady_clock::time_point m_tStarted;
    std::chrono::steady_clock::time_point m_tLastEvents;
    QPointer<QProgressDialog> m_pDialog;
    bool m_bCancelled = false;

    static int s_nRunning;
};
