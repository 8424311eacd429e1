#include "PutBackJournal.h"

#include "Platform/Runtime/StandardLocations.h"
#include "PosixCalls.h"

#include <QByteArrayList>
#include <QDir>
#include <QHash>
#include <QStringBuilder>
#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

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

// The record of an item lying in a trash's "files" folder, by the trash's layout.
QString recordOfTrashed(const QString& trashedPath)
{
    const qsizetype slash = trashedPath.lastIndexOf(u'/');
    const qsizetype files = trashedPath.lastIndexOf(u'/', slash - 1);
    return trashedPath.left(files) % u"/info/" % QStringView(trashedPath).mid(slash + 1) %
           u".trashinfo";
}

// Each triple of paths of a note; none when it is not a whole note.
std::optional<QByteArrayList> readNote(int fd)
{
    QByteArray contents(kLargestNote, Qt::Uninitialized);
    int error = 0;
    const qint64 size = posix::readFull(fd, contents.data(), contents.size(), error);
    if (size <= 0 || size == kLargestNote || contents.at(size - 1) != '\0')
        return std::nullopt;
    QByteArrayList parts = contents.left(size - 1).split('\0');
    if (parts.size() % 3 != 0)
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
        for (qsizetype i = 0; i < note->size(); i += 3) {
            // Only a move that happened leaves its record behind to remove: an item still in
            // its trash (the move never began, or failed) keeps its record.
            if (isGone(note->at(i + 1)) && exists(note->at(i + 2)))
                ::unlink(note->at(i).constData());
        }
    }
    ::unlinkat(folderFd, name, 0);
}

// A note written, locked and shown under its own name; none when it cannot be.
std::optional<std::pair<QByteArray, int>> writeHeldNote(const QByteArray& text)
{
    const QString notes = PutBackJournal::folder();
    if (!QDir().mkpath(notes))
        return std::nullopt;
    // Written under a hidden name and shown under its own only once locked and whole, so a
    // reader never takes a note being written for one cut short.
    QByteArray hidden = posix::encodePath(notes) + "/.XXXXXX";
    posix::UniqueFd fd(::mkostemp(hidden.data(), O_CLOEXEC));
    if (!fd.valid())
        return std::nullopt;
    QByteArray shown = hidden;
    shown.remove(shown.lastIndexOf('/') + 1, 1);
    if (::flock(fd.get(), LOCK_EX) != 0 ||
        posix::writeAll(fd.get(), text.constData(), text.size()) != 0 ||
        posix::renameNoReplace(hidden, shown) != 0) {
        ::unlink(hidden.constData());
        return std::nullopt;
    }
    return std::pair(shown, fd.release());
}

// Removed while still held: no reader finishes a put back that ended as it should.
void dropHeldNote(const QByteArray& path, int fd)
{
    ::unlink(path.constData());
    ::close(fd);
}

// How a put back stands with the living batches: how many have noted it, how many are still to
// write its note.
struct Cover {
    int noted = 0;
    int pending = 0;
};

std::mutex& coveredLock()
{
    static std::mutex lock;
    return lock;
}

// Told whenever notes were written or a batch went, to the put backs waiting for their notes.
std::condition_variable& coverChanged()
{
    static std::condition_variable changed;
    return changed;
}

// The items whose put backs living batches note or are about to note.
QHash<QString, Cover>& covered()
{
    static QHash<QString, Cover> paths;
    return paths;
}

void dropCoverIfUnused(QHash<QString, Cover>::iterator found)
{
    if (found->noted <= 0 && found->pending <= 0)
        covered().erase(found);
}

} // namespace

PutBackJournal::Note::Note(const QString& infoPath, const QString& trashedPath,
                           const QString& destination)
{
    m_byBatch = Batch::coverage(trashedPath);
    if (m_byBatch)
        return;
    if (auto held = writeHeldNote(contents(infoPath, trashedPath, destination))) {
        m_path = held->first;
        m_fd = held->second;
    }
}

