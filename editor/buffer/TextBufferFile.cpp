// Loading a file into the buffer: its line-ending style and its lines.
#include "editor/buffer/VantorTextBuffer.h"

#include "editor/buffer/BufferFileIo.h"
#include "editor/buffer/TabStop.h"
#include "platform/Utf8.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <bit>
#include <memory>
#include <type_traits>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace kxfile;

namespace {

constexpr size_t kBlockSize = size_t(256) << 10;
// The line-ending style is told from the first 32768 bytes of a file, whatever the block.
constexpr size_t kStyleWindow = 32768;
// A read into the arena takes no less than this; with less room left a new chunk begins.
constexpr size_t kLeastRead = 16384;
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
    CLineEndScanner(std::string_view sep, bool bInMatch) : m_sep(sep), m_bInMatch(bInMatch) {}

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
    bool m_bInMatch;
};

// The column after a tab that follows nGap characters from nColumn, a tab stop (or the start
// of the line), at the tab rule of the views (NextTabStop). Since nColumn is a stop, the
// remainder is that of the gap alone, and the usual short gap needs no division.
inline int64_t ColumnPastTab(int64_t nColumn, uint64_t nGap, int nTabSize)
{
    const uint64_t nTab = uint64_t(nTabSize);
    const uint64_t nRest = nGap < nTab ? nGap : nGap % nTab;
    return nColumn + int64_t(nGap - nRest + nTab);
}

// The screen width of n characters, in 64 bits, since a line of tabs may be wider than an int
// counts. (The empty last line of an empty file has no characters at all, not even a place.)
int64_t WidthOf(const char* p, size_t n, int nTabSize)
{
    if (n == 0)
        return 0;
    const char* const pEnd = p + n;
    int64_t nColumn = 0;
    while (const char* pTab = static_cast<const char*>(std::memchr(p, '\t', size_t(pEnd - p)))) {
        nColumn = ColumnPastTab(nColumn, uint64_t(pTab - p), nTabSize);
        p = pTab + 1;
    }
    return nColumn + (pEnd - p);
}

// The same under the UTF-8 rule: a character takes the cells of its code point.
inline int64_t WidthOfUtf8(const char* p, size_t n, int nTabSize)
{
    return WidthFrom(p, n, 0, nTabSize, TextEncoding::Utf8);
}

// A bound on a line's width under the UTF-8 rule from its length, tabs and high bytes: a
// character of two bytes takes at most one cell, one of three or four at most two, so h high
// bytes give at most 2h/3 cells.
inline int64_t Utf8WidthBound(int64_t nLength, int64_t nTabs, int64_t nHigh, int nTabSize)
{
    return nLength - nHigh + nHigh * 2 / 3 + nTabs * (nTabSize - 1);
}

// The bytes of a group of 64 that are the separator's first byte, those that are tabs and,
// with kHigh, those above 0x7F, one bit each, the first byte lowest; without kHigh, nHighs is
// not zero when the group holds a byte above 0x7F at all.
constexpr size_t kGroup = 64;
struct Marks {
    uint64_t nSeps;
    uint64_t nTabs;
    uint64_t nHighs;
};
#if defined(__SSE2__)
template <bool kHigh>
inline Marks MarksOf(const char* p, char chSep)
{
    const __m128i sep = _mm_set1_epi8(chSep);
    const __m128i tab = _mm_set1_epi8('\t');
    Marks marks{0, 0, 0};
    __m128i any = _mm_setzero_si128();
    for (size_t i = 0; i < kGroup; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        marks.nSeps |= uint64_t(uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(v, sep)))) << i;
        marks.nTabs |= uint64_t(uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(v, tab)))) << i;
        if constexpr (kHigh)
            marks.nHighs |= uint64_t(uint32_t(_mm_movemask_epi8(v))) << i;
        else
            any = _mm_or_si128(any, v);
    }
    if constexpr (!kHigh)
        marks.nHighs = uint64_t(uint32_t(_mm_movemask_epi8(any)));
    return marks;
}
#else
template <bool kHigh>
inline Marks MarksOf(const char* p, char chSep)
{
    Marks marks{0, 0, 0};
    for (size_t i = 0; i < kGroup; ++i) {
        marks.nSeps |= uint64_t(p[i] == chSep) << i;
        marks.nTabs |= uint64_t(p[i] == '\t') << i;
        marks.nHighs |= uint64_t(static_cast<unsigned char>(p[i]) >> 7) << i;
    }
    return marks;
}
#endif

