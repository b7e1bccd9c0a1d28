// One command's comparison of Kestrix with QScintilla (and with plain system work) on a
// generated Z80 source of 64 MB and of 1 MB, printed as one markdown table per size: opening,
// the first coloured paint at the end, repaints, memory, typing through the event loop, the bare
// key path, saving, Find Next that misses, Replace All and the caret's blink.
//
// Usage: table_bench [--reps=N] [--big-reps=N] [--big-mb=N] [--small-mb=N] [--only=program|editor]
//                    [--no-print]
//   --reps=N      repetitions of each timed scenario on the small file, the best kept (default 5)
//   --big-reps=N  the same on the large file (default 3)
//   --big-mb=N, --small-mb=N   sizes of the two sources in MiB (default 64 and 1)
//   --long-keys=N the characters typed onto one line (default 10,000)
//   --only=program  only the rows of the running program (11, 12a–12f); --only=editor the others
//   --no-print    without 12f (--print-to of the source), which takes a minute on 64 MB
// table_bench --memory kestrix|reference FILE is the child run for the memory rows: it prints
// the resident KiB of its empty window and after the file is shown.
#include "bench/Z80SourceGenerator.h"
#include "bench/compare/ProgramRows.h"
#include "bench/compare/ProgramStart.h"
#include "bench/compare/TableBench.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <map>
#include <string>
#include <thread>
#include <unistd.h>

#ifdef KX_HAVE_REFERENCE
#include <Qsci/qsciglobal.h>
#endif

