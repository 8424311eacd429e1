#include "VKLDataCenter.h"

#include "Core/FileManagerNotify.h"
#include "Core/VKLConf.h"
#include "Core/VKLFileChanges.h"
#include "Core/VKLNewFileTemplates.h"
#include "Core/VKLSpaceFileName.h"
#include "Extension/PathString.h"
#include "Platform/Desktop/Clipboard.h"
#include "Platform/Files/DeferredSync.h"
#include "Platform/Files/FileError.h"
#include "Platform/Files/FileName.h"
#include "Platform/Files/FilePath.h"
#include "Platform/Files/FileReader.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/VolumeMonitor.h"
#include "Platform/Runtime/Collation.h"
#include "Platform/Runtime/Logging.h"
#include "Platform/Runtime/MainThread.h"
#include "Platform/Runtime/SharedInstance.h"

#include <QFile>
#include <QUuid>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <dirent.h>
#include <unistd.h>

namespace {

constexpr qint64 kUpdateCheckIntervalSeconds = 600;

// The device of each path's item (a link describes itself: it moves with its folder), or of
// the folder it would be made in; none when one of them is neither.
std::optional<std::vector<quint64>> devicesOf(const QStringList& paths)
{
    const platform::FileSystem& fileSystem = platform::FileSystem::shared();
    std::vector<quint64> devices;
    for (const QString& path : paths) {
        if (!path.startsWith(u'/'))
            return std::nullopt;
        auto facts = fileSystem.attributesOfItem(path);
        if (!facts)
            facts = fileSystem.attributesOfItem(platform::parentFolder(path));
        if (!facts)
            return std::nullopt;
        devices.push_back(facts->device);
    }
    return devices;
}

// The data folder joined with a relative path that starts with "/", unless the path already
// lies in the data folder.
QString inDataFolder(const QString& relative)
{
    const QString& data = VKLConf::appDataPath();
    return relative.startsWith(data) ? relative : data + relative;
}

// Failures of our own data files are told as one line of diagnostics, nothing else.
void printDataFileError(const QString& description)
{
    qCWarning(lcWorkspaces).noquote() << description;
}

bool refuse(QString* error, const QString& reason)
{
    if (error)
        *error = reason;
    return false;
}

// The longest file name, in bytes, that the folder's file system takes.
long nameLimit(const QString& folder)
{
    const long limit = ::pathconf(platform::encodeFileName(folder).constData(), _PC_NAME_MAX);
    return limit > 0 ? limit : NAME_MAX;
}

} // namespace

VKLDataCenter& VKLDataCenter::shared()
{
    static platform::SharedInstance<VKLDataCenter> instance;
    return instance.get();
}

VKLDataCenter::VKLDataCenter()
    : m_spacePath(inDataFolder(QStringLiteral("/guest/spaces")))
    , m_newfileTemplatePath(inDataFolder(QStringLiteral("/newfile.templates")))
    , m_fileVolumes(std::make_shared<const std::vector<VKLVolume>>())
    , m_volumeSource{[] { return mountedVolumes(); }, platform::MountTable::defaultPath()}
    , m_workspaceHotkeys(std::make_unique<VKLWorkspaceHotkeys>())
{
    // Path comparisons sit below this layer and learn the case rule of a path from here. The
    // rule asks shared(), so it stays right when a test replaces the data centre.
    setPathCaseRule([](const QString& path) { return shared().ignoresCase(path); });
}

VKLDataCenter::~VKLDataCenter() = default;

void VKLDataCenter::start()
{
    auto& fileSystem = platform::FileSystem::shared();
    for (const QString& folder : {m_spacePath, m_newfileTemplatePath}) {
        if (fileSystem.itemExists(folder))
            continue;
        try {
            createDirectoryAndNotify(fileSystem, folder, true, std::nullopt);
        } catch (const platform::FileError&) {
            // Without the folder the workspace and template lists are empty; nothing to save.
        }
    }
    startVolumeTracking();
    checkUpdate();
}

