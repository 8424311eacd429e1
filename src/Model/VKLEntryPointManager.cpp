/*
 * Keeps two lists of named roots, the home points and the volume points, and finds the one a path
 * lies under. Refreshing the home points replaces that list and goes on to the volume points,
 * which are read again only when they are old or empty. A lookup takes the home points as they
 * stand, so they must have been refreshed once before; only on a miss does it refresh and search
 * the volumes. Within a list the first containing root wins, so the order of the points matters.
 */
#include "VKLEntryPointManager.h"

#include "Core/VKLConf.h"
#include "Core/VKLDataCenter.h"
#include "Core/VKLVolume.h"
#include "Extension/FileFacts.h"
#include "Extension/PathString.h"
#include "Platform/Files/FileName.h"
#include "Platform/Runtime/SharedInstance.h"
#include "Platform/Runtime/StandardLocations.h"

#include <QRegularExpression>
#include <QStandardPaths>
#include <pwd.h>
#include <unistd.h>

namespace {

platform::SharedInstance<VKLEntryPointManager> instance;

constexpr qint64 kVolumeRefreshInterval = 5000; // milliseconds

VKLEntryPoint pointForFolder(const QString& folder)
{
    const std::optional<QString> localized = localizedName(folder);
    return {localized.value_or(lastPathComponent(folder, u'/')), folder};
}

// A snapshot's name has the form "<volume>@snap-<number>".
bool isSnapshotName(const QString& name)
{
    // "Disk@Snap-12" splits into "Disk" and "Snap-12", and the lowercased second piece matches.
    // "@snap-12" leaves a single piece, as empty ones are skipped, and counts as an ordinary name.
    const QStringList pieces = name.split(u'@', Qt::SkipEmptyParts);
    if (pieces.size() < 2 || pieces.at(1).isEmpty())
        return false;
    static const QRegularExpression snapshot(QStringLiteral("snap-[0-9]+$"));
    return snapshot.match(pieces.at(1).toLower()).hasMatch();
}

// Exact, case-sensitive containment, canonically equivalent forms counting as equal.
bool rootContains(const QString& root, const QString& path)
{
    const QString normalRoot = root.normalized(QString::NormalizationForm_C);
    const QString normalPath = path.normalized(QString::NormalizationForm_C);
    if (normalPath == normalRoot)
        return true;
    // The closing slash keeps siblings out: the root "/home/ann" must not contain "/home/anna/x".
    // The root "/" already ends in one, and a second would match no normal path.
    const QString prefix = normalRoot.endsWith(u'/') ? normalRoot : normalRoot + u'/';
    return normalPath.startsWith(prefix);
}

// Gives a copy, so the answer stays valid when the list it came from is rebuilt.
std::optional<VKLEntryPoint> firstContaining(const std::vector<VKLEntryPoint>& points,
                                             const QString& path)
{
    for (const VKLEntryPoint& point : points) {
        if (rootContains(point.root, path))
            return point;
    }
    return std::nullopt;
}

} // namespace

VKLEntryPointManager& VKLEntryPointManager::shared()
{
    return instance.get();
}

VKLEntryPointManager::VKLEntryPointManager()
    : m_clock([] { return QDateTime::currentDateTimeUtc(); })
{}

VKLEntryPointManager::~VKLEntryPointManager() = default;

void VKLEntryPointManager::setClock(std::function<QDateTime()> clock)
{
    m_clock = std::move(clock);
}

QString VKLEntryPointManager::loginName()
{
    // sysconf answers -1 when it has no size to suggest, and 16384 bytes are used then. A record
    // too big for the buffer makes getpwuid_r fail, which leads to the $USER fallback.
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size_t(size > 0 ? size : 16384));
    passwd record{};
    passwd* found = nullptr;
    // The name points into the local buffer, so it is decoded into a QString before the buffer
    // goes.
    if (::getpwuid_r(::getuid(), &record, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_name && *found->pw_name)
        return platform::decodeFileName(found->pw_name);
    return qEnvironmentVariable("USER");
}

QStringList VKLEntryPointManager::mountPlaces()
{
    const QString user = loginName();
    QStringList places;
    if (!user.isEmpty())
        places << QStringLiteral("/media/") + user << QStringLiteral("/run/media/") + user;
    places << QStringLiteral("/mnt");
    return places;
}

bool VKLEntryPointManager::showsVolume(const VKLVolume& volume)
{
    // Asked before the root test, so a volume at "/" with a snapshot's name gets no point either.
    if (isSnapshotName(volume.name))
        return false;
    if (volume.root == QStringLiteral("/"))
        return true;
    const QStringList places = mountPlaces();
    // The added slash demands a volume below the place: "/mnt/data" passes, while "/mnt" itself
    // and "/mnt2/data" do not.
    return std::any_of(places.begin(), places.end(),
                       [&](const QString& place) { return volume.root.startsWith(place + u'/'); });
}

void VKLEntryPointManager::refreshHomePoints()
{
    const QString home = platform::realHomeDirectory();
    // The XDG user folders: Videos stands where other desktops keep Movies.
    const QStandardPaths::StandardLocation places[] = {
        QStandardPaths::DesktopLocation,   QStandardPaths::DownloadLocation,
        QStandardPaths::DocumentsLocation, QStandardPaths::MoviesLocation,
        QStandardPaths::MusicLocation,     QStandardPaths::PicturesLocation};
    std::vector<VKLEntryPoint> points;
    points.push_back(pointForFolder(platform::pathFromFileUrl(VKLConf::applicationsURL())));
    for (const auto place : places)
        points.push_back(pointForFolder(QStandardPaths::writableLocation(place)));
    // The home goes in last because the first match wins: a path in a Documents folder inside the
    // home finds Documents, and the home takes what no earlier point holds.
    points.emplace_back(loginName(), home);
    m_homePoints = std::move(points);
    refreshVolumePoints();
}

void VKLEntryPointManager::refreshVolumePoints()
{
    const QDateTime now = m_clock();
    // An age of 4999 ms keeps the list and 5000 ms rebuilds it. The test for a negative age
    // matters when the clock was set back: without it the old list would pass as fresh until the
    // clock had caught up.
    if (m_lastRefreshDate && !m_volumePoints.empty() &&
        m_lastRefreshDate->msecsTo(now) < kVolumeRefreshInterval &&
        m_lastRefreshDate->msecsTo(now) >= 0)
        return;
    m_lastRefreshDate = now;
    // The data centre that watches the mount table holds the list as it stands (it read it as
    // it started): reading it again cost the start a second reading of every mount.
    VKLDataCenter& center = VKLDataCenter::shared();
    const VKLDataCenter::VolumeList volumes =
        center.followsVolumes() ? center.fileVolumes() : center.reloadFileVolumes();
    std::vector<VKLEntryPoint> points;
    // Without a volume list the points end up empty, and an empty list is read again at the next
    // call whatever its age.
    if (volumes) {
        for (const VKLVolume& volume : *volumes) {
            if (showsVolume(volume))
                points.emplace_back(volume.name, volume.root);
        }
    }
    m_volumePoints = std::move(points);
}

std::optional<VKLEntryPoint> VKLEntryPointManager::entryPointForPath(const QString& path)
{
    if (auto point = firstContaining(m_homePoints, path))
        return point;
    refreshVolumePoints();
    return firstContaining(m_volumePoints, path);
}
