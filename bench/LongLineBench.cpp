// A 100 MB source on one single line in the text view, through the Qt layer (offscreen): the
// load and the first paint, the process's memory after each, and a typed character at the start
// of the line with the paint it leaves. The line is generated Z80 source with its line ends made
// blanks and its semicolons made colons, so that no comment ends the colouring early.
//
// Usage: longline_bench [--kx_size_mb=N] [--kx_keys=N] [--kx_lines]
//   --kx_size_mb=N  size of the line in MiB (default 100)
//   --kx_keys=N     typed characters (default 5); the best and the mean are reported
//   --kx_lines      keep the source's lines instead (the view's per-line caches then count):
//                   also reports the jump to the end of the text and its first coloured paint
// Prints figures only; nothing here judges a time.
#include "bench/BenchAsmView.h"
#include "bench/Z80SourceGenerator.h"
#include "editor/buffer/VantorTextBuffer.h"
#include "editor/view/VantorTextView.h"
#include "platform/qt/ViewHost.h"

#include <QApplication>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

// Resident and peak resident memory of this process in MiB.
struct Memory {
    double dRssMiB = -1;
    double dPeakMiB = -1;
};

Memory ReadMemory()
{
    Memory m;
    if (FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f)) {
            if (std::strncmp(line, "VmRSS:", 6) == 0)
                m.dRssMiB = double(std::strtol(line + 6, nullptr, 10)) / 1024;
            else if (std::strncmp(line, "VmHWM:", 6) == 0)
                m.dPeakMiB = double(std::strtol(line + 6, nullptr, 10)) / 1024;
        }
        std::fclose(f);
    }
    return m;
}

// Lets the peak start again from the resident size now, where the kernel allows it.
void ResetPeak()
{
    const int fd = ::open("/proc/self/clear_refs", O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    if (::write(fd, "5", 1) != 1) {
    }
    ::close(fd);
}

double MsSince(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

void PrintMemory(const char* pszWhen)
{
    const Memory m = ReadMemory();
    std::printf("  %-28s rss %8.1f MiB  peak %8.1f MiB\n", pszWhen, m.dRssMiB, m.dPeakMiB);
}

}  // namespace

int main(int argc, char** argv)
{
    size_t nSizeBytes = size_t(100) << 20;
    int nKeys = 5;
    bool bLines = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--kx_size_mb=", 13) == 0)
            nSizeBytes = size_t(std::atol(argv[i] + 13)) << 20;
        else if (std::strncmp(argv[i], "--kx_keys=", 10) == 0)
            nKeys = std::max(1, std::atoi(argv[i] + 10));
        else if (std::strcmp(argv[i], "--kx_lines") == 0)
            bLines = true;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    kxbench::ScratchDirectory dir("kestrix-longline-bench");
    const std::string path = dir.File("line.kas").string();
    {
        kxbench::Z80SourceOptions options;
        options.targetBytes = nSizeBytes;
        options.crlf = false;
        kxbench::Z80Source source = kxbench::GenerateZ80Source(options);
        for (char& c : source.text) {
            if (bLines)
                break;
            if (c == '\n')
                c = ' ';
            else if (c == ';')
                c = ':';
        }
        if (!kxbench::WriteWholeFile(path, source.text)) {
            std::fprintf(stderr, "longline_bench: cannot write %s\n", path.c_str());
            return 1;
        }
    }

    CVantorTextBuffer buffer;
    std::printf("%s of %zu bytes, viewport 1200 x 900\n", bLines ? "Lines" : "One line", nSizeBytes);
    PrintMemory("before the load");
    ResetPeak();
    auto t0 = std::chrono::steady_clock::now();
    if (!buffer.LoadFile(path.c_str())) {
        std::fprintf(stderr, "longline_bench: cannot load %s\n", path.c_str());
        return 1;
    }
    std::printf("  load                         %8.1f ms (%d line)\n", MsSince(t0), buffer.LineCount());
    PrintMemory("after the load");

    auto pView = std::make_unique<CBenchAsmView<CVantorTextView>>();
    pView->m_pBenchBuffer = &buffer;
    CBenchAsmView<CVantorTextView>& view = *pView;
    auto pHost = std::make_unique<ViewHost>(std::move(pView));
    pHost->resize(1200, 900);
    ResetPeak();
    t0 = std::chrono::steady_clock::now();
    pHost->show();
    QApplication::processEvents();
    pHost->InitialUpdate();
    view.RowHeight();
    pHost->viewport()->repaint();
    std::printf("  attach + first paint         %8.1f ms (longest line %d columns)\n", MsSince(t0),
                view.LongestLineColumns());
    PrintMemory("after the first paint");
    if (bLines) {
        ResetPeak();
        t0 = std::chrono::steady_clock::now();
        view.MoveToTextEnd(false);
        pHost->viewport()->repaint();
        std::printf("  text end + its first paint   %8.1f ms\n", MsSince(t0));
        PrintMemory("after the last page");
    }

    ResetPeak();
    double dBest = 1e300, dTotal = 0, dFirst = 0;
    for (int i = 0; i < nKeys; ++i) {
        t0 = std::chrono::steady_clock::now();
        int nEndLine = 0, nEndChar = 0;
        buffer.InsertString(&view, 0, 0, "x", nEndLine, nEndChar);
        pHost->viewport()->repaint();
        QApplication::processEvents();
        const double dMs = MsSince(t0);
        dBest = std::min(dBest, dMs);
        if (i == 0)
            dFirst = dMs;
        dTotal += dMs;
    }
    std::printf("  typed key + its paint        %8.1f ms best, %.1f ms mean of %d, the first %.1f ms\n", dBest,
                dTotal / nKeys, nKeys, dFirst);
    PrintMemory("after the typed keys");

    pHost.reset();
    buffer.ReleaseAll();
    return 0;
}
