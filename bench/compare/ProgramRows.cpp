// The program rows: CSampleApp started on the source, keys sent to its active pane and Go to
// Label to its dialog, each timed until the program painted and its event loop went quiet (the
// idle update included); --print-to of the source in the same process.
#include "bench/compare/ProgramRows.h"

#include "app/ChildFrame.h"
#include "app/MainFrame.h"
#include "app/PrintJob.h"
#include "app/SampleApp.h"
#include "bench/compare/ProgramSettle.h"
#include "bench/compare/TableBench.h"
#include "platform/qt/QtDialog.h"
#include "platform/qt/QtProfile.h"
#include "platform/qt/ViewHost.h"
#include "res/Resource.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QSettings>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>

namespace kxtable {

long ResidentKiB();

namespace {

using Clock = CSettleWatch::Clock;

constexpr int kLineKeys = 32;   // 31 characters and Enter, as row 5a
constexpr int kTypedLines = 4;  // lines per run
constexpr int kSelectionKeys = 20;
constexpr const char* kFilterKeys = "loopx";

double Median(std::vector<double> values)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::string Range(const std::vector<double>& values, const char* pszUnit, const char* pszFormat = "%.0f")
{
    if (values.empty())
        return {};
    const auto [itMin, itMax] = std::minmax_element(values.begin(), values.end());
    char szMin[32], szMax[32], sz[96];
    std::snprintf(szMin, sizeof szMin, pszFormat, *itMin);
    std::snprintf(szMax, sizeof szMax, pszFormat, *itMax);
    std::snprintf(sz, sizeof sz, "runs %s–%s %s", szMin, szMax, pszUnit);
    return sz;
}

double Since(Clock::time_point t0, Clock::time_point t1)
{
    return std::chrono::duration<double>(t1 - t0).count();
}

// A row against an absolute goal: the goal stands in the reference column, the ratio must be
// at most 1.
void AddGoalRow(CTable& table, const std::string& scenario, double dFigure, double dGoal, const char* pszUnit,
                std::string note)
{
    table.Add(Row{scenario, dFigure, dGoal, pszUnit, "goal", 1.0, std::move(note)});
}

class CProgramDriver {
public:
    explicit CProgramDriver(const ProgramRowsOptions& options) : m_options(options) {}

    bool Start()
    {
        // As the program's main sets it up: dialogs are Qt's own, shown modally.
        InstallQtDialogRunner();
        m_pApp = std::make_unique<CSampleApp>(std::make_unique<QtProfile>(
            QString::fromStdString(m_options.strDir + "/program-settings.ini"), QSettings::IniFormat));
        m_watch.Watch([](QWidget* p) { return p->parentWidget() && dynamic_cast<ViewHost*>(p->parentWidget()); });
        m_watch.BeginInput();
        if (!m_pApp->InitInstance({m_options.strPath}))
            return false;
        if (m_watch.Settle(std::chrono::seconds(120)).outcome != CSettleWatch::Outcome::Painted)
            return false;
        m_pFrame = m_pApp->GetMainFrame();
        m_pFrame->activateWindow();
        m_pFrame->raise();
        CChildFrame* pChild = m_pFrame->GetActiveFrame();
        m_pPane = pChild ? pChild->GetActivePane() : nullptr;
        if (!m_pPane)
            return false;
        m_pPane->setFocus(Qt::OtherFocusReason);
        m_watch.Watch(m_pPane->viewport());
        Key(Qt::Key_Home, Qt::ControlModifier);
        return true;
    }

    // One key to the active pane, as the window system delivers it (shortcut override first);
    // seconds until painted and quiet, or -1 when the pane did not paint.
    double Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, char ch = 0)
    {
        m_watch.BeginInput();
        const Clock::time_point t0 = Clock::now();
        if (ch)
            QTest::keyClick(m_pPane, ch, modifiers);
        else
            QTest::keyClick(m_pPane, key, modifiers);
        const CSettleWatch::Result result = m_watch.Settle();
        if (result.outcome != CSettleWatch::Outcome::Painted)
            return -1;
        return Since(t0, result.tSettled);
    }