namespace kxtable {
namespace {

constexpr const char* kMissPattern = "NotInTheText";
constexpr const char* kReplaceFind = "ld ";
constexpr const char* kReplaceWith = "LD ";
constexpr int kLineKeys = 32;       // 31 characters and Enter
constexpr int kTypedLines = 4;      // lines typed per repetition of the typing rows
int g_nLongLineKeys = 10000;          // characters typed onto one line
bool g_bEditorRows = true;            // the rows of the bare view against QScintilla
bool g_bProgramRows = true;           // the rows of the running program (11, 12a–12f)
bool g_bPrintRow = true;              // 12f, the longest of them

struct Bench {
    std::string exe;
    std::string path;      // the source
    std::string dir;       // its scratch directory
    std::string bytes;     // the source's bytes, for memmem
    double dLineBytes = 0; // its average line, line end included
    int nReps = 5;
    CEditorSide* pKestrix = nullptr;
    CEditorSide* pReference = nullptr;
    std::map<std::string, double>* pSmallKeyFigures = nullptr;  // per-key figures of the 1 MB run
    CTable* pTable = nullptr;
};

double Ms(double dSeconds) { return dSeconds * 1e3; }
double Us(double dSeconds) { return dSeconds * 1e6; }
double MiB(double dBytes) { return dBytes / double(1 << 20); }

// ---- Helpers of the scenarios ------------------------------------------------------------------

void Fail(const char* pszWhat, const CEditorSide& side)
{
    std::fprintf(stderr, "table_bench: %s failed in %s\n", pszWhat, side.Name());
    // std::exit runs no destructors of local objects, so the sides are not torn down; the scratch
    // directory is still removed, as that also happens at a normal exit.
    std::exit(1);
}

// The end of the text shown and painted, the caret there.
void ShowEnd(CEditorSide& side, CPaintWatch& watch)
{
    SendKey(side.KeyTarget(), Qt::Key_End, Qt::ControlModifier);
    // The result is ignored because this is preparation; the timed steps check theirs and call
    // Fail.
    watch.WaitForPaint();
}

// A fresh load of the source, painted at the top, as an opened document is first seen.
void LoadAndPaint(const Bench& b, CEditorSide& side, CPaintWatch& watch)
{
    if (!side.Load(b.path))
        Fail("loading", side);
    side.PaintSurface()->update();
    watch.WaitForPaint();
}

// Each side's figure of one scenario, nullptr sides skipped.
template <class Measure>
void ForBoth(const Bench& b, double& dKestrix, double& dReference, Measure measure)
{
    // With no reference side dReference is left untouched, which is why callers start it at -1.
    dKestrix = measure(*b.pKestrix);
    if (b.pReference)
        dReference = measure(*b.pReference);
}

void AddPair(const Bench& b, const std::string& scenario, double dKestrix, double dReference, const char* pszUnit,
             double dTarget, std::string note = {})
{
    b.pTable->Add(Row{scenario, dKestrix, dReference, pszUnit, b.pReference ? "QScintilla" : "", dTarget,
                      std::move(note)});
}

// ---- Scenarios ---------------------------------------------------------------------------------

// The bytes read in 1 MiB blocks and every line end counted: what any open must at least do.
double PlainReadAndScan(const std::string& path)
{
    // Static, since 1 MiB is a lot to put on the stack.
    static char block[1 << 20];
    size_t nLineEnds = 0;
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0)
        return 0;
    // Each search starts one byte after the last hit. When the hit was the block's final byte, the
    // remaining length is 0, memchr returns null and the next block is read. For the four bytes
    // "a\nb\n" the hits are at 1 and 3, then p stands at 4 with nothing left.
    for (ssize_t n; (n = ::read(fd, block, sizeof block)) > 0;)
        for (const char* p = block; (p = static_cast<const char*>(std::memchr(p, '\n', size_t(block + n - p))));
             ++p)
            ++nLineEnds;
    ::close(fd);
    return double(nLineEnds);
}

void LoadRows(const Bench& b)
{
    double dKestrix = -1, dReference = -1;
    ForBoth(b, dKestrix, dReference, [&](CEditorSide& side) {
        // Unload is the untimed preparation of each repetition, so freeing the previous text does
        // not count as loading.
        return Ms(BestSeconds(b.nReps, [&] { side.Unload(); }, [&] {
            if (!side.Load(b.path))
                Fail("loading", side);
        }));
    });
    // Writing the count to a volatile keeps the scan's result in use, so the compiler cannot drop
    // the work being timed.
    volatile double dLines = 0;
    const double dPlain = Ms(BestSeconds(b.nReps, [] {}, [&] { dLines = PlainReadAndScan(b.path); }));
    AddPair(b, "1. load (open + view attached)", dKestrix, dReference, "ms", 0.3);
    // The same Kestrix figure is used twice, here against the plain read, which gives a yardstick
    // even without a reference editor.
    b.pTable->Add(Row{"1. load vs plain read + line-end scan", dKestrix, dPlain, "ms", "read+memchr", 2.0, {}});
}

void FirstPaintAtEndRow(const Bench& b)
{
    double dKestrix = -1, dReference = -1;
    ForBoth(b, dKestrix, dReference, [&](CEditorSide& side) {
        CPaintWatch watch(side.PaintSurface());
        // Every repetition starts from a fresh load painted at the top. Without it, later runs
        // could profit from what the first one had already worked out for the end of the text.
        return Ms(BestSeconds(
            b.nReps, [&] { LoadAndPaint(b, side, watch); },
            [&] {
                SendKey(side.KeyTarget(), Qt::Key_End, Qt::ControlModifier);
                if (!watch.WaitForPaint())
                    Fail("the paint after Ctrl+End", side);
            }));
    });
    AddPair(b, "2. Ctrl+End, first coloured paint", dKestrix, dReference, "ms", -1);
}

void RepaintRow(const Bench& b)
{
    double dKestrix = -1, dReference = -1;
    ForBoth(b, dKestrix, dReference, [&](CEditorSide& side) {
        CPaintWatch watch(side.PaintSurface());
        ShowEnd(side, watch);
        // One repaint outside the timing, so that the first timed one does not pay for work left
        // over from the jump to the end.
        side.PaintSurface()->repaint();
        // repaint() paints before it returns, so no wait is needed. At least 5 repetitions are
        // made, even when the large file asks for 3.
        return Ms(BestSeconds(std::max(b.nReps, 5), [] {}, [&] { side.PaintSurface()->repaint(); }));
    });
    AddPair(b, "3. repaint of the whole view", dKestrix, dReference, "ms", -1);
}

// Per key: each key sent, then the events processed until the view painted.
double TypedPerKey(const Bench& b, CEditorSide& side, int nKeyHome, int nKeys, bool bEnterOnly, bool bOneLine)
{
    CPaintWatch watch(side.PaintSurface());
    // The long line is one run: it is already an average over its many keys, and QScintilla lays
    // the whole line out again on every key, which makes repetitions of it take minutes.
    const double dBest = BestSeconds(
        bOneLine ? 1 : b.nReps,
        [&] {
            // Only the caret is put back; the text typed by earlier repetitions stays in the
            // document.
            SendKey(side.KeyTarget(), nKeyHome, Qt::ControlModifier);
            watch.WaitForPaint();
        },
        [&] {
            for (int i = 0; i < nKeys; ++i) {
                // With 32 keys to a line, the keys at i = 31, 63, 95 and 127 are Enter in the
                // mixed case. bOneLine turns this off, so the line keeps growing.
                const bool bEnter = bEnterOnly || (!bOneLine && i % kLineKeys == kLineKeys - 1);
                if (bEnter)
                    SendEnter(side.KeyTarget());
                else
                    SendChar(side.KeyTarget(), char('a' + i % 26));
                // Waiting after each key stops several keys from sharing one paint, which would
                // make the figure per key too low.
                if (!watch.WaitForPaint())
                    Fail("the paint after a key", side);
            }
        });
    return Us(dBest) / nKeys;
}

void TypingRows(const Bench& b, bool bLarge)
{
    struct Case {
        std::string scenario;
        int nKeyHome;
        int nKeys;
        bool bEnterOnly;
        bool bOneLine;
        double dTarget;
    };
    // The first two cases send 32 × 4 = 128 keys per repetition. The third puts the key count into
    // its name, which is also its key in the map, so the count must not change between the two
    // sizes.
    const Case cases[] = {
        {"5a. type 31 chars + Enter at the end, painted", Qt::Key_End, kLineKeys * kTypedLines, false, false, 0.5},
        {"5b. Enter at the top, painted", Qt::Key_Home, kLineKeys * kTypedLines, true, false, 0.5},
        {"5c. " + std::to_string(g_nLongLineKeys) + " chars onto one line, painted", Qt::Key_End, g_nLongLineKeys, false, true, 1.0},
    };
    for (const Case& c : cases) {
        double dKestrix = -1, dReference = -1;
        ForBoth(b, dKestrix, dReference, [&](CEditorSide& side) {
            return TypedPerKey(b, side, c.nKeyHome, c.nKeys, c.bEnterOnly, c.bOneLine);
        });
        std::string note;
        // The small run stores its figures and the large run looks them up by scenario name;
        // without an entry the note stays empty.
        if (!bLarge) {
            (*b.pSmallKeyFigures)[c.scenario] = dKestrix;
        } else if (auto it = b.pSmallKeyFigures->find(c.scenario); it != b.pSmallKeyFigures->end()) {
            char sz[96];
            // For example, 50 µs on the small file and 55 µs on the large one give 1.10, which is
            // met; 65 µs would give 1.30 and be missed.
            std::snprintf(sz, sizeof sz, "Kestrix 64 MB ÷ 1 MB %.2f × (≤ 1.2 × %s)", dKestrix / it->second,
                          dKestrix / it->second <= 1.2 ? "met" : "**missed**");
            note = sz;
        }
        AddPair(b, c.scenario, dKestrix, dReference, "µs/key", c.dTarget, note);
    }
}

void KeyPathRow(const Bench& b)
{
    // 32 × 4 × 8 = 1024 keys, 32 of them Enter. More keys than in the painted rows, as a single
    // one is too short to time well.
    constexpr int nKeys = kLineKeys * kTypedLines * 8;
    double dKestrix = -1, dReference = -1;
    ForBoth(b, dKestrix, dReference, [&](CEditorSide& side) {
        CPaintWatch watch(side.PaintSurface());
        const double dBest = BestSeconds(
            b.nReps, [&] { ShowEnd(side, watch); },
            [&] {
                // No events are processed inside the loop, so queued paints stay out of the
                // figure.
                for (int i = 0; i < nKeys; ++i) {
                    if (i % kLineKeys == kLineKeys - 1)
                        side.BareEnter();
                    else
                        side.BareChar(char('a' + i % 26));
                }
            });
        // The paints that the keys queued are handled now, outside the timing, and do not spill
        // into the next scenario.
        QApplication::processEvents();
        return Us(dBest) / nKeys;
    });
    AddPair(b, "6. key path alone (31 chars + Enter; reference SCI_ADDTEXT/SCI_NEWLINE)", dKestrix, dReference,
            "µs/key", 10.0);
}

// What a durable replace of the file costs at least, in this process: the whole text written
// to a temporary file beside the target, fsync, rename over the target, fsync of the folder.
bool DurableReplace(const std::string& dir, const std::string& target, std::string_view bytes)
{
    const std::string temp = dir + "/.saved.tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    bool bOk = true;
    for (size_t nDone = 0; bOk && nDone < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + nDone, bytes.size() - nDone);
        if (n < 0 && errno == EINTR)
            continue;
        bOk = n > 0;
        nDone += bOk ? size_t(n) : 0;
    }
    bOk = ::fsync(fd) == 0 && bOk;
    bOk = ::close(fd) == 0 && bOk;
    bOk = bOk && ::rename(temp.c_str(), target.c_str()) == 0;
    const int fdDir = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    bOk = fdDir >= 0 && ::fsync(fdDir) == 0 && bOk;
    if (fdDir >= 0)
        ::close(fdDir);
    return bOk;
}

