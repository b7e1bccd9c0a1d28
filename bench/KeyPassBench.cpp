// A key in the running program on the generated 64 MB source, until the events it caused (the
// edit, the idle update of toolbar, panes, outline and title, and the paint) have been handled:
// a key typed at the end of the text, and Enter on the first line, each undone by Backspace;
// and the update pass alone, run with nothing changed.
//
// Usage: key_pass_bench [--kx_size_mb=N] [--kx_keys=N] [--kx_outline] [--kx_lf]
//   --kx_keys=N     keys per kind (default 200); the median, the mean and the worst are reported
//   --kx_outline    with the Outline pane shown
// Runs on whatever QT_QPA_PLATFORM says (offscreen when unset; xcb on an X server shows the
// clipboard's round trips). Prints figures only; nothing here judges a time.
#include "app/ChildFrame.h"
#include "app/MainFrame.h"
#include "app/SampleApp.h"
#include "app/SampleDoc.h"
#include "bench/Z80SourceGenerator.h"
#include "platform/qt/QtProfile.h"
#include "platform/qt/ViewHost.h"
#include "res/Resource.h"

#include <QApplication>
#include <QSettings>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Lets every event the key caused run: the idle update's timer, then the paint it asked for.
void Drain()
{
    for (int i = 0; i < 4; ++i)
        QApplication::processEvents();
}

void Print(const char* pszWhat, std::vector<double> us)
{
    std::sort(us.begin(), us.end());
    const double dMean = std::accumulate(us.begin(), us.end(), 0.0) / double(us.size());
    std::printf("  %-34s %8.1f us median %8.1f mean %8.1f worst (%zu keys)\n", pszWhat, us[us.size() / 2], dMean,
                us.back(), us.size());
}

double TimedKey(QWidget* pPane, Qt::Key key)
{
    const Clock::time_point t0 = Clock::now();
    QTest::keyClick(pPane, key);
    Drain();
    return std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
}

}  // namespace

int main(int argc, char** argv)
{
    int nKeys = 200;
    bool bOutline = false;
    int nOut = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--kx_keys=", 10) == 0)
            nKeys = std::max(1, std::atoi(argv[i] + 10));
        else if (std::strcmp(argv[i], "--kx_outline") == 0)
            bOutline = true;
        else
            argv[nOut++] = argv[i];
    }
    argc = nOut;
    size_t nSizeBytes = size_t(64) << 20;
    bool bCrLf = true;
    if (!kxbench::TakeSourceFlags(argc, argv, "key_pass_bench", nSizeBytes, &bCrLf))
        return 2;
    if (argc > 1) {
        std::fprintf(stderr, "key_pass_bench: unknown argument %s\n", argv[1]);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qtApp(argc, argv);

    kxbench::ScratchDirectory dir("kestrix-key-pass-bench");
    const std::string path = dir.File("big.kas").string();
    {
        kxbench::Z80SourceOptions options;
        options.targetBytes = nSizeBytes;
        options.crlf = bCrLf;
        if (!kxbench::WriteWholeFile(path, kxbench::GenerateZ80Source(options).text)) {
            std::fprintf(stderr, "key_pass_bench: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    const QString settings = QString::fromStdString(dir.File("settings.ini").string());
    CSampleApp app(std::make_unique<QtProfile>(settings, QSettings::IniFormat));
    if (!app.InitInstance({})) {
        std::fprintf(stderr, "key_pass_bench: the program did not start\n");
        return 1;
    }
    CMainFrame& frame = *app.GetMainFrame();
    CSampleDoc* pDoc = app.OpenDocumentFile(path);
    if (!pDoc) {
        std::fprintf(stderr, "key_pass_bench: cannot open %s\n", path.c_str());
        return 1;
    }
    if (bOutline)
        frame.ExecuteCommand(CMD_VIEW_OUTLINE);
    Drain();
    CPaneView* pView = frame.GetActiveView();
    QWidget* pPane = frame.GetActiveFrame()->GetActivePane();
    pPane->setFocus();
    Drain();
    std::printf("%s: %d lines, platform %s%s\n", path.c_str(), pDoc->Buffer().LineCount(),
                qPrintable(QGuiApplication::platformName()), bOutline ? ", outline shown" : "");

    const auto place = [&](int nChar, int nLine) {
        pView->PlaceCaret(CPoint(nChar, nLine));
        pView->SetSelRange(CPoint(nChar, nLine), CPoint(nChar, nLine));
        Drain();
    };
    {
        // The update pass alone, as the program runs it after a key, with nothing changed.
        std::vector<double> passes;
        for (int i = 0; i < nKeys; ++i) {
            const Clock::time_point t0 = Clock::now();
            frame.UpdateCommandUI();
            passes.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
        }
        Drain();
        Print("the idle update pass alone", passes);
    }
    int nLast = pDoc->Buffer().LineCount() - 1;
    while (nLast > 0 && pDoc->Buffer().LineLength(nLast) == 0)
        --nLast;
    {
        std::vector<double> typed, erased;
        place(pDoc->Buffer().LineLength(nLast), nLast);
        for (int i = 0; i < nKeys; ++i) {
            typed.push_back(TimedKey(pPane, Qt::Key_X));
            erased.push_back(TimedKey(pPane, Qt::Key_Backspace));
        }
        Print("key at the end, until painted", typed);
        Print("  and Backspace", erased);
    }
    {
        std::vector<double> typed, erased;
        place(0, 0);
        for (int i = 0; i < nKeys; ++i) {
            typed.push_back(TimedKey(pPane, Qt::Key_Return));
            erased.push_back(TimedKey(pPane, Qt::Key_Backspace));
        }
        Print("Enter at the top, until painted", typed);
        Print("  and Backspace", erased);
    }
    return 0;
}
