// Benchmarks of the text buffer on one large generated Z80 source: loading and saving against
// plain reading and writing of the same bytes, the memory a loaded file takes (also with its
// lines cut to about 32 bytes), and the cost of a line break typed at the top of a large buffer
// against a small one.
//
// Usage: buffer_bench [--kx_size_mb=N] [--kx_lf] [--kx_utf8] [Google Benchmark flags]
//   --kx_size_mb=N  size of the generated file in MiB (default 64); the benchmark names keep
//                   saying 64MB whatever the size.
//   --kx_lf         LF line ends instead of CR LF.
//   --kx_utf8       the UTF-8 variant: a UTF-8 comment on every line.
// The file is generated once per run in a scratch directory under $TMPDIR (or /tmp) and
// removed at exit. Every benchmark reports figures; none of them judges a time.
#include "bench/BenchMain.h"
#include "bench/Z80SourceGenerator.h"
#include "editor/buffer/VantorTextBuffer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <malloc.h>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

constexpr size_t kBlockSize = size_t(1) << 20;  // read and write unit of the baselines
constexpr std::string_view kBreak = "\r\n";     // a typed line break, in the buffer's terms

struct Shared {
    kxbench::Z80Source big;  // the bytes of the large file, kept for the write baseline
    size_t smallLines = 0;
    std::unique_ptr<kxbench::ScratchDirectory> dir;
    std::string bigPath;
    std::string smallPath;
    // The large source with every line cut to kShortLineChars characters and LF line ends: lines
    // of about 32 bytes, where the per-line cost weighs most.
    std::string shortPath;
    size_t shortBytes = 0;
    size_t shortLines = 0;
    // Loaded once on first use and shared by the save and edit benchmarks, which leave the
    // text as they found it.
    std::unique_ptr<CVantorTextBuffer> bigBuffer;
    std::unique_ptr<CVantorTextBuffer> smallBuffer;
};
Shared* g_shared = nullptr;

double FileBytes()
{
    return double(g_shared->big.text.size());
}

// Memory figures of this process.

struct ProcMemory {
    long rssKiB = -1;  // resident now
    long hwmKiB = -1;  // resident at the peak
};

ProcMemory ReadProcMemory()
{
    ProcMemory m;
    if (FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f)) {
            if (std::strncmp(line, "VmRSS:", 6) == 0)
                m.rssKiB = std::strtol(line + 6, nullptr, 10);
            else if (std::strncmp(line, "VmHWM:", 6) == 0)
                m.hwmKiB = std::strtol(line + 6, nullptr, 10);
        }
        std::fclose(f);
    }
    return m;
}

// Sets the peak resident size back to the current one; false where the kernel refuses.
bool ResetPeakResident()
{
    int fd = ::open("/proc/self/clear_refs", O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = ::write(fd, "5", 1) == 1;
    ::close(fd);
    return ok;
}

// Bytes handed out by malloc and not yet freed, large mapped blocks included.
double HeapInUse()
{
    struct mallinfo2 mi = ::mallinfo2();
    return double(mi.uordblks) + double(mi.hblkhd);
}

// Plain file IO for the baselines.

bool WriteAll(int fd, const char* p, size_t n)
{
    while (n > 0) {
        ssize_t done = ::write(fd, p, std::min(n, kBlockSize));
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0)
            return false;
        p += done;
        n -= size_t(done);
    }
    return true;
}

CVantorTextBuffer* LoadedBuffer(benchmark::State& state, std::unique_ptr<CVantorTextBuffer>& slot,
                                const std::string& path)
{
    if (!slot) {
        auto buffer = std::make_unique<CVantorTextBuffer>();
        if (!buffer->LoadFile(path.c_str())) {
            state.SkipWithError(("LoadFile failed for " + path).c_str());
            return nullptr;
        }
        slot = std::move(buffer);
    }
    return slot.get();
}

// Memory: resident growth and heap growth of one load into a fresh buffer, measured first in
// the run while the heap holds little but the generated text. The short-line figure comes
// second, on a heap that may keep the pages of the first load: its resident figure holds when
// it runs alone (--benchmark_filter=BM_MemoryOfLoad_ShortLines). The time is that of the load.

