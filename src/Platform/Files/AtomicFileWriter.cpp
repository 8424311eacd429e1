#include "AtomicFileWriter.h"

#include "FileError.h"
#include "FileReader.h"
#include "FileSystem.h"
#include "SparePartFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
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

void AtomicFileWriter::ensureOpen() const
{
    if (!m_open)
        throw FileError(FileErrorCode::other, EBADF, m_target,
                        quotedAction("Could not write “%1”: the file is closed.", m_target));
}

void AtomicFileWriter::write(const char* data, qint64 size)
{
    ensureOpen();
    int error = m_fileSystem.injectedFault(FileSystem::Step::write, m_target);
    if (!error)
        error = posix::writeAllAt(m_fd.get(), data, size, m_offset);
    if (error)
        fail(error, quotedAction("Could not write “%1”", m_target));
    m_offset += size;
    m_writtenEnd = std::max(m_writtenEnd, m_offset);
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
    ensureOpen();
    if (const int error = m_fileSystem.injectedFault(FileSystem::Step::read, reader.path())) {
        discard();
        throw FileError::fromErrno(error, reader.path(),
                                   quotedAction("Could not read “%1”", reader.path()));
    }
    if (const int error = m_fileSystem.injectedFault(FileSystem::Step::write, m_target))
        fail(error, quotedAction("Could not write “%1”", m_target));

    const qint64 start = m_offset;
    const qint64 end = m_offset + maxSize;
    if (!reader.holesPossible()) {
        // Every byte is data: as many as the file had when opened, one kernel copy for a small
        // file, without asking where data and holes lie.
        const qint64 length = std::clamp<qint64>(qint64(reader.attributes().size), m_offset, end);
        copyData(reader, length - m_offset);
        return m_offset - start;
    }
    const int source = reader.descriptor();
    while (m_offset < end) {
        const off_t data = ::lseek(source, m_offset, SEEK_DATA);
        if (data < 0 && errno == ENXIO) {
            // No data from here on: a hole up to the end of the file, or the end itself.
            struct stat facts {};
            if (::fstat(source, &facts) != 0)
                fail(errno, quotedAction("Could not read “%1”", reader.path()));
            m_offset = std::clamp<qint64>(facts.st_size, m_offset, end);
            break;
        }
        if (data >= end) {
            m_offset = end; // a hole fills the rest of the chunk
            break;
        }
        m_offset = std::max<qint64>(m_offset, data);
        // A file system that cannot tell holes (or a file changing meanwhile) is all data.
        const off_t hole = data < 0 ? -1 : ::lseek(source, m_offset, SEEK_HOLE);
        const qint64 length =
            hole > m_offset ? std::min<qint64>(hole, end) - m_offset : end - m_offset;
        if (copyData(reader, length) < length)
            break; // the source ended early
    }
    return m_offset - start;
}

qint64 AtomicFileWriter::copyData(FileReader& reader, qint64 length)
{
    qint64 copied = 0;
    while (copied < length && m_kernelCopy) {
        loff_t from = m_offset;
        loff_t to = m_offset;
        const ssize_t got = ::copy_file_range(reader.descriptor(), &from, m_fd.get(), &to,
                                              size_t(length - copied), 0);
        if (got > 0) {
            copied += got;
            m_offset += got;
            m_writtenEnd = std::max(m_writtenEnd, m_offset);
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
    if (copied == length)
        return copied;
    const qint64 wanted = length - copied;
    if (m_buffer.size() < wanted)
        m_buffer.resize(wanted);
    int error = 0;
    const qint64 got =
        posix::readFullAt(reader.descriptor(), m_buffer.data(), wanted, m_offset, error);
    if (got < 0) {
        discard();
        throw FileError::fromErrno(error, reader.path(),
                                   quotedAction("Could not read “%1”", reader.path()));
    }
    if (const int writeError = posix::writeAllAt(m_fd.get(), m_buffer.constData(), got, m_offset))
        fail(writeError, quotedAction("Could not write “%1”", m_target));
    m_offset += got;
    m_writtenEnd = std::max(m_writtenEnd, m_offset);
    return copied + got;
}

void AtomicFileWriter::copyExtendedAttributesFrom(const FileReader& reader)
{
    ensureOpen();
    const int fault = m_fileSystem.injectedFault(FileSystem::Step::extendedAttributes, m_target);
    if (const int error = posix::copyUserAttributes(reader.descriptor(), m_fd.get(), fault))
        fail(error, quotedAction("Could not copy the extended attributes of “%1” to “%2”",
                                 reader.path(), m_target));
}

void AtomicFileWriter::finishWriting(const std::optional<FileAttributes>& attributes)
{
    ensureOpen();
    // A hole at the end of a sparse copy wrote no byte that would give the file its length.
    // The file is new and only this writer writes it, so its length is what was written.
    if (m_writtenEnd < m_offset && ::ftruncate(m_fd.get(), m_offset) != 0)
        fail(errno, quotedAction("Could not write “%1”", m_target));
    setAttributes(attributes);
    if (const int error = m_fd.closeChecked())
        fail(error, quotedAction("Could not write “%1”", m_target));
}

void AtomicFileWriter::setAttributes(const std::optional<FileAttributes>& attributes)
{
    const int fd = m_fd.get();
    const auto attempt = [this](const auto& call) {
        int error = m_fileSystem.injectedFault(FileSystem::Step::attributes, m_target);
        if (!error && call() != 0)
            error = errno;
        if (error && !posix::attributeRefused(error))
            fail(error, quotedAction("Could not set the attributes of “%1”", m_target));
    };
    if (!attributes) {
        attempt([fd] { return ::fchmod(fd, 0666 & ~posix::currentUmask()); });
        return;
    }
    // Owner first: changing it clears set-user-ID bits that the mode below restores. It is
    // kept only where the user may give the file away (as root).
    if (::fchown(fd, attributes->owner, attributes->group) != 0)
        (void)::fchown(fd, static_cast<uid_t>(-1), attributes->group);
    attempt([&] { return ::fchmod(fd, attributes->permissions()); });
    const timespec times[2] = {attributes->accessTime, attributes->modificationTime};
    attempt([&] { return ::futimens(fd, times); });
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
    const std::function<bool(const FileAttributes&)>& isPlaceholder, SparePartFile* spare)
{
    finishWriting(attributes);
    const QByteArray from = posix::encodePath(m_temporaryPath);
    const QByteArray to = posix::encodePath(m_target);
    int error = 0;
    const auto before = m_fileSystem.attributesOfItem(m_target);
    if (!before) {
        error = posix::renameNoReplace(from, to);
    } else if (before->type != ItemType::regular || !isPlaceholder(*before)) {
        error = EEXIST;
    } else {
        // An exchange keeps the name taken throughout, and unlike a rename over the old file it
        // does not make ext4 write the new file's data out at once.
        error = posix::renameExchange(from, to);
        if (error == EOPNOTSUPP)
            error = ::rename(from.constData(), to.constData()) ? errno : 0;
        else if (!error && !(spare && spare->keep(m_temporaryPath, *before)))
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