    // A timed key: one that leaves the pane unpainted is counted as nothing, and said.
    double TimedKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, char ch = 0)
    {
        const double d = Key(key, modifiers, ch);
        if (d < 0)
            ++m_nUnpainted;
        return std::max(d, 0.0);
    }

    // Rows 12a and 12b: µs per key of each run.
    std::vector<double> TypingRuns(bool bEnterOnly)
    {
        std::vector<double> runs;
        for (int nRun = 0; nRun < m_options.nReps; ++nRun) {
            Key(bEnterOnly ? Qt::Key_Home : Qt::Key_End, Qt::ControlModifier);
            double dSum = 0;
            const int nKeys = kLineKeys * kTypedLines;
            for (int i = 0; i < nKeys; ++i) {
                const bool bEnter = bEnterOnly || i % kLineKeys == kLineKeys - 1;
                dSum += bEnter ? TimedKey(Qt::Key_Return) : TimedKey(Qt::Key_unknown, Qt::NoModifier, char('a' + i % 26));
            }
            runs.push_back(dSum / nKeys * 1e6);
        }
        return runs;
    }

    // Row 12e: ms per key of Shift+Up and Shift+Down in turn on the whole text selected.
    std::vector<double> SelectionRuns()
    {
        std::vector<double> runs;
        Key(Qt::Key_Home, Qt::ControlModifier);
        Key(Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
        for (int nRun = 0; nRun < m_options.nReps; ++nRun) {
            double dSum = 0;
            for (int i = 0; i < kSelectionKeys; ++i)
                dSum += TimedKey(i % 2 ? Qt::Key_Down : Qt::Key_Up, Qt::ShiftModifier);
            runs.push_back(dSum / kSelectionKeys * 1e3);
        }
        Key(Qt::Key_Home, Qt::ControlModifier);
        return runs;
    }

    struct GotoRun {
        double dOpenMs = -1;
        std::vector<double> keyMs;  // per key of kFilterKeys; -1 where the list did not paint
        bool bOpened = false;
    };

    // Rows 12c and 12d: Go to Label opened as its command runs, until its list painted and
    // the loop is quiet; then the filter keys, each until the list repainted; then Cancel.
    // The dialog is modal: the driver runs inside its event loop.
    GotoRun GotoLabel()
    {
        GotoRun run;
        m_watch.Watch([](QWidget* p) {
            QWidget* pModal = QApplication::activeModalWidget();
            auto* pView = pModal ? qobject_cast<QAbstractItemView*>(p->parentWidget()) : nullptr;
            return pView && pView->viewport() == p && pView->window() == pModal;
        });
        Clock::time_point t0;
        std::function<void()> drive = [&] {
            auto* pDialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!pDialog) {
                QTimer::singleShot(0, m_pFrame, drive);
                return;
            }
            const CSettleWatch::Result opened = m_watch.Settle(std::chrono::seconds(60));
            run.bOpened = opened.outcome == CSettleWatch::Outcome::Painted;
            run.dOpenMs = Since(t0, opened.tSettled) * 1e3;
            if (QLineEdit* pEdit = pDialog->findChild<QLineEdit*>(); pEdit && run.bOpened) {
                for (const char* p = kFilterKeys; *p; ++p) {
                    m_watch.BeginInput();
                    const Clock::time_point tKey = Clock::now();
                    QTest::keyClick(pEdit, *p);
                    const CSettleWatch::Result typed = m_watch.Settle(std::chrono::seconds(60));
                    run.keyMs.push_back(typed.outcome == CSettleWatch::Outcome::Painted ? Since(tKey, typed.tSettled) * 1e3
                                                                                        : -1);
                }
            }
            pDialog->reject();
        };
        m_watch.BeginInput();
        {
            // The timer goes with its context, should the command return without a dialog.
            QObject context;
            QTimer::singleShot(0, &context, drive);
            t0 = Clock::now();
            if (!m_pFrame->ExecuteCommand(CMD_GOTO_LABEL))
                std::fprintf(stderr, "table_bench: Go to Label is disabled in the program\n");
            else if (!run.bOpened)
                std::fprintf(stderr, "table_bench: Go to Label's list never painted\n");
        }
        m_watch.Watch(m_pPane->viewport());
        m_watch.BeginInput();
        m_watch.Settle();
        return run;
    }

