#pragma once

#include "Model/VKLVolume.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace platform {
class VolumeMonitor;
}

// The single data centre: the state several windows share.
class VKLDataCenter {
public:
    // An immutable snapshot: the list is replaced whole, never changed in place, so a reader
    // on any thread keeps a consistent list for as long as it holds the pointer.
    using VolumeList = std::shared_ptr<const std::vector<VKLVolume>>;

    // Where the volumes come from: the system's mount table unless a test says otherwise.
    struct VolumeSource {
        std::function<std::vector<VKLVolume>()> listVolumes;
        QString mountTablePath; // watched for changes
    };

    static VKLDataCenter& shared();

    VKLDataCenter();
    ~VKLDataCenter();
    VKLDataCenter(const VKLDataCenter&) = delete;
    VKLDataCenter& operator=(const VKLDataCenter&) = delete;

    // Volumes. ------------------------------------------------------------------------------

    // Reads the volumes once, without announcing them, and from then on follows mounts,
    // unmounts and renames. Main thread, once at launch.
    void startVolumeTracking();
    // Re-reads the volumes and posts "zu_mounted_volumes_changed". Main thread.
    void notifyVolumesChanged();
    // Re-reads the volumes into the list without announcing them, and returns the new list.
    VolumeList reloadFileVolumes();

    // The mounted volumes, longest root first; empty until the first reading. Any thread.
    VolumeList fileVolumes() const;
    // Replaces the list whole; sorts it longest root first.
    void setFileVolumes(std::vector<VKLVolume> volumes);

    // Whether all the paths lie on one volume (a path equal to a volume's root lies on it).
    // Paths on no listed volume count as lying together. Any thread.
    bool isSameVolume(const QStringList& paths) const;
    // A copy of the record of the volume a path lies on, from one snapshot of the list.
    std::optional<VKLVolume> volumeForPath(const QString& path, VolumeLookup lookup) const;

    void setVolumeSource(VolumeSource source);

private:
    mutable std::mutex m_volumesMutex;
    VolumeList m_fileVolumes;
    VolumeSource m_volumeSource;
    std::unique_ptr<platform::VolumeMonitor> m_volumeMonitor;
};