void SaveRow(const Bench& b)
{
    const std::string target = b.dir + "/saved.kas";
    const double dKestrix = Ms(BestSeconds(b.nReps, [] {}, [&] {
        if (!b.pKestrix->Save(target))
            Fail("saving", *b.pKestrix);
    }));
    const std::string command = "sh -c 'cp \"" + b.path + "\" \"" + b.dir + "/.saved.tmp\" && sync \"" + b.dir +
                                "/.saved.tmp\" && mv \"" + b.dir + "/.saved.tmp\" \"" + target + "\" && sync \"" +
                                b.dir + "\"'";
    const double dShell = Ms(BestSeconds(b.nReps, [] {}, [&] {
        if (std::system(command.c_str()) != 0)
            std::fprintf(stderr, "table_bench: the shell's save failed\n");
    }));
    const double dDurable = Ms(BestSeconds(b.nReps, [] {}, [&] {
        if (!DurableReplace(b.dir, target, b.bytes))
            std::fprintf(stderr, "table_bench: the in-process durable replace failed\n");
    }));
    b.pTable->Add(Row{"7. save vs the shell", dKestrix, dShell, "ms", "cp+sync+mv+sync", 1.25, {}});
    b.pTable->Add(Row{"7. save vs an in-process durable replace", dKestrix, dDurable, "ms",
                      "write+fsync+rename+fsync dir", 1.0, {}});
}

