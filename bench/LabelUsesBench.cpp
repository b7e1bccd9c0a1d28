// Benchmarks of the label tools on a generated 64 MB Z80 source: Find References (Shift+F12)
// as the command runs it on an index that is current (the label tree of the document with its
// name tables, the label at the caret, then every use), for a routine's name, a local name that
// stands on many lines and a data label that the data lines use; Find Unused Labels over the
// whole text for comparison.
//
// Usage: label_uses_bench [--kx_size_mb=N] [Google Benchmark flags]
// Every benchmark reports figures; none of them judges a time.
#include "z80/LabelUses.h"
#include "bench/BenchMain.h"
#include "bench/Z80SourceGenerator.h"
#include "editor/buffer/VantorTextBuffer.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

struct Shared {
    CVantorTextBuffer buffer;
    std::unique_ptr<CLabelIndex> index;
};
Shared* g_shared = nullptr;

// The label of that kind in the middle of the text; with bData the first data label, whose
// name the data lines use thousands of times.
const CLabel& ChosenLabel(LabelKind kind, bool bData = false)
{
    const std::vector<CLabel>& labels = g_shared->index->Labels();
    for (size_t i = bData ? 0 : labels.size() / 2; i < labels.size(); ++i)
        if (labels[i].kind == kind && (!bData || labels[i].strName.find("_data") != std::string::npos))
            return labels[i];
    return labels.front();
}

void FindReferences(benchmark::State& state, LabelKind kind, bool bData = false)
{
    const CLabel& label = ChosenLabel(kind, bData);
    size_t nUses = 0;
    for (auto _ : state) {
        CIncludedLabels included(nullptr);
        const CLabelTree tree(included, *g_shared->index, {});
        const std::optional<CLabelRef> ref = tree.LabelAt(0, label.nLine, 1);
        if (!ref) {
            state.SkipWithError("no label at the definition");
            break;
        }
        nUses = tree.FindReferences(*ref).size();
        benchmark::DoNotOptimize(nUses);
    }
    state.SetLabel(label.strScope + label.strName);
    state.counters["rows"] = double(nUses);
    state.counters["labels"] = double(g_shared->index->Labels().size());
}

void BM_FindReferencesGlobal_64MB(benchmark::State& state) { FindReferences(state, LabelKind::Global); }

// The label tree alone: the walk and the name tables that every command builds first.
void BM_LabelTree_64MB(benchmark::State& state)
{
    for (auto _ : state) {
        CIncludedLabels included(nullptr);
        const CLabelTree tree(included, *g_shared->index, {});
        benchmark::DoNotOptimize(tree.Files().data());
    }
}
void BM_FindReferencesLocal_64MB(benchmark::State& state) { FindReferences(state, LabelKind::Local); }
void BM_FindReferencesManyUses_64MB(benchmark::State& state) { FindReferences(state, LabelKind::Global, true); }

void BM_FindUnusedLabels_64MB(benchmark::State& state)
{
    size_t nUnused = 0;
    for (auto _ : state) {
        CIncludedLabels included(nullptr);
        const CLabelTree tree(included, *g_shared->index, {});
        nUnused = tree.FindUnused().size();
        benchmark::DoNotOptimize(nUnused);
    }
    state.counters["unused"] = double(nUnused);
}

}  // namespace

int main(int argc, char** argv)
{
    size_t nSizeBytes = size_t(64) << 20;
    if (!kxbench::StartBenchmarks(argc, argv, "label_uses_bench", nSizeBytes))
        return 2;

    Shared shared;
    g_shared = &shared;
    {
        kxbench::Z80SourceOptions options;
        options.targetBytes = nSizeBytes;
        const kxbench::Z80Source source = kxbench::GenerateZ80Source(options);
        kxbench::ScratchDirectory dir("kestrix-label-uses-bench");
        const std::string path = dir.File("big.kas").string();
        if (!kxbench::WriteWholeFile(path, source.text) || !shared.buffer.LoadFile(path.c_str())) {
            std::fprintf(stderr, "label_uses_bench: cannot write or load the generated source\n");
            return 1;
        }
    }
    shared.index = std::make_unique<CLabelIndex>(shared.buffer);
    shared.index->Sync();
    std::printf("Source: %d lines, %zu labels\n\n", shared.buffer.LineCount(), shared.index->Labels().size());
    std::fflush(stdout);

    using benchmark::kMillisecond;
    benchmark::RegisterBenchmark("BM_LabelTree_64MB", BM_LabelTree_64MB)->UseRealTime()->Unit(kMillisecond);
    benchmark::RegisterBenchmark("BM_FindReferencesGlobal_64MB", BM_FindReferencesGlobal_64MB)
        ->UseRealTime()
        ->Unit(kMillisecond);
    benchmark::RegisterBenchmark("BM_FindReferencesLocal_64MB", BM_FindReferencesLocal_64MB)
        ->UseRealTime()
        ->Unit(kMillisecond);
    benchmark::RegisterBenchmark("BM_FindReferencesManyUses_64MB", BM_FindReferencesManyUses_64MB)
        ->UseRealTime()
        ->Unit(kMillisecond);
    benchmark::RegisterBenchmark("BM_FindUnusedLabels_64MB", BM_FindUnusedLabels_64MB)
        ->UseRealTime()
        ->Unit(kMillisecond)
        ->Iterations(1);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    shared.index.reset();
    shared.buffer.ReleaseAll();
    return 0;
}
