// Benchmarks of the Z80 timing matcher and the timing pane's sum over a generated 64 MB source
// loaded into a text buffer: the matcher alone on every line, the sum of a selection of the
// whole file as the pane makes it on the first idle pass after Select All, and the pane's kept
// block sums: the end of a whole-file selection moved (Shift+Down, Shift+Up), and the whole file
// summed after one line edited in its middle.
//
// Usage: timing_bench [--kx_size_mb=N] [Google Benchmark flags]
// Every benchmark reports figures; none of them judges a time.
#include "z80/Z80BlockSums.h"
#include "z80/Z80Timing.h"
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
};
Shared* g_shared = nullptr;

// The matcher over every line, each as if it started outside any comment. ns_per_line is the
// mean time per line, instructions the lines that matched.
void BM_MatchEveryLine_64MB(benchmark::State& state)
{
    const CVantorTextBuffer& buffer = g_shared->buffer;
    const int nLines = buffer.LineCount();
    int64_t nMatched = 0;
    for (auto _ : state) {
        nMatched = 0;
        for (int nLine = 0; nLine < nLines; ++nLine)
            nMatched += MatchZ80Line(buffer.LineText(nLine), 0) != nullptr;
        benchmark::DoNotOptimize(nMatched);
    }
    state.counters["lines"] = nLines;
    state.counters["instructions"] = double(nMatched);
    state.counters["ns_per_line"] =
        benchmark::Counter(double(nLines) * double(state.iterations()) * 1e-9,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The whole file summed, block comments carried from line to line, as the pane does it.
void BM_SumWholeFile_64MB(benchmark::State& state)
{
    const CVantorTextBuffer& buffer = g_shared->buffer;
    CZ80Sum sum;
    for (auto _ : state) {
        sum = SumZ80Lines(buffer, 0, buffer.LineCount() - 1, 0);
        benchmark::DoNotOptimize(sum);
    }
    state.counters["instructions"] = double(sum.nInstructions);
    state.counters["T"] = double(sum.nT);
    state.SetLabel(FormatZ80Sum(sum));
}

// The first sum of the whole file with nothing kept (Select All): what BM_SumWholeFile_64MB
// costs, plus the blocks' bookkeeping.
void BM_BlockSumsFirstFill_64MB(benchmark::State& state)
{
    const CVantorTextBuffer& buffer = g_shared->buffer;
    CZ80Sum sum;
    for (auto _ : state) {
        CZ80BlockSums sums(buffer);
        sum = sums.Sum(0, buffer.LineCount() - 1, 0);
        benchmark::DoNotOptimize(sum);
    }
    state.SetLabel(FormatZ80Sum(sum));
}

// The kept sums warm, then the end of a whole-file selection moved up and down by a line, as
// Shift+Up and Shift+Down do: one sum per key.
void BM_BlockSumsShiftDown_64MB(benchmark::State& state)
{
    const CVantorTextBuffer& buffer = g_shared->buffer;
    CZ80BlockSums sums(buffer);
    const int nLast = buffer.LineCount() - 1;
    sums.Sum(0, nLast, 0);
    CZ80Sum sum;
    int k = 0;
    for (auto _ : state) {
        sum = sums.Sum(0, nLast - 1 - k % 2, 0);
        ++k;
        benchmark::DoNotOptimize(sum);
    }
    state.counters["blocks_summed_again"] = double(sums.BlocksSummed() - sums.BlockCount());
    state.SetLabel(FormatZ80Sum(sum));
}

// One character typed in the middle line (and taken back, so that every round starts alike),
// then the whole file summed: the block of the edit is read again, the others are taken.
void BM_BlockSumsAfterEdit_64MB(benchmark::State& state)
{
    CVantorTextBuffer& buffer = g_shared->buffer;
    CZ80BlockSums sums(buffer);
    const int nLast = buffer.LineCount() - 1;
    sums.Sum(0, nLast, 0);
    const int nMiddle = buffer.LineCount() / 2;
    CZ80Sum sum;
    int nEndLine = 0, nEndChar = 0;
    for (auto _ : state) {
        buffer.InsertRaw(nullptr, nMiddle, 0, ";", nEndLine, nEndChar);
        sum = sums.Sum(0, nLast, 0);
        benchmark::DoNotOptimize(sum);
        state.PauseTiming();
        buffer.DeleteRaw(nullptr, nMiddle, 0, nMiddle, 1);
        sums.Sum(0, nLast, 0);
        state.ResumeTiming();
    }
    state.SetLabel(FormatZ80Sum(sum));
}

}  // namespace

int main(int argc, char** argv)
{
    size_t nSizeBytes = size_t(64) << 20;
    if (!kxbench::StartBenchmarks(argc, argv, "timing_bench", nSizeBytes))
        return 2;

    auto shared = std::make_unique<Shared>();
    g_shared = shared.get();
    kxbench::ScratchDirectory dir("kestrix-timing-bench");
    {
        kxbench::Z80SourceOptions options;
        options.targetBytes = nSizeBytes;
        const kxbench::Z80Source source = kxbench::GenerateZ80Source(options);
        const auto path = dir.File("source.kas");
        if (!kxbench::WriteWholeFile(path, source.text) || !shared->buffer.LoadFile(path.c_str())) {
            std::fprintf(stderr, "timing_bench: cannot write or load the generated source\n");
            return 2;
        }
        std::printf("Source: %zu bytes, %d lines\n\n", source.text.size(), shared->buffer.LineCount());
        std::fflush(stdout);
    }

    using benchmark::kMillisecond;
    benchmark::RegisterBenchmark("BM_MatchEveryLine_64MB", BM_MatchEveryLine_64MB)->UseRealTime()->Unit(kMillisecond);
    benchmark::RegisterBenchmark("BM_SumWholeFile_64MB", BM_SumWholeFile_64MB)->UseRealTime()->Unit(kMillisecond);
    benchmark::RegisterBenchmark("BM_BlockSumsFirstFill_64MB", BM_BlockSumsFirstFill_64MB)
        ->UseRealTime()
        ->Unit(kMillisecond);
    benchmark::RegisterBenchmark("BM_BlockSumsShiftDown_64MB", BM_BlockSumsShiftDown_64MB)
        ->UseRealTime()
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_BlockSumsAfterEdit_64MB", BM_BlockSumsAfterEdit_64MB)
        ->UseRealTime()
        ->Unit(benchmark::kMicrosecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    shared->buffer.ReleaseAll();
    return 0;
}