    // Row 12f: --print-to of the source, in this process; seconds and pages.
    bool Print(double& dSeconds, long& nPages)
    {
        const std::string strPdf = m_options.strDir + "/printed.pdf";
        std::ostringstream err;
        const Clock::time_point t0 = Clock::now();
        const int nExit = PrintFilesFromCommandLine({m_options.strPath}, strPdf, err);
        dSeconds = Since(t0, Clock::now());
        if (nExit != 0) {
            std::fprintf(stderr, "table_bench: --print-to failed: %s", err.str().c_str());
            return false;
        }
        nPages = PdfPageCount(strPdf);
        std::remove(strPdf.c_str());
        return true;
    }

    int Unpainted() const { return m_nUnpainted; }

    // The page count of the page tree's root ("/Type /Pages ... /Count n"), as Qt writes it.
    static long PdfPageCount(const std::string& strPdf)
    {
        std::ifstream in(strPdf, std::ios::binary);
        std::stringstream buffer;
        buffer << in.rdbuf();
        const std::string bytes = buffer.str();
        for (size_t n = bytes.find("/Type /Pages"); n != std::string::npos; n = bytes.find("/Type /Pages", n + 1)) {
            const size_t nEnd = bytes.find(">>", n);
            const size_t nCount = bytes.find("/Count ", n);
            if (nCount != std::string::npos && nCount < nEnd)
                return std::strtol(bytes.c_str() + nCount + 7, nullptr, 10);
        }
        // Without a page tree's count: the page objects themselves.
        long nPages = 0;
        for (size_t n = bytes.find("/Type /Page"); n != std::string::npos; n = bytes.find("/Type /Page", n + 1))
            if (bytes.compare(n, 12, "/Type /Pages") != 0)
                ++nPages;
        return nPages;
    }

private:
    const ProgramRowsOptions& m_options;
    std::unique_ptr<CSampleApp> m_pApp;
    CMainFrame* m_pFrame = nullptr;
    ViewHost* m_pPane = nullptr;
    CSettleWatch m_watch;
    int m_nUnpainted = 0;
};

}  // namespace