void MeasureMemoryOfLoad(benchmark::State& state, const std::string& path, double fileBytes)
{
    ::malloc_trim(0);
    const double heapBefore = HeapInUse();
    const bool peakReset = ResetPeakResident();
    const ProcMemory before = ReadProcMemory();
    bool ok = true;
    auto buffer = std::make_unique<CVantorTextBuffer>();
    for (auto _ : state)
        ok = buffer->LoadFile(path.c_str());
    const ProcMemory after = ReadProcMemory();
    const double heapAfter = HeapInUse();
    if (!ok) {
        state.SkipWithError("LoadFile failed");
        return;
    }
    state.counters["file_bytes"] = fileBytes;
    state.counters["lines"] = buffer->LineCount();
    // The line records alone, the array's spare room included.
    state.counters["records_per_file_byte"] = double(buffer->LineArrayCapacity()) * sizeof(TextLine) / fileBytes;
    // Resident memory the loaded text holds, per byte of the file.
    state.counters["bytes_per_file_byte"] = double(after.rssKiB - before.rssKiB) * 1024.0 / fileBytes;
    // Highest resident memory during the load, per byte of the file.
    if (peakReset)
        state.counters["peak_bytes_per_file_byte"] = double(after.hwmKiB - before.rssKiB) * 1024.0 / fileBytes;
    // Heap bytes allocated by the load and still held, per byte of the file.
    state.counters["heap_bytes_per_file_byte"] = (heapAfter - heapBefore) / fileBytes;
}

void BM_MemoryOfLoad(benchmark::State& state)
{
    MeasureMemoryOfLoad(state, g_shared->bigPath, FileBytes());
}

void BM_MemoryOfLoad_ShortLines(benchmark::State& state)
{
    MeasureMemoryOfLoad(state, g_shared->shortPath, double(g_shared->shortBytes));
}

constexpr size_t kShortLineChars = 43;

// The text with every line cut to kShortLineChars characters, LF line ends.
std::string ShortLinesOf(std::string_view text, size_t& nLines)
{
    std::string out;
    out.reserve(text.size());
    nLines = 0;
    for (size_t nPos = 0; nPos < text.size();) {
        size_t nEnd = text.find('\n', nPos);
        if (nEnd == std::string_view::npos)
            nEnd = text.size();
        std::string_view line = text.substr(nPos, nEnd - nPos);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        out.append(line.substr(0, kShortLineChars));
        out += '\n';
        ++nLines;
        nPos = nEnd + 1;
    }
    return out;
}

// Load baseline: the least any loader must do, read every byte and find every line end.

void BM_ReadAndScan(benchmark::State& state)
{
    std::vector<char> block(kBlockSize);
    size_t lines = 0;
    for (auto _ : state) {
        int fd = ::open(g_shared->bigPath.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            state.SkipWithError("open failed");
            break;
        }
        lines = 0;
        for (;;) {
            ssize_t n = ::read(fd, block.data(), block.size());
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            const char* p = block.data();
            const char* end = p + n;
            while ((p = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p))))) {
                ++lines;
                ++p;
            }
        }
        ::close(fd);
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(FileBytes()));
    state.counters["lines"] = double(lines);
}

// Load into the same buffer object each time, emptied with ReleaseAll between loads (outside
// the timed region): reopening a file in an existing document.

void BM_Load(benchmark::State& state)
{
    CVantorTextBuffer buffer;
    int lines = 0;
    for (auto _ : state) {
        if (!buffer.LoadFile(g_shared->bigPath.c_str())) {
            state.SkipWithError("LoadFile failed");
            break;
        }
        state.PauseTiming();
        lines = buffer.LineCount();
        buffer.ReleaseAll();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(FileBytes()));
    state.counters["lines"] = lines;
}

// Load into a new buffer object each time; its destruction is outside the timed region.

