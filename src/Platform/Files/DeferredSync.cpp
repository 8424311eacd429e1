#include "DeferredSync.h"

#include "FileName.h"
#include "Platform/Runtime/SharedInstance.h"
#include "PosixCalls.h"

#include <QFileInfo>
#include <QRandomGenerator>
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
    const QFileInfo info(path);
    const QByteArray target = posix::encodePath(path);
    // Short whatever the file's name, so a name of the longest length can still be replaced.
    const QByteArray stem = posix::encodePath(info.absolutePath() + QStringLiteral("/.tarnix-"));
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
    DeferredSync::shared().syncLater(path);
    return true;
}

} // namespace platform
