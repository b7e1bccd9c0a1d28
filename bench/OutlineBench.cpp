// The Outline pane in the running program (offscreen) on the generated 64 MB source: the pane
// filled after the file has opened (the label index's first read, the model and the tree's
// first paint), and the pane brought up to date after one typed key, for keys that change no
// label, rename one, add a local label and add a global label (and the Backspace after each).
//
// Usage: outline_bench [--kx_size_mb=N] [--kx_keys=N] [--kx_asm] [--kx_lf] [--kx_utf8]
//   --kx_size_mb=N  size of the generated source in MiB (default 64)
//   --kx_keys=N     keys per kind (default 20); the median, the mean and the worst are reported
//   --kx_asm        name the file .asm, read in the common dialect (else .kas)
// Prints figures only; nothing here judges a time.
#include "app/ChildFrame.h"
#include "app/MainFrame.h"
#include "app/OutlineDock.h"
#include "app/SampleApp.h"
#include "app/SampleDoc.h"
#include "bench/Z80SourceGenerator.h"
#include "platform/qt/QtProfile.h"
#include "platform/qt/ViewHost.h"
#include "res/Resource.h"
#include "z80/LabelIndex.h"

#include <QApplication>
#include <QLineEdit>
#include <QSettings>
#include <QTest>
#include <QTreeView>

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

double MsSince(Clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

void Drain()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

struct Figures {
    std::vector<double> ms;
    void Print(const char* pszWhat) const
    {
        if (ms.empty())
            return;
        std::vector<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        const double dMean = std::accumulate(sorted.begin(), sorted.end(), 0.0) / double(sorted.size());
        std::printf("  %-44s %8.3f ms median  %8.3f mean  %8.3f worst (%zu keys)\n", pszWhat, sorted[sorted.size() / 2],
                    dMean, sorted.back(), sorted.size());
    }
};

// One key typed at the caret, then what the update pass does for the pane: its update (the
// index's Sync, the model's rows, the caret's label) and the tree's paint. The key's own edit
// and the view's paint are not counted; the events after it are let run before the next key.
double TimedKey(CMainFrame& frame, QWidget* pPane, Qt::Key key, char ch)
{
    if (ch)
        QTest::keyClick(pPane, ch);
    else
        QTest::keyClick(pPane, key);
    COutlineDock* pOutline = frame.Outline();
    const Clock::time_point t0 = Clock::now();
    pOutline->OnIdleUpdate();
    pOutline->Tree()->viewport()->repaint();
    const double dMs = MsSince(t0);
    Drain();
    return dMs;
}

}  // namespace

