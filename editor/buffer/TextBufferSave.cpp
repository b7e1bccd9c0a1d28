// Saving the buffer safely: a complete, synced temporary file renamed over the target.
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

constexpr size_t kWriteBufferSize = 1 << 20;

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

}  // namespace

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
    uint64_t nWritten = 0;
    uint64_t nTotal = 0;
    for (int i = 0; m_fnProgress && i < m_lines.Count(); ++i)
        nTotal += uint64_t(m_lines[i].length) + (i + 1 < m_lines.Count() ? sep.size() : 0);
    m_nProgressReported = 0;
    auto put = [&](const char* p, size_t n) {
        if (nOut + n > kWriteBufferSize) {
            if (!WriteAll(fd, out.get(), nOut))
                return false;
            nWritten += nOut;
            nOut = 0;
            if (!KeepGoing(nWritten, nTotal)) {
                errno = ECANCELED;
                return false;
            }
            if (n > kWriteBufferSize) {
                nWritten += n;
                return WriteAll(fd, p, n);
            }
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
