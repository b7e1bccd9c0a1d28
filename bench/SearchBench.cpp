// Benchmarks of the text view's search over a generated 64 MB Z80 source: a Find Next that
// misses (the whole text is scanned twice, once before and once after the wrap), with the case
// folded, matched, with whole words and as regular expressions; and a Find Next that hits from
// the middle of the text.
// memmem over the same bytes, twice, is the reference a missing search is measured against.
//
// Usage: search_bench [--kx_size_mb=N] [Google Benchmark flags]
//   --kx_size_mb=N  size of the generated source in MiB (default 64); the benchmark names keep
//                   saying 64MB whatever the size.
#include "bench/BenchMain.h"
#include "bench/Z80SourceGenerator.h"
#include "editor/buffer/VantorTextBuffer.h"
#include "editor/view/VantorTextView.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace {

class CBenchView : public CVantorTextView {
public:
    CVantorTextBuffer* m_pBenchBuffer = nullptr;
    CVantorTextBuffer* FindTextBuffer() override { return m_pBenchBuffer; }
};

struct Shared {
    std::string text;  // the bytes of the loaded file
    size_t nSourceBytes = 0;
    CVantorTextBuffer buffer;
    CBenchView view;
};
Shared* g_shared = nullptr;

void Search(benchmark::State& state, const char* pszPattern, unsigned uFlags, bool bExpectHit)
{
    CBenchView& view = g_shared->view;
    const CPoint ptStart(0, view.CountLines() / 2);
    for (auto _ : state) {
        CPoint ptFound;
        const bool bHit = view.SearchText(pszPattern, ptStart, uFlags, true, ptFound);
        benchmark::DoNotOptimize(ptFound);
        if (bHit != bExpectHit) {
            state.SkipWithError(bHit ? "unexpected hit" : "unexpected miss");
            break;
        }
    }
    // A miss scans the text twice (before and after the wrap).
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(g_shared->nSourceBytes) * (bExpectHit ? 0 : 2));
}

void BM_FindNextMiss_Folded_64MB(benchmark::State& state) { Search(state, "NotInTheText", 0, false); }
void BM_FindNextMiss_MatchCase_64MB(benchmark::State& state) { Search(state, "NotInTheText", SEARCH_MATCH_CASE, false); }
void BM_FindNextMiss_WholeWord_64MB(benchmark::State& state) { Search(state, "NotInTheText", SEARCH_WHOLE_WORD, false); }
// "ld" occurs on many lines, most of them inside longer words or between word characters.
void BM_FindNextMiss_FrequentPrefix_64MB(benchmark::State& state)
{
    Search(state, "ldxq", 0, false);
}
void BM_FindNextHit_64MB(benchmark::State& state) { Search(state, "ld", 0, true); }
// Regular expressions (compiled once, then matched line by line): a literal, and a pattern of
// classes whose first byte is frequent, so that most lines start a match attempt.
void BM_FindNextMiss_Regex_64MB(benchmark::State& state) { Search(state, "NotInTheText", SEARCH_REGEX, false); }
void BM_FindNextMiss_RegexClasses_64MB(benchmark::State& state)
{
    Search(state, "ld\\s+q\\s*,\\s*[0-9]", SEARCH_REGEX, false);
}

// The reference: the C library's memmem over the file's bytes in one piece, twice as a miss
// scans them.
void BM_MemmemMiss_64MB(benchmark::State& state)
{
    const std::string& text = g_shared->text;
    constexpr std::string_view kPattern = "NotInTheText";
    for (auto _ : state) {
        for (int nPass = 0; nPass < 2; ++nPass) {
            const void* pHit = memmem(text.data(), text.size(), kPattern.data(), kPattern.size());
            benchmark::DoNotOptimize(pHit);
            if (pHit) {
                state.SkipWithError("unexpected hit");
                return;
            }
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()) * 2);
}

BENCHMARK(BM_MemmemMiss_64MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindNextMiss_Folded_64MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindNextMiss_MatchCase_64MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindNextMiss_WholeWord_64MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindNextMiss_FrequentPrefix_64MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindNextHit_64MB)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindNextMiss_Regex_64MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindNextMiss_RegexClasses_64MB)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    size_t sizeBytes = size_t(64) << 20;
    if (!kxbench::StartBenchmarks(argc, argv, "search_bench", sizeBytes))
        return 2;

    auto pShared = std::make_unique<Shared>();
    g_shared = pShared.get();
    kxbench::ScratchDirectory dir("kestrix-search-bench");
    kxbench::Z80SourceOptions options;
    options.targetBytes = sizeBytes;
    const kxbench::Z80Source source = kxbench::GenerateZ80Source(options);
    const std::string path = dir.File("large.asm").string();
    if (!kxbench::WriteWholeFile(path, source.text) || !pShared->buffer.LoadFile(path.c_str())) {
        std::fprintf(stderr, "search_bench: cannot write or load the source in %s\n", dir.Path().c_str());
        return 1;
    }
    pShared->nSourceBytes = source.text.size();
    pShared->text = source.text;
    std::printf("Source: %zu bytes, %zu lines\n", source.text.size(), source.lines);
    pShared->view.m_pBenchBuffer = &pShared->buffer;
    pShared->view.ConnectBuffer(nullptr);

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    pShared->view.DisconnectBuffer();
    pShared->buffer.ReleaseAll();
    return 0;
}
