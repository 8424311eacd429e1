/*
 * Keeps one append-only text file per run, named by the run's tag, and works through the files
 * that ended runs left behind. start() first passes each other record to cleanUp(), then opens and
 * locks this run's own; the lock is what tells a live run's record from a dead one's. The note
 * methods add lines through append(), which drops them while no record is open. clear() empties
 * the file for further use and close() deletes it. The mutex guards the descriptor, the path and
 * the set of noted folders.
 */
#include "VKLLeftoverJournal.h"

#include "Platform/Files/FileName.h"
#include "Platform/Files/OwnTemporaries.h"
#include "Platform/Runtime/Logging.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kSuffix = QStringLiteral(".journal");

// Base64 keeps spaces and line breaks in a path from being taken for the separators of fields and
// lines.
QByteArray encoded(const QString& path)
{
    return platform::encodeFileName(path).toBase64();
}

// Stays in bytes, so that system calls get the file name exactly as it was noted.
QByteArray decoded(const QByteArray& field)
{
    return QByteArray::fromBase64(field);
}

qint64 changeNanoseconds(const struct stat& facts)
{
    return qint64(facts.st_ctim.tv_sec) * 1000000000 + facts.st_ctim.tv_nsec;
}

// "P <device> <inode> <change time in ns> <path>": removed while it is that same empty file.
bool removePlaceholder(const QList<QByteArray>& fields)
{
    if (fields.size() != 5)
        return false;
    const QByteArray path = decoded(fields[4]);
    struct stat facts {};
    if (path.isEmpty() || ::lstat(path.constData(), &facts) != 0)
        return false;
    // Device and inode alone would not do, because a freed inode number can go to a new file; the
    // change time tells the two apart.
    const bool same = S_ISREG(facts.st_mode) && facts.st_size == 0 && facts.st_uid == ::geteuid() &&
                      quint64(facts.st_dev) == fields[1].toULongLong() &&
                      quint64(facts.st_ino) == fields[2].toULongLong() &&
                      changeNanoseconds(facts) == fields[3].toLongLong();
    return same && ::unlink(path.constData()) == 0;
}

// "F <folder>": the part files of the run (its tag) in that folder go.
QStringList removePartFiles(const QList<QByteArray>& fields, const QString& tag)
{
    if (fields.size() != 2)
        return {};
    return platform::OwnTemporaries::removePartFiles(
        platform::decodeFileName(decoded(fields[1])),
        [tag](QByteArrayView name, const struct stat&) {
            return platform::OwnTemporaries::isPartNameOfRun(name, tag);
        });
}

// The folders of copies a dead run began and never finished that still stand (not links: a
// name the user has since given to something else is no copy of ours).
QStringList foldersStillThere(const QStringList& copies)
{
    QStringList folders;
    for (const QString& folder : copies) {
        struct stat facts {};
        // A folder begun more than once is named once.
        if (!folders.contains(folder) &&
            ::lstat(platform::encodeFileName(folder).constData(), &facts) == 0 &&
            S_ISDIR(facts.st_mode))
            folders << folder;
    }
    return folders;
}

} // namespace

VKLLeftoverJournal& VKLLeftoverJournal::shared()
{
    static VKLLeftoverJournal journal;
    return journal;
}

VKLLeftoverJournal::~VKLLeftoverJournal()
{
    // The record itself stays on disk here, for a later start to read; close() is what deletes it.
    if (m_fd >= 0)
        ::close(m_fd);
}

QStringList VKLLeftoverJournal::start(const QString& folder, QStringList* cutShort)
{
    QDir().mkpath(folder);
    QStringList removed;
    const QString own = platform::OwnTemporaries::runTag() + kSuffix;
    // Matched by hand: a name filter would compile a pattern, a millisecond at every start.
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    for (const QString& name : names) {
        if (name.endsWith(kSuffix, Qt::CaseInsensitive) && name != own)
            removed << cleanUp(folder + u'/' + name, cutShort);
    }
    const QString path = folder + u'/' + own;
    // Close-on-exec matters for the lock: a child process that inherited the descriptor would keep
    // the lock held after this run died, and the record would seem to belong to a live run.
    const int fd = ::open(platform::encodeFileName(path).constData(),
                          O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        qCWarning(lcOperations) << "no record of running copies:" << strerror(errno);
        return removed;
    }
    // Held while this run lives: another instance's start leaves the record alone.
    ::flock(fd, LOCK_EX | LOCK_NB);
    std::lock_guard lock(m_mutex);
    m_fd = fd;
    m_path = path;
    return removed;
}

