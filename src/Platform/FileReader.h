#pragma once

#include "PosixCalls.h"

#include <QByteArray>
#include <QString>

namespace platform {

class FileSystem;

// Reads one regular file from its start, in chunks. Every read is checked: a chunk is full
// unless the file ends, and a failure throws FileError naming the path.
class FileReader {
public:
    FileReader(const FileSystem& fileSystem, QString path, posix::UniqueFd fd);

    const QString& path() const { return m_path; }
    // Up to maxSize bytes; empty at the end of the file.
    QByteArray read(qint64 maxSize);
    // The open file, for a writer that lets the kernel copy from it (AtomicFileWriter).
    int descriptor() const { return m_fd.get(); }
    const FileSystem& fileSystem() const { return m_fileSystem; }

private:
    const FileSystem& m_fileSystem;
    QString m_path;
    posix::UniqueFd m_fd;
};

} // namespace platform
