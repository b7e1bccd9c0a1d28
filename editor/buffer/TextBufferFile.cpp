// Loading a file into the buffer: its line-ending style and its lines.
#include "editor/buffer/VantorTextBuffer.h"

#include "editor/buffer/BufferFileIo.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace kxfile;

namespace {

constexpr size_t kBlockSize = 32768;
constexpr size_t kLongestLine = INT_MAX;
// A line assembled across blocks that grows past this size in a file larger than the longest
// line makes the load read ahead for the line's end, so that a line too long to load is
// refused without first being held in memory.
constexpr size_t kLookAheadFrom = size_t(64) << 20;

EolStyle DetectStyle(const char* pBlock, size_t nSize)
{
    const char* pLF = static_cast<const char*>(std::memchr(pBlock, '\n', nSize));
    if (!pLF)
        return EOL_DOS;
    if (pLF > pBlock && pLF[-1] == '\r')
        return EOL_DOS;
    if (pLF + 1 < pBlock + nSize && pLF[1] == '\r')
        return EOL_MAC;
    return EOL_UNIX;
}

// Finds line ends block by block. Lines end where the whole separator matches; a byte that
// breaks a partial match is not tried again as the first byte of a separator (so CR CR LF
// does not end a DOS line). A partial match carries over to the next block.
class CLineEndScanner {
public:
    explicit CLineEndScanner(std::string_view sep) : m_sep(sep) {}

    // The byte past the first separator that ends in [p, pEnd), or nullptr.
    const char* FindEnd(const char* p, const char* pEnd)
    {
        while (p < pEnd) {
            if (!m_bInMatch) {
                const char* q = static_cast<const char*>(std::memchr(p, m_sep[0], size_t(pEnd - p)));
                if (!q)
                    return nullptr;
                p = q + 1;
                if (m_sep.size() == 1)
                    return p;
                m_bInMatch = true;
            } else {
                m_bInMatch = false;
                if (*p++ == m_sep[1])
                    return p;
            }
        }
        return nullptr;
    }

private:
    std::string_view m_sep;
    bool m_bInMatch = false;
};

// The screen width of n characters at the tab rule of the views (NextTabStop), given the
// first tab among them, in 64 bits, since a line of tabs may be wider than an int counts. The
// search for tabs goes on to pSearchEnd, so that pTab comes back as the first tab after the
// characters (or nullptr): one search per tab, whichever line it is in.
int64_t WidthWithTabs(const char* p, size_t n, const char*& pTab, const char* pSearchEnd, int nTabSize)
{
    const char* const pEnd = p + n;
    int64_t nColumn = 0;
    do {
        nColumn += pTab - p;
        nColumn += nTabSize - nColumn % nTabSize;
        p = pTab + 1;
        pTab = static_cast<const char*>(std::memchr(p, '\t', size_t(pSearchEnd - p)));
    } while (pTab && pTab < pEnd);
    return nColumn + (pEnd - p);
}

const char* FindTab(const char* p, size_t n)
{
    return static_cast<const char*>(std::memchr(p, '\t', n));
}

// The width of n characters with no tab found yet.
int64_t WidthOf(const char* p, size_t n, int nTabSize)
{
    const char* pTab = FindTab(p, n);
    return pTab ? WidthWithTabs(p, n, pTab, p + n, nTabSize) : int64_t(n);
}

// Whether the line being assembled, nHave bytes so far (a partial separator among them),
// ends within the longest line. Reads ahead from nOffset without keeping what it reads; a
// read error leaves the answer to the load itself.
bool LineEndsInTime(int fd, off_t nOffset, size_t nHave, CLineEndScanner scanner, size_t nSep)
{
    constexpr size_t kAheadBlock = size_t(1) << 20;
    std::unique_ptr<char[]> ahead(new char[kAheadBlock]);
    uint64_t nLength = nHave;
    for (;;) {
        const ssize_t n = ReadBlockAt(fd, ahead.get(), kAheadBlock, nOffset);
        if (n <= 0)
            return nLength <= kLongestLine;
        if (const char* pPast = scanner.FindEnd(ahead.get(), ahead.get() + n))
            return nLength + uint64_t(pPast - ahead.get()) - nSep <= kLongestLine;
        nLength += uint64_t(n);
        nOffset += n;
        if (nLength > kLongestLine + nSep - 1)
            return false;
    }
}

}  // namespace

bool CVantorTextBuffer::FailLoad(int nError)
{
    FreeAllLines();
    AppendLoadedLine("", 0);
    ResetHistoryState();
    NotifyViews(nullptr, nullptr, HINT_RESET, -1);
    errno = nError;
    return false;
}

