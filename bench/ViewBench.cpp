// Benchmarks of the text view drawing a generated 64 MB Z80 source through the real Qt layer: a
// 1200 × 900 ViewHost on Qt's offscreen platform, coloured by the assembler parser, showing the
// last full page. The first paint of that page must compute the parse state of every line above
// it (state only); a repaint finds them cached. A state-only parser pass over all lines, with the
// lines read from the buffer as the view reads them, is the figure to compare the first paint to.
//
// The key scenarios type into the same view, after the paint benchmarks: 31 characters then Enter
// at the end of the text, Enter at the very top, and 10,000 characters onto one new line. Each
// runs twice: painted after each key (the events a key leaves processed until its paint has
// happened, as a user sees it) and the key path alone (the key's handlers only; the paints wait
// until the scenario ends). Each iteration is one key, so the time is per key.
//
// Usage: view_bench [--kx_size_mb=N] [--kx_utf8] [Google Benchmark flags]
//   --kx_size_mb=N  size of the generated source in MiB (default 64); the benchmark names keep
//                   saying 64MB whatever the size.
//   --kx_utf8       the UTF-8 variant: a UTF-8 comment on every line, and an arrow typed in
//                   each line of BM_TypeAtEnd.
// The source is written once to a scratch directory under $TMPDIR (or /tmp) and loaded by the
// buffer; the directory is removed at exit. Every benchmark reports figures; none judges a time.
#include "bench/BenchAsmView.h"
#include "bench/BenchMain.h"
#include "bench/Z80SourceGenerator.h"
#include "editor/buffer/VantorTextBuffer.h"
#include "editor/edit/VantorEditView.h"
#include "platform/qt/ViewHost.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace {

constexpr int kHostWidth = 1200;
constexpr int kHostHeight = 900;

struct Shared {
    size_t nSourceBytes = 0;
    CVantorTextBuffer buffer;
    std::unique_ptr<ViewHost> pHost;
    CBenchAsmView<CVantorEditView>* pView = nullptr;
    int nLastPageTop = 0;
};
Shared* g_shared = nullptr;

double Seconds(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Forgets everything the view computed (parse states, lengths, fonts) as a fresh document
// would, then puts the last full page on top without painting it.
void ForgetAndShowLastPage()
{
    CBenchAsmView<CVantorEditView>& view = *g_shared->pView;
    QWidget* pViewport = g_shared->pHost->viewport();
    view.ResetViewState();
    // The normal font is made before the clock starts, so that the paint is drawing and parsing.
    view.RowHeight();
    pViewport->setUpdatesEnabled(false);
    g_shared->nLastPageTop = std::max(view.CountLines() - view.VisibleLineCount(), 0);
    view.ScrollToTopLine(g_shared->nLastPageTop, true, true);
    pViewport->setUpdatesEnabled(true);
}

void SetPaintCounters(benchmark::State& state)
{
    CBenchAsmView<CVantorEditView>& view = *g_shared->pView;
    state.counters["lines"] = double(view.CountLines());
    state.counters["top_line"] = double(view.GetTopLine());
    state.counters["rows"] = double(view.VisibleLineCount());
}

// The first paint of the last page: every line above it gets its parse state, state only.
void BM_FirstPaintLastPage_64MB(benchmark::State& state)
{
    QWidget* pViewport = g_shared->pHost->viewport();
    for (auto _ : state) {
        ForgetAndShowLastPage();
        const auto t0 = std::chrono::steady_clock::now();
        pViewport->repaint();
        state.SetIterationTime(Seconds(t0));
    }
    SetPaintCounters(state);
}

// The same page painted again: every state is cached, only the visible rows are parsed (with
// runs) and drawn.
void BM_RepaintLastPage_64MB(benchmark::State& state)
{
    QWidget* pViewport = g_shared->pHost->viewport();
    ForgetAndShowLastPage();
    pViewport->repaint();
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        pViewport->repaint();
        state.SetIterationTime(Seconds(t0));
    }
    SetPaintCounters(state);
}

