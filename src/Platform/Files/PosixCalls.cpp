#include "PosixCalls.h"

#include "Platform/Files/FileName.h"

#include <QFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::posix {

QByteArray encodePath(const QString& path)
{
    return platform::encodeFileName(path);
}

UniqueFd::~UniqueFd()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept
{
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = other.release();
    }
    return *this;
}

int UniqueFd::release()
{
    const int fd = m_fd;
    m_fd = -1;
    return fd;
}

int UniqueFd::closeChecked()
{
    const int fd = release();
    if (fd < 0)
        return 0;
    // Linux releases the descriptor even when close reports EINTR, so it is never repeated.
    return ::close(fd) == 0 || errno == EINTR ? 0 : errno;
}

namespace {

int moveFileByLink(const char* from, const char* to)
{
    if (::linkat(AT_FDCWD, from, AT_FDCWD, to, 0) != 0)
        return errno == EPERM ? EOPNOTSUPP : errno; // EPERM: the file system has no hard links
    if (::unlink(from) != 0) {
        const int error = errno;
        ::unlink(to);
        return error;
    }
    return 0;
}

int moveFolderOverClaim(const char* from, const char* to)
{
    if (::mkdir(to, 0700) != 0)
        return errno;
    // rename may replace only an empty folder, and this one is ours; should anything appear
    // in it meanwhile, rename fails with ENOTEMPTY and nothing is lost.
    if (::rename(from, to) != 0) {
        const int error = errno;
        ::rmdir(to);
        return error;
    }
    return 0;
}

} // namespace

int renameNoReplace(const QByteArray& from, const QByteArray& to, int simulatedError)
{
    if (!simulatedError &&
        ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    const int error = simulatedError ? simulatedError : errno;
    if (error != EINVAL && error != ENOSYS)
        return error;
    struct stat facts {};
    if (::lstat(from.constData(), &facts) != 0)
        return errno;
    return S_ISDIR(facts.st_mode) ? moveFolderOverClaim(from.constData(), to.constData())
                                  : moveFileByLink(from.constData(), to.constData());
}

int renameExchange(const QByteArray& a, const QByteArray& b)
{
    if (::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_EXCHANGE) == 0)
        return 0;
    return errno == EINVAL || errno == ENOSYS ? EOPNOTSUPP : errno;
}

int writeAll(int fd, const char* data, qint64 size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(size));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (written == 0)
            return EIO;
        data += written;
        size -= written;
    }
    return 0;
}

qint64 readFull(int fd, char* buffer, qint64 size, int& error)
{
    qint64 total = 0;
    while (total < size) {
        const ssize_t got = ::read(fd, buffer + total, static_cast<size_t>(size - total));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            error = errno;
            return -1;
        }
        if (got == 0)
            break;
        total += got;
    }
    return total;
}

mode_t currentUmask()
{
    // umask() can only be read by setting it, which would race with other threads; the kernel
    // shows it in /proc instead.
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        while (!status.atEnd()) {
            const QByteArray line = status.readLine();
            if (line.startsWith("Umask:")) {
                bool ok = false;
                const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok)
                    return static_cast<mode_t>(mask);
            }
        }
    }
    return 022;
}

} // namespace platform::posix