void FindRows(const Bench& b)
{
    // One pass over the whole text each: the view from the top without wrapping, memmem over the
    // file's bytes, QScintilla's target search over the whole document.
    const std::string_view pattern = kMissPattern;
    // Volatile for the same reason as the line count: the result must be used or the search could
    // be optimised away.
    volatile bool bMemHit = false;
    const double dMemmem = Ms(BestSeconds(b.nReps, [] {}, [&] {
        bMemHit = ::memmem(b.bytes.data(), b.bytes.size(), pattern.data(), pattern.size()) != nullptr;
    }));
    // memmem ran once above and serves both modes, though it compares bytes exactly and so does no
    // case folding.
    for (const bool bMatchCase : {false, true}) {
        double dKestrix = -1, dReference = -1;
        ForBoth(b, dKestrix, dReference, [&](CEditorSide& side) {
            return Ms(BestSeconds(b.nReps, [] {}, [&] {
                // A hit would end the search early and make the time meaningless, so it stops the
                // program.
                if (side.FindOnce(pattern, bMatchCase))
                    Fail("the search that must miss", side);
            }));
        });
        const std::string mode = bMatchCase ? "match case" : "case folded";
        b.pTable->Add(Row{"8. Find Next miss, " + mode + " vs memmem", dKestrix, dMemmem, "ms", "memmem", 4.0, {}});
        AddPair(b, "8. Find Next miss, " + mode + " vs QScintilla", dKestrix, dReference, "ms", 0.5);
    }
}

void ReplaceAllRow(const Bench& b)
{
    int nHits = 0;
    double dKestrix = -1, dReference = -1;
    ForBoth(b, dKestrix, dReference, [&](CEditorSide& side) {
        CPaintWatch watch(side.PaintSurface());
        const double dBest = BestSeconds(
            std::min(b.nReps, 3),
            [&] {
                LoadAndPaint(b, side, watch);
                nHits = side.CountOccurrences(kReplaceFind);
            },
            [&] { side.ReplaceAll(kReplaceFind, kReplaceWith); });
        if (side.CountOccurrences(kReplaceFind) != 0)
            Fail("Replace All", side);
        QApplication::processEvents();
        return Ms(dBest);
    });
    AddPair(b, "9. Replace All `ld ` → `LD ` (" + std::to_string(nHits) + " hits)", dKestrix, dReference, "ms", 1.0);

    // The same hits found by a pattern (its groups put into the replacement), against the
    // reference's plain Replace All of the run above.
    constexpr const char* kRegexFind = "ld(\\s)";
    constexpr const char* kRegexReplace = "LD$1";
    CPaintWatch watch(b.pKestrix->PaintSurface());
    bool bMeasured = true;
    const double dRegex = Ms(BestSeconds(
        std::min(b.nReps, 3), [&] { LoadAndPaint(b, *b.pKestrix, watch); },
        [&] { bMeasured = b.pKestrix->ReplaceAllRegex(kRegexFind, kRegexReplace); }));
    if (!bMeasured)
        return;
    if (b.pKestrix->CountOccurrences(kReplaceFind) != 0)
        Fail("Replace All with a regular expression", *b.pKestrix);
    QApplication::processEvents();
    AddPair(b, "9. Replace All regex `ld(\\s)` → `LD$1` vs QScintilla's plain", dRegex, dReference, "ms", 1.0);
}

