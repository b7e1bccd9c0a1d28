// Benchmarks of the label index on a generated 64 MB Z80 source: the first build, a Sync after
// one key typed (at the end, at the top, and a line break at the top), and F12's lookup.
//
// Usage: label_bench [--kx_size_mb=N] [Google Benchmark flags]
//   --kx_size_mb=N  size of the generated source in MiB (default 64); the benchmark names keep
//                   saying 64MB whatever the size.
// The file is generated once per run in a scratch directory and loaded into one buffer that
// every benchmark shares and leaves as it found it. Every benchmark reports figures; none of
// them judges a time.
#include "z80/LabelIndex.h"
#include "bench/BenchMain.h"
#include "bench/Z80SourceGenerator.h"
#include "editor/buffer/VantorTextBuffer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

namespace {

struct Shared {
    CVantorTextBuffer buffer;
    std::unique_ptr<CLabelIndex> index;  // synced, kept in step by the edit benchmarks
};
Shared* g_shared = nullptr;

void CountLabels(benchmark::State& state, const CLabelIndex& index)
{
    state.counters["lines"] = g_shared->buffer.LineCount();
    state.counters["labels"] = double(index.Labels().size());
}

void BM_FirstBuild_64MB(benchmark::State& state)
{
    for (auto _ : state) {
        CLabelIndex index(g_shared->buffer);
        index.Sync();
        benchmark::DoNotOptimize(index.Labels().data());
    }
    CountLabels(state, *g_shared->index);
}

// One iteration types text at a place and takes it out again, with a Sync after each: the
// time of two edits with their Syncs. lines_read is what one Sync read.
void TypeAndSync(benchmark::State& state, int nLine, int nChar, std::string_view text)
{
    CVantorTextBuffer& buffer = g_shared->buffer;
    CLabelIndex& index = *g_shared->index;
    int nEndLine = 0, nEndChar = 0;
    for (auto _ : state) {
        bool bOk = buffer.InsertString(nullptr, nLine, nChar, text, nEndLine, nEndChar, ACTION_TYPING);
        index.Sync();
        bOk = buffer.DeleteRange(nullptr, nLine, nChar, nEndLine, nEndChar, ACTION_DELETE) && bOk;
        index.Sync();
        if (!bOk) {
            state.SkipWithError("the edit failed");
            break;
        }
    }
    state.counters["lines_read"] = index.LinesReadBySync();
    CountLabels(state, index);
}

void BM_SyncAfterKeyAtEnd_64MB(benchmark::State& state)
{
    const int nLast = g_shared->buffer.LineCount() - 1;
    TypeAndSync(state, nLast, g_shared->buffer.LineLength(nLast), "x");
}

// The first line of the generated source is a comment; the key goes into the first label's
// name, in column 0, which renames it.
void BM_SyncAfterKeyAtTop_64MB(benchmark::State& state)
{
    TypeAndSync(state, g_shared->index->Labels().front().nLine, 0, "x");
}

// A line break moves every line below it: the index moves its labels' line numbers with them.
void BM_SyncAfterBreakAtTop_64MB(benchmark::State& state)
{
    TypeAndSync(state, 0, 0, "\r\n");
}

// The same pair of edits without the index, for what the Syncs add.
void BM_KeyAtTopWithoutIndex_64MB(benchmark::State& state)
{
    CVantorTextBuffer& buffer = g_shared->buffer;
    const int nLine = g_shared->index->Labels().front().nLine;
    int nEndLine = 0, nEndChar = 0;
    for (auto _ : state) {
        buffer.InsertString(nullptr, nLine, 0, "x", nEndLine, nEndChar, ACTION_TYPING);
        buffer.DeleteRange(nullptr, nLine, 0, nEndLine, nEndChar, ACTION_DELETE);
    }
    g_shared->index->Sync();
}

// F12 on names defined near the end of the text, the worst case of a lookup in line order.
void FindDefinition(benchmark::State& state, bool bLocal)
{
    const CLabelIndex& index = *g_shared->index;
    const std::vector<CLabel>& labels = index.Labels();
    std::string strWord;
    for (auto it = labels.rbegin(); it != labels.rend() && strWord.empty(); ++it)
        if ((it->kind == LabelKind::Local) == bLocal && (it->kind == LabelKind::Global || bLocal))
            strWord = bLocal ? it->strScope + it->strName : it->strName;
    const int nFrom = g_shared->buffer.LineCount() - 1;
    int nFound = -1;
    for (auto _ : state) {
        nFound = index.FindDefinition(strWord, nFrom);
        benchmark::DoNotOptimize(nFound);
    }
    state.SetLabel(strWord);
    state.counters["found_line"] = nFound;
    CountLabels(state, index);
}

void BM_FindDefinitionGlobal_64MB(benchmark::State& state) { FindDefinition(state, false); }
void BM_FindDefinitionScopedLocal_64MB(benchmark::State& state) { FindDefinition(state, true); }

}  // namespace

int main(int argc, char** argv)
{
    size_t nSizeBytes = size_t(64) << 20;
    if (!kxbench::StartBenchmarks(argc, argv, "label_bench", nSizeBytes))
        return 2;

    Shared shared;
    g_shared = &shared;
    {
        kxbench::Z80SourceOptions options;
        options.targetBytes = nSizeBytes;
        const kxbench::Z80Source source = kxbench::GenerateZ80Source(options);
        kxbench::ScratchDirectory dir("kestrix-label-bench");
        const std::string path = dir.File("big.kas").string();
        if (!kxbench::WriteWholeFile(path, source.text) || !shared.buffer.LoadFile(path.c_str())) {
            std::fprintf(stderr, "label_bench: cannot write or load the generated source\n");
            return 1;
        }
    }
    shared.index = std::make_unique<CLabelIndex>(shared.buffer);
    shared.index->Sync();
    std::printf("Source: %d lines, %zu labels, %zu includes\n\n", shared.buffer.LineCount(),
                shared.index->Labels().size(), shared.index->Includes().size());
    std::fflush(stdout);

    using benchmark::kMicrosecond;
    using benchmark::kMillisecond;
    benchmark::RegisterBenchmark("BM_FirstBuild_64MB", BM_FirstBuild_64MB)->UseRealTime()->Unit(kMillisecond);
    benchmark::RegisterBenchmark("BM_SyncAfterKeyAtEnd_64MB", BM_SyncAfterKeyAtEnd_64MB)->Unit(kMicrosecond);
    benchmark::RegisterBenchmark("BM_SyncAfterKeyAtTop_64MB", BM_SyncAfterKeyAtTop_64MB)->Unit(kMicrosecond);
    benchmark::RegisterBenchmark("BM_KeyAtTopWithoutIndex_64MB", BM_KeyAtTopWithoutIndex_64MB)->Unit(kMicrosecond);
    benchmark::RegisterBenchmark("BM_SyncAfterBreakAtTop_64MB", BM_SyncAfterBreakAtTop_64MB)->Unit(kMicrosecond);
    benchmark::RegisterBenchmark("BM_FindDefinitionGlobal_64MB", BM_FindDefinitionGlobal_64MB)->Unit(kMicrosecond);
    benchmark::RegisterBenchmark("BM_FindDefinitionScopedLocal_64MB", BM_FindDefinitionScopedLocal_64MB)
        ->Unit(kMicrosecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    shared.index.reset();
    shared.buffer.ReleaseAll();
    return 0;
}