void VKLDataCenter::replaceTemplate(const QString& name, const QString& chosenPath)
{
    if (!isPlainFileName(name))
        return;
    auto& fileSystem = platform::FileSystem::shared();
    // A chosen link gives the template its target's content: a copied link would break as soon
    // as its target moves, and the template folder would hold a link instead of a file.
    const QString sourcePath = VKLNewFileTemplates::contentSource(chosenPath).value_or(chosenPath);
    const QString target = appendingPathComponent(m_newfileTemplatePath, name);
    const auto source = fileSystem.attributesOfItem(sourcePath);
    const auto existing = fileSystem.attributesOfItem(target);
    if (source && existing && source->device == existing->device &&
        source->inode == existing->inode)
        return;
    // Copy beside the target first: a failed copy must never cost the template it replaces.
    const QString partial = appendingPathComponent(m_newfileTemplatePath,
                                                   QStringLiteral(".tarnix-template-") +
                                                       QUuid::createUuid().toString(QUuid::Id128));
    try {
        fileSystem.copyItem(sourcePath, partial);
        if (existing)
            replaceItemSafely(fileSystem, target, partial);
        else
            fileSystem.moveItem(partial, target);
        platform::runOnMainThread([target] { postFileChanged(target); });
    } catch (const platform::FileError&) {
        if (fileSystem.itemExists(partial)) {
            try {
                fileSystem.removeItem(partial);
            } catch (const platform::FileError&) {
            }
        }
    }
}

std::optional<QString> VKLDataCenter::expandNewfileName(const QString& name, const QString& folder,
                                                        QString* error) const
{
    return VKLNewFileTemplates::makeFile(name, folder, error);
}

// Workspace files. ----------------------------------------------------------------------------

QString VKLDataCenter::spacePath(const QString& name) const
{
    const auto fileName = VKLSpaceFileName::fileName(name);
    return appendingPathComponent(m_spacePath, fileName.value_or(VKLConf::defaultSpaceName() +
                                                                 VKLSpaceFileName::extension()));
}

std::optional<QString> VKLDataCenter::writableSpacePath(const QString& name, QString* error) const
{
    if (name.isEmpty()) {
        refuse(error, QStringLiteral("A workspace needs a name."));
        return std::nullopt;
    }
    const auto fileName = VKLSpaceFileName::fileName(name);
    if (!fileName) {
        refuse(error, QStringLiteral("“%1” can’t be the name of a workspace: it is not valid "
                                     "text.")
                          .arg(name));
        return std::nullopt;
    }
    // The file name is plain ASCII, one byte per character.
    const long limit = nameLimit(m_spacePath);
    if (fileName->size() > limit) {
        refuse(error, QStringLiteral("The workspace name is too long: its file name would take "
                                     "%1 bytes, and the file system allows %2.")
                          .arg(fileName->size())
                          .arg(limit));
        return std::nullopt;
    }
    return appendingPathComponent(m_spacePath, *fileName);
}

QStringList VKLDataCenter::spaceNames() const
{
    QStringList names;
    std::unique_ptr<DIR, int (*)(DIR*)> dir(
        ::opendir(platform::encodeFileName(m_spacePath).constData()), &::closedir);
    const auto listingFailed = [this](int error) {
        printDataFileError(
            platform::FileError::fromErrno(
                error, m_spacePath,
                platform::quotedAction("Could not list the workspaces in “%1”", m_spacePath))
                .description());
    };
    if (!dir) {
        listingFailed(errno);
        return names;
    }
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(dir.get());
        if (!entry) {
            if (errno != 0)
                listingFailed(errno);
            break;
        }
        const QString fileName = platform::decodeFileName(entry->d_name);
        if (fileName.startsWith(QLatin1Char('.')) ||
            !fileName.endsWith(VKLSpaceFileName::extension()))
            continue;
        if (auto name = VKLSpaceFileName::spaceName(fileName))
            names.append(*name);
        else
            printDataFileError(
                QStringLiteral("“%1” is left out of the workspaces: its name is not the name of "
                               "a workspace file.")
                    .arg(fileName));
    }
    std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return platform::localizedStandardCompare(a, b) < 0;
    });
    return names;
}

bool VKLDataCenter::saveSpaceData(const VKLTarnixData& data, const QString& name,
                                  QString* error) const
{
    if (name.isEmpty())
        return refuse(error, QStringLiteral("A workspace needs a name."));
    QString reason;
    const auto path = writableSpacePath(name, &reason);
    const QByteArray bytes = data.encode();
    if (path && VKLTarnixData::decode(bytes, nullptr) != data) {
        // JSON has no infinite or undefined numbers (they would be written as null and read
        // back as missing, or make the file unreadable): keep the file saved before instead.
        reason = QStringLiteral("The workspace “%1” could not be saved: it holds a number that "
                                "cannot be written.")
                     .arg(name);
    } else if (path) {
        // Written whole and renamed in place here; the flush to the disk follows on a worker,
        // so a save (every window move ends in one) never waits for the disk.
        QString failure;
        if (platform::replaceFileContents(*path, bytes, &failure))
            return true;
        reason = QStringLiteral("The workspace “%1” could not be saved: %2").arg(name, failure);
    }
    printDataFileError(reason);
    return refuse(error, reason);
}