// One line up and back down with the bar's arrows: two ScrollWindow calls, each followed by the
// events it leaves (the paint of the uncovered row and of the bar).
void BM_ScrollOneLineLastPage_64MB(benchmark::State& state)
{
    QWidget* pViewport = g_shared->pHost->viewport();
    QScrollBar* pBar = g_shared->pHost->verticalScrollBar();
    ForgetAndShowLastPage();
    pViewport->repaint();
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        pBar->triggerAction(QAbstractSlider::SliderSingleStepSub);
        QApplication::processEvents();
        pBar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        QApplication::processEvents();
        state.SetIterationTime(Seconds(t0));
    }
    SetPaintCounters(state);
    if (g_shared->pView->GetTopLine() != g_shared->nLastPageTop)
        state.SkipWithError("the view did not come back to the last page");
}

// Counts the paint events of a widget.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget& widget) : m_widget(widget) { widget.installEventFilter(this); }
    ~PaintCounter() override { m_widget.removeEventFilter(this); }
    PaintCounter(const PaintCounter&) = delete;
    PaintCounter& operator=(const PaintCounter&) = delete;
    int64_t m_nPaints = 0;

protected:
    bool eventFilter(QObject* pObject, QEvent* pEvent) override
    {
        if (pEvent->type() == QEvent::Paint)
            ++m_nPaints;
        return QObject::eventFilter(pObject, pEvent);
    }

private:
    QWidget& m_widget;
};

// A key press and its release delivered to the host, then the events they leave processed; the
// time in the key's handler is added to dHandlerSeconds.
void PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers, double& dHandlerSeconds)
{
    const auto t0 = std::chrono::steady_clock::now();
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(g_shared->pHost.get(), &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(g_shared->pHost.get(), &release);
    dHandlerSeconds += Seconds(t0);
    QApplication::processEvents();
}

// One row up and back down by key (Ctrl+Up, Ctrl+Down), as a user holding the key sees it: each
// key's handler, then the paint it leaves. handler_ms is the part spent in the two handlers;
// viewport_paints counts the paint events of the viewport per iteration.
void BM_ScrollOneRowByKeyLastPage_64MB(benchmark::State& state)
{
    QWidget* pViewport = g_shared->pHost->viewport();
    ForgetAndShowLastPage();
    pViewport->repaint();
    double dHandlerSeconds = 0;
    PaintCounter paints(*pViewport);
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        PressKey(Qt::Key_Up, Qt::ControlModifier, dHandlerSeconds);
        PressKey(Qt::Key_Down, Qt::ControlModifier, dHandlerSeconds);
        state.SetIterationTime(Seconds(t0));
    }
    SetPaintCounters(state);
    state.counters["handler_ms"] = benchmark::Counter(dHandlerSeconds * 1000, benchmark::Counter::kAvgIterations);
    state.counters["viewport_paints"] = benchmark::Counter(double(paints.m_nPaints), benchmark::Counter::kAvgIterations);
    if (g_shared->pView->GetTopLine() != g_shared->nLastPageTop)
        state.SkipWithError("the view did not come back to the last page");
}

// ---- Keys --------------------------------------------------------------------------------

// What one typed key is: a character, or Enter.
struct TypedKey {
    Qt::Key key;
    QString text;
};

// A tab is the Tab key, which the view's key table takes as a command.
TypedKey CharKey(char c)
{
    if (c == '\t')
        return {Qt::Key_Tab, QStringLiteral("\t")};
    return {Qt::Key(QChar(c).toUpper().unicode()), QString(QChar(c))};
}

// Delivers a key press and its release to the host; the time in its handlers is returned.
double SendKey(const TypedKey& k)
{
    const auto t0 = std::chrono::steady_clock::now();
    QKeyEvent press(QEvent::KeyPress, k.key, Qt::NoModifier, k.text);
    QApplication::sendEvent(g_shared->pHost.get(), &press);
    QKeyEvent release(QEvent::KeyRelease, k.key, Qt::NoModifier, k.text);
    QApplication::sendEvent(g_shared->pHost.get(), &release);
    return Seconds(t0);
}

// Processes events until nothing is left, paints included.
void Settle()
{
    QApplication::processEvents();
    QApplication::sendPostedEvents();
    QApplication::processEvents();
}

// Gives the host the focus, so that the caret shows and blinks as it does for a user.
void FocusHost()
{
    g_shared->pHost->activateWindow();
    g_shared->pHost->setFocus();
    g_shared->pView->OnSetFocus();
    Settle();
}

