// The PDF file --print-to writes, put in place only once complete.
#include "app/PrintTarget.h"

#include "editor/buffer/BufferFileIo.h"

#include <QByteArray>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Whether the file holds a whole PDF: it ends with the trailer, and the trailer's offset of the
// cross-reference table points at that table. The printer does not report a write that failed
// (a full disk, a file-size limit), and such a file is cut short or has a gap.
bool IsCompletePdf(int fd)
{
    struct stat st;
    if (fstat(fd, &st) != 0)
        return false;
    constexpr off_t kTail = 64;
    char tail[kTail + 1] = {};
    const off_t nTailAt = st.st_size > kTail ? st.st_size - kTail : 0;
    const ssize_t nTail = kxfile::ReadBlockAt(fd, tail, size_t(st.st_size - nTailAt), nTailAt);
    if (nTail != st.st_size - nTailAt)
        return false;
    const std::string_view text(tail, size_t(nTail));
    constexpr std::string_view kStart = "startxref\n";
    const size_t nStart = text.rfind(kStart);
    if (nStart == std::string_view::npos || !text.ends_with("%%EOF\n"))
        return false;
    off_t nXref = 0;
    size_t i = nStart + kStart.size();
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9' && nXref < st.st_size; ++i)
        nXref = nXref * 10 + (text[i] - '0');
    char xref[4];
    return i > nStart + kStart.size() && nXref < st.st_size && kxfile::ReadBlockAt(fd, xref, 4, nXref) == 4 &&
           std::string_view(xref, 4) == "xref";
}

}  // namespace

CPrintTarget::~CPrintTarget()
{
    if (m_fd >= 0)
        close(m_fd);
    if (!m_strTemp.empty())
        unlink(m_strTemp.c_str());
}

bool CPrintTarget::Prepare(const std::string& strTarget, const std::vector<std::string>& sources,
                           std::string& strWhyNot)
{
    const std::optional<std::string> resolved = kxfile::ResolveLinks(strTarget.c_str());
    if (!resolved) {
        strWhyNot = std::strerror(errno);
        return false;
    }
    m_strTarget = *resolved;
    struct stat st;
    const bool bExists = stat(m_strTarget.c_str(), &st) == 0;
    if (bExists && S_ISDIR(st.st_mode)) {
        strWhyNot = std::strerror(EISDIR);
        return false;
    }
    // A FIFO would hold the printer's open until a reader came; a device would take the PDF.
    if (bExists && !S_ISREG(st.st_mode)) {
        strWhyNot = "it is not a regular file";
        return false;
    }
    // By device and inode, so that another name of a source (a hard or a symbolic link) is
    // found as well as the same name.
    for (const std::string& strSource : sources) {
        struct stat source;
        if (bExists && stat(strSource.c_str(), &source) == 0 && source.st_dev == st.st_dev &&
            source.st_ino == st.st_ino) {
            strWhyNot = "it is the file being printed, which the PDF file would replace";
            return false;
        }
    }

    // The new file takes the permission bits of the one it replaces, or the usual ones for the
    // user's umask.
    mode_t mode;
    if (bExists) {
        mode = st.st_mode & 07777;
    } else {
        const mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    std::string strTemp = kxfile::DirectoryOf(m_strTarget) + "/VNTXXXXXX";
    m_fd = mkostemp(strTemp.data(), O_CLOEXEC);
    if (m_fd < 0) {
        strWhyNot = std::strerror(errno);
        return false;
    }
    m_strTemp = strTemp;
    if (fchmod(m_fd, mode) != 0) {
        strWhyNot = std::strerror(errno);
        return false;
    }
    // A folder whose name is not UTF-8 has no QString that names it again; the descriptor's
    // name in /proc reaches the same file.
    m_writeName = QFile::decodeName(QByteArray::fromStdString(m_strTemp));
    if (QFile::encodeName(m_writeName).toStdString() != m_strTemp)
        m_writeName = QStringLiteral("/proc/self/fd/%1").arg(m_fd);
    return true;
}

bool CPrintTarget::Commit()
{
    if (m_fd < 0)
        return false;
    if (!IsCompletePdf(m_fd)) {
        errno = EIO;
        return false;
    }
    if (fsync(m_fd) != 0)
        return false;
    const int nClosed = close(m_fd);
    m_fd = -1;
    // rename(2) replaces the target atomically: the old file stays whole until the new one is.
    if (nClosed != 0 || rename(m_strTemp.c_str(), m_strTarget.c_str()) != 0)
        return false;
    m_strTemp.clear();
    return true;
}