QStringList VKLLeftoverJournal::cleanUp(const QString& journalPath, QStringList* cutShort)
{
    QStringList removed;
    const QByteArray native = platform::encodeFileName(journalPath);
    const int fd = ::open(native.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return removed;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd); // its run still goes on
        return removed;
    }
    // Once opened, the QFile owns the descriptor and closes it on return, so the lock is held
    // until after the record is unlinked.
    QFile file;
    if (file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        // Just the last suffix is cut, so a tag with dots in it comes back whole: a.b.journal
        // gives a.b.
        const QString tag = QFileInfo(journalPath).completeBaseName();
        // Each D line cancels one C line of the same path: C x, C y, D x leaves y, and C x, D x, C
        // x leaves x.
        QStringList copies; // begun, in order, until seen complete
        while (!file.atEnd()) {
            // An empty line yields one empty field, matches no letter and is skipped, as is a line
            // with the wrong number of fields.
            const QList<QByteArray> fields = file.readLine().trimmed().split(' ');
            if (fields.value(0) == "P" && removePlaceholder(fields))
                removed << platform::decodeFileName(decoded(fields[4]));
            else if (fields.value(0) == "F")
                removed << removePartFiles(fields, tag);
            else if (fields.value(0) == "C" && fields.size() == 2)
                copies << platform::decodeFileName(decoded(fields[1]));
            else if (fields.value(0) == "D" && fields.size() == 2)
                copies.removeOne(platform::decodeFileName(decoded(fields[1])));
        }
        // Added to the list, not assigned, because start() collects the folders of several records
        // in it.
        if (cutShort)
            *cutShort << foldersStillThere(copies);
    } else {
        ::close(fd);
    }
    ::unlink(native.constData());
    return removed;
}

// The order of the fields is the one removePlaceholder() reads them back in; change both together.
void VKLLeftoverJournal::notePlaceholder(const QString& path, const VKLFileIdentity& made)
{
    append("P " + QByteArray::number(made.device) + ' ' + QByteArray::number(made.inode) + ' ' +
           QByteArray::number(made.changeNanoseconds) + ' ' + encoded(path) + '\n');
}

void VKLLeftoverJournal::noteWritingInto(const QString& folder)
{
    {
        // The lock must be released before append(), which takes the same non-recursive mutex.
        std::lock_guard lock(m_mutex);
        // With no record open the folder is not remembered either; otherwise it would pass for
        // noted once a record exists, and its line would be missing.
        if (m_fd < 0 || m_folders.contains(folder))
            return;
        m_folders.insert(folder);
    }
    append("F " + encoded(folder) + '\n');
}

void VKLLeftoverJournal::noteFolderCopy(const QString& destination)
{
    append("C " + encoded(destination) + '\n');
}

// The path must be spelled as it was for noteFolderCopy(), since cleanUp() pairs the two lines by
// comparing paths.
void VKLLeftoverJournal::noteFolderCopyComplete(const QString& destination)
{
    append("D " + encoded(destination) + '\n');
}

void VKLLeftoverJournal::append(const QByteArray& line)
{
    std::lock_guard lock(m_mutex);
    if (m_fd < 0)
        return;
    // One write of a short line on an O_APPEND file lands whole.
    [[maybe_unused]] const ssize_t written = ::write(m_fd, line.constData(), size_t(line.size()));
}

void VKLLeftoverJournal::clear()
{
    std::lock_guard lock(m_mutex);
    // Forgotten along with the lines, or noteWritingInto() would skip a folder whose line is gone.
    m_folders.clear();
    // Because the file is open for appending, the next line lands at the new end, offset 0, and
    // leaves no gap.
    if (m_fd >= 0 && ::ftruncate(m_fd, 0) != 0)
        qCWarning(lcOperations) << "the record of running copies stays:" << strerror(errno);
}

void VKLLeftoverJournal::close()
{
    std::lock_guard lock(m_mutex);
    // The file is unlinked below while its lock is still held, so another instance cannot take it
    // for a dead run's record in between.
    if (m_fd < 0)
        return;
    ::unlink(platform::encodeFileName(m_path).constData());
    ::close(m_fd);
    // Later notes become no-ops, and the destructor does not close the descriptor a second time.
    m_fd = -1;
    m_folders.clear();
}