void BlinkRow(const Bench& b)
{
    double dKestrix = -1, dReference = -1;
    QRect rcCaret;
    ForBoth(b, dKestrix, dReference, [&](CEditorSide& side) {
        CPaintWatch watch(side.PaintSurface());
        // The caret blinks only in the active window's focused editor.
        side.KeyTarget()->activateWindow();
        side.KeyTarget()->setFocus();
        ShowEnd(side, watch);
        QApplication::processEvents();
        // A side without a valid caret rectangle leaves the one already noted, so the note can
        // still use Kestrix's.
        if (side.CaretRect().isValid())
            rcCaret = side.CaretRect();
        // Regions are kept only while the loop below runs; the paints of the jump to the end must
        // not count as blinks.
        watch.m_bKeepRegions = true;
        // Three blinks at the default flash time of one second (the caret turns every 500 ms).
        QEventLoop loop;
        // 1600 ms takes in the turns at 500, 1000 and 1500 ms and ends before the one at 2000.
        QTimer::singleShot(1600, &loop, &QEventLoop::quit);
        loop.exec();
        watch.m_bKeepRegions = false;
        double dPixels = 0;
        for (const QRegion& region : watch.m_regions)
            for (const QRect& rc : region)
                dPixels += double(rc.width()) * double(rc.height());
        // The mean area per paint: three paints of a 2 × 16 caret add up to 96 pixels and give 32.
        // With no paint at all the figure is -1, not 0, so it cannot pass as a perfect result.
        return watch.m_regions.empty() ? -1.0 : dPixels / double(watch.m_regions.size());
    });
    char sz[128];
    std::snprintf(sz, sizeof sz, "caret's cell only: %d × %d = %d px %s", rcCaret.width(), rcCaret.height(),
                  rcCaret.width() * rcCaret.height(),
                  dKestrix >= 0 && dKestrix <= double(rcCaret.width() * rcCaret.height()) ? "met" : "**missed**");
    AddPair(b, "10. caret blink, pixels painted per blink", dKestrix, dReference, "px", -1, sz);
}

// ---- Memory, in a child process per editor ---------------------------------------------------------

}  // namespace

long ResidentKiB()
{
    // Stays -1 when the file cannot be opened or has no VmRSS line. Linux gives the value in KiB.
    long nKiB = -1;
    if (FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f))
            if (std::strncmp(line, "VmRSS:", 6) == 0)
                nKiB = std::strtol(line + 6, nullptr, 10);
        std::fclose(f);
    }
    return nKiB;
}

