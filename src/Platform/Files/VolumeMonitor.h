#pragma once

#include "MountTable.h"

#include <QString>
#include <functional>
#include <memory>

class QSocketNotifier;

namespace platform {

// Reports changes of the mount table: a mount, an unmount, a remount or a moved mount all
// come down to "changed". The kernel flags the table file as exceptional (POLLPRI) after
// each change; the monitor waits for that on the main thread's event loop and calls back
// there. Make and destroy it on the main thread.
class VolumeMonitor {
public:
    explicit VolumeMonitor(std::function<void()> changed,
                           const QString& mountTablePath = MountTable::defaultPath());
    ~VolumeMonitor();
    VolumeMonitor(const VolumeMonitor&) = delete;
    VolumeMonitor& operator=(const VolumeMonitor&) = delete;

    // False when the table could not be opened; nothing is reported then.
    bool isWatching() const;

private:
    std::function<void()> m_changed;
    int m_descriptor = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
};

} // namespace platform
