/*
 * Checks the list of volumes and the search for the one a path lies on. The search is given a list
 * sorted by root length, longest first, so that a nested mount is met before the one that contains
 * it. The last test builds volumes from the text of a mount table, with a describer supplying
 * sizes, labels and device facts, so no real mount is touched.
 */
#include "Core/VKLVolume.h"

#include "Core/VolumeFixtures.h"

#include <QStringList>
#include <gtest/gtest.h>

using tarnix::test::volumeAt;

using tarnix::test::stringsOf;

namespace {

TEST(VKLVolumeTest, SortsLongestRootFirstAndKeepsTies)
{
    // B and C have roots of equal length and must keep this order after the sort.
    std::vector<VKLVolume> volumes{volumeAt("/"), volumeAt("/Volumes/Data2"),
                                   volumeAt("/Volumes/B"), volumeAt("/Volumes/C")};
    sortVolumesByRootLength(volumes);
    EXPECT_EQ(stringsOf(volumes, &VKLVolume::root),
              (QStringList{"/Volumes/Data2", "/Volumes/B", "/Volumes/C", "/"}));
}

TEST(VKLVolumeTest, SortCountsAnAccentedLetterAsOneCharacter)
{
    // As UTF-16 units the decomposed form is 14 long, the same as the longer name. Counted that
    // way the two would tie, and the decomposed one, which comes first in the list, would stay
    // ahead.
    const QString decomposed = QStringLiteral("/Volumes/Cafe\u0301"); // 13 characters
    const QString precomposed = QStringLiteral("/Volumes/Caf\u00e9"); // 13 characters
    const QString longer = QStringLiteral("/Volumes/Cafes");          // 14 characters
    std::vector<VKLVolume> volumes{volumeAt(decomposed), volumeAt(longer), volumeAt(precomposed)};
    sortVolumesByRootLength(volumes);
    EXPECT_EQ(stringsOf(volumes, &VKLVolume::root), (QStringList{longer, decomposed, precomposed}));
}

TEST(VKLVolumeTest, VolumeForPathFindsTheDeepestRootContainingThePath)
{
    std::vector<VKLVolume> volumes{volumeAt("/"), volumeAt("/Volumes/Data2"),
                                   volumeAt(QStringLiteral("/Volumes/Caf\u00e9"))};
    // The lookup relies on this order: with / first, it would contain every absolute path.
    sortVolumesByRootLength(volumes);
    // A root matches whole path components, so Data22 is not inside Data2. With belowRoot a mount
    // point belongs to the volume above it, except for / itself, which has none above. Case
    // counts, the two spellings of an accented letter are equal, and a path that is not absolute
    // has no volume.
    const struct {
        QString path;
        VolumeLookup lookup;
        std::optional<QString> expectedRoot;
    } cases[] = {
        {"/Volumes/Data2/x", VolumeLookup::belowRoot, "/Volumes/Data2"},
        {"/Volumes/Data22/x", VolumeLookup::belowRoot, "/"},
        {"/Volumes/Data2", VolumeLookup::belowRoot, "/"},
        {"/Volumes/Data2", VolumeLookup::rootOrBelow, "/Volumes/Data2"},
        {"/Volumes/data2/x", VolumeLookup::belowRoot, "/"},
        {QStringLiteral("/Volumes/Cafe\u0301/x"), VolumeLookup::belowRoot,
         QStringLiteral("/Volumes/Caf\u00e9")},
        {"/", VolumeLookup::belowRoot, "/"},
        {"relative/path", VolumeLookup::rootOrBelow, std::nullopt},
        {"tag:Red", VolumeLookup::belowRoot, std::nullopt},
        {"", VolumeLookup::rootOrBelow, std::nullopt},
    };
    for (const auto& c : cases) {
        const VKLVolume* volume = volumeForPath(volumes, c.path, c.lookup);
        EXPECT_EQ(volume ? std::optional(volume->root) : std::nullopt, c.expectedRoot)
            << c.path.toStdString();
    }
    // An empty list gives a null pointer, as does a path that lies on no volume.
    EXPECT_EQ(volumeForPath({}, "/a", VolumeLookup::belowRoot), nullptr);
}

// Fixture mount table: a stacked mount point, escaped names, system mounts and removable
// media. The describer stands in for statvfs and sysfs.
const QByteArray mountTable = R"(21 27 0:20 / /proc rw,relatime - proc proc rw
27 1 254:0 / / rw,relatime shared:1 - ext4 /dev/vda rw
28 27 0:25 / /run/user/1000 rw - tmpfs tmpfs rw
29 27 8:17 / /run/media/ann/STICK rw master:2 - vfat /dev/sdb1 rw
30 27 8:33 / /mnt/My\040Disk rw - ntfs3 /dev/sdc1 rw
31 27 0:40 / /srv/share rw - nfs4 server:/share rw
32 27 8:49 / /mnt/gone rw - ext4 /dev/sdd1 rw
)";

