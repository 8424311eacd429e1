#include "MountTable.h"

#include "Platform/Files/FileName.h"
#include "Platform/Files/FileReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QSet>
#include <algorithm>
#include <limits>
#include <map>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace platform {

namespace {

// "\040" and the like stand for bytes that would break the line's fields (space, tab,
// newline, backslash); any byte may be written so.
QByteArray decodeEscapes(const QByteArray& field)
{
    QByteArray bytes;
    bytes.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const auto isOctal = [&](qsizetype at) {
            return at < field.size() && field[at] >= '0' && field[at] <= '7';
        };
        if (field[i] == '\\' && isOctal(i + 1) && isOctal(i + 2) && isOctal(i + 3)) {
            bytes.append(char(((field[i + 1] - '0') << 6) | ((field[i + 2] - '0') << 3) |
                              (field[i + 3] - '0')));
            i += 3;
        } else {
            bytes.append(field[i]);
        }
    }
    return bytes;
}

std::optional<dev_t> parseDevice(const QByteArray& field)
{
    const qsizetype colon = field.indexOf(':');
    if (colon <= 0)
        return std::nullopt;
    bool majorOk = false;
    bool minorOk = false;
    const uint majorNumber = field.left(colon).toUInt(&majorOk);
    const uint minorNumber = field.mid(colon + 1).toUInt(&minorOk);
    if (!majorOk || !minorOk)
        return std::nullopt;
    return makedev(majorNumber, minorNumber);
}

// mountinfo: ID parentID major:minor root mountPoint options [optional fields...] - type
// source superOptions
std::optional<MountEntry> parseLine(const QByteArray& line)
{
    const QList<QByteArray> fields = line.split(' ');
    const qsizetype separator = fields.indexOf(QByteArrayLiteral("-"), 6);
    if (separator < 6 || separator + 1 >= fields.size())
        return std::nullopt;
    const auto device = parseDevice(fields[2]);
    if (!device || fields[4].isEmpty() || fields[separator + 1].isEmpty())
        return std::nullopt;
    MountEntry entry;
    entry.mountPoint = platform::decodeFileName(decodeEscapes(fields[4]));
    entry.fileSystemType = QString::fromUtf8(decodeEscapes(fields[separator + 1]));
    if (separator + 2 < fields.size())
        entry.source = platform::decodeFileName(decodeEscapes(fields[separator + 2]));
    entry.device = *device;
    return entry;
}

bool liesAtOrBelow(const QString& path, const QString& folder)
{
    return path == folder || path.startsWith(folder + u'/');
}

bool isKernelFileSystem(const QString& type)
{
    static const QSet<QString> types{
        QStringLiteral("proc"),       QStringLiteral("sysfs"),       QStringLiteral("cgroup"),
        QStringLiteral("cgroup2"),    QStringLiteral("devpts"),      QStringLiteral("devtmpfs"),
        QStringLiteral("mqueue"),     QStringLiteral("debugfs"),     QStringLiteral("tracefs"),
        QStringLiteral("securityfs"), QStringLiteral("pstore"),      QStringLiteral("bpf"),
        QStringLiteral("configfs"),   QStringLiteral("fusectl"),     QStringLiteral("hugetlbfs"),
        QStringLiteral("autofs"),     QStringLiteral("binfmt_misc"), QStringLiteral("efivarfs"),
        QStringLiteral("nsfs"),       QStringLiteral("rpc_pipefs"),  QStringLiteral("selinuxfs"),
    };
    return types.contains(type);
}

// A sysfs attribute's value, empty when the attribute is missing. Sysfs gives each attribute
// the size of one page, whatever it holds.
QString sysfsValue(const QString& path)
{
    const qint64 pageSize = ::sysconf(_SC_PAGESIZE);
    return QString::fromUtf8(readSmallFile(path, pageSize).value_or(QByteArray())).trimmed();
}

struct BlockFacts {
    bool removable = false;
    bool onUsb = false;
    bool encrypted = false;
};

// What sysfs says about the block device under a file system; nothing for file systems
// that have no block device (tmpfs, overlay, network shares).
BlockFacts blockFacts(dev_t device)
{
    BlockFacts facts;
    const QString node =
        QFileInfo(QStringLiteral("/sys/dev/block/%1:%2").arg(major(device)).arg(minor(device)))
            .canonicalFilePath();
    if (node.isEmpty())
        return facts;
    // A partition's removable flag sits with its disk, one folder up.
    const QString disk = QFileInfo::exists(node + QStringLiteral("/partition"))
                             ? QFileInfo(node).absolutePath()
                             : node;
    facts.removable = sysfsValue(disk + QStringLiteral("/removable")) == QStringLiteral("1");
    facts.onUsb = node.contains(QStringLiteral("/usb"));
    facts.encrypted = sysfsValue(node + QStringLiteral("/dm/uuid")).startsWith(u"CRYPT-");
    return facts;
}

