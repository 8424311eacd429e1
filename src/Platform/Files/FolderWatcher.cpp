#include "FolderWatcher.h"

#include "Platform/Files/FileName.h"

#include <QLoggingCategory>
#include <QSocketNotifier>
#include <array>
#include <cerrno>
#include <cstring>
#include <sys/inotify.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcFolderWatcher, "tarnix.folderwatcher")

namespace platform {

namespace {

constexpr quint32 watchMask = IN_CREATE | IN_DELETE | IN_ATTRIB | IN_CLOSE_WRITE | IN_MOVED_FROM |
                              IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

// The two halves of a rename are queued one after the other, but a read may end between
// them; a half still alone after this long had no partner in a watched folder.
constexpr int pairingDelayMs = 50;

QString joined(const QString& folder, const QString& name)
{
    if (folder.endsWith(QLatin1Char('/')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

} // namespace

FolderWatcher::FolderWatcher(QObject* parent)
    : QObject(parent)
{
    m_pendingTimer.setSingleShot(true);
    m_pendingTimer.setInterval(pairingDelayMs);
    connect(&m_pendingTimer, &QTimer::timeout, this, &FolderWatcher::flushPendingMoves);
    m_inotify = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_inotify < 0) {
        qCWarning(lcFolderWatcher, "inotify: %s", std::strerror(errno));
        return;
    }
    m_notifier = std::make_unique<QSocketNotifier>(m_inotify, QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &FolderWatcher::readEvents);
}

FolderWatcher::~FolderWatcher()
{
    m_notifier.reset();
    if (m_inotify >= 0)
        ::close(m_inotify);
}

bool FolderWatcher::watch(const QString& folder)
{
    if (auto it = m_watches.find(folder); it != m_watches.end()) {
        ++it->count;
        return true;
    }
    if (m_inotify < 0)
        return false;
    const int descriptor =
        inotify_add_watch(m_inotify, encodeFileName(folder).constData(), watchMask);
    if (descriptor < 0) {
        if (errno == ENOSPC && !m_reportedLimit) {
            m_reportedLimit = true;
            qCWarning(lcFolderWatcher,
                      "The inotify watch limit is reached; %s and further folders are not "
                      "watched (raise fs.inotify.max_user_watches)",
                      qPrintable(folder));
        }
        return false;
    }
    m_watches.insert(folder, Watch{descriptor, 1});
    m_folders[descriptor].append(folder);
    return true;
}

void FolderWatcher::unwatch(const QString& folder)
{
    auto it = m_watches.find(folder);
    if (it == m_watches.end() || --it->count > 0)
        return;
    const int descriptor = it->descriptor;
    m_watches.erase(it);
    QStringList& folders = m_folders[descriptor];
    folders.removeAll(folder);
    if (folders.isEmpty()) {
        m_folders.remove(descriptor);
        inotify_rm_watch(m_inotify, descriptor);
    }
}

bool FolderWatcher::isWatching(const QString& folder) const
{
    return m_watches.contains(folder);
}

// One buffer per turn of the event loop: while another program writes thousands of files into
// a shown folder the events never run dry, and reading until they did held the main thread for
// as long as the writing went on. What is left keeps the descriptor readable, so the notifier
// calls again on the next turn, after painting and input.
void FolderWatcher::readEvents()
{
    alignas(inotify_event) std::array<char, 64 * 1024> buffer;
    const ssize_t length = ::read(m_inotify, buffer.data(), buffer.size());
    for (ssize_t offset = 0; offset < length;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + offset);
        const QString name = event->len ? decodeFileName(event->name) : QString();
        handleEvent(event->wd, event->mask, event->cookie, name);
        offset += ssize_t(sizeof(inotify_event) + event->len);
    }
    if (!m_pendingMoves.isEmpty() && !m_pendingTimer.isActive())
        m_pendingTimer.start();
}

void FolderWatcher::handleEvent(int descriptor, quint32 mask, quint32 cookie, const QString& name)
{
    if (mask & IN_Q_OVERFLOW) {
        m_pendingMoves.clear();
        Q_EMIT reloadNeeded();
        return;
    }
    if (mask & IN_IGNORED) {
        forget(descriptor);
        return;
    }
    for (const QString& folder : foldersOf(descriptor)) {
        const QString path = name.isEmpty() ? folder : joined(folder, name);
        if (mask & IN_MOVED_FROM)
            m_pendingMoves.append(PendingMove{cookie, path});
        else if (mask & IN_MOVED_TO)
            movedTo(cookie, path);
        else
            Q_EMIT changed(path);
    }
}

void FolderWatcher::movedTo(quint32 cookie, const QString& path)
{
    for (qsizetype i = 0; i < m_pendingMoves.size(); ++i) {
        if (m_pendingMoves[i].cookie == cookie) {
            const QString from = m_pendingMoves.takeAt(i).path;
            Q_EMIT moved(from, path);
            return;
        }
    }
    Q_EMIT changed(path);
}

void FolderWatcher::flushPendingMoves()
{
    const QList<PendingMove> alone = std::exchange(m_pendingMoves, {});
    for (const PendingMove& move : alone)
        Q_EMIT changed(move.path);
}

QStringList FolderWatcher::foldersOf(int descriptor) const
{
    return m_folders.value(descriptor);
}

// The kernel dropped the watch (the folder is gone or on an unmounted volume); a later watch
// of the same path must make a new one.
void FolderWatcher::forget(int descriptor)
{
    for (const QString& folder : m_folders.take(descriptor))
        m_watches.remove(folder);
}

} // namespace platform