// The number of bits set, without a call on targets that lack an instruction for it.
inline int64_t BitCount(uint64_t n)
{
#if defined(__POPCNT__)
    return std::popcount(n);
#else
    n -= (n >> 1) & 0x5555555555555555u;
    n = (n & 0x3333333333333333u) + ((n >> 2) & 0x3333333333333333u);
    n = (n + (n >> 4)) & 0x0f0f0f0f0f0f0f0fu;
    return int64_t((n * 0x0101010101010101u) >> 56);
#endif
}

// Splits blocks into lines in one pass that finds the first byte of the separator and the tab
// together, 64 bytes at a time, and counts the tabs of each line on the way: a line is at most
// as wide as its length and a tab step less one for each of its tabs, so most lines need no
// measure at all. The separator rules are those of CLineEndScanner, whose state this one
// shares across blocks.
class CLineSplitter {
public:
    CLineSplitter(std::string_view sep, bool bCountTabs)
        : m_chFirst(sep[0]), m_chSecond(sep.size() > 1 ? sep[1] : '\0'), m_bPair(sep.size() > 1),
          m_bCountTabs(bCountTabs)
    {
    }

    // Calls onLine(pPast, nTabs, nHigh) for each separator that ends in [pBegin, pEnd), in
    // order, with the byte past it and the numbers of tabs (0 unless tabs are counted) and, with
    // kHigh, of bytes above 0x7F (else 0) of the line in this block, until onLine returns false.
    template <bool kHigh, class OnLine>
    bool Split(const char* pBegin, const char* pEnd, OnLine&& onLine)
    {
        int64_t nTabs = 0;  // of the line so far
        int64_t nHigh = 0;
        const char* pNoStart = nullptr;
        if (m_bInMatch && pBegin < pEnd) {
            m_bInMatch = false;
            if (*pBegin != m_chSecond)
                pNoStart = pBegin;
            else if (!onLine(pBegin + 1, int64_t(0), int64_t(0), std::bool_constant<kHigh>{}))
                return false;
        }
        for (const char* pGroup = pBegin; pGroup < pEnd; pGroup += kGroup) {
            Marks marks;
            if (size_t(pEnd - pGroup) >= kGroup) {
                marks = MarksOf<kHigh>(pGroup, m_chFirst);
            } else {
                // Zeros mark nothing.
                char tail[kGroup] = {};
                std::memcpy(tail, pGroup, size_t(pEnd - pGroup));
                marks = MarksOf<kHigh>(tail, m_chFirst);
            }
            if (!m_bCountTabs)
                marks.nTabs = 0;
            if constexpr (!kHigh)
                m_nAnyHigh |= marks.nHighs;
            for (; marks.nSeps; marks.nSeps &= marks.nSeps - 1) {
                // The tabs before the separator byte belong to the line it may end.
                const uint64_t nBefore = marks.nTabs & ((marks.nSeps & -marks.nSeps) - 1);
                marks.nTabs ^= nBefore;
                nTabs += BitCount(nBefore);
                if constexpr (kHigh) {
                    const uint64_t nHighBefore = marks.nHighs & ((marks.nSeps & -marks.nSeps) - 1);
                    marks.nHighs ^= nHighBefore;
                    nHigh += BitCount(nHighBefore);
                }
                const char* q = pGroup + std::countr_zero(marks.nSeps);
                const char* pPast = q + 1;
                if (m_bPair) {
                    if (q == pNoStart)
                        continue;
                    if (pPast == pEnd) {
                        m_bInMatch = true;
                        break;
                    }
                    if (*pPast != m_chSecond) {
                        pNoStart = pPast;
                        continue;
                    }
                    ++pPast;
                }
                if (!onLine(pPast, nTabs, nHigh, std::bool_constant<kHigh>{}))
                    return false;
                nTabs = 0;
                nHigh = 0;
            }
            nTabs += BitCount(marks.nTabs);
            if constexpr (kHigh)
                nHigh += BitCount(marks.nHighs);
        }
        return true;
    }

    // Whether the last block ended in the first byte of a two-byte separator.
    bool InMatch() const { return m_bInMatch; }
    // Whether a block split without kHigh held a byte above 0x7F; cleared by asking.
    bool TakeSawHigh() { return std::exchange(m_nAnyHigh, 0) != 0; }

private:
    const char m_chFirst;
    const char m_chSecond;
    const bool m_bPair;
    const bool m_bCountTabs;
    bool m_bInMatch = false;
    uint64_t m_nAnyHigh = 0;
};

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