namespace {

// Runs in the child process. Its only output on stdout is the two numbers that RunMemoryChild
// scans, so nothing else may be printed there. Any side name other than "kestrix" selects the
// reference, and a build without one returns 1.
int MemoryChild(const char* pszSide, const char* pszPath)
{
    std::unique_ptr<CEditorSide> pSide = std::strcmp(pszSide, "kestrix") == 0 ? MakeKestrixSide() : MakeReferenceSide();
    if (!pSide)
        return 1;
    CPaintWatch watch(pSide->PaintSurface());
    pSide->PaintSurface()->update();
    watch.WaitForPaint();
    // Measured after a first paint, so that what the window and its fonts need is in the baseline
    // and not in the growth.
    const long nEmpty = ResidentKiB();
    if (!pSide->Load(pszPath))
        return 1;
    pSide->PaintSurface()->update();
    watch.WaitForPaint();
    std::printf("%ld %ld\n", nEmpty, ResidentKiB());
    return 0;
}

bool RunMemoryChild(const Bench& b, const char* pszSide, const std::string& path, long& nEmptyKiB, long& nLoadedKiB)
{
    const std::string command = "\"" + b.exe + "\" --memory " + pszSide + " \"" + path + "\"";
    FILE* p = ::popen(command.c_str(), "r");
    if (!p)
        return false;
    const bool bRead = std::fscanf(p, "%ld %ld", &nEmptyKiB, &nLoadedKiB) == 2;
    return ::pclose(p) == 0 && bRead;
}

// The source in the shape the memory goal is set on: every line 32 bytes with its CR LF (the
// generated lines cut, or padded with blanks, to 30, taken again from the top when they run
// out), as many bytes as the source.
std::string ThirtyTwoByteLines(std::string_view text)
{
    std::string shaped;
    shaped.reserve(text.size() + 64);
    for (size_t nStart = 0; !text.empty() && shaped.size() < text.size(); nStart = nStart < text.size() ? nStart : 0) {
        size_t nEnd = text.find('\n', nStart);
        if (nEnd == std::string_view::npos)
            nEnd = text.size();
        std::string_view line = text.substr(nStart, nEnd - nStart);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        line = line.substr(0, 30);
        shaped += line;
        shaped.append(30 - line.size(), ' ');
        shaped += "\r\n";
        nStart = nEnd + 1;
    }
    return shaped;
}

// Growth of each side over its empty window on one file: Kestrix's view, the program, QScintilla.
struct Growth {
    long nKxEmpty = 0, nKxLoaded = 0, nProgramEmpty = 0, nProgramLoaded = 0, nRefEmpty = 0, nRefLoaded = 0;
    bool bKestrix = false, bProgram = false, bReference = false;
};

Growth MeasureGrowth(const Bench& b, const std::string& path)
{
    Growth g;
    g.bKestrix = RunMemoryChild(b, "kestrix", path, g.nKxEmpty, g.nKxLoaded);
    g.bProgram = RunMemoryChild(b, "program", path, g.nProgramEmpty, g.nProgramLoaded);
    g.bReference = b.pReference && RunMemoryChild(b, "reference", path, g.nRefEmpty, g.nRefLoaded);
    if (!g.bKestrix || !g.bProgram)
        std::fprintf(stderr, "table_bench: a memory child failed on %s\n", path.c_str());
    return g;
}

void MemoryRows(const Bench& b)
{
    const std::string shapedPath = b.dir + "/lines32.kas";
    const std::string shaped = ThirtyTwoByteLines(b.bytes);
    if (!kxbench::WriteWholeFile(shapedPath, shaped)) {
        std::fprintf(stderr, "table_bench: cannot write %s\n", shapedPath.c_str());
        return;
    }
    struct Source {
        const char* pszName;
        std::string path;
        double dFileMiB;
        double dLineBytes;
    };
    const Source sources[] = {
        {"32-byte lines", shapedPath, MiB(double(shaped.size())), 32.0},
        {"the generated source", b.path, MiB(double(b.bytes.size())), b.dLineBytes},
    };
    for (const Source& source : sources) {
        const Growth g = MeasureGrowth(b, source.path);
        char szNote[160];
        std::string note;
        if (g.bReference) {
            const double dRef = double(g.nRefLoaded - g.nRefEmpty) / 1024.0;
            std::snprintf(szNote, sizeof szNote, "QScintilla grows %.1f MiB (%.2f × the file)", dRef,
                          dRef / source.dFileMiB);
            note = szNote;
        }
        char szScenario[160];
        std::snprintf(szScenario, sizeof szScenario, "4. memory: view's growth vs the file, %s (%.1f B/line)",
                      source.pszName, source.dLineBytes);
        if (g.bKestrix)
            b.pTable->Add(Row{szScenario, double(g.nKxLoaded - g.nKxEmpty) / 1024.0, source.dFileMiB, "MiB",
                              "file size", 1.3, note});
        std::snprintf(szScenario, sizeof szScenario, "4. memory: program's growth vs the file, %s", source.pszName);
        if (g.bProgram)
            b.pTable->Add(Row{szScenario, double(g.nProgramLoaded - g.nProgramEmpty) / 1024.0, source.dFileMiB, "MiB",
                              "file size", 1.3, "the document, its label index and the window, every update done"});
        if (source.path == b.path && g.bKestrix)
            b.pTable->Add(Row{"4. memory: whole process after load (VmRSS), the generated source",
                              double(g.nKxLoaded) / 1024.0, g.bReference ? double(g.nRefLoaded) / 1024.0 : -1, "MiB",
                              "QScintilla", 0.75, {}});
    }
    std::remove(shapedPath.c_str());
}

// ---- The run -------------------------------------------------------------------------------------

int TakeIntFlag(int& argc, char** argv, const char* pszName, int nDefault)
{
    const size_t nLength = std::strlen(pszName);
    for (int i = 1; i < argc; ++i) {
        // The match on the first nLength bytes proves that the argument is long enough to look at
        // the next one, which must be '='. A bare "--reps" therefore stays in argv.
        if (std::strncmp(argv[i], pszName, nLength) == 0 && argv[i][nLength] == '=') {
            const int nValue = std::atoi(argv[i] + nLength + 1);
            // Closes the gap so that main can treat whatever is left as unknown. Only the first
            // match is taken, so a flag given twice is rejected there.
            for (int j = i; j + 1 < argc; ++j)
                argv[j] = argv[j + 1];
            --argc;
            // atoi gives 0 for text that is not a number, so "--reps=x", "--reps=0" and negative
            // values all fall back to the default.
            return nValue > 0 ? nValue : nDefault;
        }
    }
    return nDefault;
}

// The application started with the file, to its first painted text, against the load alone:
// the program must show the first page within the load and 50 ms.
void ProgramStartRow(const Bench& b)
{
    const std::string strSettings = b.dir + "/settings.ini";
    const double dStart = Ms(BestSeconds(b.nReps, [] {}, [&] {
        if (ProgramStartMs(b.path, strSettings) < 0)
            Fail("starting the program with", *b.pKestrix);
    }));
    const Row* pLoad = b.pTable->Find("1. load (open + view attached)");
    double dLoad = pLoad ? pLoad->kestrix : -1;
    if (dLoad < 0) {
        // The program's rows alone: the load they are set against is measured here.
        dLoad = Ms(BestSeconds(b.nReps, [&] { b.pKestrix->Unload(); }, [&] {
            if (!b.pKestrix->Load(b.path))
                Fail("loading", *b.pKestrix);
        }));
        b.pKestrix->Unload();
    }
    std::string note;
    if (dLoad > 0)
        note = std::string(dStart <= dLoad + 50 ? "met" : "**missed**") + ": ≤ load + 50 ms = " +
               std::to_string(int(dLoad + 50.5)) + " ms";
    b.pTable->Add(Row{"11. the program, start to first painted text", dStart, dLoad, "ms", "Kestrix's load", -1,
                      note});
}

void RunSize(Bench& b, size_t nMiB, bool bLarge, CTable& table)
{
    kxbench::ScratchDirectory dir("kestrix-table-bench");
    kxbench::Z80SourceOptions options;
    options.targetBytes = nMiB << 20;
    kxbench::Z80Source source = kxbench::GenerateZ80Source(options);
    b.dir = dir.Path().string();
    b.path = dir.File("source.kas").string();
    if (!kxbench::WriteWholeFile(b.path, source.text)) {
        std::fprintf(stderr, "table_bench: cannot write %s\n", b.path.c_str());
        std::exit(1);
    }
    b.dLineBytes = source.AverageLineBytes();
    b.bytes = std::move(source.text);
    b.pTable = &table;
    std::fprintf(stderr, "table_bench: %zu MiB source, %zu lines\n", nMiB, source.lines);

    // Progress on stderr, so that a long run shows where it is.
    const auto step = [](const char* pszName, auto scenario) {
        const auto tStep = std::chrono::steady_clock::now();
        scenario();
        std::fprintf(stderr, "table_bench:   %-10s %.1f s\n", pszName, SecondsSince(tStep));
    };
    if (g_bEditorRows) {
        step("memory", [&] { MemoryRows(b); });
        step("load", [&] { LoadRows(b); });
        step("save", [&] { SaveRow(b); });
        step("ctrl+end", [&] { FirstPaintAtEndRow(b); });
        step("repaint", [&] { RepaintRow(b); });
        step("find", [&] { FindRows(b); });
        step("typing", [&] { TypingRows(b, bLarge); });
        step("key path", [&] { KeyPathRow(b); });
        step("replace", [&] { ReplaceAllRow(b); });
        step("blink", [&] { BlinkRow(b); });
    }
    if (g_bProgramRows) {
        step("program", [&] { ProgramStartRow(b); });
        AddProgramRows(ProgramRowsOptions{b.path, b.dir, b.nReps, g_bPrintRow}, table);
    }
    std::printf("%s: %zu bytes, %zu CR LF lines\n", bLarge ? "large" : "small", b.bytes.size(), source.lines);
}

std::string Today()
{
    char sz[32];
    const std::time_t now = std::time(nullptr);
    std::strftime(sz, sizeof sz, "%Y-%m-%d %H:%M", std::localtime(&now));
    return sz;
}

std::string CpuModel()
{
    std::string model = "unknown CPU";
    if (FILE* f = std::fopen("/proc/cpuinfo", "r")) {
        char line[512];
        while (std::fgets(line, sizeof line, f))
            if (std::strncmp(line, "model name", 10) == 0) {
                const char* p = std::strchr(line, ':');
                // Skips the colon and the space after it.
                model = p ? p + 2 : line;
                // Cuts the line end that fgets keeps.
                model.erase(model.find_last_not_of("\n ") + 1);
                // The file repeats the entry for each logical processor; the first is enough.
                break;
            }
        std::fclose(f);
    }
    return model;
}

}  // namespace
}  // namespace kxtable