enum class KeyTiming { Painted, KeyPathOnly };

// Runs one key per iteration: prepare (untimed) puts the caret where the key goes, nextKey gives
// the key. Painted: the key, then the events it leaves until its paint has happened, timed
// together; KeyPathOnly: the key's handlers alone, the paints processed once at the end.
template <class Prepare, class NextKey>
void RunKeys(benchmark::State& state, KeyTiming timing, Prepare prepare, NextKey nextKey)
{
    QWidget* pViewport = g_shared->pHost->viewport();
    FocusHost();
    PaintCounter paints(*pViewport);
    int64_t nKeys = 0;
    for (auto _ : state) {
        prepare(nKeys);
        if (timing == KeyTiming::Painted)
            Settle();
        const int64_t nPaintsBefore = paints.m_nPaints;
        const TypedKey k = nextKey(nKeys++);
        const auto t0 = std::chrono::steady_clock::now();
        SendKey(k);
        if (timing == KeyTiming::Painted) {
            QApplication::processEvents();
            if (paints.m_nPaints == nPaintsBefore)
                Settle();
        }
        state.SetIterationTime(Seconds(t0));
    }
    Settle();
    state.counters["lines"] = double(g_shared->pView->CountLines());
    state.counters["viewport_paints"] = benchmark::Counter(double(paints.m_nPaints), benchmark::Counter::kAvgIterations);
    if (!g_shared->pHost->IsCaretShown())
        state.SkipWithError("the caret is not shown: the view has no focus");
}

// 31 characters of an instruction and a comment, then Enter, over and over at the end of the
// text; the view scrolls one row at each Enter.
void BM_TypeAtEnd(benchmark::State& state, KeyTiming timing)
{
    // No blank at the start, so that the indentation that Enter copies stays the same.
    static constexpr std::string_view kLine = "ld a,(ix+12)\t; typed at the end";
    static_assert(kLine.size() == 31);
    CBenchAsmView<CVantorEditView>& view = *g_shared->pView;
    view.MoveToTextEnd(false);
    RunKeys(
        state, timing, [](int64_t) {},
        [](int64_t n) {
            const size_t i = size_t(n % 32);
            // The UTF-8 variant types one arrow in each line, through the same key path.
            if (i == 0 && kxbench::Utf8CommentsRequested())
                return TypedKey{Qt::Key_unknown, QString(QChar(0x2192))};
            return i < kLine.size() ? CharKey(kLine[i]) : TypedKey{Qt::Key_Return, QStringLiteral("\r")};
        });
}

// Enter with the caret at the very start of the text: every line moves down one row.
void BM_EnterAtTop(benchmark::State& state, KeyTiming timing)
{
    CBenchAsmView<CVantorEditView>& view = *g_shared->pView;
    RunKeys(
        state, timing, [&view](int64_t) { view.MoveToTextStart(false); },
        [](int64_t) { return TypedKey{Qt::Key_Return, QStringLiteral("\r")}; });
}

// 10,000 characters onto one new line at the end of the text; the view scrolls to the right
// as the line grows.
void BM_LongLine(benchmark::State& state, KeyTiming timing)
{
    static constexpr std::string_view kWords = "ld a,b ";
    CBenchAsmView<CVantorEditView>& view = *g_shared->pView;
    view.MoveToTextEnd(false);
    if (view.CaretPosition().x > 0)
        SendKey({Qt::Key_Return, QStringLiteral("\r")});
    RunKeys(
        state, timing, [](int64_t) {}, [](int64_t n) { return CharKey(kWords[size_t(n) % kWords.size()]); });
    state.counters["line_length"] = double(view.LineLengthAt(view.CaretPosition().y));
}

// The parser alone over every line of the buffer, state only, as LineEndState runs it.
void BM_ParseStatesOnlyFromBuffer_64MB(benchmark::State& state)
{
    const CVantorTextBuffer& buffer = g_shared->buffer;
    const int nLines = buffer.LineCount();
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        uint32_t dwState = 0;
        for (int nLine = 0; nLine < nLines; ++nLine) {
            int nCount = 0;
            dwState = ParseAsmLineColors(dwState, buffer.LineChars(nLine), buffer.LineLength(nLine), nullptr, nCount);
        }
        benchmark::DoNotOptimize(dwState);
        state.SetIterationTime(Seconds(t0));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(g_shared->nSourceBytes));
    state.counters["lines"] = double(nLines);
}

}  // namespace

