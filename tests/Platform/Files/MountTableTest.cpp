/*
 * Feeds hand-written mount tables to the parser and the volume filter as bytes, so those tests
 * need nothing mounted, and then asks a describer about real folders below the fixture's path().
 * The describer tests build their own folders of udev-style links and records, hand them to
 * describer() and call the function it returns once per MountEntry. The entry's mount point
 * decides whether there are facts at all; its source and device number lead to the uuid and the
 * label.
 */
#include "Platform/Files/MountTable.h"

#include "Core/VolumeFixtures.h"
#include "Support/TarnixTest.h"

#include <QFile>
#include <sys/sysmacros.h>

using platform::MountEntry;
using platform::MountTable;

using tarnix::test::stringsOf;

namespace {

TEST(MountTableTest, ParsesFieldsAndDecodesEscapes)
{
    // The number of tags before the lone "-" varies: the first line has master:1 and shared:7, the
    // others none, so type and source must be found from the separator and not by a fixed column.
    // Of the seven lines three come out. The garbage, the line without "-", the empty line and the
    // device x:y are dropped without ending the parse, and the last line counts though no newline
    // ends it.
    const QByteArray text = "36 35 98:0 /mnt1 /mnt/My\\040Disk rw,noatime master:1 shared:7 - "
                            "ext3 /dev/root rw,errors=continue\n"
                            "37 35 8:1 / /mnt/tab\\011back\\134slash rw - fuse.sshfs "
                            "ann@host:/srv\\040x rw\n"
                            "garbage line\n"
                            "38 35 8:2 / /mnt/no-separator rw ext4 /dev/sda2 rw\n"
                            "\n"
                            "39 35 x:y / /mnt/bad-device rw - ext4 /dev/sda3 rw\n"
                            "40 35 0:52 / /mnt/plain rw - tmpfs tmpfs rw";
    const std::vector<MountEntry> entries = MountTable::parse(text);
    ASSERT_EQ(entries.size(), 3u);

    // The fourth field, /mnt1, is the root inside the mounted file system; the mount point is the
    // fifth. Its \040 is octal for 32, the space.
    EXPECT_EQ(entries[0].mountPoint, QStringLiteral("/mnt/My Disk"));
    EXPECT_EQ(entries[0].fileSystemType, QStringLiteral("ext3"));
    EXPECT_EQ(entries[0].source, QStringLiteral("/dev/root"));
    EXPECT_EQ(entries[0].device, makedev(98, 0));

    // \011 is octal for 9, a tab, and \134 for 92, the backslash itself.
    EXPECT_EQ(entries[1].mountPoint, QStringLiteral("/mnt/tab\tback\\slash"));
    EXPECT_EQ(entries[1].fileSystemType, QStringLiteral("fuse.sshfs"));
    // The source field is escaped in the same way as the mount point, so its \040 has to be
    // decoded too.
    EXPECT_EQ(entries[1].source, QStringLiteral("ann@host:/srv x"));

    EXPECT_EQ(entries[2].mountPoint, QStringLiteral("/mnt/plain"));
}

TEST(MountTableTest, MountPointNamesAreUtf8)
{
    // The bytes C3 A9 stand in the table unescaped and form the single character U+00E9. The space
    // after \xa9 also ends the hex escape in the literal.
    const QByteArray text = "40 35 8:5 / /media/Caf\xc3\xa9 rw - vfat /dev/sde1 rw\n";
    const auto entries = MountTable::parse(text);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].mountPoint, QStringLiteral("/media/Caf\u00e9"));
}

TEST(MountTableTest, VolumeEntriesLeaveOutSystemMountsAndHiddenStacks)
{
    // The first two columns are a mount's id and its parent's. Mount 46 names 45 as its parent and
    // has the same mount point, so the vfat covers the autofs and /boot/efi is expected once. The
    // autofs of mount 47 has nothing on top and yields no volume.
    const QByteArray text = "21 27 0:20 / /proc rw - proc proc rw\n"
                            "22 27 0:21 / /sys rw - sysfs sysfs rw\n"
                            "31 22 0:28 / /sys/fs/cgroup rw - tmpfs tmpfs rw\n"
                            "32 31 0:29 / /sys/fs/cgroup/cpu rw - cgroup cgroup rw,cpu\n"
                            "23 27 0:6 / /dev rw - devtmpfs devtmpfs rw\n"
                            "25 23 0:23 / /dev/shm rw - tmpfs tmpfs rw\n"
                            "26 23 0:24 / /dev/pts rw - devpts devpts rw\n"
                            "27 1 0:30 / / rw - overlay overlay rw,lowerdir=/l\n"
                            "41 27 0:31 / /tmp rw - tmpfs tmpfs rw\n"
                            "42 27 0:32 / /run rw - tmpfs tmpfs rw\n"
                            "43 42 0:33 / /run/user/1000/gvfs rw - fuse.gvfsd-fuse gvfsd rw\n"
                            "44 42 8:17 / /run/media/ann/STICK rw - vfat /dev/sdb1 rw\n"
                            "45 27 0:34 / /boot/efi rw - autofs systemd-1 rw\n"
                            "46 45 8:1 / /boot/efi rw - vfat /dev/sda1 rw\n"
                            "47 27 0:35 / /home/ann/Remote rw - autofs systemd-1 rw\n"
                            "48 27 7:3 / /snap/core/123 ro - squashfs /dev/loop3 ro\n"
                            "49 27 7:4 / /opt/image ro - squashfs /dev/loop4 ro\n"
                            "50 27 0:36 / /proc/sys/fs/binfmt_misc rw - binfmt_misc b rw\n";
    // The result keeps the table's order. Type alone does not decide: the tmpfs on /tmp stays
    // while those on /run and /dev/shm go, and the squashfs on /opt/image stays while the one
    // below /snap goes. The stick stays although its parent /run is left out.
    EXPECT_EQ(stringsOf(MountTable::volumeEntries(text), &MountEntry::mountPoint),
              (QStringList{"/", "/tmp", "/run/media/ann/STICK", "/boot/efi", "/opt/image"}));
}

