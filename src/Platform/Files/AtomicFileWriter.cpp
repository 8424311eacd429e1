#include "AtomicFileWriter.h"

#include "FileError.h"
#include "FileReader.h"
#include "FileSystem.h"

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

AtomicFileWriter::AtomicFileWriter(const FileSystem& fileSystem, QString target,
                                   QString temporaryPath, posix::UniqueFd fd)
    : m_fileSystem(fileSystem)
    , m_target(std::move(target))
    , m_temporaryPath(std::move(temporaryPath))
    , m_fd(std::move(fd))
{}

AtomicFileWriter::~AtomicFileWriter()
{
    discard();
}

void AtomicFileWriter::discard()
{
    if (!m_open)
        return;
    m_open = false;
    m_fd.closeChecked();
    ::unlink(posix::encodePath(m_temporaryPath).constData());
}

void AtomicFileWriter::fail(int error, const QString& action)
{
    discard();
    throw FileError::fromErrno(error, m_target, action);
}

void AtomicFileWriter::write(const char* data, qint64 size)
{
    if (!m_open)
        throw FileError(FileErrorCode::other, EBADF, m_target,
                        quotedAction("Could not write “%1”: the file is closed.", m_target));
    int error = m_fileSystem.injectedFault(FileSystem::Step::write, m_target);
    if (!error)
        error = posix::writeAll(m_fd.get(), data, size);
    if (error)
        fail(error, quotedAction("Could not write “%1”", m_target));
}

namespace {

// Errors after which the kernel's copy is not available for this pair of files, while
// read and write still are.
bool kernelCopyUnavailable(int error)
{
    return error == EXDEV || error == EINVAL || error == ENOSYS || error == EOPNOTSUPP ||
           error == ENOTSUP;
}

} // namespace

qint64 AtomicFileWriter::copyFrom(FileReader& reader, qint64 maxSize)
{
    if (!m_open)
        throw FileError(FileErrorCode::other, EBADF, m_target,
                        quotedAction("Could not write “%1”: the file is closed.", m_target));
    if (const int error = m_fileSystem.injectedFault(FileSystem::Step::read, reader.path())) {
        discard();
        throw FileError::fromErrno(error, reader.path(),
                                   quotedAction("Could not read “%1”", reader.path()));
    }
    if (const int error = m_fileSystem.injectedFault(FileSystem::Step::write, m_target))
        fail(error, quotedAction("Could not write “%1”", m_target));

    qint64 copied = 0;
    while (copied < maxSize && m_kernelCopy) {
        const ssize_t got = ::copy_file_range(reader.descriptor(), nullptr, m_fd.get(), nullptr,
                                              size_t(maxSize - copied), 0);
        if (got > 0) {
            copied += got;
            continue;
        }
        if (got == 0)
            return copied;
        if (errno == EINTR)
            continue;
        if (!kernelCopyUnavailable(errno))
            fail(errno, quotedAction("Could not copy “%1” to “%2”", reader.path(), m_target));
        m_kernelCopy = false;
    }
    if (copied == maxSize)
        return copied;
    // Both descriptors share their offsets with the kernel's copy, so read and write go on
    // exactly where it stopped.
    const qint64 wanted = maxSize - copied;
    if (m_buffer.size() < wanted)
        m_buffer.resize(wanted);
    int error = 0;
    const qint64 got = posix::readFull(reader.descriptor(), m_buffer.data(), wanted, error);
    if (got < 0) {
        discard();
        throw FileError::fromErrno(error, reader.path(),
                                   quotedAction("Could not read “%1”", reader.path()));
    }
    if (const int writeError = posix::writeAll(m_fd.get(), m_buffer.constData(), got))
        fail(writeError, quotedAction("Could not write “%1”", m_target));
    return copied + got;
}

void AtomicFileWriter::finishWriting(const std::optional<FileAttributes>& attributes)
{
    if (!m_open)
        throw FileError(FileErrorCode::other, EBADF, m_target,
                        quotedAction("Could not write “%1”: the file is closed.", m_target));
    const int fd = m_fd.get();
    if (attributes) {
        // Owner first: changing it clears set-user-ID bits that the mode below restores. It is
        // kept only where the user may give the file away (as root).
        if (::fchown(fd, attributes->owner, attributes->group) != 0)
            (void)::fchown(fd, static_cast<uid_t>(-1), attributes->group);
        if (::fchmod(fd, attributes->permissions()) != 0)
            fail(errno, quotedAction("Could not set the attributes of “%1”", m_target));
        const timespec times[2] = {attributes->accessTime, attributes->modificationTime};
        if (::futimens(fd, times) != 0)
            fail(errno, quotedAction("Could not set the attributes of “%1”", m_target));
    } else if (::fchmod(fd, 0666 & ~posix::currentUmask()) != 0) {
        fail(errno, quotedAction("Could not set the attributes of “%1”", m_target));
    }
    if (const int error = m_fd.closeChecked())
        fail(error, quotedAction("Could not write “%1”", m_target));
}

void AtomicFileWriter::commit(const std::optional<FileAttributes>& attributes, Existing existing)
{
    finishWriting(attributes);
    const QByteArray from = posix::encodePath(m_temporaryPath);
    const QByteArray to = posix::encodePath(m_target);
    const int error = existing == Existing::keep
                          ? posix::renameNoReplace(from, to)
                          : (::rename(from.constData(), to.constData()) ? errno : 0);
    if (error)
        fail(error, quotedAction("Could not create “%1”", m_target));
    m_open = false;
}

void AtomicFileWriter::commitOverPlaceholder(
    const std::optional<FileAttributes>& attributes,
    const std::function<bool(const QString&)>& isPlaceholder)
{
    finishWriting(attributes);
    const QByteArray from = posix::encodePath(m_temporaryPath);
    const QByteArray to = posix::encodePath(m_target);
    int error = 0;
    const auto before = m_fileSystem.attributesOfItem(m_target);
    if (!before) {
        error = posix::renameNoReplace(from, to);
    } else if (before->type != ItemType::regular || !isPlaceholder(m_target)) {
        error = EEXIST;
    } else {
        // An exchange keeps the name taken throughout, and unlike a rename over the old file it
        // does not make ext4 write the new file's data out at once.
        error = posix::renameExchange(from, to);
        if (error == EOPNOTSUPP)
            error = ::rename(from.constData(), to.constData()) ? errno : 0;
        else if (!error)
            error = dropExchanged(*before);
    }
    if (error)
        fail(error, quotedAction("Could not create “%1”", m_target));
    m_open = false;
}

int AtomicFileWriter::dropExchanged(const FileAttributes& placeholder)
{
    const QByteArray from = posix::encodePath(m_temporaryPath);
    const auto now = m_fileSystem.attributesOfItem(m_temporaryPath);
    if (now && now->device == placeholder.device && now->inode == placeholder.inode) {
        ::unlink(from.constData());
        return 0;
    }
    // Someone else's item came in between: back it goes, untouched.
    if (posix::renameExchange(from, posix::encodePath(m_target)) == 0)
        return EEXIST;
    // It now lies under our temporary name and is kept there, never removed.
    m_open = false;
    throw FileError::fromErrno(EEXIST, m_target,
                               quotedAction("Could not create “%1”; the item that was there is "
                                            "now “%2”",
                                            m_target, m_temporaryPath));
}

} // namespace platform