std::optional<VKLTarnixData> VKLDataCenter::loadSpaceData(const QString& path)
{
    // A workspace record is a few kilobytes; anything far larger is not one of ours.
    constexpr qint64 maxWorkspaceFileSize = 4 << 20;
    QString reason;
    const auto bytes = platform::readSmallFile(path, maxWorkspaceFileSize, &reason);
    if (!bytes) {
        printDataFileError(
            platform::quotedAction("The workspace file “%1” could not be read", path) +
            QStringLiteral(": ") + reason);
        return std::nullopt;
    }
    auto data = VKLTarnixData::decode(*bytes, &reason);
    if (!data)
        printDataFileError(reason);
    return data;
}

std::optional<VKLTarnixData> VKLDataCenter::loadSpaceData(const QUrl& url)
{
    if (!url.isLocalFile()) {
        printDataFileError(QStringLiteral("The workspace file “%1” could not be read: it is not "
                                          "a local file.")
                               .arg(url.toDisplayString()));
        return std::nullopt;
    }
    return loadSpaceData(platform::pathFromFileUrl(url));
}

std::optional<QString> VKLDataCenter::createSpace(QString* error) const
{
    const QStringList names = spaceNames();
    QString format = VKLConf::newSpaceNameFormat();
    if (!format.contains(QLatin1String("%d")))
        format += QLatin1String(" %d"); // a translation without the number would never be free
    QString name;
    for (qint64 n = 1;; ++n) {
        name = QString(format).replace(QLatin1String("%d"), QString::number(n));
        if (!names.contains(name))
            break;
    }
    VKLTarnixData data;
    data.frame = QRectF(0, 0, 0, 0);
    data.fullscreen = false;
    data.pinTop = false;
    data.sidebarWidth = VKLConf::sidebarDefaultWidth;
    data.layoutId = VKLConf::defaultLayout().value();
    if (!saveSpaceData(data, name, error))
        return std::nullopt;
    return name;
}

bool VKLDataCenter::renameSpace(const QString& from, const QString& to, QString* error)
{
    auto& fileSystem = platform::FileSystem::shared();
    const auto fromFileName = VKLSpaceFileName::fileName(from);
    const QString source = spacePath(from);
    if (!fromFileName || !fileSystem.itemExists(source))
        return refuse(error, QStringLiteral("There is no workspace named “%1”.").arg(from));
    const auto target = writableSpacePath(to, error);
    if (!target)
        return false;
    // On a volume that ignores case a change of letter case only names the same file.
    if (fileSystem.itemExists(*target) || isSamePath(*target, source))
        return refuse(error, QStringLiteral("A workspace named “%1” exists already.").arg(to));
    try {
        // Never replaces: a file that turned up at the target meanwhile stays.
        moveItemAndNotify(fileSystem, source, *target);
    } catch (const platform::FileError& failure) {
        return refuse(error, failure.description());
    }
    m_workspaceHotkeys->moveHotkey(from, to);
    return true;
}

void VKLDataCenter::deleteSpace(const QString& name)
{
    if (name.isEmpty() || !VKLSpaceFileName::fileName(name))
        return; // no file of its own: never act on the file of another workspace
    m_workspaceHotkeys->removeHotkey(name);
    try {
        removeItemAndNotify(platform::FileSystem::shared(), spacePath(name));
    } catch (const platform::FileError&) {
    }
}

void VKLDataCenter::setWorkspaceHotkeys(std::unique_ptr<VKLWorkspaceHotkeys> hotkeys)
{
    m_workspaceHotkeys = hotkeys ? std::move(hotkeys) : std::make_unique<VKLWorkspaceHotkeys>();
}

// Cut files. ---------------------------------------------------------------------------------

