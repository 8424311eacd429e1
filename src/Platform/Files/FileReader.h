#pragma once

#include "FileAttributes.h"
#include "PosixCalls.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <sys/stat.h>

namespace platform {

class FileSystem;

// Reads one regular file from its start, in chunks. Every read is checked: a chunk is full
// unless the file ends, and a failure throws FileError naming the path.
class FileReader {
public:
    // `holesPossible`: the file takes fewer blocks than its length, so it may be sparse.
    FileReader(const FileSystem& fileSystem, QString path, posix::UniqueFd fd,
               const FileAttributes& attributes, bool holesPossible = true);

    const QString& path() const { return m_path; }
    // The file's attributes when it was opened.
    const FileAttributes& attributes() const { return m_attributes; }
    // Up to maxSize bytes; empty at the end of the file.
    QByteArray read(qint64 maxSize);
    // The open file, for a writer that lets the kernel copy from it (AtomicFileWriter).
    int descriptor() const { return m_fd.get(); }
    // Whether the file may have holes; when not, a copy need not look for them.
    bool holesPossible() const { return m_holesPossible; }

private:
    const FileSystem& m_fileSystem;
    QString m_path;
    posix::UniqueFd m_fd;
    FileAttributes m_attributes;
    bool m_holesPossible = true;
};

// The whole of a small file of ours or of the desktop's (settings, workspaces, key files).
// Only a regular file is read: it is opened without blocking (a FIFO in its place never stalls
// the reader) and checked with fstat before any byte is read, so a pipe, a device such as
// /dev/zero or a file over `maxSize` bytes is refused. On refusal `error` (when given) gets the
// reason in a few words ("it is not a regular file"). `facts` (when given) gets what fstat
// said of the file read, so a caller that needs both does not look the path up twice.
std::optional<QByteArray> readSmallFile(const QString& path, qint64 maxSize,
                                        QString* error = nullptr, struct stat* facts = nullptr);

} // namespace platform