// A folder of links named after a property of the device they point to (by-uuid, by-label).
struct DiskLinks {
    std::map<dev_t, QString> byDevice;
    QHash<QString, QString> byDevicePath;

    static DiskLinks read(const QString& folder)
    {
        DiskLinks links;
        const auto entries =
            QDir(folder).entryInfoList(QDir::Files | QDir::System | QDir::NoDotAndDotDot);
        for (const QFileInfo& link : entries) {
            const QString target = link.canonicalFilePath();
            if (target.isEmpty())
                continue;
            links.byDevicePath.insert(target, link.fileName());
            struct stat st {};
            if (::stat(platform::encodeFileName(target).constData(), &st) == 0 &&
                S_ISBLK(st.st_mode))
                links.byDevice.emplace(st.st_rdev, link.fileName());
        }
        return links;
    }

    // By device number first; file systems such as btrfs report an anonymous device number
    // in the mount table, so the source path is tried next.
    std::optional<QString> nameOf(const MountEntry& entry) const
    {
        if (const auto it = byDevice.find(entry.device); it != byDevice.end())
            return it->second;
        if (!entry.source.startsWith(u'/'))
            return std::nullopt;
        const QString source = QFileInfo(entry.source).canonicalFilePath();
        if (const auto it = byDevicePath.constFind(source);
            !source.isEmpty() && it != byDevicePath.constEnd())
            return *it;
        return std::nullopt;
    }
};

// udev's encoding of unsafe bytes in names: "\x20" for a space.
QString decodeUdevName(const QString& name)
{
    const QByteArray bytes = name.toUtf8();
    QByteArray decoded;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        bool ok = false;
        const int byte = i + 3 < bytes.size() && bytes[i] == '\\' && bytes[i + 1] == 'x'
                             ? bytes.mid(i + 2, 2).toInt(&ok, 16)
                             : 0;
        if (ok) {
            decoded.append(char(byte));
            i += 3;
        } else {
            decoded.append(bytes[i]);
        }
    }
    return QString::fromUtf8(decoded);
}

// The label udev recorded for the block device, from its database entry ("E:KEY=value").
std::optional<QString> udevLabel(const QString& dataFolder, dev_t device)
{
    QFile file(QStringLiteral("%1/b%2:%3").arg(dataFolder).arg(major(device)).arg(minor(device)));
    if (!file.open(QIODevice::ReadOnly) || file.size() > (1 << 20))
        return std::nullopt;
    std::optional<QString> plain;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.startsWith("E:ID_FS_LABEL_ENC="))
            return decodeUdevName(QString::fromUtf8(line.mid(18)));
        if (line.startsWith("E:ID_FS_LABEL="))
            plain = QString::fromUtf8(line.mid(14));
    }
    return plain;
}

// The block device a file system comes from: its own number, else its source's.
std::optional<dev_t> blockDeviceOf(const MountEntry& entry)
{
    struct stat st {};
    if (entry.source.startsWith(u'/') &&
        ::stat(platform::encodeFileName(entry.source).constData(), &st) == 0 && S_ISBLK(st.st_mode))
        return st.st_rdev;
    return major(entry.device) != 0 ? std::optional(entry.device) : std::nullopt;
}

std::optional<QString> labelOf(const MountEntry& entry, const DiskLinks& links,
                               const QString& udevDataFolder)
{
    std::optional<QString> label = links.nameOf(entry);
    if (label)
        label = decodeUdevName(*label);
    else if (const auto device = blockDeviceOf(entry))
        label = udevLabel(udevDataFolder, *device);
    if (label && label->trimmed().isEmpty())
        return std::nullopt;
    return label;
}

qint64 byteCount(fsblkcnt_t blocks, unsigned long fragmentSize)
{
    const unsigned __int128 bytes = static_cast<unsigned __int128>(blocks) * fragmentSize;
    return bytes > std::numeric_limits<qint64>::max() ? std::numeric_limits<qint64>::max()
                                                      : static_cast<qint64>(bytes);
}

} // namespace

QString MountTable::defaultPath()
{
    return QStringLiteral("/proc/self/mountinfo");
}

QByteArray MountTable::read(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

std::vector<MountEntry> MountTable::parse(const QByteArray& text)
{
    std::vector<MountEntry> entries;
    for (const QByteArray& line : text.split('\n')) {
        if (auto entry = parseLine(line))
            entries.push_back(std::move(*entry));
    }
    return entries;
}

std::vector<MountEntry> MountTable::volumeEntries(const QByteArray& text)
{
    const std::vector<MountEntry> all = parse(text);
    std::vector<MountEntry> visible;
    QSet<QString> seen;
    // From the end: the last mount on a mount point is the one on top.
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        if (seen.contains(it->mountPoint))
            continue;
        seen.insert(it->mountPoint);
        if (!isSystemMount(*it))
            visible.push_back(*it);
    }
    std::reverse(visible.begin(), visible.end());
    return visible;
}

