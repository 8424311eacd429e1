#include "PutBackJournal.h"

#include "Platform/Runtime/StandardLocations.h"
#include "PosixCalls.h"

#include <QByteArrayList>
#include <QDir>
#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr qint64 kLargestNote = 64 * 1024;

bool exists(const QByteArray& path)
{
    struct stat facts {};
    return ::lstat(path.constData(), &facts) == 0;
}

bool isGone(const QByteArray& path)
{
    struct stat facts {};
    return ::lstat(path.constData(), &facts) != 0 && errno == ENOENT;
}

// The three paths of a note; none when it is not a whole note.
std::optional<QByteArrayList> readNote(int fd)
{
    QByteArray contents(kLargestNote, Qt::Uninitialized);
    int error = 0;
    const qint64 size = posix::readFull(fd, contents.data(), contents.size(), error);
    if (size <= 0 || size == kLargestNote || contents.at(size - 1) != '\0')
        return std::nullopt;
    QByteArrayList parts = contents.left(size - 1).split('\0');
    if (parts.size() != 3)
        return std::nullopt;
    for (const QByteArray& part : parts) {
        if (!part.startsWith('/'))
            return std::nullopt;
    }
    return parts;
}

// Finishes one note nobody holds and removes it; a note still held is left to its writer.
void finishNote(int folderFd, const char* name)
{
    posix::UniqueFd fd(::openat(folderFd, name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd.valid() || ::flock(fd.get(), LOCK_EX | LOCK_NB) != 0)
        return;
    if (const auto note = readNote(fd.get())) {
        const QByteArray& info = note->at(0);
        // Only a move that happened leaves its record behind to remove: an item still in its
        // trash (the move never began, or failed) keeps its record.
        if (isGone(note->at(1)) && exists(note->at(2)))
            ::unlink(info.constData());
    }
    ::unlinkat(folderFd, name, 0);
}

} // namespace

PutBackJournal::Note::Note(const QString& infoPath, const QString& trashedPath,
                           const QString& destination)
{
    const QString notes = folder();
    if (!QDir().mkpath(notes))
        return;
    // Written under a hidden name and shown under its own only once locked and whole, so a
    // reader never takes a note being written for one cut short.
    QByteArray hidden = posix::encodePath(notes) + "/.XXXXXX";
    posix::UniqueFd fd(::mkostemp(hidden.data(), O_CLOEXEC));
    if (!fd.valid())
        return;
    const QByteArray text = contents(infoPath, trashedPath, destination);
    QByteArray shown = hidden;
    shown.remove(shown.lastIndexOf('/') + 1, 1);
    if (::flock(fd.get(), LOCK_EX) != 0 ||
        posix::writeAll(fd.get(), text.constData(), text.size()) != 0 ||
        posix::renameNoReplace(hidden, shown) != 0) {
        ::unlink(hidden.constData());
        return;
    }
    m_path = shown;
    m_fd = fd.release();
}

PutBackJournal::Note::~Note()
{
    if (m_fd < 0)
        return;
    // Removed while still held: no reader finishes a put back that ended as it should.
    ::unlink(m_path.constData());
    ::close(m_fd);
}

QString PutBackJournal::folder()
{
    return stateFolder() + QStringLiteral("/put-back");
}

void PutBackJournal::finishCutShort()
{
    DIR* dir = ::opendir(posix::encodePath(folder()).constData());
    if (!dir)
        return;
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] != '.')
            finishNote(::dirfd(dir), entry->d_name);
    }
    ::closedir(dir);
}

QByteArray PutBackJournal::contents(const QString& infoPath, const QString& trashedPath,
                                    const QString& destination)
{
    QByteArray text;
    for (const QString& path : {infoPath, trashedPath, destination})
        text += posix::encodePath(path) + '\0';
    return text;
}

} // namespace platform
