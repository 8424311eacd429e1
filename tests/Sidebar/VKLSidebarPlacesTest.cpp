/*
 * Checks how the sidebar's groups and entries are made from the stored lists, the mounted volumes
 * and a pane's start path, and which entry counts as current. Tests set the lists and volumes
 * first and then call rebuildEntries(), since the places take them over at a rebuild;
 * setStartPath() and highlightEntry() act at once on what is there. Pinned cloud folders are the
 * exception: a worker looks for them and their rows change later, so those tests wait. The last
 * tests cover the choice of icons, which needs no places at all.
 */
#include "Core/VKLConf.h"
#include "Extension/PathString.h"
#include "Platform/Files/FileName.h"
#include "Services/VKLFileTagManager.h"
#include "Sidebar/VKLSidebarIcons.h"
#include "Sidebar/VKLTarnixSidebarEntryType.h"
#include "SidebarFixture.h"
#include "Support/TestIconTheme.h"

#include <QDir>
#include <QStandardPaths>
#include <QTest>

namespace {

using namespace tarnix::test;
using Type = VKLTarnixSidebarEntryType;

// Adds nothing to the shared fixture; it gives these tests a suite name of their own.
class VKLSidebarPlacesTest : public SidebarTest {};

TEST_F(VKLSidebarPlacesTest, RawValuesOutsideTheSixKindsMakeNone)
{
    // The valid values run from 0 to 5, so the tests take both ends and the first value beyond
    // each.
    EXPECT_EQ(sidebarEntryTypeFromRaw(0), Type::startpath);
    EXPECT_EQ(sidebarEntryTypeFromRaw(5), Type::tags);
    EXPECT_FALSE(sidebarEntryTypeFromRaw(6));
    EXPECT_FALSE(sidebarEntryTypeFromRaw(-1));
}

TEST_F(VKLSidebarPlacesTest, GroupsAreShownInTheirOrderOnlyWithEntries)
{
    places.rebuildEntries();
    // The Trash is the one place there is before anything is set.
    EXPECT_EQ(shown(), QStringList({"Locations: Trash"}));

    makeDir(home() + "/Work");
    VKLFileTagManager::shared().start();
    VKLConf::cachedFavoriteUrls().set({fileUrl(home() + "/Work"), "tag:Red"});
    VKLConf::pinHomeUrls().set({fileUrl(home())});
    // "Green" lacks the "tag:" prefix and therefore makes no entry, which is why the group shows
    // Blue alone.
    VKLConf::pinTags().set({"tag:Blue", "Green"});
    VKLDataCenter::shared().setFileVolumes({volume("/", "u-1", true), volume(mediaRoot("Stick"))});
    places.rebuildEntries();
    // The start path adds its group to the places already built, ahead of the others, without
    // another rebuild.
    places.setStartPath(home() + "/Work");
    // The order is that of the kinds, not that of the calls above. Within Locations the root
    // volume follows the removable one although it was set first, and the Trash comes last.
    EXPECT_EQ(shown(), QStringList({"Start Path: Work", "Bookmarks: Work, Red",
                                    "Home: " + lastPathComponent(home()),
                                    "Locations: Stick, System, Trash", "Tags: Blue"}));
}

// What each kind of entry is made of.
TEST_F(VKLSidebarPlacesTest, EntriesOfEveryKind)
{
    makeDir(home() + "/Work");
    makeDir(home() + "/Music");
    VKLFileTagManager::shared().start();
    const QString music = QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
    // The first two name the same folder, once as a file URL and once as a plain path, and both
    // keep a row. The last one is neither path, URL nor tag.
    VKLConf::cachedFavoriteUrls().set(
        {fileUrl(home() + "/Work"), home() + "/Work/", "tag:Red", "no url at all"});
    // An alias is looked up by the bookmark's stored text, here the tag itself.
    VKLConf::cachedFavoriteUrlAlias().set({{"tag:Red", "Urgent"}});
    VKLConf::pinHomeUrls().set({fileUrl(music), fileUrl(home() + "/Work"), fileUrl(home())});
    VKLConf::pinTags().set({"tag:Red"});
    VKLDataCenter::shared().setFileVolumes(
        {volume("/", "u-1", true), volume(mediaRoot("Disc"), std::nullopt, false, true)});
    places.rebuildEntries();

    // storedIndex is the entry's position in its stored list, and -1 where the entry comes from no
    // such list, as with volumes.
    struct Row {
        Type type;
        int index;
        QString name, iconName, path, url;
        int storedIndex;
    };
    // The home folder shows why both indexes are needed: it is row 1 of its group but number 2 in
    // the stored list, because Work between them made no row. The plain-path bookmark keeps its
    // trailing slash in path(), while the one stored as a URL has none there.
    const Row rows[] = {
        {Type::bookmark, 0, "Work", "SidebarGenericFolder.icns", home() + "/Work",
         fileUrl(home() + "/Work"), 0},
        {Type::bookmark, 1, "Work", "SidebarGenericFolder.icns", home() + "/Work/",
         home() + "/Work/", 1},
        {Type::bookmark, 2, "Urgent", "tag-dot:6", "tag:Red", "tag:Red", 2},
        {Type::home, 0, "Music", "SidebarMusicFolder.icns", music, fileUrl(music), 0},
        {Type::home, 1, lastPathComponent(home()), "SidebarHomeFolder.icns", home(),
         fileUrl(home()), 2},
        {Type::location, 0, "Disc", "SidebarRemovableDisk.icns", mediaRoot("Disc"),
         mediaRoot("Disc"), -1},
        {Type::location, 1, "System", "SidebarInternalDisk.icns", "/", "/", -1},
        {Type::tags, 0, "Red", "tag-dot:6", "tag:Red", "tag:Red", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path.toStdString());
        const auto made = entry(row.type, row.index);
        EXPECT_EQ(made->name, row.name);
        EXPECT_EQ(made->iconName, row.iconName);
        EXPECT_EQ(made->path(), row.path);
        EXPECT_EQ(made->url, row.url);
        EXPECT_EQ(made->storedIndex, row.storedIndex);
        // The name of an icon proves little by itself; this makes sure that a picture was found
        // for it.
        EXPECT_FALSE(made->icon.isNull());
    }
    EXPECT_EQ(places.group(Type::bookmark).entries.size(), 3u); // "no url at all" left out
    EXPECT_EQ(places.group(Type::home).entries.size(), 2u);     // Work is no home folder
    EXPECT_TRUE(entry(Type::location, 0)->isEjectable);
    EXPECT_TRUE(entry(Type::location, 0)->isReadOnly);
    EXPECT_FALSE(entry(Type::location, 1)->isEjectable);
}

TEST_F(VKLSidebarPlacesTest, PinnedCloudFoldersShowAsAWorkerLastFoundThem)
{
    makeDir(home() + "/Cloud/A");
    VKLConf::pinIcloudUrls().set({fileUrl(home() + "/Cloud/A"), fileUrl(home() + "/Cloud/Gone")});
    places.rebuildEntries();
    // The rebuild asks the disk nothing; the answer comes from a worker.
    EXPECT_TRUE(places.group(Type::iCloud).entries.empty());
    // The worker's answer is taken in while the event loop runs. The assertion stops the test here
    // if no entry came, since the next lines read the first one.
    ASSERT_TRUE(QTest::qWaitFor([&] { return places.group(Type::iCloud).entries.size() == 1; }));
    EXPECT_EQ(entry(Type::iCloud, 0)->path(), home() + "/Cloud/A");
    EXPECT_EQ(entry(Type::iCloud, 0)->storedIndex, 0);

    // With the folder gone, the rebuild still shows the last known answer and starts a new look at
    // the disk. The row leaves when that look has ended.
    ASSERT_TRUE(QDir(home() + "/Cloud/A").removeRecursively());
    places.rebuildEntries();
    EXPECT_EQ(places.group(Type::iCloud).entries.size(), 1u); // as last found
    ASSERT_TRUE(QTest::qWaitFor([&] { return places.group(Type::iCloud).entries.empty(); }));
}

TEST_F(VKLSidebarPlacesTest, StartPathEntries)
{
    makeDir(home() + "/a b");
    // No rebuild comes first: a start path makes its entry by itself, so it is the one group
    // throughout this test.
    places.setStartPath(home() + "/a b");
    const auto folder = entry(Type::startpath, 0);
    EXPECT_EQ(folder->url, fileUrl(home() + "/a b"));
    // The URL ends in a slash, as folder URLs do, while path() and the name are without it.
    EXPECT_TRUE(folder->url.endsWith('/'));
    EXPECT_EQ(folder->path(), home() + "/a b");
    EXPECT_EQ(folder->name, "a b");

    // A new start path replaces the old one, so index 0 is now the tag.
    places.setStartPath(QStringLiteral("tag:Blue"));
    EXPECT_EQ(entry(Type::startpath, 0)->name, "Blue");
    EXPECT_EQ(entry(Type::startpath, 0)->path(), "tag:Blue");

    // Without a start path the group is left out altogether and not kept as an empty one.
    places.setStartPath(std::nullopt);
    EXPECT_TRUE(places.groups().empty());
}

TEST_F(VKLSidebarPlacesTest, LocationsFilterAndIgnoreList)
{
    // Four of the six remain: the root, shown as System, and the mounts under the media folder and
    // /mnt. /srv/data lies elsewhere, and the snapshot is left out although its place would do.
    std::vector<VKLVolume> volumes = {
        volume("/", "u-root", true),
        volume(mediaRoot("Stick"), "u-stick"),
        volume(mediaRoot("Plain")),
        volume("/srv/data"),                              // outside the mount places
        volume(mediaRoot("Data@snap-12")),                // a snapshot
        volume("/mnt/Share", std::nullopt, false, false), // a network share mounted by hand
    };
    VKLDataCenter::shared().setFileVolumes(volumes);
    places.rebuildEntries();
    EXPECT_EQ(shown(), QStringList({"Locations: Stick, Plain, Share, System, Trash"}));

    VKLConf::sidebarIgnoreLocations().set({"volume://u-stick", mediaRoot("Plain")});
    // A change of the ignore list or of the switch below needs just the locations rebuilt.
    places.rebuildLocations();
    EXPECT_EQ(shown(), QStringList({"Locations: Share, System, Trash"}));

    VKLConf::sidebarShowLocations().set(false);
    places.rebuildLocations();
    // The switch hides the whole group, the Trash included.
    EXPECT_TRUE(places.groups().empty());
}

TEST_F(VKLSidebarPlacesTest, LocationIdentity)
{
    const std::vector<VKLVolume> volumes = {volume(mediaRoot("Stick"), "u-1"),
                                            volume(mediaRoot("Bare")), volume("/", "u-root")};
    // The path is inside the Stick volume, so the volume's identifier stands for it.
    EXPECT_EQ(VKLTarnixSidebarEntry::locationId(mediaRoot("Stick") + "/in", volumes),
              "volume://u-1");
    // This volume has no identifier, so the path is given back as it was passed, with its "/in",
    // and not cut down to the mount point.
    EXPECT_EQ(VKLTarnixSidebarEntry::locationId(mediaRoot("Bare") + "/in", volumes),
              mediaRoot("Bare") + "/in");
    // "Sticky" begins with "Stick" but is another folder. Mount points are compared by whole path
    // components, so just the root holds it.
    EXPECT_EQ(VKLTarnixSidebarEntry::locationId(mediaRoot("Sticky"), volumes), "volume://u-root");
    EXPECT_EQ(VKLTarnixSidebarEntry::locationId("/", volumes), "volume://u-root");
}

// Which entry holds a pane's folder.
TEST_F(VKLSidebarPlacesTest, TheDeepestHolderBecomesCurrent)
{
    const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    makeDir(downloads + "/a/b");
    makeDir(home() + "/Work");
    VKLConf::pinHomeUrls().set({fileUrl(downloads)});
    VKLDataCenter::shared().setFileVolumes({volume("/", "u-root", true)});

    // The expected entry is written as the raw value of its kind and its index: 0 is the start
    // path, 1 a bookmark and 4 a location.
    struct Case {
        const char* name;
        QStringList bookmarks;
        std::optional<QString> startPath;
        bool showLocations;
        QString folder;
        std::optional<QString> current; // "group:index"
    };
    // The entry with the longest path that holds the folder wins, and the earlier group wins a
    // tie, as the start path does over the equal bookmark. A bookmark stored as ".../Work/" keeps
    // its slash, is one character longer than the start path ".../Work" and so beats it. "/" is
    // the shortest path and gets what no other entry holds.
    const Case cases[] = {
        {"bookmark deeper than the home folder",
         {fileUrl(downloads + "/a")},
         std::nullopt,
         true,
         downloads + "/a/b",
         "1:0"},
        {"start path beats an equal file-URL bookmark",
         {fileUrl(home() + "/Work")},
         home() + "/Work",
         true,
         home() + "/Work",
         "0:0"},
        {"a plain-path bookmark is one longer",
         {home() + "/Work/"},
         home() + "/Work",
         true,
         home() + "/Work",
         "1:0"},
        {"the root takes everything else", {}, std::nullopt, true, "/usr/share", "4:0"},
        {"nothing without locations", {}, std::nullopt, false, "/usr/share", std::nullopt},
        {"a tag matches its tag entry", {"tag:Red"}, std::nullopt, true, "tag:Red", "1:0"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        VKLConf::cachedFavoriteUrls().set(test.bookmarks);
        VKLConf::sidebarShowLocations().set(test.showLocations);
        places.rebuildEntries();
        // Cases share the same places, so an absent start path also clears the one a case before
        // it set.
        places.setStartPath(test.startPath);
        // Comes last, because the search goes over the entries as they are at this moment.
        places.highlightEntry(test.folder);
        std::optional<QString> current;
        for (const VKLTarnixSidebarGroup* group : places.groups()) {
            for (size_t index = 0; index < group->entries.size(); ++index) {
                // Entries are compared by identity, not by path, which tells apart two rows for
                // the same folder. With no current entry nothing matches and the result stays
                // empty.
                if (group->entries[index] == places.currentEntry())
                    current = QString::number(int(group->type)) + ':' + QString::number(index);
            }
        }
        EXPECT_EQ(current, test.current);
    }
}

TEST_F(VKLSidebarPlacesTest, TheCurrentMarkFollowsItsPathAcrossRebuilds)
{
    const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    makeDir(downloads + "/a/b");
    VKLConf::pinHomeUrls().set({fileUrl(downloads)});
    places.rebuildEntries();
    places.highlightEntry(downloads + "/a/b");
    // Held beyond the rebuild on purpose. While the old entry lives, a new one cannot get its
    // address, so the comparison below proves that the entry was made anew.
    const auto before = places.currentEntry();
    ASSERT_TRUE(before);

    // A new bookmark for Downloads/a leaves Downloads current until the next highlight.
    VKLConf::cachedFavoriteUrls().set({fileUrl(downloads + "/a")});
    places.rebuildEntries();
    ASSERT_TRUE(places.currentEntry());
    EXPECT_NE(places.currentEntry(), before);
    // The rebuild looks for an entry with the old mark's path and does not search for the deepest
    // holder again. That search is left to highlightEntry(), which then finds the bookmark for
    // "/a" to be deeper than Downloads.
    EXPECT_EQ(places.currentEntry()->path(), downloads);
    places.highlightEntry(downloads + "/a/b");
    EXPECT_EQ(places.currentEntry()->type, Type::bookmark);
}

TEST_F(VKLSidebarPlacesTest, ChangesAreReportedOnceAroundEachStep)
{
    QStringList calls;
    // The two hooks enclose a change, one before it and one after it. A rebuild remakes several
    // groups and yet must give a single pair, or listeners would update more often than needed.
    places.setChangeHooks([&] { calls << "about"; }, [&] { calls << "done"; });
    places.rebuildEntries();
    places.highlightEntry(home());
    EXPECT_EQ(calls, QStringList({"about", "done", "about", "done"}));
}

TEST_F(VKLSidebarPlacesTest, FolderIcons)
{
    EXPECT_EQ(sidebarFolderIconName(home()), "SidebarHomeFolder.icns");
    // Apart from the home folder itself, the icon goes by the last part of the path, wherever the
    // folder lies. Case counts, so "music" gets the generic folder.
    EXPECT_EQ(sidebarFolderIconName("/x/Music"), "SidebarMusicFolder.icns");
    EXPECT_EQ(sidebarFolderIconName("/x/music"), "SidebarGenericFolder.icns");
    EXPECT_FALSE(sidebarFolderIcon(home()).isNull());
    // An unknown name gives a null icon and no substitute picture.
    EXPECT_TRUE(systemIconNamed("NoSuchIcon.icns").isNull());
    EXPECT_FALSE(systemIconNamed("SidebarGenericFolder.icns").isNull());
}

// Kinds the icon theme has no icon for show the bundled picture of their kind, one icon for all
// of them, so it is read once however many kinds fall back to it (with no icon theme, every
// folder of the Home group does).
TEST_F(VKLSidebarPlacesTest, KindsWithoutAThemeIconShareTheirBundledPicture)
{
    // The theme has an icon for "folder" and nothing else, which forces the special folders and
    // the Trash onto their bundled picture.
    const TestIconTheme theme(path("icons"), "places", {"folder"}, TestIconTheme::darkGlyph());
    ASSERT_TRUE(theme.isReady());
    const QIcon desktop = systemIconNamed("SidebarDesktopFolder.icns");
    ASSERT_FALSE(desktop.isNull());
    // Equal cache keys mean that the icons share the same data, not just that they look alike; an
    // icon read a second time from its file would have a key of its own.
    EXPECT_EQ(systemIconNamed("SidebarMusicFolder.icns").cacheKey(), desktop.cacheKey());
    EXPECT_EQ(systemIconNamed("SidebarTrash").cacheKey(), desktop.cacheKey());
    // The theme's own folder stays apart, and so does a picture of another kind.
    EXPECT_NE(systemIconNamed("SidebarGenericFolder.icns").cacheKey(), desktop.cacheKey());
    EXPECT_NE(systemIconNamed("SidebarInternalDisk.icns").cacheKey(), desktop.cacheKey());
    const QImage drawn = desktop.pixmap(16, 16).toImage();
    // Two null images compare equal, so the picture must be known to exist before the comparison
    // below can mean anything.
    EXPECT_FALSE(drawn.isNull());
    EXPECT_EQ(systemIconNamed("SidebarPicturesFolder.icns").pixmap(16, 16).toImage(), drawn);
}

} // namespace
