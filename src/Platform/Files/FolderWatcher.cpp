#include "FolderWatcher.h"

#include "Platform/Files/FileName.h"
#include "Platform/Files/InotifyReader.h"
#include "Platform/Runtime/MainThread.h"
#include "Platform/Runtime/MainTurn.h"

#include <QLoggingCategory>
#include <QPointer>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/inotify.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcFolderWatcher, "tarnix.folderwatcher")

namespace platform {

namespace {

constexpr quint32 watchMask = IN_CREATE | IN_DELETE | IN_ATTRIB | IN_CLOSE_WRITE | IN_MOVED_FROM |
                              IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

// Reports are taken in slices while the main thread's turn lasts (MainTurn): a copy into a
// shown folder brings tens of thousands, each a change a view follows, and the rest waits for
// the next turn, after painting and input. Off the main thread a turn takes a fixed number.
constexpr size_t reportsPerSlice = 64;
constexpr size_t reportsPerTurn = 1024;

QString joined(const QString& folder, const QString& name)
{
    if (name.isEmpty())
        return folder;
    if (folder.endsWith(QLatin1Char('/')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

} // namespace

FolderWatcher::FolderWatcher(QObject* parent, size_t backlogLimit)
    : QObject(parent)
    , m_backlog(backlogLimit)
{
    m_inotify = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_inotify < 0)
        qCWarning(lcFolderWatcher, "inotify: %s", std::strerror(errno));
}

FolderWatcher::~FolderWatcher()
{
    m_reader.reset();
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
    if (!m_reader) {
        m_reader = std::make_unique<InotifyReader>(m_inotify, m_backlog, [this] {
            QMetaObject::invokeMethod(this, &FolderWatcher::takeReports, Qt::QueuedConnection);
        });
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

void FolderWatcher::takeReports()
{
    // A follower may give back the last hold on the watcher while it is told.
    const QPointer<FolderWatcher> alive(this);
    const bool inTurns = isMainThread();
    if (inTurns)
        MainTurn::open();
    size_t handled = 0;
    bool more = false;
    do {
        WatchReportBacklog::Taken taken = m_backlog.take(reportsPerSlice);
        if (taken.wasFull && m_reader)
            m_reader->wake();
        more = taken.more;
        for (const WatchReport& report : taken.reports) {
            handle(report);
            if (!alive)
                return;
        }
        handled += taken.reports.size();
    } while (more && (inTurns ? !MainTurn::spent() : handled < reportsPerTurn));
    if (more)
        QMetaObject::invokeMethod(this, &FolderWatcher::takeReports, Qt::QueuedConnection);
}

void FolderWatcher::handle(const WatchReport& report)
{
    switch (report.kind) {
    case WatchReport::Kind::eventsLost:
        Q_EMIT reloadNeeded();
        break;
    case WatchReport::Kind::watchEnded:
        forget(report.descriptor);
        break;
    case WatchReport::Kind::moved:
        handleMove(report);
        break;
    case WatchReport::Kind::changed:
        for (const QString& folder : foldersOf(report.descriptor))
            Q_EMIT changed(joined(folder, report.name));
        break;
    }
}

// A folder watched under several paths (links to one folder) pairs its paths in turn; a path
// left without a partner is a change.
void FolderWatcher::handleMove(const WatchReport& report)
{
    const QStringList from = foldersOf(report.descriptor);
    const QStringList to = foldersOf(report.toDescriptor);
    for (qsizetype i = 0; i < std::max(from.size(), to.size()); ++i) {
        if (i < from.size() && i < to.size())
            Q_EMIT moved(joined(from[i], report.name), joined(to[i], report.toName));
        else if (i < from.size())
            Q_EMIT changed(joined(from[i], report.name));
        else
            Q_EMIT changed(joined(to[i], report.toName));
    }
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
