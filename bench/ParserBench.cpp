// Benchmarks of the assembler line parser over every line of a generated 64 MB Z80 source: the
// state-only pass the view makes over lines it does not draw, and the pass with runs it makes for
// the lines it draws. The lines are split in memory beforehand; only the parser is timed.
//
// Usage: parser_bench [--kx_size_mb=N] [Google Benchmark flags]
//   --kx_size_mb=N  size of the generated source in MiB (default 64); the benchmark names keep
//                   saying 64MB whatever the size.
// Every benchmark reports figures; none of them judges a time.
#include "z80/LineParser.h"
#include "bench/BenchMain.h"
#include "bench/Z80SourceGenerator.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct LineSpan {
    const char* pChars;
    int nLength;  // without the line end
};

struct Shared {
    kxbench::Z80Source source;
    std::vector<LineSpan> lines;
    int nLongestLine = 0;
};
Shared* g_shared = nullptr;

void SplitLines(Shared& shared)
{
    const std::string_view text(shared.source.text);
    shared.lines.reserve(shared.source.lines + 1);
    size_t nStart = 0;
    while (nStart < text.size()) {
        size_t nLf = text.find('\n', nStart);
        const bool bHasEnd = nLf != std::string_view::npos;
        size_t nEnd = bHasEnd ? nLf : text.size();
        if (bHasEnd && nEnd > nStart && text[nEnd - 1] == '\r')
            --nEnd;
        const int nLength = int(nEnd - nStart);
        shared.lines.push_back({text.data() + nStart, nLength});
        shared.nLongestLine = std::max(shared.nLongestLine, nLength);
        if (!bHasEnd)
            break;
        nStart = nLf + 1;
    }
}

// Bytes the parser reads in one pass: the characters of the lines, line ends excluded.
double LineBytes()
{
    double nBytes = 0;
    for (const LineSpan& line : g_shared->lines)
        nBytes += line.nLength;
    return nBytes;
}

// One pass over all lines per iteration, each line starting from the state the one before
// returned, as the view computes its per-line states. MB/s counts the source's bytes, line ends
// included; ns_per_line is the mean time per line.
template <bool kWithRuns>
void ParseAllLines(benchmark::State& state)
{
    const std::vector<LineSpan>& lines = g_shared->lines;
    std::vector<ColorRun> runs(3 * size_t(std::max(g_shared->nLongestLine, 1)));
    ColorRun* pRuns = kWithRuns ? runs.data() : nullptr;
    double nSeconds = 0;
    long long nRunsTotal = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        uint32_t dwState = 0;
        long long nRuns = 0;
        for (const LineSpan& line : lines) {
            int nRunCount = 0;
            dwState = ParseAsmLineColors(dwState, line.pChars, line.nLength, pRuns, nRunCount);
            nRuns += nRunCount;
        }
        benchmark::DoNotOptimize(dwState);
        benchmark::DoNotOptimize(runs.data());
        benchmark::ClobberMemory();
        nSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        nRunsTotal = nRuns;
    }
    const double nLines = double(lines.size());
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(g_shared->source.text.size()));
    state.counters["lines"] = nLines;
    state.counters["line_MB"] = LineBytes() / 1048576.0;
    if (state.iterations() > 0)
        state.counters["ns_per_line"] = nSeconds * 1e9 / (double(state.iterations()) * nLines);
    if (kWithRuns)
        state.counters["runs_per_line"] = double(nRunsTotal) / nLines;
}

void BM_ParseStatesOnly_64MB(benchmark::State& state)
{
    ParseAllLines<false>(state);
}

void BM_ParseWithRuns_64MB(benchmark::State& state)
{
    ParseAllLines<true>(state);
}


}  // namespace

int main(int argc, char** argv)
{
    size_t nSizeBytes = size_t(64) << 20;
    if (!kxbench::StartBenchmarks(argc, argv, "parser_bench", nSizeBytes))
        return 2;

    Shared shared;
    g_shared = &shared;
    const auto t0 = std::chrono::steady_clock::now();
    kxbench::Z80SourceOptions options;
    options.targetBytes = nSizeBytes;
    shared.source = kxbench::GenerateZ80Source(options);
    SplitLines(shared);
    const double nGenSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("Source: %zu bytes, %zu lines (%.1f bytes per line, longest %d), generated and split in %.2f s\n\n",
                shared.source.text.size(), shared.lines.size(), shared.source.AverageLineBytes(),
                shared.nLongestLine, nGenSeconds);
    std::fflush(stdout);

    using benchmark::kMillisecond;
    benchmark::RegisterBenchmark("BM_ParseStatesOnly_64MB", BM_ParseStatesOnly_64MB)
        ->MinTime(1.0)
        ->UseRealTime()
        ->Unit(kMillisecond);
    benchmark::RegisterBenchmark("BM_ParseWithRuns_64MB", BM_ParseWithRuns_64MB)
        ->MinTime(1.0)
        ->UseRealTime()
        ->Unit(kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
