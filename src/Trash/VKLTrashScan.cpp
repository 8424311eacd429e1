/*
 * Reads trash folders into records by matching the names in "info" with those in "files". A full
 * scan parses the records first, indexes them by their raw names, lists the items against that
 * index, then adds the records left without an item. Reading named items skips the listing and
 * looks each one up through folders kept open between items. Both drop a record that the put back
 * journal says is leaving with its item. A folder that fails throws, and the scan of several
 * trashes turns that into a message and goes on.
 */
#include "VKLTrashScan.h"

#include "Model/VKLFileAttributeReader.h"
#include "Model/VKLFolderListing.h"
#include "Model/VKLParallelSlices.h"
#include "Platform/Files/FileError.h"
#include "Platform/Files/FileName.h"
#include "Platform/Files/FilePath.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/PosixCalls.h"
#include "Platform/Files/PutBackJournal.h"
#include "Platform/Files/SmallFile.h"
#include "Platform/Files/Trash.h"

#include <QHash>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray kInfoSuffix = QByteArrayLiteral(".trashinfo");
constexpr qint64 kLargestInfo = 64 * 1024;

// A folder inside a trash that is really a folder, not a link leading out of it.
bool isRealFolder(const QString& path)
{
    // lstat describes a link itself, so a link to a folder gives false, as does a path that is
    // missing.
    struct stat facts {};
    return ::lstat(platform::posix::encodePath(path).constData(), &facts) == 0 &&
           S_ISDIR(facts.st_mode);
}

[[noreturn]] void throwUnreadable(int error, const QString& folder)
{
    throw platform::FileError::fromErrno(
        error, folder, platform::quotedAction("The folder “%1” can’t be read.", folder));
}

// The records of an "info" folder, in the order read, with their items' names as the system
// spells them, so the items of "files" pair with them without decoding either name.
struct InfoRecords {
    // The three vectors run in step: one index gives a record's name, its parsed contents and
    // whether an item claimed it.
    std::vector<QByteArray> names; // without ".trashinfo"
    std::vector<VKLTrashInfo> infos;
    std::vector<bool> paired;
    // From a name to its index in the vectors above.
    QHash<QByteArray, qsizetype> byName;
};

std::vector<QByteArray> recordNames(DIR* dir)
{
    std::vector<QByteArray> names;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        // The size test passes over a file named just ".trashinfo", which would give an empty item
        // name; "a.txt.trashinfo" gives "a.txt".
        if (name.endsWith(kInfoSuffix) && name.size() > kInfoSuffix.size())
            names.push_back(name.chopped(kInfoSuffix.size()));
    }
    return names;
}

