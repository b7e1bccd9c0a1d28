// The self-pipe behind CQuitSignals.
#include "app/QuitSignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kQuitSignals[] = {SIGTERM, SIGINT, SIGHUP};

int s_fdsPipe[2] = {-1, -1};
volatile sig_atomic_t s_bPending = 0;

void OnSignal(int nSignal)
{
    // A second signal before the event loop took the first: the loop is stuck (or a modal
    // question in a nested loop never returns), so the program ends the default way. The
    // assembler then dies by its PR_SET_PDEATHSIG.
    if (s_bPending) {
        ::signal(nSignal, SIG_DFL);
        ::raise(nSignal);
        return;
    }
    s_bPending = 1;
    const int nSaved = errno;
    const unsigned char byte = static_cast<unsigned char>(nSignal);
    [[maybe_unused]] const ssize_t n = ::write(s_fdsPipe[1], &byte, 1);
    errno = nSaved;
}

}  // namespace

CQuitSignals::CQuitSignals(std::function<void(int)> onSignal, QObject* pParent)
    : QObject(pParent), m_onSignal(std::move(onSignal))
{
    if (::pipe2(s_fdsPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    m_pNotifier = new QSocketNotifier(qintptr(s_fdsPipe[0]), QSocketNotifier::Read, this);
    connect(m_pNotifier, &QSocketNotifier::activated, this, &CQuitSignals::OnReadable);
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int nSignal : kQuitSignals)
        ::sigaction(nSignal, &action, nullptr);
}

CQuitSignals::~CQuitSignals()
{
    for (const int nSignal : kQuitSignals)
        ::signal(nSignal, SIG_DFL);
    delete m_pNotifier;
    for (int& fd : s_fdsPipe) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
    s_bPending = 0;
}

void CQuitSignals::OnReadable()
{
    unsigned char byte = 0;
    if (::read(s_fdsPipe[0], &byte, 1) != 1)
        return;
    if (m_onSignal)
        m_onSignal(int(byte));
}
