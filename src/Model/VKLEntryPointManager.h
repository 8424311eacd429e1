#pragma once

#include "VKLEntryPoint.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class VKLVolume;

// The entry points the path bar starts a path with: the home points (applications, the six
// standard folders of the home and the home itself), built once at start-up, and the volume
// points (the system root and the volumes mounted for the user), rebuilt at most every five
// seconds. Main thread only.
class VKLEntryPointManager {
public:
    static VKLEntryPointManager& shared();

    VKLEntryPointManager();
    virtual ~VKLEntryPointManager();

    // Rebuilds the home points from the XDG user folders, then the volume points.
    virtual void refreshHomePoints();
    // Rebuilds the volume points, and the data centre's volume list with them, unless the last
    // rebuild is younger than five seconds and gave points.
    virtual void refreshVolumePoints();
    virtual const std::vector<VKLEntryPoint>& homePoints() const { return m_homePoints; }
    virtual const std::vector<VKLEntryPoint>& volumePoints() const { return m_volumePoints; }
    virtual const std::optional<QDateTime>& lastRefreshDate() const { return m_lastRefreshDate; }

    // The entry point whose root is the path or contains it: home points first, then the
    // volume points (longest root first).
    std::optional<VKLEntryPoint> entryPointForPath(const QString& path);

    // Whether a volume gets an entry point: the root, or a volume mounted where the desktop
    // mounts the user's volumes, and no snapshot.
    static bool showsVolume(const VKLVolume& volume);
    // The folders under which the user's volumes are mounted: /media/<user>, /run/media/<user>
    // and /mnt.
    static QStringList mountPlaces();
    // The account's login name from the user database, $USER as the fallback.
    static QString loginName();

    // Tests set the clock that times the five-second rule.
    void setClock(std::function<QDateTime()> clock);

private:
    std::vector<VKLEntryPoint> m_homePoints;
    std::vector<VKLEntryPoint> m_volumePoints;
    std::optional<QDateTime> m_lastRefreshDate;
    std::function<QDateTime()> m_clock;
};
