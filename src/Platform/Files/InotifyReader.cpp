#include "InotifyReader.h"

#include "Platform/Files/FileName.h"

#include <QLoggingCategory>
#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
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
constexpr size_t readSize = 64 * 1024;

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
        // A read that filled its buffer left more behind: gathering then would only let the
        // kernel's queue fill up (a fast copy into a watched folder makes it overflow, and the
        // view must read the whole folder again).
        if (fds[1].revents & POLLIN && !readOnce())
            letEventsGather();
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

bool InotifyReader::readOnce()
{
    alignas(inotify_event) std::array<char, readSize> buffer;
    const ssize_t length = ::read(m_inotify, buffer.data(), buffer.size());
    std::vector<WatchReport> reports;
    m_fileMoveAt.reset();
    for (ssize_t offset = 0; offset < length;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + offset);
        const QString name = event->len ? decodeFileName(event->name) : QString();
        readEvent(event->wd, event->mask, event->cookie, name, reports);
        offset += ssize_t(sizeof(inotify_event) + event->len);
    }
    deliver(std::move(reports));
    // The kernel hands out whole events only: a read that left no room for the longest is full.
    return length > ssize_t(readSize - sizeof(inotify_event) - NAME_MAX - 1);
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
        moveEnded(cookie, descriptor, name, (mask & IN_ISDIR) != 0, reports);
    } else {
        reports.push_back({.kind = Kind::changed, .descriptor = descriptor, .name = name});
    }
}

void InotifyReader::moveEnded(quint32 cookie, int descriptor, const QString& name, bool isFolder,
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
    WatchReport move{WatchReport::Kind::moved, half->descriptor, std::move(half->name), descriptor,
                     name};
    m_halves.erase(half);
    // Two files that traded names (an exchange: a copy taking its name from its placeholder)
    // come as a move and its reverse. Told as moves, a view would follow each name to the
    // other and back; both files simply changed, and as changes the reports merge with the
    // others of the same names while they wait.
    if (!isFolder && m_fileMoveAt == reports.size() - 1 && undoesLastMove(move, reports)) {
        WatchReport& last = reports.back();
        last = {.kind = WatchReport::Kind::changed,
                .descriptor = last.descriptor,
                .name = std::move(last.name)};
        reports.push_back({.kind = WatchReport::Kind::changed,
                           .descriptor = move.descriptor,
                           .name = std::move(move.name)});
        m_fileMoveAt.reset();
        return;
    }
    reports.push_back(std::move(move));
    if (isFolder)
        m_fileMoveAt.reset();
    else
        m_fileMoveAt = reports.size() - 1;
}

bool InotifyReader::undoesLastMove(const WatchReport& move, const std::vector<WatchReport>& reports)
{
    if (reports.empty() || reports.back().kind != WatchReport::Kind::moved)
        return false;
    const WatchReport& last = reports.back();
    return last.descriptor == move.toDescriptor && last.name == move.toName &&
           last.toDescriptor == move.descriptor && last.toName == move.name;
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
