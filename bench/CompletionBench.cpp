// Benchmarks of completion on a generated 64 MB Z80 source: the list for Ctrl+Space (the
// include walk, gathering, deduplicating and ordering the candidates, as the view does it) and the
// narrowing per typed character.
//
// Usage: completion_bench [--kx_size_mb=N] [Google Benchmark flags]
//   --kx_size_mb=N  size of the generated source in MiB (default 64); the names keep saying 64MB.
// The file is generated once per run in a scratch directory (its include lines name files that
// are not there, so the walk reads the document alone) and indexed once. Every benchmark reports
// figures; none of them judges a time.
#include "bench/BenchMain.h"
#include "bench/Z80SourceGenerator.h"
#include "editor/buffer/VantorTextBuffer.h"
#include "z80/Completion.h"
#include "z80/IncludedLabels.h"
#include "z80/LabelIndex.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

namespace {

struct Shared {
    CVantorTextBuffer buffer;
    std::unique_ptr<CLabelIndex> index;
    std::string path;
};
Shared* g_shared = nullptr;

// What Ctrl+Space does before the popup reads its first rows: the labels of the include tree
// and the candidates for the word, from the caret in the middle of the text.
void Open(CCompletionList& list, std::string_view word)
{
    CLabelIndex& index = *g_shared->index;
    index.Sync();
    CIncludedLabels included(nullptr);
    const std::vector<CFoundLabel> found = included.CollectIncluded(index, g_shared->path);
    list.Gather(index, &found, g_shared->buffer.LineCount() / 2, word);
}

void CtrlSpace(benchmark::State& state, std::string_view word)
{
    CCompletionList list;
    for (auto _ : state) {
        Open(list, word);
        benchmark::DoNotOptimize(list.Count());
    }
    state.SetLabel(word.empty() ? std::string("(no word)") : std::string(word));
    state.counters["shown"] = list.Count();
    state.counters["labels"] = double(g_shared->index->Labels().size());
}

void BM_CtrlSpaceNoWord_64MB(benchmark::State& state) { CtrlSpace(state, ""); }
void BM_CtrlSpaceOneChar_64MB(benchmark::State& state) { CtrlSpace(state, "d"); }
void BM_CtrlSpaceThreeChars_64MB(benchmark::State& state) { CtrlSpace(state, "dra"); }

// The word typed on, one character at a time, after the list was opened for its start: the
// time per character, the opening not counted.
void TypedChars(benchmark::State& state, std::string_view opened, std::string_view typed)
{
    CCompletionList list;
    int nShown = 0;
    for (auto _ : state) {
        Open(list, opened);
        const auto start = std::chrono::steady_clock::now();
        std::string word(opened);
        for (const char c : typed) {
            word += c;
            if (!list.Filter(word))
                state.SkipWithError("the list asked for a new gather");
        }
        const auto end = std::chrono::steady_clock::now();
        nShown = list.Count();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count() / double(typed.size()));
    }
    state.SetLabel(std::string(opened) + "|" + std::string(typed));
    state.counters["shown_at_end"] = nShown;
}

// From the list of every candidate: the worst case, the whole list filtered by the first key.
void BM_TypedCharAfterNoWord_64MB(benchmark::State& state) { TypedChars(state, "", "d"); }
void BM_TypedCharsAfterOneChar_64MB(benchmark::State& state) { TypedChars(state, "d", "raw_sprite"); }
void BM_TypedCharsAfterThreeChars_64MB(benchmark::State& state) { TypedChars(state, "dra", "w_sprite_1"); }

}  // namespace

int main(int argc, char** argv)
{
    size_t nSizeBytes = size_t(64) << 20;
    if (!kxbench::StartBenchmarks(argc, argv, "completion_bench", nSizeBytes))
        return 2;

    Shared shared;
    g_shared = &shared;
    kxbench::ScratchDirectory dir("kestrix-completion-bench");
    {
        kxbench::Z80SourceOptions options;
        options.targetBytes = nSizeBytes;
        const kxbench::Z80Source source = kxbench::GenerateZ80Source(options);
        shared.path = dir.File("big.kas").string();
        if (!kxbench::WriteWholeFile(shared.path, source.text) || !shared.buffer.LoadFile(shared.path.c_str())) {
            std::fprintf(stderr, "completion_bench: cannot write or load the generated source\n");
            return 1;
        }
    }
    shared.index = std::make_unique<CLabelIndex>(shared.buffer);
    shared.index->Sync();
    std::printf("Source: %d lines, %zu labels, %zu includes\n\n", shared.buffer.LineCount(),
                shared.index->Labels().size(), shared.index->Includes().size());
    std::fflush(stdout);

    using benchmark::kMillisecond;
    // Each run opens the list first, untimed; a fixed count keeps the untimed part in bounds.
    constexpr int kTypedRuns = 30;
    benchmark::RegisterBenchmark("BM_CtrlSpaceNoWord_64MB", BM_CtrlSpaceNoWord_64MB)->Unit(kMillisecond);
    benchmark::RegisterBenchmark("BM_CtrlSpaceOneChar_64MB", BM_CtrlSpaceOneChar_64MB)->Unit(kMillisecond);
    benchmark::RegisterBenchmark("BM_CtrlSpaceThreeChars_64MB", BM_CtrlSpaceThreeChars_64MB)->Unit(kMillisecond);
    benchmark::RegisterBenchmark("BM_TypedCharAfterNoWord_64MB", BM_TypedCharAfterNoWord_64MB)
        ->UseManualTime()
        ->Iterations(kTypedRuns)
        ->Unit(kMillisecond);
    benchmark::RegisterBenchmark("BM_TypedCharsAfterOneChar_64MB", BM_TypedCharsAfterOneChar_64MB)
        ->UseManualTime()
        ->Iterations(kTypedRuns)
        ->Unit(kMillisecond);
    benchmark::RegisterBenchmark("BM_TypedCharsAfterThreeChars_64MB", BM_TypedCharsAfterThreeChars_64MB)
        ->UseManualTime()
        ->Iterations(kTypedRuns)
        ->Unit(kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    shared.index.reset();
    shared.buffer.ReleaseAll();
    return 0;
}
