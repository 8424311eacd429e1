/*
 * Reads file contents in two ways: in chunks from a descriptor that a FileReader keeps open, and
 * whole, for small files, through readSmallFile. The first reports failure by throwing FileError;
 * the second returns nullopt with an optional reason, so its callers need no exception handling.
 */
#include "FileReader.h"

#include "FileError.h"
#include "FileSystem.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

namespace platform {

FileReader::FileReader(const FileSystem& fileSystem, QString path, posix::UniqueFd fd,
                       const FileAttributes& attributes, bool holesPossible)
    : m_fileSystem(fileSystem)
    , m_path(std::move(path))
    , m_fd(std::move(fd))
    , m_attributes(attributes)
    , m_holesPossible(holesPossible)
{}

QByteArray FileReader::read(qint64 maxSize)
{
    QByteArray buffer(maxSize, Qt::Uninitialized);
    // An injected fault takes the place of the real read and then follows the same error path.
    int error = m_fileSystem.injectedFault(FileSystem::Step::read, m_path);
    const qint64 got = error ? -1 : posix::readFull(m_fd.get(), buffer.data(), maxSize, error);
    if (got < 0)
        throw FileError::fromErrno(error, m_path, quotedAction("Could not read “%1”", m_path));
    buffer.truncate(got);
    return buffer;
}

namespace {

std::nullopt_t refuse(QString* error, const QString& reason)
{
    if (error)
        *error = reason;
    return std::nullopt;
}

QString sizeText(qint64 bytes)
{
    // Whole multiples of 1048576 are shown in MB: 2097152 gives “2 MB”, 1000 gives “1000 bytes”.
    return bytes % (1 << 20) == 0 ? QStringLiteral("%1 MB").arg(bytes >> 20)
                                  : QStringLiteral("%1 bytes").arg(bytes);
}

} // namespace

std::optional<QByteArray> readSmallFile(const QString& path, qint64 maxSize, QString* error,
                                        struct stat* statOut)
{
    // O_NONBLOCK keeps the open from waiting on a FIFO that has no writer, and O_NOCTTY keeps a
    // terminal from becoming the controlling one. The type is checked afterwards on the open
    // descriptor, so the item examined is the one read even if the path is renamed meanwhile.
    posix::UniqueFd fd(
        ::open(posix::encodePath(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!fd.valid())
        return refuse(error, QString::fromLocal8Bit(std::strerror(errno)));
    struct stat facts {};
    if (::fstat(fd.get(), &facts) != 0)
        return refuse(error, QString::fromLocal8Bit(std::strerror(errno)));
    if (!S_ISREG(facts.st_mode))
        return refuse(error, QStringLiteral("it is not a regular file"));
    if (facts.st_size > maxSize)
        return refuse(error, QStringLiteral("it is larger than %1").arg(sizeText(maxSize)));
    // One byte more than the size tells a file that grows while it is read.
    QByteArray bytes(qsizetype(facts.st_size) + 1, Qt::Uninitialized);
    int readError = 0;
    const qint64 got = posix::readFull(fd.get(), bytes.data(), bytes.size(), readError);
    if (got < 0)
        return refuse(error, QString::fromLocal8Bit(std::strerror(readError)));
    if (got > facts.st_size)
        return refuse(error, QStringLiteral("it changed while it was read"));
    // A file that shrank since fstat is accepted with the bytes that were left.
    bytes.truncate(got);
    // Filled only on success, with the facts taken before the read, so st_size can exceed the size
    // of the returned bytes.
    if (statOut)
        *statOut = facts;
    return bytes;
}

} // namespace platform