// Each file read through the open folder; a big trash's records are read on several threads,
// since each costs an open, a read and a close and nothing else waits on them.
InfoRecords readInfoFolder(const QString& infoFolder, const QString& topDirectory)
{
    InfoRecords records;
    if (!isRealFolder(infoFolder))
        return records;
    // O_NOFOLLOW makes the open fail should a link have taken the folder's place since the check
    // above.
    const int fd = ::open(platform::posix::encodePath(infoFolder).constData(),
                          O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    // On success the stream owns the descriptor and closedir closes it; on failure it is still
    // ours to close.
    DIR* dir = fd >= 0 ? ::fdopendir(fd) : nullptr;
    if (!dir) {
        // Saved at once, as the close below may change errno.
        const int error = errno;
        if (fd >= 0)
            ::close(fd);
        // Gone since the check: the same as a trash without records, not a failure.
        if (error == ENOENT)
            return records;
        throwUnreadable(error, infoFolder);
    }
    records.names = recordNames(dir);
    const qsizetype count = qsizetype(records.names.size());
    // Given its full size first, so each thread writes only to its own elements and the vector
    // never moves under them.
    records.infos.resize(size_t(count));
    VKLParallelSlices::run(
        count, VKLParallelSlices::fileItemsPerThread, [&](qsizetype begin, qsizetype end) {
            for (qsizetype i = begin; i < end; ++i) {
                // Opened relative to the folder's descriptor, so the stream must stay open until
                // the run is over.
                const auto contents = platform::readSmallRegularFile(
                    records.names[size_t(i)] + kInfoSuffix, kLargestInfo, ::dirfd(dir));
                // A record without readable contents still gets an info, with nothing in its first
                // two fields, so it keeps its place beside its name and shows up as a record.
                records.infos[size_t(i)] = contents ? VKLTrashInfo::parse(*contents, topDirectory)
                                                    : VKLTrashInfo{{}, {}, true, true};
            }
        });
    ::closedir(dir);
    records.paired.assign(size_t(count), false);
    records.byName.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        records.byName.insert(records.names[size_t(i)], i);
    return records;
}

// What the listing tells of an item without another call: there, and a folder or not.
VKLFileAttributes listedAttributes(const VKLFolderListing& listing, qsizetype index)
{
    // When the listing cannot tell whether the item is a folder, both flags end up false.
    VKLFileAttributes attributes;
    const auto folder = listing.isDirectory(index);
    attributes.exists = folder.has_value();
    attributes.isFolder = folder.value_or(false);
    return attributes;
}

// A record whose item one of our put backs has taken out: it leaves "info" soon after, and a
// row for it in the meantime would stand for an item that is already back.
bool isLeavingWithItsItem(const VKLTrashRecord& record)
{
    // The journal is asked only about records without an item; one whose item is still there
    // always stays.
    return !record.hasItem && platform::PutBackJournal::Batch::covers(record.itemPath());
}

// One trash's "files" and "info" folders, opened once for the items read through them, never
// through a link.
class TrashFolders {
public:
    ~TrashFolders() { close(); }

    bool open(const QString& trashFolder)
    {
        // Items of the same trash in a row reuse the open folders. A trash that failed to open is
        // remembered too, and gives false again without another try.
        if (trashFolder == m_folder)
            return m_files >= 0 || m_info >= 0;
        close();
        m_folder = trashFolder;
        // Opened by the name without the ending slash, which would have a link followed.
        m_nativeFiles = platform::posix::encodePath(trashFolder + QStringLiteral("/files"));
        m_files = openFolder(m_nativeFiles);
        // The slash is added once the folder is open, so that the path serves as a prefix for item
        // names.
        m_nativeFiles += '/';
        m_info = openFolder(platform::posix::encodePath(trashFolder + QStringLiteral("/info")));
        // One folder is enough: an item without a record, or a record without an item, can still
        // be read.
        return m_files >= 0 || m_info >= 0;
    }
    int files() const { return m_files; }
    int info() const { return m_info; }
    const QByteArray& nativeFiles() const { return m_nativeFiles; }

private:
    static int openFolder(const QByteArray& path)
    {
        return ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    }
    void close()
    {
        for (const int fd : {m_files, m_info}) {
            if (fd >= 0)
                ::close(fd);
        }
        // Reset so that a later close cannot hit the same numbers again, which may by then belong
        // to other open files.
        m_files = m_info = -1;
    }

    QString m_folder;
    QByteArray m_nativeFiles;
    int m_files = -1;
    int m_info = -1;
};

std::optional<VKLTrashRecord> readItem(TrashFolders& folders, const QString& trashFolder,
                                       const QString& name,
                                       const VKLFileAttributeReader::RunningItems& running)
{
    if (!folders.open(trashFolder))
        return std::nullopt;
    VKLTrashRecord record;
    record.trashFolder = trashFolder;
    record.name = name;
    // Holds without an item too, as there is then nothing left to read.
    record.attributesRead = true;
    const QByteArray native = platform::encodeFileName(name);
    if (folders.files() >= 0) {
        record.attributes = VKLFileAttributeReader::readListed(
            folders.files(), folders.nativeFiles(), native, record.itemPath(), running);
        record.hasItem = record.attributes.exists;
    }
    // Only whether the record is there counts for hasInfo, so one whose contents cannot be read is
    // still reported, with an empty info.
    struct stat facts {};
    const QByteArray infoName = native + kInfoSuffix;
    if (folders.info() >= 0 &&
        ::fstatat(folders.info(), infoName.constData(), &facts, AT_SYMLINK_NOFOLLOW) == 0) {
        record.hasInfo = true;
        const auto contents =
            platform::readSmallRegularFile(infoName, kLargestInfo, folders.info());
        record.info =
            contents ? VKLTrashInfo::parse(*contents, VKLTrashScan::topDirectoryOf(trashFolder))
                     : VKLTrashInfo{{}, {}, true, true};
    }
    // Runs last, as it needs both halves: nothing is left of the item, or its record is about to
    // follow it out.
    if ((!record.hasItem && !record.hasInfo) || isLeavingWithItsItem(record))
        return std::nullopt;
    return record;
}

} // namespace

QStringList VKLTrashScan::trashFolders(const QStringList& volumeRoots)
{
    return platform::Trash(platform::FileSystem::shared()).trashFoldersForEmptying(volumeRoots);
}

QString VKLTrashScan::topDirectoryOf(const QString& trashFolder)
{
    // Goes by the names alone, without touching the disk. For user 1000, both
    // "/mnt/usb/.Trash-1000" and "/mnt/usb/.Trash/1000" give "/mnt/usb"; a folder named otherwise
    // gives an empty string.
    const QString uid = QString::number(::getuid());
    const QString name = platform::nameOfPath(trashFolder);
    if (name == QStringLiteral(".Trash-") + uid)
        return platform::parentFolder(trashFolder);
    const QString parent = platform::parentFolder(trashFolder);
    if (name == uid && platform::nameOfPath(parent) == QLatin1String(".Trash"))
        return platform::parentFolder(parent);
    return {};
}

