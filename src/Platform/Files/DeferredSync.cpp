#include "DeferredSync.h"

#include "FileName.h"
#include "Platform/Runtime/SharedInstance.h"
#include "PosixCalls.h"

#include <QFileInfo>
#include <QRandomGenerator>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

SharedInstance<DeferredSync> g_shared;

void flush(const QByteArray& path, int flags, int (*call)(int))
{
    const posix::UniqueFd fd(::open(path.constData(), flags | O_CLOEXEC | O_NONBLOCK));
    if (fd.valid())
        (void)call(fd.get());
}

bool refuse(QString* error, int errnoValue)
{
    if (error)
        *error = QString::fromLocal8Bit(std::strerror(errnoValue));
    return false;
}

// The file `path` names, its symbolic links followed (a relative link from the folder it lies
// in): a user who keeps the file elsewhere and links to it wants that file changed, not the
// link replaced. A path that is no link, or leads nowhere yet, names itself. Empty, with the
// reason in `failure`, for a link that cannot be read or a loop.
QByteArray followLinks(QByteArray path, int& failure)
{
    constexpr int maxLinks = 40; // the kernel's own limit for one lookup
    for (int hop = 0; hop < maxLinks; ++hop) {
        struct stat facts {};
        if (::lstat(path.constData(), &facts) != 0 || !S_ISLNK(facts.st_mode))
            return path;
        QByteArray target(PATH_MAX, Qt::Uninitialized);
        const ssize_t length = ::readlink(path.constData(), target.data(), size_t(target.size()));
        if (length < 0 || length >= target.size()) {
            failure = length < 0 ? errno : ENAMETOOLONG;
            return {};
        }
        target.truncate(length);
        if (!target.startsWith('/'))
            target.prepend(path.left(path.lastIndexOf('/') + 1));
        path = target;
    }
    failure = ELOOP;
    return {};
}

} // namespace

DeferredSync& DeferredSync::shared()
{
    return g_shared.get();
}

void DeferredSync::syncLater(const QString& path)
{
    const QByteArray file = posix::encodePath(path);
    const QByteArray folder = posix::encodePath(QFileInfo(path).absolutePath());
    m_queue.async([this, file, folder] {
        std::function<void()> hook;
        {
            std::lock_guard lock(m_mutex);
            hook = m_hook;
        }
        if (hook)
            hook();
        flush(file, O_RDONLY, ::fdatasync);
        flush(folder, O_RDONLY | O_DIRECTORY, ::fsync);
    });
}

void DeferredSync::setHook(std::function<void()> hook)
{
    std::lock_guard lock(m_mutex);
    m_hook = std::move(hook);
}

bool replaceFileContents(const QString& path, const QByteArray& bytes, QString* error)
{
    int unfollowed = 0;
    const QByteArray target = followLinks(posix::encodePath(path), unfollowed);
    if (target.isEmpty())
        return refuse(error, unfollowed);
    // Short whatever the file's name, so a name of the longest length can still be replaced.
    const QByteArray stem =
        target.left(target.lastIndexOf('/') + 1) + QByteArrayLiteral(".tarnix-");
    // Made as a new file would be (0666 less the umask), unless the old one says otherwise.
    QByteArray temporary;
    posix::UniqueFd fd;
    for (int attempt = 0; attempt < 100 && !fd.valid(); ++attempt) {
        temporary = stem + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        fd = posix::UniqueFd(
            ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (!fd.valid() && errno != EEXIST)
            return refuse(error, errno);
    }
    if (!fd.valid())
        return refuse(error, EEXIST);
    int failure = posix::writeAll(fd.get(), bytes.constData(), bytes.size());
    struct stat old {};
    if (!failure && ::stat(target.constData(), &old) == 0 &&
        ::fchmod(fd.get(), old.st_mode & 07777) != 0)
        failure = errno;
    if (const int closed = fd.closeChecked(); !failure)
        failure = closed;
    if (!failure && ::rename(temporary.constData(), target.constData()) != 0)
        failure = errno;
    if (failure) {
        ::unlink(temporary.constData());
        return refuse(error, failure);
    }
    DeferredSync::shared().syncLater(decodeFileName(target));
    return true;
}

} // namespace platform