int main(int argc, char** argv)
{
    using namespace kxtable;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    KeepReferenceAccessibilityOut();
    if (argc == 4 && std::strcmp(argv[1], "--memory") == 0) {
        QApplication app(argc, argv);
        if (std::strcmp(argv[2], "program") == 0) {
            const std::string settings = std::string(argv[3]) + ".memory-settings.ini";
            return ProgramMemoryChild(argv[3], settings.c_str());
        }
        return MemoryChild(argv[2], argv[3]);
    }
    const int nReps = TakeIntFlag(argc, argv, "--reps", 5);
    const int nBigReps = TakeIntFlag(argc, argv, "--big-reps", 3);
    const int nBigMiB = TakeIntFlag(argc, argv, "--big-mb", 64);
    const int nSmallMiB = TakeIntFlag(argc, argv, "--small-mb", 1);
    g_nLongLineKeys = TakeIntFlag(argc, argv, "--long-keys", g_nLongLineKeys);
    for (int i = 1; i < argc; ++i) {
        const char* pszOnly = std::strncmp(argv[i], "--only=", 7) == 0 ? argv[i] + 7 : nullptr;
        const bool bNoPrint = std::strcmp(argv[i], "--no-print") == 0;
        if (!pszOnly && !bNoPrint)
            continue;
        if (bNoPrint) {
            g_bPrintRow = false;
        } else if (std::strcmp(pszOnly, "program") == 0) {
            g_bEditorRows = false;
        } else if (std::strcmp(pszOnly, "editor") == 0) {
            g_bProgramRows = false;
        } else {
            std::fprintf(stderr, "table_bench: --only takes program or editor, not %s\n", pszOnly);
            return 2;
        }
        for (int j = i; j + 1 < argc; ++j)
            argv[j] = argv[j + 1];
        --argc;
        --i;
    }
    if (argc > 1) {
        std::fprintf(stderr, "table_bench: unknown argument %s\n", argv[1]);
        return 2;
    }
    QApplication app(argc, argv);
    const auto t0 = std::chrono::steady_clock::now();

    std::unique_ptr<CEditorSide> pKestrix = MakeKestrixSide();
    std::unique_ptr<CEditorSide> pReference = MakeReferenceSide();
    std::map<std::string, double> smallKeys;
    Bench b;
    char szExe[4096] = {};
    b.exe = ::readlink("/proc/self/exe", szExe, sizeof szExe - 1) > 0 ? szExe : argv[0];
    b.pKestrix = pKestrix.get();
    b.pReference = pReference.get();
    b.pSmallKeyFigures = &smallKeys;

    CTable small(std::to_string(nSmallMiB) + " MiB Z80 source");
    b.nReps = nReps;
    RunSize(b, size_t(nSmallMiB), false, small);
    CTable large(std::to_string(nBigMiB) + " MiB Z80 source");
    b.nReps = nBigReps;
    RunSize(b, size_t(nBigMiB), true, large);

    std::printf("\n## %s, %s, %u cores (%s), Qt %s", g_bEditorRows ? "Kestrix vs QScintilla" : "Kestrix, the running program",
                Today().c_str(), std::thread::hardware_concurrency(), CpuModel().c_str(), qVersion());
#ifdef KX_HAVE_REFERENCE
    if (g_bEditorRows)
        std::printf(", QScintilla %s", QSCINTILLA_VERSION_STR);
#endif
    std::printf("\n");
    large.Print();
    small.Print();
    if (g_bEditorRows) {
        std::printf("\nView %d × %d on QT_QPA_PLATFORM=%s; best of %d (large) and %d (small) runs, Replace All best of "
                    "at most 3, the long line (5c) one run. Ratio = Kestrix ÷ reference.\n",
                    kViewWidth, kViewHeight, qgetenv("QT_QPA_PLATFORM").constData(), nBigReps, nReps);
        std::printf("Reference editor: QScintilla's base widget with Scintilla's assembler lexer (SCLEX_ASM; Debian's "
                    "QScintilla has no QsciLexer for assembler), opened without undo collection and read as Kestrix "
                    "reads (fstat, one read()). Find: one pass over the whole text without wrap on each side. "
                    "Memory: the resident set of a child process with the empty window and after the file is shown; "
                    "the 32-byte lines are the generated lines cut or padded to 30 bytes. Accessibility: %s.\n",
                    ReferenceAccessibilityNote().c_str());
    }
    if (g_bProgramRows) {
        const QByteArray display = qgetenv("KX_TABLE_DISPLAY");
        std::printf("\nProgram rows (11, 12a–12f): CSampleApp with its main frame, document window, status panes, "
                    "label index and idle update, on %s; keys sent to the active pane with QTest (shortcut override "
                    "first); \"painted\" = the pane (12c, 12d: the dialog's list) painted and then two rounds of the "
                    "event loop delivered no event, the idle update and the repaints it causes included; 12a types "
                    "at the end as 5a does (letters in column 0: each line a new label); median of %d (large) and "
                    "%d (small) runs, the range in the target cell; 12f one run, in process. Goals stand in the "
                    "reference column.\n",
                    display.isEmpty() ? qgetenv("QT_QPA_PLATFORM").constData() : display.constData(), nBigReps, nReps);
    }
    std::printf("Whole run: %.1f s.\n", SecondsSince(t0));
    pReference.reset();
    pKestrix.reset();
    return 0;
}
