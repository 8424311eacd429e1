#include "TrashExpunge.h"

#include "Platform/Runtime/SharedInstance.h"
#include "Platform/Runtime/WorkerPool.h"
#include "PosixCalls.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

// A folder of the user's own, opened without following a link in its place; -1 otherwise.
int openOwnFolder(int at, const char* name)
{
    const int fd = ::openat(at, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat facts {};
    if (fd >= 0 && ::fstat(fd, &facts) == 0 && facts.st_uid == ::getuid())
        return fd;
    if (fd >= 0)
        ::close(fd);
    return -1;
}

std::vector<QByteArray> namesIn(int folder)
{
    std::vector<QByteArray> names;
    const int copy = ::dup(folder);
    DIR* dir = copy >= 0 ? ::fdopendir(copy) : nullptr;
    if (!dir) {
        if (copy >= 0)
            ::close(copy);
        return names;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names.push_back(name);
    }
    ::closedir(dir);
    return names;
}

// Removes what lies in the folder, the folders in it with their contents; a folder that cannot
// be read is made readable first, as its owner may.
void removeContents(int folder, const std::atomic<bool>& stop)
{
    for (const QByteArray& name : namesIn(folder)) {
        if (stop)
            return;
        if (::unlinkat(folder, name.constData(), 0) == 0 || errno != EISDIR)
            continue;
        const posix::UniqueFd inner(openOwnFolder(folder, name.constData()));
        if (!inner.valid())
            continue;
        ::fchmod(inner.get(), 0700);
        removeContents(inner.get(), stop);
        if (!stop)
            ::unlinkat(folder, name.constData(), AT_REMOVEDIR);
    }
}

} // namespace

TrashExpunge& TrashExpunge::shared()
{
    static SharedInstance<TrashExpunge> instance;
    return instance.get();
}

TrashExpunge::TrashExpunge()
    // One thread: the removals wait on the disk, and the user's own work comes first there.
    : m_pool(std::make_unique<WorkerPool>(QStringLiteral("tarnix.expunge"), 1))
{}

TrashExpunge::~TrashExpunge()
{
    m_pool->join();
}

QString TrashExpunge::holdingFolderOf(const QString& trashFolder)
{
    return trashFolder + QStringLiteral("/expunged");
}

int TrashExpunge::openHoldingFolder(const QString& trashFolder, const QByteArray& part)
{
    const QByteArray path = posix::encodePath(holdingFolderOf(trashFolder));
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return -1;
    const posix::UniqueFd holding(openOwnFolder(AT_FDCWD, path.constData()));
    if (!holding.valid() ||
        (::mkdirat(holding.get(), part.constData(), 0700) != 0 && errno != EEXIST))
        return -1;
    return openOwnFolder(holding.get(), part.constData());
}

void TrashExpunge::emptyLater(const QStringList& trashFolders)
{
    for (const QString& folder : trashFolders) {
        {
            const std::lock_guard guard(m_lock);
            if (m_stopped || m_waiting.contains(folder))
                continue;
            m_waiting.insert(folder);
        }
        m_pool->run([this, folder] { emptyWaiting(folder); });
    }
}

void TrashExpunge::stop()
{
    const std::lock_guard guard(m_lock);
    m_stopped = true;
}

void TrashExpunge::emptyWaiting(const QString& trashFolder)
{
    {
        // Taken off before the folder is read: what arrives from here on is read by the next.
        const std::lock_guard guard(m_lock);
        m_waiting.remove(trashFolder);
    }
    empty(trashFolder, m_stopped);
}

void TrashExpunge::empty(const QString& trashFolder, const std::atomic<bool>& stop)
{
    const QByteArray path = posix::encodePath(holdingFolderOf(trashFolder));
    const posix::UniqueFd folder(openOwnFolder(AT_FDCWD, path.constData()));
    if (folder.valid())
        removeContents(folder.get(), stop);
}

} // namespace platform