void BM_Load_FreshBuffer(benchmark::State& state)
{
    int lines = 0;
    for (auto _ : state) {
        auto buffer = std::make_unique<CVantorTextBuffer>();
        if (!buffer->LoadFile(g_shared->bigPath.c_str())) {
            state.SkipWithError("LoadFile failed");
            break;
        }
        state.PauseTiming();
        lines = buffer->LineCount();
        buffer.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(FileBytes()));
    state.counters["lines"] = lines;
}

// Save baseline: the same bytes written to a new file, one write per MiB, then (optionally)
// fsync and close. The previous file is removed outside the timed region, so every
// iteration creates a file as the save does.

template <bool kSync>
void WriteBaseline(benchmark::State& state)
{
    const std::string path = g_shared->dir->File("write-baseline.asm").string();
    const std::string& bytes = g_shared->big.text;
    for (auto _ : state) {
        state.PauseTiming();
        ::unlink(path.c_str());
        state.ResumeTiming();
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        bool ok = fd >= 0 && WriteAll(fd, bytes.data(), bytes.size());
        if (ok && kSync)
            ok = ::fsync(fd) == 0;
        if (fd >= 0)
            ok = ::close(fd) == 0 && ok;
        if (!ok) {
            state.SkipWithError("writing the baseline file failed");
            break;
        }
    }
    ::unlink(path.c_str());
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(FileBytes()));
}

void BM_WriteBaseline(benchmark::State& state)
{
    WriteBaseline<true>(state);
}

void BM_WriteBaseline_NoFsync(benchmark::State& state)
{
    WriteBaseline<false>(state);
}

// Save of the loaded large buffer to a file in the same folder (the buffer writes a
// temporary file, syncs it and renames it over the target). The target is removed outside
// the timed region, as for the baseline. Afterwards the saved bytes are compared with the
// file that was loaded; a difference is shown in the label.

