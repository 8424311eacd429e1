/*
 * Checks the shared entry point manager against a made-up list of volumes and a clock the tests
 * move by hand. The fixture gives the list to the shared data centre and the clock to the manager
 * before a test runs, and counts how often the volumes are listed. A test changes the list or the
 * time, refreshes, and then compares the points' names and order, the root a path resolves to, or
 * that count. Because a recent list is reused, a test that changes the volumes also moves the
 * clock before it expects new points.
 */
#include "Model/VKLEntryPointManager.h"

#include "Core/VKLConf.h"
#include "Core/VKLDataCenter.h"
#include "Core/VolumeFixtures.h"
#include "Platform/Files/FileName.h"
#include "Platform/Files/MountTable.h"
#include "Platform/Files/MountTable.h"
#include "Support/TarnixTest.h"

#include <QFile>

namespace {

using tarnix::test::volumeAt;

// The name is set apart from the root, so a volume can be called "Disk@SNAP-12" while it is
// mounted at a folder named "Disk".
VKLVolume namedVolume(const QString& name, const QString& root, bool internal = true)
{
    VKLVolume volume = volumeAt(root);
    volume.name = name;
    volume.isInternal = internal;
    return volume;
}

QStringList namesOf(const std::vector<VKLEntryPoint>& points)
{
    QStringList names;
    for (const VKLEntryPoint& point : points)
        names << point.name;
    return names;
}

class VKLEntryPointManagerTest : public tarnix::test::TarnixTest {
protected:
    void SetUp() override
    {
        TarnixTest::SetUp();
        // The login name must be known before the list is built, since the roots under /media and
        // /run/media contain it.
        user = VKLEntryPointManager::loginName();
        media = "/media/" + user;
        // Two of these must not become points: "Disk@SNAP-12", with text before its snapshot mark,
        // and "srv", mounted in a foreign place. "@snap-3" and "Data@weekly" come close to the
        // first and stay.
        volumes = {volumeAt("/"),
                   namedVolume("USB", media + "/USB", false),
                   namedVolume("Disk@SNAP-12", media + "/Disk"),
                   namedVolume("@snap-3", media + "/only-at"),
                   namedVolume("Data@weekly", media + "/Data"),
                   namedVolume("srv", "/srv/data"),
                   namedVolume("backup", "/mnt/backup"),
                   namedVolume("Card", "/run/media/" + user + "/Card")};
        // The source returns a copy, so a later change to volumes reaches the data centre only
        // through another listing, which the counter records.
        VKLDataCenter::shared().setVolumeSource({[this] {
                                                     ++listings;
                                                     return volumes;
                                                 },
                                                 QString()});
        manager().setClock([this] { return now; });
    }

    VKLEntryPointManager& manager() { return VKLEntryPointManager::shared(); }

