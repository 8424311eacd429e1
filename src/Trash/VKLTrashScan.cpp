#include "VKLTrashScan.h"

#include "Model/VKLFileAttributeReader.h"
#include "Model/VKLFolderListing.h"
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
    struct stat facts {};
    return ::lstat(platform::posix::encodePath(path).constData(), &facts) == 0 &&
           S_ISDIR(facts.st_mode);
}

[[noreturn]] void throwUnreadable(int error, const QString& folder)
{
    throw platform::FileError::fromErrno(
        error, folder, platform::quotedAction("The folder “%1” can’t be read.", folder));
}

// The records of the "info" folder by item name, each file read through the open folder.
QHash<QString, VKLTrashInfo> readInfoFolder(const QString& infoFolder, const QString& topDirectory)
{
    QHash<QString, VKLTrashInfo> records;
    if (!isRealFolder(infoFolder))
        return records;
    const int fd = ::open(platform::posix::encodePath(infoFolder).constData(),
                          O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    DIR* dir = fd >= 0 ? ::fdopendir(fd) : nullptr;
    if (!dir) {
        const int error = errno;
        if (fd >= 0)
            ::close(fd);
        if (error == ENOENT)
            return records;
        throwUnreadable(error, infoFolder);
    }
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (!name.endsWith(kInfoSuffix) || name.size() == kInfoSuffix.size())
            continue;
        const auto contents = platform::readSmallRegularFile(name, kLargestInfo, ::dirfd(dir));
        const QString itemName = platform::decodeFileName(name.chopped(kInfoSuffix.size()));
        records.insert(itemName, contents ? VKLTrashInfo::parse(*contents, topDirectory)
                                          : VKLTrashInfo{{}, {}, true, true});
    }
    ::closedir(dir);
    return records;
}

} // namespace

QStringList VKLTrashScan::trashFolders(const QStringList& volumeRoots)
{
    return platform::Trash(platform::FileSystem::shared()).trashFoldersForEmptying(volumeRoots);
}

QString VKLTrashScan::topDirectoryOf(const QString& trashFolder)
{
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
    QHash<QString, VKLTrashInfo> infos =
        readInfoFolder(trashFolder + QStringLiteral("/info"), topDirectoryOf(trashFolder));
    std::vector<VKLTrashRecord> records;
    records.reserve(size_t(infos.size()));
    const QString files = trashFolder + QStringLiteral("/files");
    if (isRealFolder(files)) {
        try {
            const VKLFolderListing listing(files, true);
            const VKLBusyCheckSources::RunningItems running;
            for (qsizetype index = 0; index < listing.size(); ++index) {
                VKLTrashRecord record;
                record.trashFolder = trashFolder;
                record.name = listing.name(index);
                record.hasItem = true;
                if (const auto found = infos.find(record.name); found != infos.end()) {
                    record.hasInfo = true;
                    record.info = std::move(*found);
                    infos.erase(found);
                }
                if (withAttributes)
                    record.attributes = VKLFileAttributeReader::readListed(
                        listing, index, listing.pathOf(record.name), running);
                records.push_back(std::move(record));
            }
        } catch (const platform::FileError& error) {
            if (error.errnoValue() != ENOENT)
                throw;
        }
    }
    for (auto it = infos.begin(); it != infos.end(); ++it) {
        VKLTrashRecord record;
        record.trashFolder = trashFolder;
        record.name = it.key();
        record.hasInfo = true;
        record.info = std::move(it.value());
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
            std::vector<VKLTrashRecord> records = scanFolder(folder, withAttributes);
            result.records.insert(result.records.end(), std::make_move_iterator(records.begin()),
                                  std::make_move_iterator(records.end()));
        } catch (const platform::FileError& error) {
            result.failures << error.description();
        }
    }
    return result;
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
            if (!dir)
                continue;
            bool any = false;
            while (const dirent* entry = ::readdir(dir)) {
                const QByteArray name(entry->d_name);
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
