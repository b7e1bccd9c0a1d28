// Loading a file into the buffer: its line-ending style and its lines.
#include "editor/buffer/VantorTextBuffer.h"

#include "editor/buffer/BufferFileIo.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace kxfile;

namespace {

constexpr size_t kBlockSize = 32768;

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

}  // namespace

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
    const int nSep = int(sep.size());

    FreeAllLines();
    m_undo.Clear();
    m_lines.SetGrowthStep(4096);
    m_nProgressReported = 0;
    uint64_t nLoaded = 0;
    const uint64_t nTotal = uint64_t(st.st_size);

    // Lines are cut where the whole separator matches; a byte that breaks a partial match is
    // not tried again as the first byte of a separator (so CR CR LF does not end a DOS line).
    // A line that lies in one block goes straight from the block to its own line block; only
    // a line that straddles blocks is assembled, in an area that grows geometrically.
    std::string area;
    int nMatched = 0;
    for (;;) {
        const char* const pBegin = block.get();
        const char* const pEnd = pBegin + nRead;
        const char* pLine = pBegin;
        const char* p = pBegin;
        auto finishLine = [&](const char* pPastSeparator) {
            const size_t nInBlock = size_t(pPastSeparator - pLine);
            if (area.empty()) {
                AppendLoadedLine(pLine, int(nInBlock) - nSep);
            } else {
                // The separator may have begun at the end of the previous block.
                if (nInBlock >= size_t(nSep))
                    area.append(pLine, nInBlock - size_t(nSep));
                else
                    area.erase(area.size() - (size_t(nSep) - nInBlock));
                AppendLoadedLine(area.data(), int(area.size()));
                area.clear();
            }
            pLine = pPastSeparator;
        };
        while (p < pEnd) {
            if (nMatched == 0) {
                const char* q = static_cast<const char*>(std::memchr(p, sep[0], size_t(pEnd - p)));
                if (!q)
                    break;
                p = q + 1;
                if (nSep == 1)
                    finishLine(p);
                else
                    nMatched = 1;
            } else {
                if (*p == sep[1]) {
                    ++p;
                    finishLine(p);
                } else {
                    ++p;
                }
                nMatched = 0;
            }
        }
        area.append(pLine, size_t(pEnd - pLine));
        if (size_t(nRead) < kBlockSize)
            break;
        nLoaded += uint64_t(nRead);
        if (!KeepGoing(nLoaded, nTotal)) {
            FreeAllLines();
            AppendLoadedLine("", 0);
            ResetHistoryState();
            NotifyViews(nullptr, nullptr, HINT_RESET, -1);
            errno = ECANCELED;
            return false;
        }
        nRead = ReadBlock(fd, block.get(), kBlockSize);
        if (nRead < 0)
            return false;
    }
    AppendLoadedLine(area.data(), int(area.size()));

    m_bReadOnly = bReadOnly;
    m_bModified = false;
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
