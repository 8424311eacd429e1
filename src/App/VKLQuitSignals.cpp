/*
 * Carries signals from the handler to the main loop over a socket pair. onSignal writes one byte
 * to pipeFds[0] through writeFd, and the notifier on pipeFds[1] wakes readSignals, which calls the
 * quit callback for each byte. This state is file-wide because a signal handler gets no object,
 * and writeFd doubles as the mark that an instance is active.
 */
#include "VKLQuitSignals.h"

#include "Platform/Runtime/Logging.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr std::array<int, 3> quitSignals{SIGTERM, SIGINT, SIGHUP};

// The write end for the handler; -1 while no instance listens.
volatile sig_atomic_t writeFd = -1;
int pipeFds[2] = {-1, -1};
struct sigaction previous[quitSignals.size()];

void onSignal(int)
{
    // write may change errno, which the interrupted code could be about to read.
    const int saved = errno;
    const int fd = writeFd;
    if (fd >= 0) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
    }
    errno = saved;
}

} // namespace

VKLQuitSignals::VKLQuitSignals(std::function<void()> quit, QObject* parent)
    : QObject(parent)
    , m_quit(std::move(quit))
{
    if (!m_quit)
        m_quit = [] { QCoreApplication::quit(); };
    if (writeFd >= 0) {
        qCWarning(lcApp) << "the quit signals are handled already";
        return;
    }
    // Non-blocking, so a full buffer does not hang the handler, and the loop in readSignals ends
    // once the bytes are drained.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, pipeFds) != 0) {
        qCWarning(lcApp) << "no pipe for the quit signals:" << strerror(errno);
        return;
    }
    m_notifier = std::make_unique<QSocketNotifier>(pipeFds[1], QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &VKLQuitSignals::readSignals);
    writeFd = pipeFds[0];
    for (std::size_t i = 0; i < quitSignals.size(); ++i) {
        struct sigaction action = {};
        action.sa_handler = onSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        ::sigaction(quitSignals[i], &action, &previous[i]);
    }
    m_installed = true;
}

VKLQuitSignals::~VKLQuitSignals()
{
    if (!m_installed)
        return;
    // The old handlers return before the descriptors close, so a late signal does not write to a
    // closed or reused number.
    for (std::size_t i = 0; i < quitSignals.size(); ++i)
        ::sigaction(quitSignals[i], &previous[i], nullptr);
    writeFd = -1;
    m_notifier.reset();
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    pipeFds[0] = pipeFds[1] = -1;
}

void VKLQuitSignals::readSignals()
{
    char bytes[64];
    ssize_t count = 0;
    while ((count = ::read(pipeFds[1], bytes, sizeof bytes)) > 0) {
        for (ssize_t i = 0; i < count; ++i)
            m_quit();
    }
}
