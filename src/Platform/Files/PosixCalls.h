#pragma once

// Thin, checked wrappers of the system calls the file layer is built from. Each returns 0 or
// the errno of the failure; interrupted calls are repeated. Internal to src/Platform.

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <sys/types.h>

namespace platform::posix {

// File names on disk are bytes; QFile's codec keeps names that are not valid UTF-8 intact.
QByteArray encodePath(const QString& path);

// Owns a file descriptor; closes it unchecked on destruction (checked closes go through
// closeChecked()).
class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd)
        : m_fd(fd)
    {}
    ~UniqueFd();
    UniqueFd(UniqueFd&& other) noexcept
        : m_fd(other.release())
    {}
    UniqueFd& operator=(UniqueFd&& other) noexcept;
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    int release();
    // Closes and reports the result: a write error can surface only here on some file systems.
    int closeChecked();

private:
    int m_fd = -1;
};

// rename that never replaces an existing item. Where the file system refuses RENAME_NOREPLACE,
// a file moves by link + unlink and a folder by claiming the target with mkdir and renaming
// over that empty folder; both fail instead of replacing.
// `simulatedError`, when not 0, stands for the answer of renameat2 itself (fault injection).
int renameNoReplace(const QByteArray& from, const QByteArray& to, int simulatedError = 0);
int renameExchange(const QByteArray& a, const QByteArray& b);

// Whether the folder that would hold `path` (links followed) is the folder `device`/`inode` or
// lies inside it, by walking up through "..": a move there would put a folder into itself.
bool wouldLieInside(const QByteArray& path, dev_t device, ino_t inode);

// Writes all bytes (short writes continued). 0 or errno.
int writeAll(int fd, const char* data, qint64 size);
// As writeAll, at `offset`, leaving the descriptor's own offset alone.
int writeAllAt(int fd, const char* data, qint64 size, qint64 offset);
// Reads until `size` bytes or the end of the file; the count read, or -1 with `error` set.
qint64 readFull(int fd, char* buffer, qint64 size, int& error);
// As readFull, from `offset`.
qint64 readFullAt(int fd, char* buffer, qint64 size, qint64 offset, int& error);

// Copies the "user." extended attributes of one item to another: by descriptor, or by path
// without following a link. A destination that cannot hold such attributes (ENOTSUP) gets
// none, and that is no failure; any other failure answers its errno. `simulatedError`, when
// not 0, stands for the destination's answer (fault injection).
int copyUserAttributes(int from, int to, int simulatedError = 0);
int copyUserAttributes(const QByteArray& from, const QByteArray& to, int simulatedError = 0);

// Whether a refused mode, owner or time is the file system's limit (FAT, exFAT and some network
// shares answer so) rather than a failure: such attributes are kept where possible, and the
// content is what counts.
bool attributeRefused(int error);

mode_t currentUmask();

} // namespace platform::posix