bool CVantorTextBuffer::LoadFile(const char* pszFileName)
{
    struct stat st;
    if (stat(pszFileName, &st) != 0)
        return false;
    const bool bReadOnly = IsReadOnlyFile(pszFileName, st);

    const int fd = open(pszFileName, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    FileCloser closer{fd};
    posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);

    std::unique_ptr<char[]> block(new char[kBlockSize]);
    ssize_t nRead = ReadBlock(fd, block.get(), kBlockSize);
    if (nRead < 0)
        return false;

    m_eolStyle = DetectStyle(block.get(), size_t(nRead));
    const std::string_view sep = SeparatorOf(m_eolStyle);
    const size_t nSep = sep.size();

    FreeAllLines();
    m_undo.Clear();
    m_lines.SetGrowthStep(4096);
    m_nProgressReported = 0;
    uint64_t nLoaded = 0;
    const uint64_t nTotal = uint64_t(st.st_size);

    // The widest line is measured on the way: a line without a tab is as wide as it is long,
    // and the tabs of a block are found with one search that moves on from line to line.
    const int nTabSize = m_nLoadTabWidth;
    const bool bMeasure = nTabSize > 0;
    int64_t nWidest = 0;

    // A line that lies in one block goes straight from the block to the line store; only a
    // line that straddles blocks is assembled, in an area that grows geometrically.
    CLineEndScanner scanner(sep);
    std::string area;
    bool bLookedAhead = false;
    for (;;) {
        const char* const pBegin = block.get();
        const char* const pEnd = pBegin + nRead;
        const char* pLine = pBegin;
        const char* pTab = bMeasure ? FindTab(pBegin, size_t(nRead)) : nullptr;
        while (const char* pPast = scanner.FindEnd(pLine, pEnd)) {
            const size_t nInBlock = size_t(pPast - pLine);
            bool bAdded;
            if (area.empty()) {
                const size_t nLength = nInBlock - nSep;
                const bool bTab = pTab && pTab < pLine + nLength;
                nWidest = std::max(nWidest, bTab ? WidthWithTabs(pLine, nLength, pTab, pEnd, nTabSize)
                                                 : int64_t(nLength));
                bAdded = AppendLoadedLine(pLine, nLength);
            } else {
                // The separator may have begun at the end of the previous block.
                if (nInBlock >= nSep)
                    area.append(pLine, nInBlock - nSep);
                else
                    area.erase(area.size() - (nSep - nInBlock));
                if (bMeasure)
                    nWidest = std::max(nWidest, WidthOf(area.data(), area.size(), nTabSize));
                bAdded = AppendLoadedLine(area.data(), area.size());
                area.clear();
                bLookedAhead = false;
            }
            if (!bAdded)
                return FailLoad(EFBIG);
            // A tab of the tail of an assembled line; the separator holds none.
            if (pTab && pTab < pPast)
                pTab = FindTab(pPast, size_t(pEnd - pPast));
            pLine = pPast;
        }
        // The rest of the block begins the next line, perhaps with the first byte of its
        // separator.
        const size_t nRest = size_t(pEnd - pLine);
        if (area.size() + nRest > kLongestLine + nSep - 1)
            return FailLoad(EFBIG);
        area.append(pLine, nRest);
        if (size_t(nRead) < kBlockSize)
            break;
        nLoaded += uint64_t(nRead);
        if (!bLookedAhead && nTotal > kLongestLine && area.size() >= kLookAheadFrom) {
            bLookedAhead = true;
            if (!LineEndsInTime(fd, off_t(nLoaded), area.size(), scanner, nSep))
                return FailLoad(EFBIG);
        }
        if (!KeepGoing(nLoaded, nTotal))
            return FailLoad(ECANCELED);
        nRead = ReadBlock(fd, block.get(), kBlockSize);
        if (nRead < 0)
            return FailLoad(errno);
    }
    if (bMeasure)
        nWidest = std::max(nWidest, WidthOf(area.data(), area.size(), nTabSize));
    if (!AppendLoadedLine(area.data(), area.size()))
        return FailLoad(EFBIG);

    m_bReadOnly = bReadOnly;
    m_bModified = false;
    if (bMeasure) {
        m_nLoadedTabWidth = nTabSize;
        m_nLoadedWidestColumns = int(std::min<int64_t>(nWidest, INT_MAX));
    }
    ResetHistoryState();
    NotifyViews(nullptr, nullptr, HINT_RESET, -1);
    return true;
}


bool CVantorTextBuffer::KeepGoing(uint64_t nDone, uint64_t nTotal)
{
    constexpr uint64_t kReportStep = 1 << 20;
    if (!m_fnProgress || nDone < m_nProgressReported + kReportStep)
        return true;
    m_nProgressReported = nDone;
    return m_fnProgress(nDone, nTotal);
}
