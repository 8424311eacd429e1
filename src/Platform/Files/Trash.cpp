#include "Trash.h"

#include "FileError.h"
#include "FileName.h"
#include "FilePath.h"
#include "FileSystem.h"
#include "PosixCalls.h"
#include "PutBackJournal.h"
#include "RecordRemovals.h"
#include "SmallFile.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTextBoundaryFinder>
#include <cerrno>
#include <climits>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

struct Trash::Place {
    QString folder;       // the trash folder, holding "files" and "info"
    QString topDirectory; // the volume's top folder; empty for the home trash

    QString filesPath(const QString& name) const
    {
        return folder + QStringLiteral("/files/") + name;
    }
    QString infoPath(const QString& name) const
    {
        return folder + QStringLiteral("/info/") + name + QStringLiteral(".trashinfo");
    }
};

namespace {

using posix::encodePath;

QString userId()
{
    return QString::number(::getuid());
}

// A folder of ours that is really a folder: not a link (which could lead anywhere), owned by
// the user. Made with mode 0700 when missing.
bool ensurePrivateFolder(const QString& path)
{
    const QByteArray folder = encodePath(path);
    if (::mkdir(folder.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat facts {};
    return ::lstat(folder.constData(), &facts) == 0 && S_ISDIR(facts.st_mode) &&
           facts.st_uid == ::getuid();
}

bool isStickyFolder(const QString& path)
{
    struct stat facts {};
    return ::lstat(encodePath(path).constData(), &facts) == 0 && S_ISDIR(facts.st_mode) &&
           (facts.st_mode & S_ISVTX);
}

QString candidateName(const QString& name, int counter)
{
    if (counter == 1)
        return name;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot > 0 ? name.left(dot) : name;
    const QString extension = dot > 0 ? name.mid(dot) : QString();
    return QStringLiteral("%1 %2%3").arg(stem).arg(counter).arg(extension);
}

// The name an item takes in the trash's "files" folder: its own, numbered from the second on,
// and shortened where the ".trashinfo" beside it would be too long a name: the end of the stem
// goes, between characters, while the extension and the number stay. The original name is kept
// whole in the record's Path.
QString nameInTrash(const QString& name, int counter)
{
    constexpr qsizetype kLongest = NAME_MAX - qsizetype(sizeof ".trashinfo" - 1);
    const QString candidate = candidateName(name, counter);
    if (encodePath(candidate).size() <= kLongest)
        return candidate;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    QString extension = dot > 0 ? name.mid(dot) : QString();
    if (encodePath(extension).size() > kLongest / 2)
        extension.clear(); // a "extension" that long is part of the name
    const QString stem = name.left(name.size() - extension.size());
    const QString tail =
        counter == 1 ? extension : QStringLiteral(" %1%2").arg(counter).arg(extension);
    const qsizetype room = kLongest - encodePath(tail).size();
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, stem);
    qsizetype cut = 0;
    for (qsizetype next = characters.toNextBoundary();
         next > 0 && encodePath(stem.left(next)).size() <= room; next = characters.toNextBoundary())
        cut = next;
    return stem.left(cut) + tail;
}

// A record is a few lines; anything longer is not one.
constexpr qint64 kLongestRecord = 64 * 1024;

QByteArray infoContents(const QString& originalPath, const QString& topDirectory,
                        const QDateTime& deletionDate = {})
{
    QString stored = originalPath;
    if (!topDirectory.isEmpty()) {
        const QString prefix = topDirectory.endsWith(QLatin1Char('/'))
                                   ? topDirectory
                                   : topDirectory + QLatin1Char('/');
        if (stored.startsWith(prefix))
            stored = stored.mid(prefix.size());
    }
    // A kept date is written in the offset it was read with: the local time the record said.
    const QDateTime when = deletionDate.isValid() ? deletionDate : QDateTime::currentDateTime();
    const QByteArray date = when.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss")).toLatin1();
    // The bytes of the path, not a decoded string: a name that is not UTF-8 keeps its bytes.
    return QByteArray("[Trash Info]\nPath=") + encodePath(stored).toPercentEncoding("/") +
           "\nDeletionDate=" + date + "\n";
}

// The record an item goes into a trash with: the one it kept, else one naming where it was.
QByteArray recordContents(const KeptTrashRecord& kept, const QString& originalPath,
                          const QString& topDirectory)
{
    return kept.contents() ? *kept.contents()
                           : infoContents(originalPath, topDirectory, kept.deletionDate());
}

// Creates the .trashinfo exclusively; 0 or errno (EEXIST when the name is taken).
int createInfo(const QString& infoPath, const QByteArray& contents)
{
    const QByteArray info = encodePath(infoPath);
    posix::UniqueFd fd(
        ::open(info.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!fd.valid())
        return errno;
    int error = posix::writeAll(fd.get(), contents.constData(), contents.size());
    if (const int closeError = fd.closeChecked(); !error)
        error = closeError;
    if (error)
        ::unlink(info.constData());
    return error;
}

void removeInfo(const QString& infoPath)
{
    ::unlink(encodePath(infoPath).constData());
}

// A folder of the user's own that is not a link; false for anything missing.
bool isOwnFolder(const QString& path)
{
    struct stat facts {};
    return ::lstat(encodePath(path).constData(), &facts) == 0 && S_ISDIR(facts.st_mode) &&
           facts.st_uid == ::getuid();
}

// The names in a folder, decoded losslessly; none when the folder does not exist. A link in
// the folder's place is never followed: it cannot be read.
std::optional<QStringList> namesIn(const QString& folder)
{
    const int fd =
        ::open(encodePath(folder).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    DIR* dir = fd >= 0 ? ::fdopendir(fd) : nullptr;
    if (!dir) {
        const int error = errno;
        if (fd >= 0)
            ::close(fd);
        if (error == ENOENT)
            return std::nullopt;
        throw FileError::fromErrno(error, folder,
                                   quotedAction("The folder “%1” can’t be read.", folder));
    }
    QStringList names;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names << decodeFileName(name);
    }
    ::closedir(dir);
    return names;
}

bool samePlace(const QString& a, const QString& b)
{
    if (a == b)
        return true;
    const QString canonical = QFileInfo(a).canonicalFilePath();
    return !canonical.isEmpty() && canonical == QFileInfo(b).canonicalFilePath();
}

} // namespace

Trash::Trash(FileSystem& fileSystem, MountPointOf mountPointOf)
    : m_fileSystem(fileSystem)
    , m_mountPointOf(std::move(mountPointOf))
{
    if (!m_mountPointOf)
        m_mountPointOf = [fileSystem = &fileSystem](const QString& path) {
            return fileSystem->mountPointOf(path);
        };
}

QString Trash::homeTrashFolder() const
{
    if (m_homeTrashFolder.isEmpty())
        m_homeTrashFolder =
            QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                            QStringLiteral("/Trash"));
    return m_homeTrashFolder;
}

Trash::Place Trash::trashFor(const QString& itemPath) const
{
    const QString home = homeTrashFolder();
    const QString volume = m_mountPointOf(itemPath);
    int error = 0;
    auto usable = [&error](const Place& place) {
        const bool ok = ensurePrivateFolder(place.folder) &&
                        ensurePrivateFolder(place.folder + QStringLiteral("/files")) &&
                        ensurePrivateFolder(place.folder + QStringLiteral("/info"));
        if (!ok)
            error = errno ? errno : EPERM;
        return ok;
    };
    if (volume == m_mountPointOf(home)) {
        QDir().mkpath(parentFolder(home));
        if (Place place{home, {}}; usable(place))
            return place;
    } else {
        const QString shared = QDir(volume).filePath(QStringLiteral(".Trash"));
        if (isStickyFolder(shared)) {
            if (Place place{shared + QLatin1Char('/') + userId(), volume}; usable(place))
                return place;
        }
        if (Place place{QDir(volume).filePath(QStringLiteral(".Trash-") + userId()), volume};
            usable(place))
            return place;
    }
    throw FileError(FileErrorCode::notSupported, error, itemPath,
                    quotedAction("“%1” can’t be moved to the Trash: its volume has no usable "
                                 "trash folder.",
                                 itemPath));
}

QString Trash::trashItem(const QString& path)
{
    const QString item = QDir::cleanPath(path);
    if (!m_fileSystem.itemExists(item))
        throw FileError::fromErrno(ENOENT, item,
                                   quotedAction("Could not move “%1” to the Trash", item));
    if (isInTrash(item))
        throw FileError(FileErrorCode::other, EINVAL, item,
                        quotedAction("“%1” is already in the Trash.", item));
    const Place place = trashFor(item);
    if (place.folder.startsWith(item + QLatin1Char('/')))
        throw FileError(FileErrorCode::other, EINVAL, item,
                        quotedAction("“%1” can’t be moved to the Trash because it holds the "
                                     "Trash.",
                                     item));
    const QString name = nameOfPath(item);
    return placeInTrash(place, item, nameInTrash(name, 1), name,
                        infoContents(item, place.topDirectory), false);
}

QString Trash::placeInTrash(const Place& place, const QString& item, const QString& firstName,
                            const QString& baseName, const QByteArray& contents,
                            bool orphanRecordGivesWay)
{
    for (int counter = 1;; ++counter) {
        const QString name = counter == 1 ? firstName : nameInTrash(baseName, counter);
        const QString infoPath = place.infoPath(name);
        int error = createInfo(infoPath, contents);
        if (error == EEXIST && counter == 1 && orphanRecordGivesWay &&
            !m_fileSystem.itemExists(place.filesPath(name))) {
            // Info of an item that is no longer there describes nothing; it gives way.
            removeInfo(infoPath);
            error = createInfo(infoPath, contents);
        }
        if (error == EEXIST)
            continue; // another item's record: never written over
        if (error)
            throw FileError::fromErrno(error, item,
                                       quotedAction("Could not move “%1” to the Trash", item));
        if (m_fileSystem.itemExists(place.filesPath(name))) {
            removeInfo(infoPath); // a trashed item without its info: leave it be
            continue;
        }
        try {
            m_fileSystem.moveItem(item, place.filesPath(name));
        } catch (const FileError&) {
            removeInfo(infoPath);
            throw;
        }
        return place.filesPath(name);
    }
}

void Trash::putBack(const QString& trashedPath, const QString& destination)
{
    const auto place = placeOf(trashedPath);
    if (!place)
        return m_fileSystem.moveItem(trashedPath, destination);
    putBackFrom(*place, trashedPath, destination);
}

void Trash::putBackFrom(const Place& place, const QString& trashedPath, const QString& destination)
{
    const QString info = place.infoPath(nameOfPath(QDir::cleanPath(trashedPath)));
    // Noted until the record is gone: cut short in between, the next listing removes it.
    const PutBackJournal::Note note(info, trashedPath, destination);
    m_fileSystem.moveItem(trashedPath, destination);
    if (!m_recordRemovals)
        removeRecord(info);
    else if (note.byBatch())
        m_recordRemovals->remove(info);
    else
        m_recordRemovals->removeNow(info);
}

void Trash::removeRecordOfGone(const QString& trashedPath)
{
    if (m_fileSystem.itemExists(trashedPath))
        return;
    if (const auto info = infoPathFor(trashedPath))
        removeRecord(*info);
}

void Trash::removeRecord(const QString& infoPath)
{
    RecordRemovals removals;
    removals.removeNow(infoPath);
    removals.wait();
    if (auto failure = removals.failure())
        throw std::move(*failure);
}

QString Trash::trashItemTo(const QString& path, const QString& trashedPath,
                           const KeptTrashRecord& kept)
{
    const auto place = placeOf(trashedPath);
    if (!place)
        throw FileError(FileErrorCode::other, EINVAL, trashedPath,
                        quotedAction("“%1” is not a place in the Trash.", trashedPath));
    const QString item = QDir::cleanPath(path);
    const QString wanted = nameOfPath(QDir::cleanPath(trashedPath));
    ensurePrivateFolder(place->folder + QStringLiteral("/files"));
    ensurePrivateFolder(place->folder + QStringLiteral("/info"));
    return placeInTrash(*place, item, wanted, wanted,
                        recordContents(kept, item, place->topDirectory), true);
}

void Trash::writeRecordOfArrived(const QString& trashedPath, const QString& originalPath,
                                 const KeptTrashRecord& kept)
{
    const auto place = placeOf(trashedPath);
    if (!place)
        return;
    const QString item = QDir::cleanPath(originalPath);
    const QString infoPath = place->infoPath(nameOfPath(QDir::cleanPath(trashedPath)));
    const QByteArray contents = recordContents(kept, item, place->topDirectory);
    int error = createInfo(infoPath, contents);
    if (error == EEXIST) {
        removeInfo(infoPath);
        error = createInfo(infoPath, contents);
    }
    if (error)
        throw FileError::fromErrno(error, infoPath,
                                   quotedAction("Could not move “%1” to the Trash", item));
}

std::optional<QByteArray> Trash::readRecord(const QString& infoPath)
{
    return readSmallRegularFile(encodePath(infoPath), kLongestRecord);
}

QString Trash::moveItem(const QString& source, const QString& target, KeptTrashRecord* carried)
{
    // Each place is found once: a put back of thousands of items asks for every one.
    const auto from = placeOf(source);
    const bool intoTrash = placeOf(target).has_value();
    if (from && !intoTrash) {
        if (carried && carried->isEmpty()) {
            if (auto record = readRecord(from->infoPath(nameOfPath(QDir::cleanPath(source)))))
                *carried = KeptTrashRecord::ofContents(std::move(*record));
        }
        putBackFrom(*from, source, target);
        return target;
    }
    if (intoTrash && !from)
        return trashItemTo(source, target, carried ? *carried : KeptTrashRecord());
    m_fileSystem.moveItem(source, target);
    return target;
}

void Trash::removeItem(const QString& path)
{
    m_fileSystem.removeItem(path);
    // A record left behind would list an item that is no longer there: say which one stayed.
    if (const auto info = infoPathFor(path))
        removeRecord(*info);
}

bool Trash::isInTrash(const QString& item) const
{
    if (isInTrashByPath(item))
        return true;
    // A symbolic link among the folders above the item (the item itself, a link, is what would
    // move) can lead into a Trash under another name: the folders it really lies in decide.
    const QString parent = QFileInfo(parentFolder(item)).canonicalFilePath();
    if (parent.isEmpty())
        return false;
    const QString resolved = parent == QLatin1String("/")
                                 ? parent + nameOfPath(item)
                                 : parent + QLatin1Char('/') + nameOfPath(item);
    return resolved != item && isInTrashByPath(resolved);
}

bool Trash::isInTrashByPath(const QString& item) const
{
    struct stat home {};
    const QString homeTrash = homeTrashFolder();
    const bool homeExists = ::stat(encodePath(homeTrash).constData(), &home) == 0;
    const QString trashOfUser = QStringLiteral(".Trash-") + userId();
    for (QString folder = item; folder != QLatin1String("/"); folder = parentFolder(folder)) {
        const QString name = nameOfPath(folder);
        if (name == trashOfUser ||
            (name == userId() && nameOfPath(parentFolder(folder)) == QLatin1String(".Trash")) ||
            folder == homeTrash)
            return true;
        // The home Trash reached by another way (a bind mount, a link to it above the item)
        // is the same folder; the item itself, when a link, is not followed.
        const auto describe = folder == item ? ::lstat : ::stat;
        struct stat facts {};
        if (homeExists && describe(encodePath(folder).constData(), &facts) == 0 &&
            facts.st_dev == home.st_dev && facts.st_ino == home.st_ino)
            return true;
    }
    return false;
}

QStringList Trash::trashFoldersForEmptying(const QStringList& volumeRoots) const
{
    QStringList folders;
    const auto add = [&folders](const QString& folder) {
        if (isOwnFolder(folder) && !folders.contains(folder))
            folders << folder;
    };
    add(homeTrashFolder());
    for (const QString& root : volumeRoots) {
        const QString shared = QDir(root).filePath(QStringLiteral(".Trash"));
        if (isStickyFolder(shared))
            add(shared + QLatin1Char('/') + userId());
        add(QDir(root).filePath(QStringLiteral(".Trash-") + userId()));
    }
    return folders;
}

QStringList Trash::contentsForEmptying(const QString& trashFolder)
{
    const QString files = trashFolder + QStringLiteral("/files");
    const QString info = trashFolder + QStringLiteral("/info");
    QStringList contents;
    const auto items = namesIn(files);
    for (const QString& name : items.value_or(QStringList()))
        contents << files + QLatin1Char('/') + name;
    const QString suffix = QStringLiteral(".trashinfo");
    for (const QString& name : namesIn(info).value_or(QStringList())) {
        if (!name.endsWith(suffix))
            continue;
        const QString itemName = name.chopped(suffix.size());
        if (!items || !items->contains(itemName))
            contents << info + QLatin1Char('/') + name;
    }
    return contents;
}

std::optional<QString> Trash::infoPathFor(const QString& trashedPath) const
{
    const auto place = placeOf(trashedPath);
    if (!place)
        return std::nullopt;
    return place->infoPath(nameOfPath(QDir::cleanPath(trashedPath)));
}

std::optional<Trash::Place> Trash::placeOf(const QString& trashedPath) const
{
    const QString item = QDir::cleanPath(trashedPath);
    const QString files = parentFolder(item);
    if (nameOfPath(item).isEmpty() || nameOfPath(files) != QLatin1String("files"))
        return std::nullopt;
    const QString folder = parentFolder(files);
    if (samePlace(folder, homeTrashFolder()))
        return Place{folder, {}};
    if (nameOfPath(folder) == QStringLiteral(".Trash-") + userId())
        return Place{folder, parentFolder(folder)};
    if (nameOfPath(folder) == userId() &&
        nameOfPath(parentFolder(folder)) == QLatin1String(".Trash"))
        return Place{folder, parentFolder(parentFolder(folder))};
    return std::nullopt;
}

} // namespace platform