// Inline: the load calls it for every line.
[[gnu::always_inline]] inline bool CVantorTextBuffer::AppendLineReadInPlace(char* pChars, size_t nLength)
{
    // One test for both: an empty line, and one too long for the record (every arena block
    // is shorter than that).
    static_assert(TextLine::kLongLength - 1 <= CLineArena::kLargestBlock);
    if (nLength - 1 >= size_t(TextLine::kLongLength - 1)) [[unlikely]]
        return AppendLoadedLine(pChars, nLength);
    if (m_lines.Count() == INT_MAX) [[unlikely]]
        return false;
    TextLine line;
    line.SetShort(pChars, uint32_t(nLength));
    m_lines.Append(line);
    return true;
}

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
    // Only a regular file is read: a FIFO would hold the load in open(), a device would feed
    // it forever.
    struct stat st;
    const int fd = OpenRegularFile(pszFileName, O_RDONLY, st);
    if (fd < 0)
        return false;
    FileCloser closer{fd};
    const bool bReadOnly = IsReadOnlyFile(pszFileName, st);
    posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);

    // The first bytes tell the style; they are read aside, so that a file that cannot be
    // read leaves the text as it was.
    std::unique_ptr<char[]> first(new char[kStyleWindow]);
    ssize_t nRead = ReadBlock(fd, first.get(), kStyleWindow);
    if (nRead < 0)
        return false;

    m_eolStyle = DetectStyle(first.get(), size_t(nRead));
    const std::string_view sep = SeparatorOf(m_eolStyle);
    const size_t nSep = sep.size();

    FreeAllLines();
    m_undo.Clear();
    m_lines.SetGrowthStep(4096);
    m_nProgressReported = 0;
    uint64_t nLoaded = 0;
    const uint64_t nTotal = uint64_t(st.st_size);

    // The widest line is measured on the way, at the tab size set for loads.
    const int nTabSize = m_nLoadTabWidth;
    const bool bMeasure = nTabSize > 0;
    int64_t nWidest = 0;
    // The widest under the UTF-8 rule, kept once a high byte has been seen in a file that is
    // valid so far (until then every line is as wide under both rules); a line with high bytes
    // is measured again only when its bound passes it.
    int64_t nWidestU = 0;
    bool bHighMode = false;
    const auto measureWhole = [&](const char* p, size_t n) {
        nWidest = std::max(nWidest, WidthOf(p, n, nTabSize));
        if (bHighMode)
            nWidestU = std::max(nWidestU, WidthOfUtf8(p, n, nTabSize));
    };

    // The file is read straight into the arena, and a line that is not long stays where it
    // was read, separator and all. The start of a line whose end is not read yet stays
    // before the next block (and moves with it to a new chunk); only a long line is
    // assembled, in an area that grows geometrically, and then has a block of its own.
    CLineSplitter splitter(sep, bMeasure);
    utf8::CValidator validator;
    std::string area;
    bool bLookedAhead = false;
    size_t nRoom;
    char* pBegin = m_arena.ReadRoom(0, size_t(nRead), nRoom);
    if (nRead > 0)
        std::memcpy(pBegin, first.get(), size_t(nRead));
    first.reset();
    bool bLast = size_t(nRead) < kStyleWindow;
    size_t nKept = 0;  // bytes of the unfinished line before pBegin
    for (;;) {
        char* const pEnd = pBegin + nRead;
        char* pLine = pBegin - nKept;
        const int64_t nWidestBefore = nWidest;
        const int nLinesBefore = m_lines.Count();
        // A line that began in an earlier block: measured whole, or assembled when long.
        const auto endOfLineFromBefore = [&](char* pNext) {
            bool bAdded;
            if (area.empty()) {
                const size_t nLength = size_t(pNext - pLine) - nSep;
                if (bMeasure)
                    measureWhole(pLine, nLength);
                bAdded = AppendLineReadInPlace(pLine, nLength);
            } else {
                // The separator may have begun at the end of the previous block.
                const size_t nInBlock = size_t(pNext - pLine);
                if (nInBlock >= nSep)
                    area.append(pLine, nInBlock - nSep);
                else
                    area.erase(area.size() - (nSep - nInBlock));
                if (bMeasure)
                    measureWhole(area.data(), area.size());
                bAdded = AppendLoadedLine(area.data(), area.size());
                area.clear();
                bLookedAhead = false;
            }
            pLine = pNext;
            return bAdded;
        };
        const auto onLine = [&](const char* pPast, int64_t nTabs, int64_t nHigh, auto kHigh) {
            char* const pNext = pBegin + (pPast - pBegin);
            if (pLine < pBegin || !area.empty()) [[unlikely]]
                return endOfLineFromBefore(pNext);
            const size_t nLength = size_t(pNext - pLine) - nSep;
            if (bMeasure) {
                const int64_t nBound = int64_t(nLength) + nTabs * (nTabSize - 1);
                if constexpr (!kHigh) {
                    if (nBound > nWidest)
                        nWidest = std::max(nWidest, WidthOf(pLine, nLength, nTabSize));
                } else if (nHigh == 0) {
                    // As wide under both rules; nWidestU is never above nWidest.
                    if (nBound > nWidestU) {
                        const int64_t nWidth = WidthOf(pLine, nLength, nTabSize);
                        nWidest = std::max(nWidest, nWidth);
                        nWidestU = std::max(nWidestU, nWidth);
                    }
                } else {
                    if (nBound > nWidest)
                        nWidest = std::max(nWidest, WidthOf(pLine, nLength, nTabSize));
                    if (Utf8WidthBound(int64_t(nLength), nTabs, nHigh, nTabSize) > nWidestU)
                        nWidestU = std::max(nWidestU, WidthOfUtf8(pLine, nLength, nTabSize));
                }
            }
            const bool bAdded = AppendLineReadInPlace(pLine, nLength);
            pLine = pNext;
            return bAdded;
        };
        const bool bSplit =
            bHighMode ? splitter.Split<true>(pBegin, pEnd, onLine) : splitter.Split<false>(pBegin, pEnd, onLine);
        if (!bSplit)
            return FailLoad(EFBIG);
        // The block is checked as UTF-8 while it is still in the cache, once the splitter has
        // seen a byte above 0x7F: an ASCII file is never checked byte by byte a second time.
        if (validator.SawHigh() || splitter.TakeSawHigh()) {
            validator.Feed(pBegin, size_t(nRead));
            if (validator.Invalid()) {
                bHighMode = false;
            } else if (!bHighMode) {
                // The first high bytes: this block's lines were measured by bytes alone, so
                // they are measured again by characters.
                bHighMode = true;
                nWidestU = nWidestBefore;
                if (bMeasure)
                    for (int i = nLinesBefore; i < m_lines.Count(); ++i)
                        nWidestU = std::max(nWidestU, WidthOfUtf8(m_lines[i].Chars(), size_t(m_lines[i].Length()), nTabSize));
            }
        }
        // The rest of the block begins the next line, perhaps with the first byte of its
        // separator. It stays in place while it may yet end as a line that is not long (one
        // longer than the largest arena block by more than a separator is long whatever
        // follows, so the area never holds a line the arena would take).
        const size_t nRest = size_t(pEnd - pLine);
        if (area.empty() && nRest <= size_t(CLineArena::kLargestBlock) + nSep) {
            nKept = nRest;
        } else {
            if (area.size() + nRest > kLongestLine + nSep - 1)
                return FailLoad(EFBIG);
            area.append(pLine, nRest);
            nKept = 0;
        }
        // The lines read in place stay taken; the rest is either kept where it is, just past
        // them, or was copied to the area, and the next read may then use its room.
        m_arena.TakeUpTo(pLine);
        if (bLast)
            break;
        nLoaded += uint64_t(nRead);
        if (!bLookedAhead && nTotal > kLongestLine && area.size() >= kLookAheadFrom) {
            bLookedAhead = true;
            if (!LineEndsInTime(fd, off_t(nLoaded), area.size(), CLineEndScanner(sep, splitter.InMatch()), nSep))
                return FailLoad(EFBIG);
        }
        if (!KeepGoing(nLoaded, nTotal))
            return FailLoad(ECANCELED);
        pBegin = m_arena.ReadRoom(nKept, kLeastRead, nRoom);
        const size_t nWanted = std::min(nRoom, kBlockSize);
        nRead = ReadBlock(fd, pBegin, nWanted);
        if (nRead < 0)
            return FailLoad(errno);
        bLast = size_t(nRead) < nWanted;
    }
    if (area.empty()) {
        char* const pLine = pBegin + nRead - nKept;
        if (bMeasure)
            measureWhole(pLine, nKept);
        if (!AppendLineReadInPlace(pLine, nKept))
            return FailLoad(EFBIG);
    } else {
        if (bMeasure)
            measureWhole(area.data(), area.size());
        if (!AppendLoadedLine(area.data(), area.size()))
            return FailLoad(EFBIG);
    }

    m_bReadOnly = bReadOnly;
    m_bModified = false;
    m_bLoadedValidUtf8 = validator.Valid() && validator.SawHigh();
    if (!validator.SawHigh())
        m_encoding = TextEncoding::Undecided;
    else if (m_bLoadedValidUtf8 && m_loadEncoding == LoadEncoding::Detect)
        m_encoding = TextEncoding::Utf8;
    else
        m_encoding = TextEncoding::EightBit;
    if (bMeasure) {
        m_nLoadedTabWidth = nTabSize;
        m_nLoadedWidestColumns = int(std::min<int64_t>(nWidest, INT_MAX));
        m_nLoadedWidestUtf8Columns = bHighMode ? int(std::min<int64_t>(nWidestU, INT_MAX)) : m_nLoadedWidestColumns;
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
