// Benchmarks of Replace All in the Replace dialog over a generated 64 MB Z80 source: every
// whole-word "counter" (about 221,000 in the default source) replaced by "cnt", and every "ld "
// by "LD " (about 212,000, matching case), and the same hits as the regular expression ld(\s)
// replaced by LD$1, through the
// dialog's own button handler, the edit view's substitution and the buffer's undo history, with
// the view in the buffer's list of views as in the program (no window: drawing is not measured).
//
// Usage: replace_bench [--kx_size_mb=N] [Google Benchmark flags]
//   --kx_size_mb=N  size of the generated source in MiB (default 64); the benchmark name keeps
//                   saying 64MB whatever the size. Comparing the time per hit at two sizes
//                   shows whether Replace All grows faster than the number of hits.
// The source is loaded afresh before each iteration, outside the measured time.
#include "bench/BenchMain.h"
#include "bench/Z80SourceGenerator.h"
#include "editor/buffer/VantorTextBuffer.h"
#include "editor/dialogs/DialogIds.h"
#include "editor/dialogs/ReplaceDlg.h"
#include "platform/MessageBox.h"
#include "tests/support/FakeDialog.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

namespace {

struct Replacement {
    const char* pszFindWhat;
    const char* pszReplaceWith;
    bool bWholeWord;
    bool bRegExp = false;
};
constexpr Replacement kWholeWordCounter = {"counter", "cnt", true};
constexpr Replacement kLoadMnemonic = {"ld ", "LD ", false};
// The same hits as a pattern, the blank put back from its group.
constexpr Replacement kLoadMnemonicRegex = {"ld(\\s)", "LD$1", false, true};

class CBenchEditView : public CVantorEditView {
public:
    CVantorTextBuffer* m_pBenchBuffer = nullptr;
    CVantorTextBuffer* FindTextBuffer() override { return m_pBenchBuffer; }
};

struct Shared {
    std::string path;
    size_t nSourceBytes = 0;
};
Shared* g_shared = nullptr;

// The hits Replace All will replace, counted with the same search before it runs.
int CountHits(CVantorTextView& view, const Replacement& r)
{
    int nHits = 0;
    CPoint ptFrom, ptFound;
    while (view.SearchText(r.pszFindWhat, ptFrom, SearchFlags(true, r.bWholeWord, false, r.bRegExp) | SEARCH_NOT_EMPTY_AT_START, false, ptFound)) {
        ++nHits;
        ptFrom = CPoint(ptFound.x + 1, ptFound.y);
    }
    return nHits;
}

void ReplaceAll(benchmark::State& state, const Replacement& r)
{
    int nMessages = 0;
    const MessageBoxHandler previous = AfxSetMessageBoxHandler([&](std::string_view, unsigned) {
        ++nMessages;
        return IDOK;
    });
    int nReplaced = 0;
    for (auto _ : state) {
        CVantorTextBuffer buffer;
        CBenchEditView view;
        if (!buffer.LoadFile(g_shared->path.c_str())) {
            state.SkipWithError("cannot load the source");
            break;
        }
        view.m_pBenchBuffer = &buffer;
        view.ConnectBuffer(nullptr);
        nReplaced = CountHits(view, r);

        // As the Replace command opens it without a selection, the caret at the top.
        CReplaceDlg dialog(&view);
        dialog.m_strFindWhat = r.pszFindWhat;
        dialog.m_strReplaceWith = r.pszReplaceWith;
        dialog.m_bCaseSensitive = true;
        dialog.m_bWholeWordsOnly = r.bWholeWord;
        dialog.m_bRegExp = r.bRegExp;
        dialog.m_iScope = 1;
        dialog.m_bSelectionScopeAllowed = false;
        // The controls as plain values: the benchmark presses the button the user would.
        CFakeDialogWindow wnd(dialog);
        dialog.Attach(&wnd);
        dialog.OnInitDialog();

        const auto t0 = std::chrono::steady_clock::now();
        dialog.OnCommand(IDC_REPLACE_ALL, BN_CLICKED);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());

        dialog.Attach(nullptr);
        view.DisconnectBuffer();
        buffer.ReleaseAll();
    }
    AfxSetMessageBoxHandler(previous);
    state.counters["hits"] = double(nReplaced);
    state.counters["ns_per_hit"] = benchmark::Counter(double(nReplaced) * double(state.iterations()),
                                                      benchmark::Counter::kIsRate |
                                                          benchmark::Counter::kInvert);
    state.counters["miss_messages"] = double(nMessages) / double(state.iterations());
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(g_shared->nSourceBytes));
}

void BM_ReplaceAllWholeWord_64MB(benchmark::State& state) { ReplaceAll(state, kWholeWordCounter); }
void BM_ReplaceAllLoadMnemonic_64MB(benchmark::State& state) { ReplaceAll(state, kLoadMnemonic); }
void BM_ReplaceAllLoadMnemonicRegex_64MB(benchmark::State& state) { ReplaceAll(state, kLoadMnemonicRegex); }

BENCHMARK(BM_ReplaceAllWholeWord_64MB)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReplaceAllLoadMnemonic_64MB)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReplaceAllLoadMnemonicRegex_64MB)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    size_t sizeBytes = size_t(64) << 20;
    if (!kxbench::StartBenchmarks(argc, argv, "replace_bench", sizeBytes))
        return 2;

    Shared shared;
    g_shared = &shared;
    kxbench::ScratchDirectory dir("kestrix-replace-bench");
    kxbench::Z80SourceOptions options;
    options.targetBytes = sizeBytes;
    const kxbench::Z80Source source = kxbench::GenerateZ80Source(options);
    shared.path = dir.File("large.asm").string();
    if (!kxbench::WriteWholeFile(shared.path, source.text)) {
        std::fprintf(stderr, "replace_bench: cannot write the source in %s\n", dir.Path().c_str());
        return 1;
    }
    shared.nSourceBytes = source.text.size();
    std::printf("Source: %zu bytes, %zu lines\n", source.text.size(), source.lines);

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