PutBackJournal::Note::~Note()
{
    if (m_fd >= 0)
        dropHeldNote(m_path, m_fd);
}

PutBackJournal::Batch::Batch(std::vector<PutBack> putBacks, Writing writing)
    : m_putBacks(std::move(putBacks))
{
    announce();
    if (writing == Writing::now)
        writeNotes();
}

void PutBackJournal::Batch::announce()
{
    const std::lock_guard guard(coveredLock());
    covered().reserve(covered().size() + qsizetype(m_putBacks.size()));
    for (const PutBack& putBack : m_putBacks)
        ++covered()[putBack.trashedPath].pending;
}

void PutBackJournal::Batch::writeNotes()
{
    // Notes stay small enough for the reader; a note that cannot be written leaves its put backs
    // to note themselves. Each part goes as soon as it is written, so the first put backs wait
    // for one part, not for all of them.
    constexpr qsizetype kNoteSize = kLargestNote / 2;
    QByteArray text;
    size_t first = m_writtenUpTo;
    const auto write = [&](size_t end) {
        if (text.isEmpty())
            return;
        const auto held = writeHeldNote(text);
        if (held) {
            m_paths.push_back(held->first);
            m_fds.push_back(held->second);
        }
        written(first, end, held.has_value());
        first = end;
        text.clear();
    };
    for (size_t index = m_writtenUpTo; index < m_putBacks.size(); ++index) {
        const PutBack& putBack = m_putBacks[index];
        const QString& infoPath =
            putBack.infoPath.isEmpty() ? recordOfTrashed(putBack.trashedPath) : putBack.infoPath;
        const QByteArray one = contents(infoPath, putBack.trashedPath, putBack.destination);
        if (text.size() + one.size() > kNoteSize)
            write(index);
        text += one;
    }
    write(m_putBacks.size());
}

void PutBackJournal::Batch::written(size_t first, size_t end, bool noted)
{
    {
        const std::lock_guard guard(coveredLock());
        for (size_t index = first; index < end; ++index) {
            const QString& path = m_putBacks[index].trashedPath;
            const auto found = covered().find(path);
            if (found == covered().end())
                continue;
            --found->pending;
            if (noted) {
                ++found->noted;
                m_covered.push_back(path);
            }
            dropCoverIfUnused(found);
        }
        m_writtenUpTo = end;
    }
    coverChanged().notify_all();
}

PutBackJournal::Batch::~Batch()
{
    {
        const std::lock_guard guard(coveredLock());
        for (const QString& path : m_covered) {
            const auto found = covered().find(path);
            if (found == covered().end())
                continue;
            --found->noted;
            dropCoverIfUnused(found);
        }
        // Never written: nobody waits for them any more.
        for (size_t index = m_writtenUpTo; index < m_putBacks.size(); ++index) {
            const auto found = covered().find(m_putBacks[index].trashedPath);
            if (found == covered().end())
                continue;
            --found->pending;
            dropCoverIfUnused(found);
        }
    }
    coverChanged().notify_all();
    for (size_t i = 0; i < m_fds.size(); ++i)
        dropHeldNote(m_paths[i], m_fds[i]);
}

bool PutBackJournal::Batch::covers(const QString& trashedPath)
{
    const std::lock_guard guard(coveredLock());
    const auto found = covered().constFind(trashedPath);
    return found != covered().cend() && found->noted > 0;
}

bool PutBackJournal::Batch::holds(const QString& trashedPath)
{
    const std::lock_guard guard(coveredLock());
    return covered().contains(trashedPath);
}

bool PutBackJournal::Batch::coverage(const QString& trashedPath)
{
    std::unique_lock guard(coveredLock());
    bool noted = false;
    coverChanged().wait(guard, [&] {
        const auto found = covered().constFind(trashedPath);
        noted = found != covered().cend() && found->noted > 0;
        return found == covered().cend() || found->pending <= 0;
    });
    return noted;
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