int main(int argc, char** argv)
{
    size_t nSizeBytes = size_t(64) << 20;
    if (!kxbench::StartBenchmarks(argc, argv, "view_bench", nSizeBytes))
        return 2;

    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    Shared shared;
    g_shared = &shared;
    const auto t0 = std::chrono::steady_clock::now();
    {
        kxbench::Z80SourceOptions options;
        options.targetBytes = nSizeBytes;
        const kxbench::Z80Source source = kxbench::GenerateZ80Source(options);
        shared.nSourceBytes = source.text.size();
        kxbench::ScratchDirectory dir("kestrix-view-bench");
        const std::string path = dir.File("big.kas").string();
        if (!kxbench::WriteWholeFile(path, source.text) || !shared.buffer.LoadFile(path.c_str())) {
            std::fprintf(stderr, "view_bench: cannot write and load %s\n", path.c_str());
            return 1;
        }
    }
    auto pView = std::make_unique<CBenchAsmView<CVantorEditView>>();
    pView->m_pBenchBuffer = &shared.buffer;
    shared.pView = pView.get();
    shared.pHost = std::make_unique<ViewHost>(std::move(pView));
    shared.pHost->resize(kHostWidth, kHostHeight);
    shared.pHost->show();
    QApplication::processEvents();
    shared.pHost->InitialUpdate();
    QApplication::processEvents();
    std::printf("Source: %zu bytes, %d lines, generated and loaded in %.2f s; viewport %d x %d, %d rows of %d px\n\n",
                shared.nSourceBytes, shared.buffer.LineCount(), Seconds(t0), shared.pHost->viewport()->width(),
                shared.pHost->viewport()->height(), shared.pView->VisibleLineCount(), shared.pView->RowHeight());
    std::fflush(stdout);

    using benchmark::kMillisecond;
    benchmark::RegisterBenchmark("BM_FirstPaintLastPage_64MB", BM_FirstPaintLastPage_64MB)
        ->UseManualTime()
        ->Iterations(5)
        ->Unit(kMillisecond);
    benchmark::RegisterBenchmark("BM_RepaintLastPage_64MB", BM_RepaintLastPage_64MB)
        ->UseManualTime()
        ->MinTime(1.0)
        ->Unit(kMillisecond);
    benchmark::RegisterBenchmark("BM_ScrollOneLineLastPage_64MB", BM_ScrollOneLineLastPage_64MB)
        ->UseManualTime()
        ->MinTime(1.0)
        ->Unit(kMillisecond);
    benchmark::RegisterBenchmark("BM_ScrollOneRowByKeyLastPage_64MB", BM_ScrollOneRowByKeyLastPage_64MB)
        ->UseManualTime()
        ->MinTime(1.0)
        ->Unit(kMillisecond);
    benchmark::RegisterBenchmark("BM_ParseStatesOnlyFromBuffer_64MB", BM_ParseStatesOnlyFromBuffer_64MB)
        ->UseManualTime()
        ->MinTime(1.0)
        ->Unit(kMillisecond);
    using benchmark::kMicrosecond;
    for (const auto& [pszTiming, timing] :
         {std::pair{"Painted", KeyTiming::Painted}, std::pair{"KeyPathOnly", KeyTiming::KeyPathOnly}}) {
        const std::string strSuffix = std::string("/") + pszTiming;
        benchmark::RegisterBenchmark(("BM_TypeAtEnd_64MB" + strSuffix).c_str(), BM_TypeAtEnd, timing)
            ->UseManualTime()
            ->Iterations(3200)
            ->Unit(kMicrosecond);
        benchmark::RegisterBenchmark(("BM_EnterAtTop_64MB" + strSuffix).c_str(), BM_EnterAtTop, timing)
            ->UseManualTime()
            ->Iterations(500)
            ->Unit(kMicrosecond);
        benchmark::RegisterBenchmark(("BM_LongLine10000_64MB" + strSuffix).c_str(), BM_LongLine, timing)
            ->UseManualTime()
            ->Iterations(10000)
            ->Unit(kMicrosecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    shared.pHost.reset();
    shared.buffer.ReleaseAll();
    return 0;
}
