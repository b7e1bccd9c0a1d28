// File helpers shared by loading and saving a text buffer.
#include "editor/buffer/BufferFileIo.h"

#include <cerrno>
#include <climits>
#include <memory>

#include <fcntl.h>

namespace kxfile {

namespace {

// As the kernel counts: a path that needs more hops than this is a loop.
constexpr int kMaxLinkHops = 40;

}  // namespace

int OpenRegularFile(const char* pszPath, int nAccess, struct stat& st)
{
    const int fd = open(pszPath, nAccess | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // A socket cannot be opened at all (ENXIO), and a device may be closed to this process;
        // either is refused for what it is.
        const int nError = errno;
        errno = IsSpecialFile(pszPath) ? kNotRegularFileError : nError;
        return -1;
    }
    int nError = 0;
    if (fstat(fd, &st) != 0)
        nError = errno;
    else if (S_ISDIR(st.st_mode))
        nError = EISDIR;
    else if (!S_ISREG(st.st_mode))
        nError = kNotRegularFileError;
    else if (const int nFlags = fcntl(fd, F_GETFL); nFlags < 0 || fcntl(fd, F_SETFL, nFlags & ~O_NONBLOCK) != 0)
        nError = errno;
    if (nError != 0) {
        close(fd);
        errno = nError;
        return -1;
    }
    return fd;
}

bool IsSpecialFile(const char* pszPath)
{
    struct stat st;
    return stat(pszPath, &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
}

std::optional<std::string> ResolveLinks(const char* pszPath)
{
    std::string strPath = pszPath;
    for (int nHops = 0; nHops <= kMaxLinkHops; ++nHops) {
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
    errno = ELOOP;
    return std::nullopt;
}

// Wraps POSIX file calls so that the read, write and copy loops carry on after short transfers and
// repeat calls interrupted by a signal. Both block readers share ReadFully, and CopyFileBytes
// falls back to pread and WriteAll when the kernel copy is refused. Descriptors stay open and
// remain the caller's to close.
bool IsReadOnlyFile(const char* pszPath, const struct stat& st)
{
    return (st.st_mode & 0222) == 0 || access(pszPath, W_OK) != 0;
}

namespace {

// Reads until the block is full, the file ends or an error; nOffset < 0 reads at the file
// position.
ssize_t ReadFully(int fd, char* pBlock, size_t nSize, off_t nOffset)
{
    // A short count on return means the file ended; an error gives -1 even when some bytes had
    // already arrived.
    size_t nDone = 0;
    while (nDone < nSize) {
        const ssize_t n = nOffset < 0 ? read(fd, pBlock + nDone, nSize - nDone)
                                      : pread(fd, pBlock + nDone, nSize - nDone, nOffset + off_t(nDone));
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

}  // namespace

ssize_t ReadBlock(int fd, char* pBlock, size_t nSize)
{
    return ReadFully(fd, pBlock, nSize, -1);
}

ssize_t ReadBlockAt(int fd, char* pBlock, size_t nSize, off_t nOffset)
{
    return ReadFully(fd, pBlock, nSize, nOffset);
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
        // Without this exit, a write that takes nothing would repeat forever.
        if (nDone == 0)
            return false;
        p += nDone;
        n -= size_t(nDone);
    }
    return true;
}

bool CopyFileBytes(int fdFrom, int fdTo)
{
    // The kernel copies without the bytes passing through here where it can; the plain loop
    // covers file systems and kernels that cannot.
    loff_t nFrom = 0;
    for (;;) {
        const ssize_t n = copy_file_range(fdFrom, &nFrom, fdTo, nullptr, size_t(1) << 30, 0);
        if (n == 0)
            return true;
        if (n > 0)
            continue;
        if (errno == EINTR)
            continue;
        // The fallback is allowed only while nothing has been copied: the loop below starts
        // reading at offset 0 but writes at fdTo's current offset, so after a partial copy it
        // would write the first bytes twice.
        if (nFrom != 0 || (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP))
            return false;
        break;
    }
    constexpr size_t kBlock = size_t(1) << 20;
    std::unique_ptr<char[]> block(new char[kBlock]);
    for (off_t nAt = 0;;) {
        const ssize_t n = pread(fdFrom, block.get(), kBlock, nAt);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        if (!WriteAll(fdTo, block.get(), size_t(n)))
            return false;
        nAt += n;
    }
}

std::string_view SeparatorOf(EolStyle style)
{
    switch (style) {
    case EOL_MAC:
        return "\n\r";
    case EOL_UNIX:
        return "\n";
    // EOL_AUTOMATIC lands here too, so a buffer without a style yet gets CR LF.
    default:
        return "\r\n";
    }
}

std::string DirectoryOf(const std::string& strPath)
{
    const size_t nSlash = strPath.rfind('/');
    if (nSlash == std::string::npos)
        return ".";
    // For "/a.asm" the cut below would leave an empty string, so the root is returned by name;
    // "src/a.asm" gives "src".
    if (nSlash == 0)
        return "/";
    return strPath.substr(0, nSlash);
}

}  // namespace kxfile