void BM_Save(benchmark::State& state)
{
    CVantorTextBuffer* buffer = LoadedBuffer(state, g_shared->bigBuffer, g_shared->bigPath);
    if (!buffer)
        return;
    const std::string path = g_shared->dir->File("saved.asm").string();
    for (auto _ : state) {
        state.PauseTiming();
        ::unlink(path.c_str());
        state.ResumeTiming();
        if (!buffer->SaveFile(path.c_str())) {
            state.SkipWithError("SaveFile failed");
            break;
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(FileBytes()));
    std::string saved;
    if (!kxbench::ReadWholeFile(path, saved))
        state.SetLabel("saved file unreadable");
    else if (saved != g_shared->big.text)
        state.SetLabel("saved bytes differ from the loaded file");
    ::unlink(path.c_str());
}

// A line break typed at (0, 0) and undone, so the text keeps its size; per iteration one
// InsertString and one UndoStep. One untimed pair first brings the buffer's edit point to
// the top, so the figure is that of repeated typing there.

void InsertBreakAtTopAndUndo(benchmark::State& state, CVantorTextBuffer* buffer)
{
    if (!buffer)
        return;
    const int lines = buffer->LineCount();
    int endLine = 0;
    int endChar = 0;
    CPoint caret;
    buffer->InsertString(nullptr, 0, 0, kBreak, endLine, endChar, ACTION_TYPING);
    buffer->UndoStep(caret);
    for (auto _ : state) {
        bool ok = buffer->InsertString(nullptr, 0, 0, kBreak, endLine, endChar, ACTION_TYPING);
        ok = buffer->UndoStep(caret) && ok;
        benchmark::DoNotOptimize(ok);
        if (!ok) {
            state.SkipWithError("InsertString or UndoStep failed");
            break;
        }
    }
    state.counters["lines"] = lines;
    if (buffer->LineCount() != lines)
        state.SetLabel("undo did not restore the line count");
}

void BM_InsertBreakAtTop_64MB(benchmark::State& state)
{
    InsertBreakAtTopAndUndo(state, LoadedBuffer(state, g_shared->bigBuffer, g_shared->bigPath));
}

void BM_InsertBreakAtTop_1000Lines(benchmark::State& state)
{
    InsertBreakAtTopAndUndo(state, LoadedBuffer(state, g_shared->smallBuffer, g_shared->smallPath));
}

// Insertion only, no undo in the timed region: the buffer grows by one line per iteration.
// Every kInsertBatch insertions (fewer than the undo limit, so no old record is dropped) the
// batch is undone with the timer paused, so the text never grows by more than a batch.

constexpr int kInsertBatch = 1000;

void InsertBreakAtTopOnly(benchmark::State& state, CVantorTextBuffer* buffer)
{
    if (!buffer)
        return;
    const int lines = buffer->LineCount();
    int endLine = 0;
    int endChar = 0;
    CPoint caret;
    buffer->InsertString(nullptr, 0, 0, kBreak, endLine, endChar, ACTION_TYPING);
    buffer->UndoStep(caret);
    int inserted = 0;
    for (auto _ : state) {
        if (inserted == kInsertBatch) {
            state.PauseTiming();
            for (; inserted > 0; --inserted)
                buffer->UndoStep(caret);
            state.ResumeTiming();
        }
        bool ok = buffer->InsertString(nullptr, 0, 0, kBreak, endLine, endChar, ACTION_TYPING);
        benchmark::DoNotOptimize(ok);
        if (!ok) {
            state.SkipWithError("InsertString failed");
            break;
        }
        ++inserted;
    }
    for (; inserted > 0; --inserted)
        buffer->UndoStep(caret);
    state.counters["lines"] = lines;
    if (buffer->LineCount() != lines)
        state.SetLabel("undo did not restore the line count");
}

void BM_InsertBreakAtTopOnly_64MB(benchmark::State& state)
{
    InsertBreakAtTopOnly(state, LoadedBuffer(state, g_shared->bigBuffer, g_shared->bigPath));
}

void BM_InsertBreakAtTopOnly_1000Lines(benchmark::State& state)
{
    InsertBreakAtTopOnly(state, LoadedBuffer(state, g_shared->smallBuffer, g_shared->smallPath));
}

// Edits far apart: per iteration a line break typed and undone at the start of the last line,
// then the same at the top, so every edit is at the other end of the text from the one
// before it.

void InsertBreakAtTopAndEnd(benchmark::State& state, CVantorTextBuffer* buffer)
{
    if (!buffer)
        return;
    const int lines = buffer->LineCount();
    int endLine = 0;
    int endChar = 0;
    CPoint caret;
    for (auto _ : state) {
        bool ok = buffer->InsertString(nullptr, lines - 1, 0, kBreak, endLine, endChar, ACTION_TYPING);
        ok = buffer->UndoStep(caret) && ok;
        ok = buffer->InsertString(nullptr, 0, 0, kBreak, endLine, endChar, ACTION_TYPING) && ok;
        ok = buffer->UndoStep(caret) && ok;
        benchmark::DoNotOptimize(ok);
        if (!ok) {
            state.SkipWithError("InsertString or UndoStep failed");
            break;
        }
    }
    state.counters["lines"] = lines;
    if (buffer->LineCount() != lines)
        state.SetLabel("undo did not restore the line count");
}

void BM_InsertBreakAtTopAndEnd_64MB(benchmark::State& state)
{
    InsertBreakAtTopAndEnd(state, LoadedBuffer(state, g_shared->bigBuffer, g_shared->bigPath));
}

void BM_InsertBreakAtTopAndEnd_1000Lines(benchmark::State& state)
{
    InsertBreakAtTopAndEnd(state, LoadedBuffer(state, g_shared->smallBuffer, g_shared->smallPath));
}

void RegisterSaveOverFileBenchmarks();

void RegisterBenchmarks()
{
    using benchmark::kMicrosecond;
    using benchmark::kMillisecond;
    using benchmark::kNanosecond;
    // Registration order is run order; the memory figure comes first, on a quiet heap.
    benchmark::RegisterBenchmark("BM_MemoryOfLoad", BM_MemoryOfLoad)->Iterations(1)->UseRealTime()->Unit(kMillisecond);
    benchmark::RegisterBenchmark("BM_MemoryOfLoad_ShortLines", BM_MemoryOfLoad_ShortLines)
        ->Iterations(1)
        ->UseRealTime()
        ->Unit(kMillisecond);
    benchmark::RegisterBenchmark("BM_ReadAndScan", BM_ReadAndScan)->MinTime(0.5)->UseRealTime()->Unit(kMillisecond);
    benchmark::RegisterBenchmark("BM_Load", BM_Load)->Iterations(5)->UseRealTime()->Unit(kMillisecond);
    benchmark::RegisterBenchmark("BM_Load_FreshBuffer", BM_Load_FreshBuffer)->Iterations(3)->UseRealTime()->Unit(kMillisecond);
    benchmark::RegisterBenchmark("BM_WriteBaseline", BM_WriteBaseline)->Iterations(5)->UseRealTime()->Unit(kMillisecond);
    benchmark::RegisterBenchmark("BM_WriteBaseline_NoFsync", BM_WriteBaseline_NoFsync)->Iterations(10)->UseRealTime()->Unit(kMillisecond);
    benchmark::RegisterBenchmark("BM_Save", BM_Save)->Iterations(5)->UseRealTime()->Unit(kMillisecond);
    benchmark::RegisterBenchmark("BM_InsertBreakAtTop_64MB", BM_InsertBreakAtTop_64MB)->MinTime(0.5)->UseRealTime()->Unit(kNanosecond);
    benchmark::RegisterBenchmark("BM_InsertBreakAtTop_1000Lines", BM_InsertBreakAtTop_1000Lines)->MinTime(0.5)->UseRealTime()->Unit(kNanosecond);
    benchmark::RegisterBenchmark("BM_InsertBreakAtTopOnly_64MB", BM_InsertBreakAtTopOnly_64MB)->MinTime(0.5)->UseRealTime()->Unit(kNanosecond);
    benchmark::RegisterBenchmark("BM_InsertBreakAtTopOnly_1000Lines", BM_InsertBreakAtTopOnly_1000Lines)->MinTime(0.5)->UseRealTime()->Unit(kNanosecond);
    benchmark::RegisterBenchmark("BM_InsertBreakAtTopAndEnd_64MB", BM_InsertBreakAtTopAndEnd_64MB)->MinTime(0.5)->UseRealTime()->Unit(kMicrosecond);
    benchmark::RegisterBenchmark("BM_InsertBreakAtTopAndEnd_1000Lines", BM_InsertBreakAtTopAndEnd_1000Lines)->MinTime(0.5)->UseRealTime()->Unit(kMicrosecond);
    RegisterSaveOverFileBenchmarks();
}

// The console report, keeping each benchmark's wall time per iteration and counters for the
// summary of ratios printed at the end.

struct Figures {
    double secondsPerIteration = 0;
    benchmark::UserCounters counters;
    std::string label;
    bool fromMean = false;
};

class SummaryReporter : public benchmark::ConsoleReporter {
public:
    explicit SummaryReporter(OutputOptions options) : ConsoleReporter(options) {}

    void ReportRuns(const std::vector<Run>& reports) override
    {
        ConsoleReporter::ReportRuns(reports);
        // One figure per benchmark: the single run, or the mean of the repetitions.
        for (const Run& run : reports) {
            if (run.error_occurred || run.iterations == 0)
                continue;
            const bool mean = run.run_type == Run::RT_Aggregate && run.aggregate_name == "mean";
            if (run.run_type != Run::RT_Iteration && !mean)
                continue;
            Figures& f = m_figures[run.run_name.function_name];
            if (f.fromMean && !mean)
                continue;
            f.secondsPerIteration = run.real_accumulated_time / double(run.iterations);
            f.counters = run.counters;
            f.label = run.report_label;
            f.fromMean = mean;
        }
    }

    std::optional<Figures> Find(const std::string& name) const
    {
        auto it = m_figures.find(name);
        if (it == m_figures.end())
            return std::nullopt;
        return it->second;
    }

private:
    std::map<std::string, Figures> m_figures;
};

void PrintRatio(const SummaryReporter& r, const char* what, const std::string& num, const std::string& den)
{
    auto a = r.Find(num);
    auto b = r.Find(den);
    if (!a || !b || b->secondsPerIteration <= 0) {
        std::printf("  %-44s (not measured)\n", what);
        return;
    }
    std::printf("  %-44s %10.2f   (%.6g s / %.6g s)\n", what, a->secondsPerIteration / b->secondsPerIteration,
                a->secondsPerIteration, b->secondsPerIteration);
}

void PrintCounter(const SummaryReporter& r, const char* what, const std::string& name, const std::string& counter)
{
    auto f = r.Find(name);
    if (!f || !f->counters.count(counter)) {
        std::printf("  %-44s (not measured)\n", what);
        return;
    }
    std::printf("  %-44s %10.2f\n", what, double(f->counters.at(counter)));
}

void PrintSummary(const SummaryReporter& r)
{
    std::printf("\nRatios (wall time per iteration; memory per byte of the file)\n");
    PrintRatio(r, "load / read-and-scan", "BM_Load", "BM_ReadAndScan");
    PrintRatio(r, "load into a fresh buffer / read-and-scan", "BM_Load_FreshBuffer", "BM_ReadAndScan");
    PrintRatio(r, "save / write-baseline (with fsync)", "BM_Save", "BM_WriteBaseline");
    PrintRatio(r, "save / write-baseline without fsync", "BM_Save", "BM_WriteBaseline_NoFsync");
    PrintRatio(r, "save over a file / durable replace by shell", "BM_SaveOverFile", "BM_ShellDurableReplace");
    PrintCounter(r, "resident bytes per file byte after load", "BM_MemoryOfLoad", "bytes_per_file_byte");
    PrintCounter(r, "peak resident bytes per file byte in load", "BM_MemoryOfLoad", "peak_bytes_per_file_byte");
    PrintCounter(r, "heap bytes per file byte after load", "BM_MemoryOfLoad", "heap_bytes_per_file_byte");
    PrintRatio(r, "top insertion+undo, 64MB / 1000 lines", "BM_InsertBreakAtTop_64MB", "BM_InsertBreakAtTop_1000Lines");
    PrintRatio(r, "top insertion only, 64MB / 1000 lines", "BM_InsertBreakAtTopOnly_64MB",
               "BM_InsertBreakAtTopOnly_1000Lines");
    PrintRatio(r, "edits alternating ends, 64MB / 1000 lines", "BM_InsertBreakAtTopAndEnd_64MB",
               "BM_InsertBreakAtTopAndEnd_1000Lines");
    for (const char* name : {"BM_Save", "BM_InsertBreakAtTop_64MB", "BM_InsertBreakAtTop_1000Lines",
                             "BM_InsertBreakAtTopOnly_64MB", "BM_InsertBreakAtTopOnly_1000Lines",
                             "BM_InsertBreakAtTopAndEnd_64MB", "BM_InsertBreakAtTopAndEnd_1000Lines"}) {
        auto f = r.Find(name);
        if (f && !f->label.empty())
            std::printf("  note: %s: %s\n", name, f->label.c_str());
    }
}


}  // namespace

