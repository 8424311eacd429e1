#include "PosixCalls.h"

#include "Platform/Files/FileName.h"

#include <QFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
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
    // EINVAL also answers a folder moved into itself; only a refused flag takes the fallback,
    // which would otherwise claim a name inside the source first.
    if (!S_ISDIR(facts.st_mode))
        return moveFileByLink(from.constData(), to.constData());
    if (error == EINVAL && wouldLieInside(to, facts.st_dev, facts.st_ino))
        return EINVAL;
    return moveFolderOverClaim(from.constData(), to.constData());
}

bool wouldLieInside(const QByteArray& path, dev_t device, ino_t inode)
{
    QByteArray parent = path;
    while (parent.size() > 1 && parent.endsWith('/'))
        parent.chop(1);
    const qsizetype slash = parent.lastIndexOf('/');
    parent = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : parent.left(slash);
    UniqueFd folder(::open(parent.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    // Bounded: a file system whose ".." never reaches a root must not hang the walk.
    for (int depth = 0; folder.valid() && depth < 4096; ++depth) {
        struct stat here {};
        if (::fstat(folder.get(), &here) != 0)
            return false;
        if (here.st_dev == device && here.st_ino == inode)
            return true;
        UniqueFd above(::openat(folder.get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
        struct stat up {};
        if (!above.valid() || ::fstat(above.get(), &up) != 0 ||
            (up.st_dev == here.st_dev && up.st_ino == here.st_ino))
            return false;
        folder = std::move(above);
    }
    return false;
}

int renameExchange(const QByteArray& a, const QByteArray& b)
{
    if (::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_EXCHANGE) == 0)
        return 0;
    return errno == EINVAL || errno == ENOSYS ? EOPNOTSUPP : errno;
}

namespace {

// Repeats a read or write (`call` with the count done so far) until `size` bytes went through
// or it reached the end of the file; the count, or -1 with `error` set.
template <typename Call> qint64 untilComplete(qint64 size, int& error, const Call& call)
{
    qint64 done = 0;
    while (done < size) {
        const ssize_t got = call(done);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            error = errno;
            return -1;
        }
        if (got == 0)
            break;
        done += got;
    }
    return done;
}

int writeResult(qint64 done, qint64 size, int error)
{
    return done < 0 ? error : done < size ? EIO : 0;
}

} // namespace

int writeAll(int fd, const char* data, qint64 size)
{
    int error = 0;
    const qint64 done = untilComplete(size, error, [&](qint64 written) {
        return ::write(fd, data + written, size_t(size - written));
    });
    return writeResult(done, size, error);
}

int writeAllAt(int fd, const char* data, qint64 size, qint64 offset)
{
    int error = 0;
    const qint64 done = untilComplete(size, error, [&](qint64 written) {
        return ::pwrite(fd, data + written, size_t(size - written), offset + written);
    });
    return writeResult(done, size, error);
}

qint64 readFull(int fd, char* buffer, qint64 size, int& error)
{
    return untilComplete(size, error,
                         [&](qint64 got) { return ::read(fd, buffer + got, size_t(size - got)); });
}

qint64 readFullAt(int fd, char* buffer, qint64 size, qint64 offset, int& error)
{
    return untilComplete(size, error, [&](qint64 got) {
        return ::pread(fd, buffer + got, size_t(size - got), offset + got);
    });
}

namespace {

bool holdsNoAttributes(int error)
{
    return error == ENOTSUP || error == EOPNOTSUPP || error == ENOSYS;
}

// Reads a variable-length answer (a list of names, a value): one call into a buffer that
// nearly always suffices, else by asking for its size first, repeated when it grew in between.
// 0 or errno.
template <typename Read> int readSized(const Read& read, QByteArray& into)
{
    char small[1024];
    const ssize_t first = read(small, sizeof small);
    if (first >= 0) {
        into = QByteArray(small, qsizetype(first));
        return 0;
    }
    if (errno != ERANGE)
        return errno;
    for (;;) {
        const ssize_t size = read(nullptr, 0);
        if (size < 0)
            return errno;
        into.resize(size);
        const ssize_t got = read(into.data(), size_t(size));
        if (got >= 0) {
            into.truncate(got);
            return 0;
        }
        if (errno != ERANGE)
            return errno;
    }
}

template <typename List, typename Get, typename Set>
int copyUserAttributesWith(const List& list, const Get& get, const Set& set, int simulatedError)
{
    QByteArray names;
    if (const int error = readSized(list, names))
        return holdsNoAttributes(error) ? 0 : error;
    for (const QByteArray& name : names.split('\0')) {
        if (!name.startsWith("user."))
            continue;
        QByteArray value;
        const int readError = readSized(
            [&](char* buffer, size_t size) { return get(name.constData(), buffer, size); }, value);
        if (readError == ENODATA)
            continue; // removed meanwhile
        if (readError)
            return readError;
        int error = simulatedError;
        if (!error && set(name.constData(), value.constData(), size_t(value.size())) != 0)
            error = errno;
        if (holdsNoAttributes(error))
            return 0;
        if (error)
            return error;
    }
    return 0;
}

} // namespace

int copyUserAttributes(int from, int to, int simulatedError)
{
    return copyUserAttributesWith(
        [from](char* buffer, size_t size) { return ::flistxattr(from, buffer, size); },
        [from](const char* name, char* buffer, size_t size) {
            return ::fgetxattr(from, name, buffer, size);
        },
        [to](const char* name, const char* value, size_t size) {
            return ::fsetxattr(to, name, value, size, 0);
        },
        simulatedError);
}

int copyUserAttributes(const QByteArray& from, const QByteArray& to, int simulatedError)
{
    return copyUserAttributesWith(
        [&from](char* buffer, size_t size) { return ::llistxattr(from.constData(), buffer, size); },
        [&from](const char* name, char* buffer, size_t size) {
            return ::lgetxattr(from.constData(), name, buffer, size);
        },
        [&to](const char* name, const char* value, size_t size) {
            return ::lsetxattr(to.constData(), name, value, size, 0);
        },
        simulatedError);
}

bool attributeRefused(int error)
{
    return error == EPERM || error == EACCES || error == EOPNOTSUPP || error == ENOTSUP ||
           error == ENOSYS;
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