bool MountTable::isSystemMount(const MountEntry& entry)
{
    if (isKernelFileSystem(entry.fileSystemType))
        return true;
    const QString& point = entry.mountPoint;
    if (liesAtOrBelow(point, QStringLiteral("/run")))
        return !liesAtOrBelow(point, QStringLiteral("/run/media")) ||
               point == QStringLiteral("/run/media");
    for (const auto& folder :
         {QStringLiteral("/proc"), QStringLiteral("/sys"), QStringLiteral("/dev")}) {
        if (liesAtOrBelow(point, folder))
            return true;
    }
    return entry.fileSystemType == QStringLiteral("squashfs") &&
           liesAtOrBelow(point, QStringLiteral("/snap"));
}

FileSystemTraits MountTable::traits(const QString& type)
{
    static const QSet<QString> caseInsensitive{
        QStringLiteral("vfat"), QStringLiteral("msdos"), QStringLiteral("exfat"),
        QStringLiteral("ntfs"), QStringLiteral("ntfs3"), QStringLiteral("iso9660"),
    };
    static const QSet<QString> network{
        QStringLiteral("nfs"),
        QStringLiteral("nfs4"),
        QStringLiteral("cifs"),
        QStringLiteral("smb3"),
        QStringLiteral("smbfs"),
        QStringLiteral("ncpfs"),
        QStringLiteral("afs"),
        QStringLiteral("ceph"),
        QStringLiteral("glusterfs"),
        QStringLiteral("lustre"),
        QStringLiteral("davfs"),
        QStringLiteral("fuse.sshfs"),
        QStringLiteral("fuse.rclone"),
        QStringLiteral("fuse.s3fs"),
        QStringLiteral("fuse.glusterfs"),
    };
    static const QSet<QString> withoutLinks{
        QStringLiteral("vfat"),
        QStringLiteral("msdos"),
        QStringLiteral("exfat"),
    };
    static const QSet<QString> journaling{
        QStringLiteral("ext3"),  QStringLiteral("ext4"),     QStringLiteral("xfs"),
        QStringLiteral("jfs"),   QStringLiteral("reiserfs"), QStringLiteral("ntfs"),
        QStringLiteral("ntfs3"), QStringLiteral("hfsplus"),
    };
    static const QSet<QString> compression{
        QStringLiteral("btrfs"),    QStringLiteral("zfs"),  QStringLiteral("bcachefs"),
        QStringLiteral("f2fs"),     QStringLiteral("ntfs"), QStringLiteral("ntfs3"),
        QStringLiteral("squashfs"),
    };
    FileSystemTraits traits;
    traits.caseSensitive = !caseInsensitive.contains(type);
    traits.local = !network.contains(type);
    traits.hardLinks = !withoutLinks.contains(type);
    traits.symbolicLinks = !withoutLinks.contains(type);
    traits.journaling = journaling.contains(type);
    traits.compression = compression.contains(type);
    return traits;
}

std::optional<FileSystemSpace> MountTable::space(const QString& path)
{
    struct statvfs info {};
    if (::statvfs(platform::encodeFileName(path).constData(), &info) != 0)
        return std::nullopt;
    FileSystemSpace space;
    space.totalBytes = byteCount(info.f_blocks, info.f_frsize);
    space.availableBytes = byteCount(info.f_bavail, info.f_frsize);
    space.readOnly = (info.f_flag & ST_RDONLY) != 0;
    return space;
}

MountDescriber MountTable::describer(const QString& uuidFolder, const QString& labelFolder,
                                     const QString& udevDataFolder)
{
    return [uuids = DiskLinks::read(uuidFolder), labels = DiskLinks::read(labelFolder),
            udevDataFolder](const MountEntry& entry) -> std::optional<MountFacts> {
        const QByteArray point = platform::encodeFileName(entry.mountPoint);
        struct stat st {};
        if (::stat(point.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
            return std::nullopt;
        const auto space = MountTable::space(entry.mountPoint);
        if (!space)
            return std::nullopt;
        MountFacts facts;
        facts.space = *space;
        facts.uuid = uuids.nameOf(entry);
        facts.label = labelOf(entry, labels, udevDataFolder);
        const BlockFacts block = blockFacts(entry.device);
        facts.removable = block.removable;
        facts.onUsb = block.onUsb;
        facts.encrypted = block.encrypted || entry.fileSystemType == QStringLiteral("ecryptfs");
        return facts;
    };
}

} // namespace platform
