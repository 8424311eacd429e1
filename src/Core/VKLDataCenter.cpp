#include "VKLDataCenter.h"

#include "Core/VKLNotificationNames.h"
#include "Platform/NotificationCenter.h"
#include "Platform/SharedInstance.h"
#include "Platform/VolumeMonitor.h"

VKLDataCenter& VKLDataCenter::shared()
{
    static platform::SharedInstance<VKLDataCenter> instance;
    return instance.get();
}

VKLDataCenter::VKLDataCenter()
    : m_fileVolumes(std::make_shared<const std::vector<VKLVolume>>())
    , m_volumeSource{[] { return mountedVolumes(); }, platform::MountTable::defaultPath()}
{}

VKLDataCenter::~VKLDataCenter() = default;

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