int main(int argc, char** argv)
{
    int nKeys = 20;
    bool bAsm = false;
    int nOut = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--kx_keys=", 10) == 0)
            nKeys = std::max(1, std::atoi(argv[i] + 10));
        else if (std::strcmp(argv[i], "--kx_asm") == 0)
            bAsm = true;
        else
            argv[nOut++] = argv[i];
    }
    argc = nOut;
    size_t nSizeBytes = size_t(64) << 20;
    bool bCrLf = true;
    if (!kxbench::TakeSourceFlags(argc, argv, "outline_bench", nSizeBytes, &bCrLf))
        return 2;
    if (argc > 1) {
        std::fprintf(stderr, "outline_bench: unknown argument %s\n", argv[1]);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qtApp(argc, argv);

    kxbench::ScratchDirectory dir("kestrix-outline-bench");
    const std::string path = dir.File(bAsm ? "big.asm" : "big.kas").string();
    {
        kxbench::Z80SourceOptions options;
        options.targetBytes = nSizeBytes;
        options.crlf = bCrLf;
        const kxbench::Z80Source source = kxbench::GenerateZ80Source(options);
        if (!kxbench::WriteWholeFile(path, source.text)) {
            std::fprintf(stderr, "outline_bench: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    const QString settings = QString::fromStdString(dir.File("settings.ini").string());
    CSampleApp app(std::make_unique<QtProfile>(settings, QSettings::IniFormat));
    if (!app.InitInstance({})) {
        std::fprintf(stderr, "outline_bench: the program did not start\n");
        return 1;
    }
    CMainFrame& frame = *app.GetMainFrame();
    Drain();

    // The file opens with the pane hidden; then the pane is shown and fills.
    Clock::time_point t0 = Clock::now();
    CSampleDoc* pDoc = app.OpenDocumentFile(path);
    if (!pDoc) {
        std::fprintf(stderr, "outline_bench: cannot open %s\n", path.c_str());
        return 1;
    }
    Drain();
    const double dOpenMs = MsSince(t0);
    t0 = Clock::now();
    frame.ExecuteCommand(CMD_VIEW_OUTLINE);
    QTreeView* pTree = frame.Outline()->Tree();
    pTree->viewport()->repaint();
    const double dFillMs = MsSince(t0);
    Drain();

    const CLabelIndex& index = *pDoc->GetLabelIndex();
    const std::vector<CLabel>& labels = index.Labels();
    const size_t nGlobals = size_t(std::count_if(labels.begin(), labels.end(),
                                                 [](const CLabel& label) { return label.kind == LabelKind::Global; }));
    std::printf("%s: %d lines, %zu labels (%zu global), %s dialect\n", path.c_str(), pDoc->Buffer().LineCount(),
                labels.size(), nGlobals, bAsm ? "common" : "Kas");
    std::printf("  open (pane hidden), until idle                 %8.1f ms\n", dOpenMs);
    std::printf("  pane shown: first read, rows, first paint      %8.1f ms (%d top rows)\n", dFillMs,
                frame.Outline()->Model()->rowCount());
    {
        // The index's own first read of the same text, for what of the above is the pane's.
        CLabelIndex fresh(pDoc->Buffer(), pDoc->GetDialect());
        t0 = Clock::now();
        fresh.Sync();
        std::printf("    of which a first read of the index alone     %8.1f ms\n", MsSince(t0));
    }

    CChildFrame* pFrame = frame.GetActiveFrame();
    CPaneView* pView = frame.GetActiveView();
    QWidget* pPane = pFrame->GetActivePane();
    pPane->setFocus();
    Drain();
    const auto place = [&](int nChar, int nLine) {
        pView->PlaceCaret(CPoint(nChar, nLine));
        pView->SetSelRange(CPoint(nChar, nLine), CPoint(nChar, nLine));
        frame.UpdateCommandUI();
        Drain();
    };
    // The places: the end of the last line with text; a global label in the middle of the text (a key at
    // its start renames it); an instruction line under it, indented (a key in column 0 makes a
    // label of a word there).
    // The text ends with a line end: the last line with text is the one before the empty one,
    // where a key in column 0 would make a label.
    int nLast = pDoc->Buffer().LineCount() - 1;
    while (nLast > 0 && pDoc->Buffer().LineLength(nLast) == 0)
        --nLast;
    const CLabel* pMiddle = nullptr;
    for (size_t i = labels.size() / 2; i < labels.size() && !pMiddle; ++i)
        if (labels[i].kind == LabelKind::Global)
            pMiddle = &labels[i];
    if (!pMiddle) {
        std::fprintf(stderr, "outline_bench: no global label in the second half\n");
        return 1;
    }
    const int nLabelLine = pMiddle->nLine;
    int nPlainLine = nLabelLine + 1;
    while (nPlainLine < nLast && pDoc->Buffer().LineText(nPlainLine).substr(0, 1) != "\t")
        ++nPlainLine;

    struct KeyKind {
        const char* pszWhat;
        int nLine;
        int nChar;  // -1: the line's end
        char ch;
    };
    const KeyKind kKinds[] = {
        {"key at the end (no label changes)", nLast, -1, 'x'},
        {"key in a global label's name (renamed)", nLabelLine, 0, 'x'},
        {"'.' in column 0 of an instruction (new local)", nPlainLine, 0, '.'},
        {"'x' in column 0 of an instruction (new global)", nPlainLine, 0, 'x'},
    };
    for (const KeyKind& kind : kKinds) {
        Figures typed, erased;
        for (int i = 0; i < nKeys; ++i) {
            place(kind.nChar < 0 ? pDoc->Buffer().LineLength(kind.nLine) : kind.nChar, kind.nLine);
            typed.ms.push_back(TimedKey(frame, pPane, Qt::Key_unknown, kind.ch));
            erased.ms.push_back(TimedKey(frame, pPane, Qt::Key_Backspace, 0));
        }
        typed.Print(kind.pszWhat);
        erased.Print("  and Backspace");
    }
    // The filter: its rows read again as the field changes, and a key typed while it filters.
    {
        QLineEdit* pFilter = frame.Outline()->Filter();
        for (const char* pszFilter : {"l", "lo", "loop", "zz_no_such"}) {
            t0 = Clock::now();
            pFilter->setText(QString::fromLatin1(pszFilter));
            pTree->viewport()->repaint();
            std::printf("  filter \"%s\": rows, expanded, painted %15.1f ms (%d top rows)\n", pszFilter, MsSince(t0),
                        frame.Outline()->Model()->rowCount());
            Drain();
        }
        pFilter->setText(QStringLiteral("loop"));
        Drain();
        Figures typed;
        for (int i = 0; i < nKeys; ++i) {
            place(pDoc->Buffer().LineLength(nLast), nLast);
            typed.ms.push_back(TimedKey(frame, pPane, Qt::Key_unknown, 'x'));
            TimedKey(frame, pPane, Qt::Key_Backspace, 0);
        }
        typed.Print("key at the end while the filter is \"loop\"");
        pFilter->clear();
        Drain();
    }
    std::printf("  (each figure: the pane's update after the key, with the index's Sync, and the tree's paint;\n"
                "   a new or removed label makes the tree lay out its %d top rows again)\n",
                frame.Outline()->Model()->rowCount());

    return 0;
}