TEST(VKLVolumeTest, MountedVolumesFromAMountTable)
{
    const platform::MountDescriber describe =
        [](const platform::MountEntry& entry) -> std::optional<platform::MountFacts> {
        // A describer with no answer, as for a mount that can no longer be queried, drops the
        // entry from the result.
        if (entry.mountPoint == QStringLiteral("/mnt/gone"))
            return std::nullopt;
        platform::MountFacts facts;
        // The values are the total size, the available size and whether the volume is read-only.
        facts.space = {1000, 400, entry.mountPoint == QStringLiteral("/srv/share")};
        // The stick is removable and the disk is only attached by USB, to separate the two reasons
        // for being ejectable.
        facts.removable = entry.source == QStringLiteral("/dev/sdb1");
        facts.onUsb = entry.source == QStringLiteral("/dev/sdc1");
        if (entry.mountPoint == QStringLiteral("/"))
            facts.uuid = QStringLiteral("0f6e-root");
        if (entry.mountPoint == QStringLiteral("/mnt/My Disk"))
            facts.label = QStringLiteral("Photos 2024");
        return facts;
    };
    const std::vector<VKLVolume> volumes = mountedVolumes(mountTable, describe);
    // Of the seven entries, /proc and /run/user/1000 are left out as system mounts and /mnt/gone
    // has no facts. The other four keep the table's order, and \040 in the table has become a
    // space.
    ASSERT_EQ(stringsOf(volumes, &VKLVolume::root),
              (QStringList{"/", "/run/media/ann/STICK", "/mnt/My Disk", "/srv/share"}));

    const VKLVolume& start = volumes[0];
    EXPECT_EQ(start.name, "/");
    EXPECT_EQ(start.uuid, QStringLiteral("0f6e-root"));
    EXPECT_TRUE(start.caseSensitive);
    EXPECT_TRUE(start.isRootFileSystem);
    EXPECT_TRUE(start.isInternal);
    EXPECT_FALSE(start.isEjectable);
    EXPECT_EQ(start.totalSize, 1000);
    EXPECT_EQ(start.availableSize, 400);

    const VKLVolume& stick = volumes[1];
    // Without a label the name is the last part of the mount point.
    EXPECT_EQ(stick.name, "STICK");
    EXPECT_EQ(stick.uuid, std::nullopt);
    // These two answers follow from the file system type, vfat; the describer says nothing about
    // them.
    EXPECT_FALSE(stick.caseSensitive);
    EXPECT_FALSE(stick.supportsSymbolicLinks);
    EXPECT_TRUE(stick.isRemovable);
    EXPECT_TRUE(stick.isEjectable);
    EXPECT_FALSE(stick.isInternal);

    const VKLVolume& disk = volumes[2];
    EXPECT_EQ(disk.name, "Photos 2024"); // its label, not the folder it is mounted on
    // The ntfs3 type makes this volume ignore case.
    EXPECT_FALSE(disk.caseSensitive);
    EXPECT_FALSE(disk.isRemovable);
    // Being on USB is enough for ejecting and rules out an internal disk, although the medium is
    // not removable.
    EXPECT_TRUE(disk.isEjectable);
    EXPECT_FALSE(disk.isInternal);

    const VKLVolume& share = volumes[3];
    // The nfs4 type makes the share remote, and so not internal either.
    EXPECT_FALSE(share.isLocal);
    EXPECT_FALSE(share.isInternal);
    // The table says rw for this mount; the read-only answer comes from the describer.
    EXPECT_TRUE(share.isReadOnly);
    EXPECT_TRUE(share.caseSensitive);
}

} // namespace
