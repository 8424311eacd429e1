#include "FileReader.h"

#include "FileError.h"
#include "FileSystem.h"

namespace platform {

FileReader::FileReader(const FileSystem& fileSystem, QString path, posix::UniqueFd fd,
                       const FileAttributes& attributes)
    : m_fileSystem(fileSystem)
    , m_path(std::move(path))
    , m_fd(std::move(fd))
    , m_attributes(attributes)
{}

QByteArray FileReader::read(qint64 maxSize)
{
    QByteArray buffer(maxSize, Qt::Uninitialized);
    int error = m_fileSystem.injectedFault(FileSystem::Step::read, m_path);
    const qint64 got = error ? -1 : posix::readFull(m_fd.get(), buffer.data(), maxSize, error);
    if (got < 0)
        throw FileError::fromErrno(error, m_path, quotedAction("Could not read “%1”", m_path));
    buffer.truncate(got);
    return buffer;
}

} // namespace platform
