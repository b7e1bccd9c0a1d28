// Files that are not regular files, made in a test's temporary folder: a FIFO, device nodes
// (with the null device's and the first loop device's numbers) and a socket, their kinds, and
// a writer that keeps a wrong wait on a FIFO from hanging a test.
#pragma once

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

enum class SpecialKind { Fifo, CharDevice, BlockDevice, Socket };

// Makes the node at path; 0, or the errno of the failure (EPERM where mknod is not allowed).
inline int MakeSpecialFile(const std::string& path, SpecialKind kind)
{
    switch (kind) {
    case SpecialKind::Fifo:
        return mkfifo(path.c_str(), 0644) == 0 ? 0 : errno;
    case SpecialKind::CharDevice:
        return mknod(path.c_str(), S_IFCHR | 0644, makedev(1, 3)) == 0 ? 0 : errno;
    case SpecialKind::BlockDevice:
        return mknod(path.c_str(), S_IFBLK | 0644, makedev(7, 0)) == 0 ? 0 : errno;
    case SpecialKind::Socket: {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (path.size() >= sizeof address.sun_path)
            return ENAMETOOLONG;
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return errno;
        // The socket file stays once the socket is closed.
        const int nError = bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 ? 0 : errno;
        close(fd);
        return nError;
    }
    }
    return EINVAL;
}

// Whether path (not followed when it is a link) is a node of that kind.
inline bool IsSpecialFileOfKind(const std::string& path, SpecialKind kind)
{
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0)
        return false;
    switch (kind) {
    case SpecialKind::Fifo:
        return S_ISFIFO(st.st_mode);
    case SpecialKind::CharDevice:
        return S_ISCHR(st.st_mode);
    case SpecialKind::BlockDevice:
        return S_ISBLK(st.st_mode);
    case SpecialKind::Socket:
        return S_ISSOCK(st.st_mode);
    }
    return false;
}

// Makes the node, or where the system does not allow device nodes (mknod without the right to
// make devices, as for most users) a FIFO in its place: every kind that is not a regular file
// takes the same way through the program, so the test still checks the refusal. made is the
// kind that stands at path afterwards.
#define KX_MAKE_SPECIAL_FILE(path, kind, made)                                     \
    do {                                                                           \
        (made) = (kind);                                                           \
        int nMadeError = MakeSpecialFile((path), (kind));                          \
        if (nMadeError == EPERM && ((kind) == SpecialKind::CharDevice ||           \
                                    (kind) == SpecialKind::BlockDevice)) {         \
            (made) = SpecialKind::Fifo;                                            \
            nMadeError = MakeSpecialFile((path), SpecialKind::Fifo);               \
        }                                                                          \
        ASSERT_EQ(nMadeError, 0) << std::strerror(nMadeError);                     \
    } while (false)

// A writer of a FIFO that comes and goes at once, every 50 ms while it lives: an open that
// waits for a writer then goes on, and a read finds the end of the file. Code that wrongly
// opens the FIFO so gets an empty file and its test fails, instead of hanging.
class CFifoReleaser {
public:
    explicit CFifoReleaser(std::string path) : m_path(std::move(path)), m_thread([this] { Run(); }) {}
    ~CFifoReleaser()
    {
        m_bStop = true;
        m_thread.join();
    }
    CFifoReleaser(const CFifoReleaser&) = delete;
    CFifoReleaser& operator=(const CFifoReleaser&) = delete;

private:
    void Run()
    {
        while (!m_bStop) {
            // Only a FIFO (a test may give any node); without a reader waiting the open fails
            // (ENXIO) and changes nothing.
            struct stat st {};
            if (stat(m_path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode))
                if (const int fd = open(m_path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC); fd >= 0)
                    close(fd);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }

    const std::string m_path;
    std::atomic<bool> m_bStop{false};
    std::thread m_thread;
};