    // user-dirs.dirs in the test's config folder names the XDG user folders.
    void writeUserDirs()
    {
        // "$HOME" is written literally and must come out as the test's home folder: "$HOME/Musik"
        // becomes home() + "/Musik".
        writeFile(home() + "/.config/user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
                                                      "XDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n"
                                                      "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n"
                                                      "XDG_VIDEOS_DIR=\"$HOME/Videos\"\n"
                                                      "XDG_MUSIC_DIR=\"$HOME/Musik\"\n"
                                                      "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
        // Of the six folders named above, only this one is made here, yet the home points are
        // expected to list all six.
        makeDir(home() + "/Dokumente");
    }

    QString user;
    QString media;
    std::vector<VKLVolume> volumes;
    int listings = 0;
    // Time stands still until a test assigns a new value, so the limit on listings can be checked
    // to the millisecond without waiting.
    QDateTime now = QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC);
};

TEST_F(VKLEntryPointManagerTest, HomePointsFollowTheUserFoldersAndEndWithTheHome)
{
    writeUserDirs();
    manager().refreshHomePoints();
    // The expected name is the last part of this path; skipping empty parts keeps a trailing slash
    // from giving an empty name.
    const QString applications = platform::pathFromFileUrl(VKLConf::applicationsURL());
    const std::vector<VKLEntryPoint> expected = {
        {applications.section(u'/', -1, -1, QString::SectionSkipEmpty), applications},
        {"Schreibtisch", home() + "/Schreibtisch"},
        {"Downloads", home() + "/Downloads"},
        {"Dokumente", home() + "/Dokumente"},
        {"Videos", home() + "/Videos"},
        {"Musik", home() + "/Musik"},
        {"Bilder", home() + "/Bilder"},
        {user, home()},
    };
    EXPECT_EQ(manager().homePoints(), expected);
    // The volume points came with them.
    EXPECT_EQ(listings, 1);
}

TEST_F(VKLEntryPointManagerTest, VolumePointsLeaveOutSnapshotsAndForeignMountPlaces)
{
    // For a user named "ann" the roots that stay have 19, 18, 15, 14, 11 and 1 characters, which
    // is the order expected below.
    manager().refreshVolumePoints();
    // Longest root first, "/" last.
    EXPECT_EQ(namesOf(manager().volumePoints()),
              (QStringList{"Card", "@snap-3", "Data@weekly", "USB", "backup", "/"}));
    // The data centre holds the whole list, unannounced.
    EXPECT_EQ(VKLDataCenter::shared().fileVolumes()->size(), volumes.size());
}

TEST_F(VKLEntryPointManagerTest, VolumesAreListedAtMostOnceInFiveSeconds)
{
    manager().refreshVolumePoints();
    // Both sides of the limit are tried: 4,999 ms after the first listing the old list still
    // serves, and at 5,000 ms it is read again.
    now = now.addMSecs(4999);
    manager().refreshVolumePoints();
    EXPECT_EQ(listings, 1);
    now = now.addMSecs(1);
    manager().refreshVolumePoints();
    EXPECT_EQ(listings, 2);
    // An empty list is rebuilt whatever the time.
    volumes.clear();
    // The first refresh is due by time and finds no volumes; the second follows at the same
    // instant and lists again because the list is empty, which takes the count from 2 to 4.
    now = now.addSecs(5);
    manager().refreshVolumePoints();
    manager().refreshVolumePoints();
    EXPECT_EQ(listings, 4);
}

// Where the data centre watches the mount table, the start lists the volumes once, as the
// centre starts: the points take its list, current until a mount changes, instead of a second
// reading of every mount.
TEST_F(VKLEntryPointManagerTest, AWatchedMountTableIsListedOnceAtTheStart)
{
    VKLDataCenter& center = VKLDataCenter::shared();
    // Replaces the source from SetUp with one that also names the mount table, which the data
    // centre needs for its watch. It uses the same counter.
    center.setVolumeSource({[this] {
                                ++listings;
                                return volumes;
                            },
                            platform::MountTable::defaultPath()});
    center.startVolumeTracking();
    ASSERT_TRUE(center.followsVolumes()) << "the mount table cannot be watched here";
    manager().refreshHomePoints();
    EXPECT_EQ(listings, 1);
    EXPECT_EQ(namesOf(manager().volumePoints()),
              (QStringList{"Card", "@snap-3", "Data@weekly", "USB", "backup", "/"}));
    // A mount seen by the watch reaches the points at their next refresh.
    volumes.push_back(namedVolume("Stick", media + "/Stick"));
    center.notifyVolumesChanged();
    // Six seconds also passes the five-second limit, so the limit cannot hold the new volume back.
    now = now.addSecs(6);
    manager().refreshVolumePoints();
    EXPECT_EQ(listings, 2);
    EXPECT_TRUE(namesOf(manager().volumePoints()).contains("Stick"));
}

TEST_F(VKLEntryPointManagerTest, APathResolvesToTheFirstPointThatContainsIt)
{
    writeUserDirs();
    manager().refreshHomePoints();
    // The same visible name in two encodings: "e" followed by a combining accent, and the single
    // character. The volume is mounted under the second and looked up by the first.
    const QString decomposed = QString("Cafe") + QChar(0x0301);
    const QString composed = QString("Caf") + QChar(0x00e9);
    volumes.push_back(namedVolume(composed, media + "/" + composed));
    // No refresh of the volume points follows, so the lookups themselves must bring in the volume
    // added above.
    now = now.addSecs(10);
    const struct {
        QString path;
        QString root; // empty: none
    } cases[] = {
        {home() + "/Dokumente", home() + "/Dokumente"},
        {home() + "/Dokumente/", home() + "/Dokumente"},
        {home() + "/Dokumente/a/b.txt", home() + "/Dokumente"},
        {home() + "/Library", home()},
        {home() + "X/file", "/"},
        {"/home/someone-else/file", "/"},
        {media + "/USB/photos", media + "/USB"},
        {media + "/" + decomposed + "/x", media + "/" + composed},
        {"/srv/data/x", "/"},
    };
    // Whole path parts have to match: home() + "X/file" begins with the home's text but belongs to
    // "/". "/srv/data/x" also falls to "/", as its own volume is no point.
    for (const auto& test : cases) {
        const std::optional<VKLEntryPoint> point = manager().entryPointForPath(test.path);
        ASSERT_TRUE(point) << test.path.toStdString();
        EXPECT_EQ(point->root, test.root) << test.path.toStdString();
    }
    // Even "/" contains only absolute paths, so a relative one has no point.
    EXPECT_FALSE(manager().entryPointForPath("relative/path"));
}

} // namespace
