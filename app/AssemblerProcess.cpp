// Starting the assembler with fork and exec, reading its output through a pipe, hearing of its
// end through a pidfd, and killing its process group, cgroup and tree.
#include "app/AssemblerProcess.h"

#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#if __has_include(<linux/close_range.h>)
#include <linux/close_range.h>
#endif

extern char** environ;

namespace {

// How much one wake-up reads before the window gets its turn again.
constexpr size_t kMostReadAtOnce = size_t(1) << 20;
constexpr size_t kMostReadAtEnd = size_t(64) << 20;

// Signals the program handles (ending the runs before it quits) or that Qt may ignore: the
// assembler gets them at their defaults, as a program started from a shell does.
constexpr int kResetSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGPIPE, SIGCHLD};

int PidfdOpen(pid_t pid)
{
#ifdef SYS_pidfd_open
    return int(::syscall(SYS_pidfd_open, pid, 0));
#else
    (void)pid;
    errno = ENOSYS;
    return -1;
#endif
}

// The child from fork to exec: its own copy of the program, so that its stack is its own,
// but it may only make calls that are safe after a fork in a program with threads (no
// allocation, no locks). Every failure goes back to the parent as an errno on fdError.
[[noreturn]] void RunChild(const char* pszProgram, char* const* argv, const char* pszFolder, const char* pszCgroup,
                           int fdOutput, int fdError, pid_t pidParent)
{
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    for (const int nSignal : kResetSignals)
        ::sigaction(nSignal, &action, nullptr);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);

    ::setpgid(0, 0);
    // The kernel kills the child when the program dies in a way that runs none of its code
    // (SIGKILL, a crash); a parent gone before this line is seen by the check after it.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != pidParent)
        ::_exit(127);
    if (pszCgroup) {
        const int fd = ::open(pszCgroup, O_WRONLY | O_CLOEXEC);
        if (fd >= 0) {
            // A run the cgroup refuses still runs, in its process group.
            [[maybe_unused]] const ssize_t nWritten = ::write(fd, "0", 1);
            ::close(fd);
        }
    }
    int nError = 0;
    const int fdNull = ::open("/dev/null", O_RDONLY);
    if (fdNull < 0 || ::dup2(fdNull, 0) < 0 || ::dup2(fdOutput, 1) < 0 || ::dup2(fdOutput, 2) < 0)
        nError = errno;
    if (nError == 0 && ::chdir(pszFolder) != 0)
        nError = errno;
    if (nError == 0) {
#ifdef CLOSE_RANGE_CLOEXEC
        // Descriptors the program opened without O_CLOEXEC are not the assembler's.
        ::syscall(SYS_close_range, 3U, ~0U, CLOSE_RANGE_CLOEXEC);
#endif
        ::execve(pszProgram, argv, environ);
        nError = errno;
    }
    [[maybe_unused]] const ssize_t nWritten = ::write(fdError, &nError, sizeof nError);
    ::_exit(127);
}

}  // namespace

CAssemblerProcess::CAssemblerProcess(QObject* pParent) : QObject(pParent)
{
}

CAssemblerProcess::~CAssemblerProcess()
{
    if (m_pid > 0) {
        Kill();
        ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }
    ClosePipe();
    if (m_fdExit >= 0)
        ::close(m_fdExit);
    // The cgroup goes once its processes have left it.
    if (m_pCgroup)
        m_pCgroup->KillAll();
}

