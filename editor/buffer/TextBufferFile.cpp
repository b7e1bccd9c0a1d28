// Loading a file into the buffer with its line-ending style, and saving it back safely.
#include "editor/buffer/VantorTextBuffer.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr size_t kBlockSize = 32768;
constexpr size_t kWriteBufferSize = 1 << 20;

// A file is read-only when it has no write bit at all (which holds for root too) or when
// this user may not write it.
bool IsReadOnlyFile(const char* pszPath, const struct stat& st)
{
    return (st.st_mode & 0222) == 0 || access(pszPath, W_OK) != 0;
}

// Reads until the block is full or the file ends; -1 on an error.
ssize_t ReadBlock(int fd, char* pBlock, size_t nSize)
{
    size_t nDone = 0;
    while (nDone < nSize) {
        const ssize_t n = read(fd, pBlock + nDone, nSize - nDone);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        if (n == 0)
            break;
        nDone += size_t(n);
    }
    return ssize_t(nDone);
}

bool WriteAll(int fd, const char* p, size_t n)
{
    while (n > 0) {
        const ssize_t nDone = write(fd, p, n);
        if (nDone < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (nDone == 0)
            return false;
        p += nDone;
        n -= size_t(nDone);
    }
    return true;
}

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

std::string_view SeparatorOf(EolStyle style)
{
    switch (style) {
    case EOL_MAC:
        return "\n\r";
    case EOL_UNIX:
        return "\n";
    default:
        return "\r\n";
    }
}

std::string DirectoryOf(const std::string& strPath)
{
    const size_t nSlash = strPath.rfind('/');
    if (nSlash == std::string::npos)
        return ".";
    if (nSlash == 0)
        return "/";
    return strPath.substr(0, nSlash);
}

// The file a path names, following symbolic links, so that saving replaces the linked file
// and leaves the link itself in place. A path that is not a link is returned as it is.
std::string ResolveSaveTarget(const char* pszPath)
{
    std::string strPath = pszPath;
    for (int nHops = 0; nHops < 40; ++nHops) {
        struct stat st;
        if (lstat(strPath.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return strPath;
        char szLink[PATH_MAX];
        const ssize_t n = readlink(strPath.c_str(), szLink, sizeof szLink - 1);
        if (n < 0)
            return strPath;
        std::string strLink(szLink, size_t(n));
        strPath = strLink.starts_with('/') ? strLink : DirectoryOf(strPath) + "/" + strLink;
    }
    return strPath;
}

struct FileCloser {
    int fd;
    ~FileCloser()
    {
        if (fd >= 0)
            close(fd);
    }
};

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

bool CVantorTextBuffer::SaveFile(const char* pszFileName)
{
    const std::string strTarget = ResolveSaveTarget(pszFileName);

    struct stat st;
    const bool bExists = stat(strTarget.c_str(), &st) == 0;
    // errno tells the caller why, as it does for the failures of the calls below.
    if (bExists && S_ISDIR(st.st_mode)) {
        errno = EISDIR;
        return false;
    }
    if (bExists && IsReadOnlyFile(strTarget.c_str(), st)) {
        errno = EACCES;
        return false;
    }

    std::string strTemp = DirectoryOf(strTarget) + "/VNTXXXXXX";
    const int fd = mkstemp(strTemp.data());
    if (fd < 0)
        return false;

    auto fail = [&](int fdOpen) {
        const int nError = errno;
        if (fdOpen >= 0)
            close(fdOpen);
        unlink(strTemp.c_str());
        errno = nError;
        return false;
    };

    // Lines and separators are gathered into large writes rather than two calls per line.
    const std::string_view sep = SeparatorOf(m_eolStyle);
    std::unique_ptr<char[]> out(new char[kWriteBufferSize]);
    size_t nOut = 0;
    auto put = [&](const char* p, size_t n) {
        if (nOut + n > kWriteBufferSize) {
            if (!WriteAll(fd, out.get(), nOut))
                return false;
            nOut = 0;
            if (n > kWriteBufferSize)
                return WriteAll(fd, p, n);
        }
        std::memcpy(out.get() + nOut, p, n);
        nOut += n;
        return true;
    };
    const int nLines = m_lines.Count();
    for (int i = 0; i < nLines; ++i) {
        const TextLine& line = m_lines[i];
        if (!put(line.chars, size_t(line.length)))
            return fail(fd);
        if (i + 1 < nLines && !put(sep.data(), sep.size()))
            return fail(fd);
    }
    if (!WriteAll(fd, out.get(), nOut))
        return fail(fd);

    // The new file takes the old one's permission bits (and owner, where allowed); a new
    // file gets the usual bits for the user's umask.
    mode_t mode;
    if (bExists) {
        mode = st.st_mode & 07777;
        if (fchown(fd, st.st_uid, st.st_gid) != 0) {
            // Not permitted for an ordinary user on someone else's file; it keeps ours.
        }
    } else {
        const mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    if (fchmod(fd, mode) != 0 || fsync(fd) != 0)
        return fail(fd);
    if (close(fd) != 0)
        return fail(-1);

    // rename(2) replaces the target atomically, so the old file is never gone before the new
    // one is complete.
    if (rename(strTemp.c_str(), strTarget.c_str()) != 0)
        return fail(-1);
    const int fdDir = open(DirectoryOf(strTarget).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fdDir >= 0) {
        fsync(fdDir);
        close(fdDir);
    }

    SetModified(false);
    m_nSavedPos = m_nUndoPos;
    return true;
}
