// Go to Label and the T-states pane in the running program (offscreen) on the generated 64 MB
// source: the command until the dialog's list first paints with every label, then each key of a
// typed filter until the list paints again; and Shift+Down and Shift+Up in turn on a selection of
// the whole file, each until its events (the idle update with the pane's sum, the paint) are done.
//
// Usage: program_tools_bench [--kx_size_mb=N] [--kx_runs=N]
//   --kx_size_mb=N  size of the generated source in MiB (default 64)
//   --kx_runs=N     times the dialog is opened and the filter typed (default 5); medians reported
// Prints figures only; nothing here judges a time.
#include "app/ChildFrame.h"
#include "app/MainFrame.h"
#include "app/SampleApp.h"
#include "app/SampleDoc.h"
#include "bench/Z80SourceGenerator.h"
#include "platform/qt/QtDialog.h"
#include "platform/qt/ViewHost.h"
#include "platform/qt/QtProfile.h"
#include "res/Resource.h"
#include "z80/LabelIndex.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QSettings>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// Counts the paints of the list's viewport in whichever modal dialog is up.
class CPaintCounter : public QObject {
public:
    int m_nPaints = 0;
    Clock::time_point m_firstPaint;

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override
    {
        if (pEvent->type() == QEvent::Paint) {
            auto* pWidget = qobject_cast<QWidget*>(pWatched);
            auto* pView = pWidget ? qobject_cast<QAbstractItemView*>(pWidget->parentWidget()) : nullptr;
            if (pView && pView->viewport() == pWidget && pWidget->window() == QApplication::activeModalWidget()) {
                if (m_nPaints++ == 0)
                    m_firstPaint = Clock::now();
            }
        }
        return false;
    }
};

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    int nRuns = 5;
    int nOut = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--kx_runs=", 10) == 0)
            nRuns = std::max(1, std::atoi(argv[i] + 10));
        else
            argv[nOut++] = argv[i];
    }
    argc = nOut;
    size_t nSizeBytes = size_t(64) << 20;
    if (!kxbench::TakeSourceFlags(argc, argv, "program_tools_bench", nSizeBytes))
        return 2;
    if (argc > 1) {
        std::fprintf(stderr, "program_tools_bench: unknown argument %s\n", argv[1]);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qtApp(argc, argv);

    kxbench::ScratchDirectory dir("kestrix-program-tools-bench");
    const std::string path = dir.File("big.kas").string();
    {
        kxbench::Z80SourceOptions options;
        options.targetBytes = nSizeBytes;
        const kxbench::Z80Source source = kxbench::GenerateZ80Source(options);
        if (!kxbench::WriteWholeFile(path, source.text)) {
            std::fprintf(stderr, "program_tools_bench: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    const QString settings = QString::fromStdString(dir.File("settings.ini").string());
    CSampleApp app(std::make_unique<QtProfile>(settings, QSettings::IniFormat));
    if (!app.InitInstance({})) {
        std::fprintf(stderr, "program_tools_bench: the program did not start\n");
        return 1;
    }
    CMainFrame& frame = *app.GetMainFrame();
    InstallQtDialogRunner();
    CSampleDoc* pDoc = app.OpenDocumentFile(path);
    if (!pDoc) {
        std::fprintf(stderr, "program_tools_bench: cannot open %s\n", path.c_str());
        return 1;
    }
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    pDoc->GetLabelIndex()->Sync();
    std::printf("%s: %d lines, %zu labels\n", path.c_str(), pDoc->Buffer().LineCount(),
                pDoc->GetLabelIndex()->Labels().size());

    CPaintCounter counter;
    qtApp.installEventFilter(&counter);
    const char* pszKeys = "loopx";
    std::vector<double> opens, worst;
    std::vector<std::vector<double>> perKey(std::strlen(pszKeys));
    for (int nRun = 0; nRun < nRuns; ++nRun) {
        counter.m_nPaints = 0;
        Clock::time_point t0;
        // Runs inside the dialog's event loop once its list has painted.
        std::function<void()> drive = [&] {
            if (counter.m_nPaints == 0) {
                QTimer::singleShot(0, drive);
                return;
            }
            opens.push_back(std::chrono::duration<double, std::milli>(counter.m_firstPaint - t0).count());
            QWidget* pDialog = QApplication::activeModalWidget();
            auto* pEdit = pDialog ? pDialog->findChild<QLineEdit*>() : nullptr;
            if (!pEdit) {
                std::fprintf(stderr, "program_tools_bench: no filter edit\n");
                std::exit(1);
            }
            double dWorst = 0;
            for (size_t k = 0; pszKeys[k]; ++k) {
                const int nBefore = counter.m_nPaints;
                const Clock::time_point tKey = Clock::now();
                QTest::keyClick(pEdit, pszKeys[k]);
                for (int n = 0; n < 100 && counter.m_nPaints == nBefore; ++n)
                    QApplication::processEvents();
                const double dMs = MsSince(tKey);
                perKey[k].push_back(dMs);
                dWorst = std::max(dWorst, dMs);
            }
            worst.push_back(dWorst);
            static_cast<QDialog*>(pDialog)->reject();
        };
        QTimer::singleShot(0, [&] {
            t0 = Clock::now();
            QTimer::singleShot(0, drive);
            if (!frame.ExecuteCommand(CMD_GOTO_LABEL)) {
                std::fprintf(stderr, "program_tools_bench: Go to Label is not enabled\n");
                std::exit(1);
            }
        });
        // The dialog's loop runs inside one of these; the wait covers a slow open.
        for (int i = 0; i < 50 && int(worst.size()) <= nRun; ++i)
            QTest::qWait(10);
    }
    std::printf("  open until the list painted            %8.1f ms median of %d\n", Median(opens), nRuns);
    for (size_t k = 0; pszKeys[k]; ++k)
        std::printf("  key '%c' (filter \"%.*s\") until painted %8.1f ms median\n", pszKeys[k], int(k + 1), pszKeys,
                    Median(perKey[k]));
    std::printf("  slowest key of a run                   %8.1f ms median\n", Median(worst));

    // Shift+Down and Shift+Up on a whole-file selection; the first sum (Select All) is set-up.
    QWidget* pPane = frame.GetActiveFrame()->GetActivePane();
    pPane->setFocus();
    const auto drain = [] {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    };
    QTest::keyClick(pPane, Qt::Key_Home, Qt::ControlModifier);
    drain();
    Clock::time_point t0 = Clock::now();
    QTest::keyClick(pPane, Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
    drain();
    std::printf("  Ctrl+Shift+End (the first sum), done   %8.1f ms\n", MsSince(t0));
    QTest::keyClick(pPane, Qt::Key_Up, Qt::ShiftModifier);
    drain();
    std::vector<double> keys;
    for (int n = 0; n < 20 * nRuns; ++n) {
        t0 = Clock::now();
        QTest::keyClick(pPane, n % 2 ? Qt::Key_Up : Qt::Key_Down, Qt::ShiftModifier);
        drain();
        keys.push_back(MsSince(t0));
    }
    std::printf("  Shift+Down / Shift+Up, done            %8.2f ms median, %.2f worst of %zu\n", Median(keys),
                *std::max_element(keys.begin(), keys.end()), keys.size());
    return 0;
}