std::vector<VKLTrashRecord> VKLTrashScan::scanFolder(const QString& trashFolder,
                                                     bool withAttributes)
{
    // Read before the items are listed, so an item whose record arrives in between is returned
    // with hasInfo false.
    InfoRecords infos =
        readInfoFolder(trashFolder + QStringLiteral("/info"), topDirectoryOf(trashFolder));
    std::vector<VKLTrashRecord> records;
    records.reserve(infos.names.size());
    const QString files = trashFolder + QStringLiteral("/files");
    if (isRealFolder(files)) {
        try {
            const VKLFolderListing listing(files, true);
            // Made once and shared by all the items of this folder.
            const VKLBusyCheckSources::RunningItems running;
            for (qsizetype index = 0; index < listing.size(); ++index) {
                VKLTrashRecord record;
                record.trashFolder = trashFolder;
                record.name = listing.name(index);
                record.hasItem = true;
                // Looked up by the name's raw bytes; -1 means the item has no record.
                const qsizetype info = infos.byName.value(listing.nativeName(index), -1);
                if (info >= 0) {
                    record.hasInfo = true;
                    // Moving it out is fine because names in a folder are unique, so no second
                    // item asks for the same record.
                    record.info = std::move(infos.infos[size_t(info)]);
                    infos.paired[size_t(info)] = true;
                }
                record.attributes = withAttributes
                                        ? VKLFileAttributeReader::readListed(
                                              listing, index, listing.pathOf(record.name), running)
                                        : listedAttributes(listing, index);
                record.attributesRead = withAttributes;
                records.push_back(std::move(record));
            }
        } catch (const platform::FileError& error) {
            // A "files" folder that vanished after the check counts as empty, and its records are
            // still added below; other errors go up to the caller.
            if (error.errnoValue() != ENOENT)
                throw;
        }
    }
    // What no item claimed: records that stand alone. Their names are decoded only here, as paired
    // rows took theirs from the listing.
    for (size_t i = 0; i < infos.names.size(); ++i) {
        if (infos.paired[i])
            continue;
        VKLTrashRecord record;
        record.trashFolder = trashFolder;
        record.name = platform::decodeFileName(infos.names[i]);
        record.hasInfo = true;
        record.info = std::move(infos.infos[i]);
        record.attributesRead = true; // nothing to read: no item
        if (!isLeavingWithItsItem(record))
            records.push_back(std::move(record));
    }
    return records;
}

VKLTrashScan::Result VKLTrashScan::scan(const QStringList& volumeRoots, bool withAttributes)
{
    platform::PutBackJournal::finishCutShort();
    Result result;
    for (const QString& folder : trashFolders(volumeRoots)) {
        try {
            // Throws before anything is added, so a trash that fails gives a message and no rows
            // at all.
            std::vector<VKLTrashRecord> records = scanFolder(folder, withAttributes);
            result.records.insert(result.records.end(), std::make_move_iterator(records.begin()),
                                  std::make_move_iterator(records.end()));
        } catch (const platform::FileError& error) {
            result.failures << error.description();
        }
    }
    return result;
}

std::vector<std::optional<VKLTrashRecord>> VKLTrashScan::readItems(const QStringList& itemPaths)
{
    std::vector<std::optional<VKLTrashRecord>> records;
    records.reserve(size_t(itemPaths.size()));
    // Kept across the loop, so paths grouped by trash cost one opening of its two folders, while
    // each change of trash opens them anew.
    TrashFolders folders;
    const VKLFileAttributeReader::RunningItems running;
    for (const QString& path : itemPaths) {
        // For "/t/files/a.txt" this is "/t/files", its parent "/t" is the trash folder, and
        // "a.txt" the name.
        const QString files = platform::parentFolder(path);
        // An item that is gone adds an empty value, so each result keeps the index of its path.
        records.push_back(
            readItem(folders, platform::parentFolder(files), platform::nameOfPath(path), running));
    }
    return records;
}

bool VKLTrashScan::holdsAnything(const QStringList& volumeRoots)
{
    platform::PutBackJournal::finishCutShort();
    for (const QString& folder : trashFolders(volumeRoots)) {
        for (const char* part : {"/files", "/info"}) {
            const QString path = folder + QLatin1String(part);
            if (!isRealFolder(path))
                continue;
            DIR* dir = ::opendir(platform::posix::encodePath(path).constData());
            // A folder that cannot be opened is passed over without an error, and the search goes
            // on.
            if (!dir)
                continue;
            // Carried out of the loop so that the folder is closed before returning.
            bool any = false;
            while (const dirent* entry = ::readdir(dir)) {
                const QByteArray name(entry->d_name);
                // Listings include these two even for an empty folder, so they do not count.
                if (name != "." && name != "..") {
                    any = true;
                    break;
                }
            }
            ::closedir(dir);
            if (any)
                return true;
        }
    }
    return false;
}
