#include "VKLDataCenter.h"

#include "Core/VKLConf.h"
#include "Core/VKLNotificationNames.h"
#include "Extension/PathString.h"
#include "Platform/Clipboard.h"
#include "Platform/FileError.h"
#include "Platform/FileSystem.h"
#include "Platform/MainThread.h"
#include "Platform/SharedInstance.h"
#include "Platform/VolumeMonitor.h"
#include "Services/FileManagerNotify.h"

#include <QUuid>

namespace {

constexpr qint64 kUpdateCheckIntervalSeconds = 600;

// The data folder joined with a relative path that starts with "/", unless the path already
// lies in the data folder.
QString inDataFolder(const QString& relative)
{
    const QString& data = VKLConf::appDataPath();
    return relative.startsWith(data) ? relative : data + relative;
}

// A name that stays inside its folder: not empty, not "." or "..", without "/" or NUL.
bool isPlainFileName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QChar(u'\0'));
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
{}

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
    m_pasteboardObserver = platform::NotificationCenter::defaultCenter().observe(
        VKLNotificationName::zu_pasteboard_changed,
        [this](const auto&) { notifyPasteboardChanged(); });
    checkUpdate();
}

void VKLDataCenter::replaceTemplate(const QString& name, const QString& sourcePath)
{
    if (!isPlainFileName(name))
        return;
    auto& fileSystem = platform::FileSystem::shared();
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
        platform::NotificationCenter::defaultCenter().postOnMainThread(
            VKLNotificationName::zu_file_changed, {{VKLUserInfoKey::path, target}});
    } catch (const platform::FileError&) {
        if (fileSystem.itemExists(partial)) {
            try {
                fileSystem.removeItem(partial);
            } catch (const platform::FileError&) {
            }
        }
    }
}

void VKLDataCenter::notifyPasteboardChanged()
{
    const platform::Clipboard& clipboard = platform::Clipboard::general();
    if (clipboard.string(VKLPasteboardType::action) == VKLPasteboardType::cutMarker) {
        QSet<QString> paths;
        for (const QUrl& url : clipboard.fileUrls()) {
            QString path = url.toLocalFile();
            if (path.size() > 1 && path.endsWith(QLatin1Char('/')))
                path.chop(1);
            if (!path.isEmpty())
                paths.insert(path);
        }
        platform::runOnMainThread([this, paths] { updateCuttingFiles(paths); });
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
    platform::NotificationCenter::defaultCenter().post(VKLNotificationName::zu_file_entry_changed,
                                                       {{VKLUserInfoKey::path, path}});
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

void VKLDataCenter::notifyVolumesChanged()
{
    reloadFileVolumes();
    platform::NotificationCenter::defaultCenter().post(
        VKLNotificationName::zu_mounted_volumes_changed);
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

void VKLDataCenter::setVolumeSource(VolumeSource source)
{
    m_volumeSource = std::move(source);
}
