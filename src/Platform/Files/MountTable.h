#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>
#include <sys/types.h>
#include <vector>

namespace platform {

// One line of the kernel's mount table (proc(5), "mountinfo").
struct MountEntry {
    QString mountPoint;
    QString fileSystemType; // with its subtype, as "fuse.sshfs"
    QString source;         // the device or remote the file system comes from, or "none"
    dev_t device = 0;       // st_dev of every file on it
};

// What a file system type can do, as far as its type tells.
struct FileSystemTraits {
    bool caseSensitive = true;
    bool local = true;
    bool hardLinks = true;
    bool symbolicLinks = true;
    bool journaling = false;
    bool compression = false;
};

// The size of the file system a path lies on (statvfs(3)).
struct FileSystemSpace {
    qint64 totalBytes = 0;
    qint64 availableBytes = 0; // free to an ordinary user
    bool readOnly = false;
};

// What the mounted file system itself says, read when the volumes are listed.
struct MountFacts {
    FileSystemSpace space;
    std::optional<QString> uuid;
    std::optional<QString> label; // the file system's own name, when it has one
    bool removable = false;       // removable media (card reader, optical drive)
    bool onUsb = false;
    bool encrypted = false;
};

using MountDescriber = std::function<std::optional<MountFacts>(const MountEntry&)>;

// The mounted file systems that a person would call volumes.
//
// Which entries are volumes:
// - Kernel and service file systems are not (proc, sysfs, cgroup, devpts, mqueue, debugfs,
//   tracefs, securityfs, pstore, bpf, configfs, fusectl, hugetlbfs, autofs, binfmt_misc, ...).
//   autofs also must never be touched: reading it would mount what it stands for.
// - Nothing mounted at or below /proc, /sys, /dev or /run is, whatever its type (tmpfs for
//   runtime state, the desktop's FUSE helpers), except below /run/media, where removable
//   drives are mounted.
// - Snap package images (squashfs below /snap) are not.
// - Everything else is, the container's overlay root and a tmpfs at /tmp included.
// - When several file systems are stacked on one mount point, only the top one is visible
//   and listed, at its own place in the table.
// - A mount point that is not a folder (a bind-mounted file) or cannot be read is left out
//   by the describer.
class MountTable {
public:
    static QString defaultPath(); // "/proc/self/mountinfo"
    static QByteArray read(const QString& path = defaultPath());

    // Every well-formed line, in table order; "\040"-style escapes decoded.
    static std::vector<MountEntry> parse(const QByteArray& text);
    // The entries that are volumes, by the rules above (except the describer's).
    static std::vector<MountEntry> volumeEntries(const QByteArray& text);
    static bool isSystemMount(const MountEntry& entry);

    static FileSystemTraits traits(const QString& fileSystemType);
    static std::optional<FileSystemSpace> space(const QString& path);

    // Describes mounted file systems with statvfs(3), the UUID and label links in `uuidFolder`
    // and `labelFolder` (udev writes unsafe bytes of a label as "\xHH"), else the label udev
    // recorded for the block device in `udevDataFolder`, and the block devices' sysfs entries.
    // The links are read once, when the describer is made.
    static MountDescriber
    describer(const QString& uuidFolder = QStringLiteral("/dev/disk/by-uuid"),
              const QString& labelFolder = QStringLiteral("/dev/disk/by-label"),
              const QString& udevDataFolder = QStringLiteral("/run/udev/data"));
};

} // namespace platform
