// Saving the buffer safely: a complete, synced temporary file that is renamed over the target,
// or copied into it where a rename would lose the target's other names or its owner.
#include "editor/buffer/VantorTextBuffer.h"

#include "editor/buffer/BufferFileIo.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace kxfile;

namespace {

constexpr size_t kWriteBufferSize = 1 << 20;
// Written bytes handed to the disk at once; in smaller pieces the save gets slower again.
constexpr uint64_t kStartWriteBytes = 4 << 20;
void SyncDirectory(const std::string& strFolder)
{
    const int fdDir = open(strFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fdDir >= 0) {
        fsync(fdDir);
        close(fdDir);
    }
}

// Gives the synced temporary file a name beside the target that says what it holds, without
// replacing any file; the name it ends up with is returned (the temporary name when no other
// could be given).
std::string KeepTemporaryBeside(const std::string& strTemp, const std::string& strTarget)
{
    for (int i = 1; i <= 20; ++i) {
        const std::string strName = strTarget + ".saved" + (i == 1 ? "" : "-" + std::to_string(i));
        if (renameat2(AT_FDCWD, strTemp.c_str(), AT_FDCWD, strName.c_str(), RENAME_NOREPLACE) == 0) {
            SyncDirectory(DirectoryOf(strTarget));
            return strName;
        }
        if (errno != EEXIST)
            break;
    }
    return strTemp;
}

}  // namespace

bool CVantorTextBuffer::SaveFile(const char* pszFileName)
{
    m_strSaveCopy.clear();
    // Saving through a symbolic link replaces the file it names; a loop of links is refused,
    // since writing there would replace a link.
    const std::optional<std::string> target = ResolveLinks(pszFileName);
    if (!target)
        return false;
    const std::string& strTarget = *target;
    const std::string strFolder = DirectoryOf(strTarget);

    struct stat st;
    const bool bExists = stat(strTarget.c_str(), &st) == 0;
    // errno tells the caller why, as it does for the failures of the calls below.
    if (bExists && S_ISDIR(st.st_mode)) {
        errno = EISDIR;
        return false;
    }
    // A rename over a device, a FIFO or a socket would put a regular file in its place.
    if (bExists && !S_ISREG(st.st_mode)) {
        errno = kNotRegularFileError;
        return false;
    }
    if (bExists && IsReadOnlyFile(strTarget.c_str(), st)) {
        errno = EACCES;
        return false;
    }

    std::string strTemp = strFolder + "/VNTXXXXXX";
    const int fd = mkostemp(strTemp.data(), O_CLOEXEC);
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
    const int nLines = LineCount();
    std::unique_ptr<char[]> out(new char[kWriteBufferSize]);
    size_t nOut = 0;
    uint64_t nWritten = 0;
    uint64_t nStarted = 0;
    uint64_t nTotal = 0;
    for (int i = 0; m_fnProgress && i < nLines; ++i)
        nTotal += uint64_t(LineLength(i)) + (i + 1 < nLines ? sep.size() : 0);
    m_nProgressReported = 0;
    auto flush = [&] {
        if (!WriteAll(fd, out.get(), nOut))
            return false;
        nWritten += nOut;
        // The disk starts on each stretch while the next is gathered, so the fsync waits for
        // little more than the last one.
        if (nWritten - nStarted >= kStartWriteBytes) {
            sync_file_range(fd, off64_t(nStarted), off64_t(nWritten - nStarted), SYNC_FILE_RANGE_WRITE);
            nStarted = nWritten;
        }
        nOut = 0;
        return true;
    };
    auto put = [&](const char* p, size_t n) {
        if (nOut + n > kWriteBufferSize) {
            if (!flush())
                return false;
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
    for (int i = 0; i < nLines; ++i) {
        if (!put(LineChars(i), size_t(LineLength(i))))
            return fail(fd);
        if (i + 1 < nLines && !put(sep.data(), sep.size()))
            return fail(fd);
    }
    if (!flush())
        return fail(fd);
    // The last word before the target is touched: a cancel here still leaves it as it was.
    if (m_fnProgress && !m_fnProgress(nTotal, nTotal)) {
        errno = ECANCELED;
        return fail(fd);
    }

    // The new file takes the old one's permission bits and owner; a new file gets the usual
    // bits for the user's umask. An owner the new file cannot take (an ordinary user saving
    // someone else's file), or other names of the target (hard links), are kept only by
    // writing into the target itself.
    mode_t mode;
    bool bWriteInPlace = false;
    if (bExists) {
        mode = st.st_mode & 07777;
        bWriteInPlace = st.st_nlink > 1 || !GiveOwner(fd, st.st_uid, st.st_gid);
    } else {
        const mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    if (fchmod(fd, mode) != 0 || fsync(fd) != 0)
        return fail(fd);

    if (!bWriteInPlace) {
        if (close(fd) != 0)
            return fail(-1);
        // rename(2) replaces the target atomically, so the old file is never gone before the
        // new one is complete.
        if (rename(strTemp.c_str(), strTarget.c_str()) != 0)
            return fail(-1);
        SyncDirectory(strFolder);
    } else {
        // The synced copy, with its name made durable, covers a crash while the target is
        // overwritten; if the overwrite fails, the copy stays beside the target and says so.
        SyncDirectory(strFolder);
        // The target may have become something else since it was looked at: neither the open
        // nor the truncation may reach a FIFO or a device then.
        struct stat stTarget;
        const int fdTarget = OpenRegularFile(strTarget.c_str(), O_WRONLY, stTarget);
        bool bCopied = fdTarget >= 0 && ftruncate(fdTarget, 0) == 0 && CopyFileBytes(fd, fdTarget) &&
                       fsync(fdTarget) == 0;
        int nError = errno;
        if (fdTarget >= 0 && close(fdTarget) != 0 && bCopied) {
            bCopied = false;
            nError = errno;
        }
        if (!bCopied) {
            close(fd);
            m_strSaveCopy = KeepTemporaryBeside(strTemp, strTarget);
            errno = nError;
            return false;
        }
        close(fd);
        unlink(strTemp.c_str());
        SyncDirectory(strFolder);
    }

    SetModified(false);
    m_nSavedPos = m_nUndoPos;
    return true;
}

bool CVantorTextBuffer::GiveOwner(int fd, unsigned nUid, unsigned nGid)
{
    return fchown(fd, uid_t(nUid), gid_t(nGid)) == 0;
}