int main(int argc, char** argv)
{
    size_t sizeBytes = size_t(64) << 20;
    bool crlf = true;
    if (!kxbench::StartBenchmarks(argc, argv, "buffer_bench", sizeBytes, &crlf))
        return 2;

    Shared shared;
    g_shared = &shared;
    shared.dir = std::make_unique<kxbench::ScratchDirectory>("kestrix-buffer-bench");

    const auto t0 = std::chrono::steady_clock::now();
    kxbench::Z80SourceOptions options;
    options.targetBytes = sizeBytes;
    options.crlf = crlf;
    shared.big = kxbench::GenerateZ80Source(options);
    options.maxLines = 1000;
    kxbench::Z80Source small = kxbench::GenerateZ80Source(options);
    shared.smallLines = small.lines;
    shared.bigPath = shared.dir->File("large.asm").string();
    shared.smallPath = shared.dir->File("small.asm").string();
    shared.shortPath = shared.dir->File("short-lines.asm").string();
    // The short-line text is not kept: only its file is needed.
    const auto writeShort = [&shared] {
        const std::string shortText = ShortLinesOf(shared.big.text, shared.shortLines);
        shared.shortBytes = shortText.size();
        return kxbench::WriteWholeFile(shared.shortPath, shortText);
    };
    if (!kxbench::WriteWholeFile(shared.bigPath, shared.big.text) ||
        !kxbench::WriteWholeFile(shared.smallPath, small.text) || !writeShort()) {
        std::fprintf(stderr, "buffer_bench: cannot write the source files in %s\n", shared.dir->Path().c_str());
        return 1;
    }
    const double genSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("Large source: %s, %zu bytes, %zu lines (%.1f bytes per line), %s line ends\n",
                shared.bigPath.c_str(), shared.big.text.size(), shared.big.lines, shared.big.AverageLineBytes(),
                crlf ? "CR LF" : "LF");
    std::printf("Small source: %s, %zu bytes, %zu lines\n", shared.smallPath.c_str(), small.text.size(),
                small.lines);
    std::printf("Short-line source: %s, %zu bytes, %zu lines (%.1f bytes per line), LF line ends\n",
                shared.shortPath.c_str(), shared.shortBytes, shared.shortLines,
                double(shared.shortBytes) / double(std::max<size_t>(shared.shortLines, 1)));
    std::printf("Generated and written in %.2f s\n\n", genSeconds);
    std::fflush(stdout);

    RegisterBenchmarks();
    SummaryReporter reporter(::isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_Color
                                                     : benchmark::ConsoleReporter::OO_None);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintSummary(reporter);
    std::fflush(stdout);

    shared.bigBuffer.reset();
    shared.smallBuffer.reset();
    benchmark::Shutdown();
    g_shared = nullptr;
    return 0;
}

