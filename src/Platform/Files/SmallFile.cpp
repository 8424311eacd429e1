/*
 * Reads a regular file of at most `limit` bytes into memory, checking type and size on the open
 * descriptor so that both belong to the file read.
 */
#include "SmallFile.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

std::optional<QByteArray> readSmallRegularFile(const QByteArray& nativePath, qint64 limit,
                                               int folderFd)
{
    // A NUL inside would end the path early at the system call and open another file.
    if (nativePath.isEmpty() || nativePath.contains('\0'))
        return std::nullopt;
    // Without O_NONBLOCK, opening a FIFO nobody writes to would hang before fstat can refuse it.
    const int fd =
        ::openat(folderFd, nativePath.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat facts {};
    std::optional<QByteArray> content;
    if (::fstat(fd, &facts) == 0 && S_ISREG(facts.st_mode) && facts.st_size <= limit) {
        QByteArray bytes(qsizetype(facts.st_size), Qt::Uninitialized);
        qsizetype done = 0;
        while (done < bytes.size()) {
            const ssize_t got = ::read(fd, bytes.data() + done, size_t(bytes.size() - done));
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            done += got;
        }
        // A file that shrank since fstat ends early: of 100 bytes sized and 60 read, the
        // uninitialized last 40 are cut.
        bytes.truncate(done);
        content = std::move(bytes);
    }
    ::close(fd);
    return content;
}

} // namespace platform
