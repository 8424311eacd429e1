#include "InotifyReader.h"

#include "Platform/Files/FileName.h"

#include <QLoggingCategory>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcInotifyReader, "tarnix.folderwatcher")

namespace platform {

namespace {

// The two halves of a rename are queued one after the other, but a read may end between them;
// a half still alone after this long had no partner in a watched folder.
constexpr std::chrono::milliseconds pairingDelay(50);
// How long events may gather after a read that brought some. Read as they came, a burst of
// thousands of changes (our own put back of a big Trash, a copy) woke the reader every few
// events, and each wake-up cost the thread making the changes a call into the scheduler of
// another processor; gathered, a read takes hundreds at once. A reader that sleeps is woken
// by the first event as before, and the kernel's queue holds far more than gathers meanwhile.
constexpr int gatheringMs = 4;

} // namespace

InotifyReader::InotifyReader(int inotify, WatchReportBacklog& backlog, std::function<void()> tell)
    : m_inotify(inotify)
    , m_backlog(backlog)
    , m_tell(std::move(tell))
{
    m_wake = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (m_wake < 0) {
        qCWarning(lcInotifyReader, "eventfd: %s", std::strerror(errno));
        return;
    }
    m_thread = std::thread([this] {
        pthread_setname_np(pthread_self(), "tarnix.watch");
        run();
    });
}

InotifyReader::~InotifyReader()
{
    m_stopping = true;
    wake();
    if (m_thread.joinable())
        m_thread.join();
    if (m_wake >= 0)
        ::close(m_wake);
}

void InotifyReader::wake()
{
    if (m_wake < 0)
        return;
    const quint64 one = 1;
    [[maybe_unused]] const ssize_t written = ::write(m_wake, &one, sizeof one);
}

void InotifyReader::run()
{
    while (!m_stopping) {
        // A full backlog is left alone until the taker makes room: the events wait in the
        // kernel's queue meanwhile.
        std::array<pollfd, 2> fds{
            {{m_wake, POLLIN, 0}, {m_inotify, short(m_backlog.full() ? 0 : POLLIN), 0}}};
        const int ready = ::poll(fds.data(), fds.size(), msUntilNextDue());
        if (ready < 0 && errno != EINTR) {
            qCWarning(lcInotifyReader, "poll: %s", std::strerror(errno));
            return;
        }
        if (fds[0].revents & POLLIN) {
            quint64 count = 0;
            [[maybe_unused]] const ssize_t read = ::read(m_wake, &count, sizeof count);
        }
        if (fds[1].revents & POLLIN) {
            readOnce();
            letEventsGather();
        }
        std::vector<WatchReport> alone;
        flushDueHalves(alone);
        deliver(std::move(alone));
    }
}

void InotifyReader::letEventsGather()
{
    // Only a stop ends the wait early; the wake-up it reads is seen again by the next poll.
    pollfd wake{m_wake, POLLIN, 0};
    [[maybe_unused]] const int ready = ::poll(&wake, 1, gatheringMs);
}

int InotifyReader::msUntilNextDue() const
{
    if (m_halves.empty())
        return -1;
    // Each half falls due the same while after it was read: the first is the next.
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(m_halves.front().due - Clock::now());
    return int(std::max<qint64>(0, left.count()));
}

void InotifyReader::readOnce()
{
    alignas(inotify_event) std::array<char, 64 * 1024> buffer;
    const ssize_t length = ::read(m_inotify, buffer.data(), buffer.size());
    std::vector<WatchReport> reports;
    for (ssize_t offset = 0; offset < length;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + offset);
        const QString name = event->len ? decodeFileName(event->name) : QString();
        readEvent(event->wd, event->mask, event->cookie, name, reports);
        offset += ssize_t(sizeof(inotify_event) + event->len);
    }
    deliver(std::move(reports));
}

void InotifyReader::readEvent(int descriptor, quint32 mask, quint32 cookie, const QString& name,
                              std::vector<WatchReport>& reports)
{
    using Kind = WatchReport::Kind;
    if (mask & IN_Q_OVERFLOW) {
        m_halves.clear();
        reports.push_back({.kind = Kind::eventsLost});
    } else if (mask & IN_IGNORED) {
        reports.push_back({.kind = Kind::watchEnded, .descriptor = descriptor});
    } else if (mask & IN_MOVED_FROM) {
        m_halves.push_back({cookie, descriptor, name, Clock::now() + pairingDelay});
    } else if (mask & IN_MOVED_TO) {
        moveEnded(cookie, descriptor, name, reports);
    } else {
        reports.push_back({.kind = Kind::changed, .descriptor = descriptor, .name = name});
    }
}

void InotifyReader::moveEnded(quint32 cookie, int descriptor, const QString& name,
                              std::vector<WatchReport>& reports)
{
    // The other half was most often read just before.
    const auto newestFirst =
        std::find_if(m_halves.rbegin(), m_halves.rend(),
                     [cookie](const HalfMove& held) { return held.cookie == cookie; });
    if (newestFirst == m_halves.rend()) {
        reports.push_back(
            {.kind = WatchReport::Kind::changed, .descriptor = descriptor, .name = name});
        return;
    }
    const auto half = std::prev(newestFirst.base());
    reports.push_back(
        {WatchReport::Kind::moved, half->descriptor, std::move(half->name), descriptor, name});
    m_halves.erase(half);
}

void InotifyReader::flushDueHalves(std::vector<WatchReport>& reports)
{
    const auto now = Clock::now();
    while (!m_halves.empty() && m_halves.front().due <= now) {
        HalfMove& half = m_halves.front();
        reports.push_back({.kind = WatchReport::Kind::changed,
                           .descriptor = half.descriptor,
                           .name = std::move(half.name)});
        m_halves.pop_front();
    }
}

void InotifyReader::deliver(std::vector<WatchReport> reports)
{
    if (!reports.empty() && m_backlog.append(std::move(reports)))
        m_tell();
}

} // namespace platform