TEST(MountTableTest, CaseSensitivityAndLocalityByType)
{
    // traits() is given the type name and nothing else, so its answer holds for the type as a
    // whole; the options of a single mount do not enter.
    for (const char* type : {"vfat", "msdos", "exfat", "ntfs", "ntfs3", "iso9660"})
        EXPECT_FALSE(MountTable::traits(QString::fromLatin1(type)).caseSensitive) << type;
    for (const char* type : {"ext4", "btrfs", "xfs", "tmpfs", "overlay", "fuseblk"})
        EXPECT_TRUE(MountTable::traits(QString::fromLatin1(type)).caseSensitive) << type;
    EXPECT_FALSE(MountTable::traits(QStringLiteral("nfs4")).local);
    EXPECT_FALSE(MountTable::traits(QStringLiteral("fuse.sshfs")).local);
    EXPECT_TRUE(MountTable::traits(QStringLiteral("ext4")).local);
}

class MountDescriberTest : public tarnix::test::TarnixTest {};

TEST_F(MountDescriberTest, DescribesFoldersOnlyAndFindsTheUuidLink)
{
    makeDir(path("mnt/disk"));
    writeFile(path("mnt/file"));
    writeFile(path("dev/sdz1"));
    makeDir(path("by-uuid"));
    // The lookup runs from device to name: the link leads to the entry's source, and the link's
    // own file name is the uuid.
    ASSERT_TRUE(QFile::link(path("dev/sdz1"), path("by-uuid/1234-ABCD")));

    const platform::MountDescriber describe = MountTable::describer(path("by-uuid"));
    MountEntry disk{path("mnt/disk"), QStringLiteral("ext4"), path("dev/sdz1"), makedev(0, 0)};
    const auto facts = describe(disk);
    ASSERT_TRUE(facts);
    // The figures are those of whatever file system holds the test folder, so only their sign and
    // their relation can be checked.
    EXPECT_GT(facts->space.totalBytes, 0);
    EXPECT_GE(facts->space.totalBytes, facts->space.availableBytes);
    EXPECT_EQ(facts->uuid, QStringLiteral("1234-ABCD"));

    MountEntry other = disk;
    // No link leads to this source, which costs the entry its uuid but not its facts; the -> below
    // relies on that.
    other.source = QStringLiteral("tmpfs");
    EXPECT_EQ(describe(other)->uuid, std::nullopt);

    // A bind-mounted file and a vanished mount point are no volumes.
    EXPECT_FALSE(describe({path("mnt/file"), QStringLiteral("ext4"), {}, makedev(0, 0)}));
    EXPECT_FALSE(describe({path("mnt/missing"), QStringLiteral("ext4"), {}, makedev(0, 0)}));
}

// A volume is named by its file system's label: udev's link (unsafe bytes written "\xHH"), else
// the label udev recorded for the block device.
TEST_F(MountDescriberTest, FindsTheLabelByLinkOrByTheDevicesUdevRecord)
{
    makeDir(path("mnt/disk"));
    writeFile(path("dev/sdz1"));
    makeDir(path("by-uuid"));
    makeDir(path("by-label"));
    // The doubled backslashes put the four characters \x20 into the link's name. \xc3\xa9 must be
    // turned back into two bytes before the name is read as UTF-8, or the é would come out as two
    // characters.
    ASSERT_TRUE(QFile::link(path("dev/sdz1"), path("by-label/My\\x20Stick\\xc3\\xa9")));
    // The record is named "b" plus major:minor, here the makedev(8, 33) of the second case. Its
    // two labels differ on purpose: "Other Disk" with a space can only come from the encoded one,
    // which is therefore preferred.
    writeFile(path("udev/b8:33"), "S:disk/by-id/x\nE:ID_FS_TYPE=ext4\nE:ID_FS_LABEL=Other_Disk\n"
                                  "E:ID_FS_LABEL_ENC=Other\\x20Disk\n");
    writeFile(path("udev/b8:49"), "E:ID_FS_LABEL=Plain\n");
    const platform::MountDescriber describe =
        MountTable::describer(path("by-uuid"), path("by-label"), path("udev"));

    // Each case leaves one way to a label: 0:0 has no udev record, sdc1 and sdd1 have no link, and
    // the last entry has neither, which gives no label but still gives facts.
    const struct {
        const char* what;
        MountEntry entry;
        std::optional<QString> label;
    } cases[] = {
        {"link", {path("mnt/disk"), "vfat", path("dev/sdz1"), makedev(0, 0)}, "My Stick\u00e9"},
        {"udev, encoded",
         {path("mnt/disk"), "ext4", path("dev/sdc1"), makedev(8, 33)},
         "Other Disk"},
        {"udev, plain", {path("mnt/disk"), "ext4", path("dev/sdd1"), makedev(8, 49)}, "Plain"},
        {"none", {path("mnt/disk"), "tmpfs", "tmpfs", makedev(0, 40)}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto facts = describe(c.entry);
        ASSERT_TRUE(facts);
        EXPECT_EQ(facts->label, c.label);
    }
}

} // namespace