void AddProgramRows(const ProgramRowsOptions& options, CTable& table)
{
    CProgramDriver driver(options);
    if (!driver.Start()) {
        std::fprintf(stderr, "table_bench: the program did not start on %s\n", options.strPath.c_str());
        return;
    }
    const auto step = [](const char* pszName, auto scenario) {
        const auto tStep = std::chrono::steady_clock::now();
        scenario();
        std::fprintf(stderr, "table_bench:   %-10s %.1f s\n", pszName, SecondsSince(tStep));
    };

    step("p:goto", [&] {
        std::vector<double> opens, slowest;
        std::vector<std::vector<double>> perKey(std::strlen(kFilterKeys));
        int nUnpaintedKeys = 0;
        for (int nRun = 0; nRun < options.nReps; ++nRun) {
            const CProgramDriver::GotoRun run = driver.GotoLabel();
            if (!run.bOpened)
                continue;
            opens.push_back(run.dOpenMs);
            double dSlowest = -1;
            for (size_t i = 0; i < run.keyMs.size(); ++i) {
                if (run.keyMs[i] < 0)
                    ++nUnpaintedKeys;
                else
                    perKey[i].push_back(run.keyMs[i]);
                dSlowest = std::max(dSlowest, run.keyMs[i]);
            }
            if (dSlowest >= 0)
                slowest.push_back(dSlowest);
        }
        AddGoalRow(table, "12c. program: Go to Label opens with every label, list painted", Median(opens), 50, "ms",
                   Range(opens, "ms"));
        std::string note = Range(slowest, "ms", "%.1f");
        note += std::string(note.empty() ? "" : "; ") + "keys \"" + kFilterKeys + "\" medians";
        for (size_t i = 0; i < perKey.size(); ++i) {
            char sz[32];
            std::snprintf(sz, sizeof sz, " %c %.1f", kFilterKeys[i], Median(perKey[i]));
            note += sz;
        }
        if (nUnpaintedKeys)
            note += "; " + std::to_string(nUnpaintedKeys) + " keys left the list unpainted (not counted)";
        AddGoalRow(table, "12d. program: Go to Label, the slowest filter key, list painted", Median(slowest), 16, "ms",
                   note);
    });
    // A key that left the pane unpainted counts as nothing in its run's mean; the note says so.
    const auto unpainted = [&driver](int nBefore, std::string note) {
        if (const int n = driver.Unpainted() - nBefore)
            note += "; " + std::to_string(n) + " keys left the pane unpainted (counted as 0)";
        return note;
    };
    step("p:shift+dn", [&] {
        const int nBefore = driver.Unpainted();
        const std::vector<double> runs = driver.SelectionRuns();
        AddGoalRow(table, "12e. program: Shift+Down/Up on a whole-file selection, painted", Median(runs), 8,
                   "ms/key", unpainted(nBefore, Range(runs, "ms", "%.1f")));
    });
    step("p:typing", [&] {
        int nBefore = driver.Unpainted();
        const std::vector<double> end = driver.TypingRuns(false);
        AddGoalRow(table, "12a. program: type 31 chars + Enter at the end, painted", Median(end), 100, "µs/key",
                   unpainted(nBefore, Range(end, "µs")));
        nBefore = driver.Unpainted();
        const std::vector<double> top = driver.TypingRuns(true);
        AddGoalRow(table, "12b. program: Enter at the top, painted", Median(top), 500, "µs/key",
                   unpainted(nBefore, Range(top, "µs")));
    });
    if (options.bPrint) {
        step("p:print", [&] {
            double dSeconds = -1;
            long nPages = 0;
            if (!driver.Print(dSeconds, nPages))
                return;
            char sz[96];
            std::snprintf(sz, sizeof sz, "%ld pages, %.0f pages/s (goal ≥ 1,000: %s); one run", nPages,
                          double(nPages) / dSeconds, double(nPages) / dSeconds >= 1000 ? "met" : "**missed**");
            AddGoalRow(table, "12f. program: --print-to PDF of the source", dSeconds, 15, "s", sz);
        });
    }
}

int ProgramMemoryChild(const char* pszPath, const char* pszSettingsFile)
{
    CSettleWatch watch;
    watch.Watch([](QWidget* p) { return p->parentWidget() && dynamic_cast<ViewHost*>(p->parentWidget()); });
    CSampleApp app(std::make_unique<QtProfile>(QString::fromLatin1(pszSettingsFile), QSettings::IniFormat));
    watch.BeginInput();
    if (!app.InitInstance({}))
        return 1;
    watch.Settle();
    const long nEmpty = ResidentKiB();
    watch.BeginInput();
    if (!app.OpenDocumentFile(std::string(pszPath)))
        return 1;
    if (watch.Settle(std::chrono::seconds(120)).outcome != CSettleWatch::Outcome::Painted)
        return 1;
    std::printf("%ld %ld\n", nEmpty, ResidentKiB());
    return 0;
}

}  // namespace kxtable