// ---- Saving over an existing file, against the same durable replace done with shell tools ----
//
// The reference copies the loaded file to a temporary file beside the target, syncs that file,
// renames it over the target and syncs the folder: cp, sync FILE, mv and sync DIR, run by sh.
// The save writes the same bytes from the buffer with the same safety steps.

namespace {

void BM_ShellDurableReplace(benchmark::State& state)
{
    const std::string target = g_shared->dir->File("shell-target.asm").string();
    if (!kxbench::WriteWholeFile(target, "old")) {
        state.SkipWithError("cannot write the target");
        return;
    }
    const std::string command = "cp -- '" + g_shared->bigPath + "' '" + target + ".tmp' && sync -- '" + target +
                                ".tmp' && mv -f -- '" + target + ".tmp' '" + target + "' && sync -- '" +
                                g_shared->dir->Path().string() + "'";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("the shell commands failed");
            break;
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(FileBytes()));
    ::unlink(target.c_str());
}

void BM_SaveOverFile(benchmark::State& state)
{
    CVantorTextBuffer* buffer = LoadedBuffer(state, g_shared->bigBuffer, g_shared->bigPath);
    if (!buffer)
        return;
    const std::string target = g_shared->dir->File("save-target.asm").string();
    if (!kxbench::WriteWholeFile(target, "old")) {
        state.SkipWithError("cannot write the target");
        return;
    }
    for (auto _ : state) {
        if (!buffer->SaveFile(target.c_str())) {
            state.SkipWithError("SaveFile failed");
            break;
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(FileBytes()));
    std::string saved;
    if (!kxbench::ReadWholeFile(target, saved) || saved != g_shared->big.text)
        state.SetLabel("saved bytes differ from the loaded file");
    ::unlink(target.c_str());
}

void RegisterSaveOverFileBenchmarks()
{
    // Alternating, so that both see the same state of the disk over the run.
    for (int i = 0; i < 3; ++i) {
        benchmark::RegisterBenchmark("BM_ShellDurableReplace", BM_ShellDurableReplace)
            ->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_SaveOverFile", BM_SaveOverFile)
            ->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);
    }
}

}  // namespace