void VKLDataCenter::notifyPasteboardChanged()
{
    const platform::Clipboard& clipboard = platform::Clipboard::general();
    if (clipboard.holdsCutFiles()) {
        QSet<QString> paths;
        for (const QUrl& url : clipboard.fileUrls()) {
            QString path = platform::pathFromFileUrl(url);
            if (path.size() > 1 && path.endsWith(QLatin1Char('/')))
                path.chop(1);
            if (!path.isEmpty())
                paths.insert(path);
        }
        // Through shared(): the queued call must not outlive a data centre that was replaced.
        platform::runOnMainThread([paths] { VKLDataCenter::shared().updateCuttingFiles(paths); });
        return;
    }
    if (m_cuttingFiles.isEmpty())
        return;
    const QSet<QString> old = std::exchange(m_cuttingFiles, {});
    if (!VKLConf::markCuttingFiles().value())
        return;
    for (const QString& path : old)
        postEntryChanged(path);
}

void VKLDataCenter::updateCuttingFiles(const QSet<QString>& paths)
{
    QSet<QString> changed = paths;
    changed.unite(m_cuttingFiles);
    changed.subtract(QSet<QString>(paths).intersect(m_cuttingFiles));
    m_cuttingFiles = paths;
    if (!VKLConf::markCuttingFiles().value())
        return;
    for (const QString& path : changed)
        postEntryChanged(path);
}

void VKLDataCenter::postCuttingFilesChanged() const
{
    for (const QString& path : m_cuttingFiles)
        postEntryChanged(path);
}

void VKLDataCenter::postEntryChanged(const QString& path) const
{
    Q_EMIT VKLFileChanges::shared().entryChanged(path);
}

void VKLDataCenter::checkUpdate()
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    if (m_lastCheckedTime && m_lastCheckedTime->secsTo(now) < kUpdateCheckIntervalSeconds)
        return;
    m_lastCheckedTime = now;
    if (m_updateRequest)
        m_updateRequest();
}

void VKLDataCenter::startVolumeTracking()
{
    reloadFileVolumes();
    m_volumeMonitor = std::make_unique<platform::VolumeMonitor>([this] { notifyVolumesChanged(); },
                                                                m_volumeSource.mountTablePath);
}

bool VKLDataCenter::followsVolumes() const
{
    return m_volumeMonitor && m_volumeMonitor->isWatching();
}

void VKLDataCenter::notifyVolumesChanged()
{
    reloadFileVolumes();
    Q_EMIT VKLFileChanges::shared().volumesChanged();
}

VKLDataCenter::VolumeList VKLDataCenter::reloadFileVolumes()
{
    setFileVolumes(m_volumeSource.listVolumes());
    return fileVolumes();
}

VKLDataCenter::VolumeList VKLDataCenter::fileVolumes() const
{
    std::lock_guard lock(m_volumesMutex);
    return m_fileVolumes;
}

void VKLDataCenter::setFileVolumes(std::vector<VKLVolume> volumes)
{
    sortVolumesByRootLength(volumes);
    auto list = std::make_shared<const std::vector<VKLVolume>>(std::move(volumes));
    std::lock_guard lock(m_volumesMutex);
    m_fileVolumes = std::move(list);
}

bool VKLDataCenter::isSameVolume(const QStringList& paths) const
{
    if (paths.size() < 2)
        return true;
    if (const auto devices = devicesOf(paths))
        return std::all_of(devices->begin(), devices->end(),
                           [&](quint64 device) { return device == devices->front(); });
    const VolumeList volumes = fileVolumes();
    const VKLVolume* first = ::volumeForPath(*volumes, paths.front(), VolumeLookup::rootOrBelow);
    for (qsizetype i = 1; i < paths.size(); ++i) {
        if (::volumeForPath(*volumes, paths[i], VolumeLookup::rootOrBelow) != first)
            return false;
    }
    return true;
}

std::optional<VKLVolume> VKLDataCenter::volumeForPath(const QString& path,
                                                      VolumeLookup lookup) const
{
    const VolumeList volumes = fileVolumes();
    if (const VKLVolume* volume = ::volumeForPath(*volumes, path, lookup))
        return *volume;
    return std::nullopt;
}

bool VKLDataCenter::ignoresCase(const QString& path) const
{
    const VolumeList volumes = fileVolumes();
    const VKLVolume* volume = ::volumeForPath(*volumes, path, VolumeLookup::belowRoot);
    return volume && !volume->caseSensitive;
}

void VKLDataCenter::setVolumeSource(VolumeSource source)
{
    m_volumeSource = std::move(source);
}