bool CAssemblerProcess::Start(const std::string& strProgram, const std::vector<std::string>& argv,
                              const std::string& strFolder, QString& strError)
{
    // Everything the child needs is made before the fork: it must not allocate.
    std::vector<char*> args;
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    m_pCgroup = CRunCgroup::Create();

    int fdsOutput[2];
    int fdsError[2];
    if (::pipe2(fdsOutput, O_CLOEXEC) != 0) {
        strError = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    if (::pipe2(fdsError, O_CLOEXEC) != 0) {
        strError = QString::fromLocal8Bit(std::strerror(errno));
        ::close(fdsOutput[0]);
        ::close(fdsOutput[1]);
        return false;
    }
    // No signal handler of the program may run in the child before exec resets them.
    sigset_t all, previous;
    sigfillset(&all);
    ::pthread_sigmask(SIG_SETMASK, &all, &previous);
    const pid_t pidParent = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0)
        RunChild(strProgram.c_str(), args.data(), strFolder.c_str(),
                 m_pCgroup ? m_pCgroup->ProcsFile().c_str() : nullptr, fdsOutput[1], fdsError[1], pidParent);
    const int nForkError = errno;
    ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    ::close(fdsOutput[1]);
    ::close(fdsError[1]);
    if (pid < 0) {
        ::close(fdsOutput[0]);
        ::close(fdsError[0]);
        strError = QString::fromLocal8Bit(std::strerror(nForkError));
        return false;
    }
    // Set from both sides, so that the group exists before either goes on.
    ::setpgid(pid, pid);

    // The error pipe closes when exec succeeds; otherwise it brings the reason.
    int nChildError = 0;
    ssize_t nRead = 0;
    do
        nRead = ::read(fdsError[0], &nChildError, sizeof nChildError);
    while (nRead < 0 && errno == EINTR);
    ::close(fdsError[0]);
    if (nRead == ssize_t(sizeof nChildError)) {
        ::waitpid(pid, nullptr, 0);
        ::close(fdsOutput[0]);
        strError = QString::fromLocal8Bit(std::strerror(nChildError));
        m_pCgroup.reset();
        return false;
    }

    m_pid = pid;
    m_fdOutput = fdsOutput[0];
    ::fcntl(m_fdOutput, F_SETFL, ::fcntl(m_fdOutput, F_GETFL) | O_NONBLOCK);
    m_pOutputNotifier = new QSocketNotifier(qintptr(m_fdOutput), QSocketNotifier::Read, this);
    connect(m_pOutputNotifier, &QSocketNotifier::activated, this, &CAssemblerProcess::OnOutput);

    m_fdExit = PidfdOpen(pid);
    if (m_fdExit >= 0) {
        m_pExitNotifier = new QSocketNotifier(qintptr(m_fdExit), QSocketNotifier::Read, this);
        connect(m_pExitNotifier, &QSocketNotifier::activated, this, &CAssemblerProcess::OnExitPossible);
    } else {
        // A kernel without pidfds (before 5.3): the end is looked for now and then.
        m_pExitPoll = new QTimer(this);
        connect(m_pExitPoll, &QTimer::timeout, this, &CAssemblerProcess::OnExitPossible);
        m_pExitPoll->start(20);
    }
    return true;
}

QByteArray CAssemblerProcess::ReadAll()
{
    QByteArray output;
    output.swap(m_output);
    return output;
}

bool CAssemblerProcess::ReadPipe(size_t nMost)
{
    char buffer[65536];
    for (size_t nTotal = 0; nTotal < nMost;) {
        const ssize_t n = ::read(m_fdOutput, buffer, sizeof buffer);
        if (n > 0) {
            m_output.append(buffer, qsizetype(n));
            nTotal += size_t(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }
    return true;
}

void CAssemblerProcess::OnOutput()
{
    if (m_fdOutput < 0)
        return;
    const bool bOpen = ReadPipe(kMostReadAtOnce);
    if (!bOpen)
        ClosePipe();
    if (!m_output.isEmpty())
        emit readyRead();
}

void CAssemblerProcess::ClosePipe()
{
    delete m_pOutputNotifier;
    m_pOutputNotifier = nullptr;
    if (m_fdOutput >= 0)
        ::close(m_fdOutput);
    m_fdOutput = -1;
}

void CAssemblerProcess::OnExitPossible()
{
    if (m_pid <= 0)
        return;
    // Looked at without reaping: while it is a zombie its number still names its group and
    // its place in the tree.
    siginfo_t info{};
    int nWaited = 0;
    do
        nWaited = ::waitid(P_PID, id_t(m_pid), &info, WEXITED | WNOHANG | WNOWAIT);
    while (nWaited < 0 && errno == EINTR);
    if (nWaited == 0 && info.si_pid == 0)
        return;
    KillRest();
    int nStatus = 0;
    pid_t nReaped = 0;
    do
        nReaped = ::waitpid(m_pid, &nStatus, 0);
    while (nReaped < 0 && errno == EINTR);
    m_bCrashed = nReaped < 0 || WIFSIGNALED(nStatus);
    m_nExitCode = nReaped > 0 && WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : 0;
    m_pid = -1;
    delete m_pExitNotifier;
    m_pExitNotifier = nullptr;
    delete m_pExitPoll;
    m_pExitPoll = nullptr;
    if (m_fdExit >= 0)
        ::close(m_fdExit);
    m_fdExit = -1;
    // What it wrote before it ended is in the pipe. A process that escaped the kill (no cgroup,
    // a daemon in a session of its own) may keep the pipe open and go on writing, so only what
    // is there now, up to a bound, is read.
    if (m_fdOutput >= 0) {
        ReadPipe(kMostReadAtEnd);
        ClosePipe();
    }
    emit finished();
}

void CAssemblerProcess::Kill()
{
    if (m_pid <= 0)
        return;
    KillRest();
    ::kill(m_pid, SIGKILL);
}

void CAssemblerProcess::KillRest()
{
    if (m_pCgroup)
        m_pCgroup->KillAll();
    KillDescendantsOf(m_pid);
    ::kill(-m_pid, SIGKILL);
}
