/*
 * Answers small questions, chiefly about one file, by asking the system afresh on each call and
 * keeping no results. Questions put as a URL give up on anything but a local file before they
 * touch the disk. Both tag readers go through localPath and readAttribute; the latter leaves its
 * reason in errno, which readTagNames sorts into an empty list or an error.
 */
#include "FileFacts.h"

#include "Extension/PathString.h"
#include "Platform/Files/FileName.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/MountTable.h"

#include <QFile>
#include <cerrno>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

const char tagsAttribute[] = "user.xdg.tags";

std::optional<QByteArray> localPath(const QUrl& url)
{
    if (!url.isLocalFile())
        return std::nullopt;
    return platform::encodeFileName(platform::pathFromFileUrl(url));
}

std::optional<QByteArray> readAttribute(const QByteArray& path, const char* name)
{
    // The value may grow between asking its size and reading it; ask again then.
    for (int attempt = 0; attempt < 4; ++attempt) {
        // With a size of 0, getxattr copies nothing and returns the value's length.
        const ssize_t size = ::getxattr(path.constData(), name, nullptr, 0);
        if (size < 0)
            return std::nullopt;
        QByteArray value(size, Qt::Uninitialized);
        const ssize_t read = ::getxattr(path.constData(), name, value.data(), value.size());
        if (read >= 0) {
            // The value may also have shrunk since its size was asked; the unwritten rest of the
            // buffer is cut off.
            value.truncate(read);
            return value;
        }
        // ERANGE means the value no longer fits the buffer. After four such attempts the function
        // gives up with errno still ERANGE.
        if (errno != ERANGE)
            return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

std::optional<QStringList> tagNames(const QUrl& url)
{
    const auto path = localPath(url);
    if (!path)
        return std::nullopt;
    const auto value = readAttribute(*path, tagsAttribute);
    if (!value)
        return std::nullopt;
    // An attribute that is there but empty gives an empty list, not an absent one; "work,,home"
    // gives two names.
    return QString::fromUtf8(*value).split(u',', Qt::SkipEmptyParts);
}

std::optional<QStringList> readTagNames(const QUrl& url, int* errnoValue)
{
    const auto path = localPath(url);
    if (!path) {
        if (errnoValue)
            *errnoValue = ENOTSUP;
        return std::nullopt;
    }
    errno = 0;
    const auto value = readAttribute(*path, tagsAttribute);
    if (value)
        return QString::fromUtf8(*value).split(u',', Qt::SkipEmptyParts);
    // Copied at once, since a later call may overwrite errno.
    const int error = errno;
    if (error == ENODATA || error == ENOTSUP)
        return QStringList();
    if (errnoValue)
        *errnoValue = error;
    return std::nullopt;
}

bool isAliasFile(const QUrl& url)
{
    if (!url.isLocalFile())
        return false;
    const auto facts =
        platform::FileSystem::shared().attributesOfItem(platform::pathFromFileUrl(url));
    // This relies on the link itself being described; the target's type would never be symlink.
    return facts && facts->type == platform::ItemType::symlink;
}

bool hasAccess(const QString& path, bool writable)
{
    const QByteArray native = platform::encodeFileName(path);
    // access reads a name only up to its first NUL, so a path with one inside would be tested as a
    // different, shorter path.
    if (native.isEmpty() || native.contains('\0'))
        return false;
    if (writable)
        return ::access(native.constData(), W_OK) == 0;
    // access follows links, so the type must be the target's too: a link to a folder then also
    // needs search permission.
    const auto facts = platform::FileSystem::shared().attributesFollowingLinks(path);
    if (!facts)
        return false;
    const int mode = facts->type == platform::ItemType::directory ? (R_OK | X_OK) : R_OK;
    return ::access(native.constData(), mode) == 0;
}

std::optional<QString> localizedName(const QUrl& url)
{
    if (!url.isLocalFile())
        return std::nullopt;
    return localizedName(platform::pathFromFileUrl(url));
}

QString shownName(const QString& path)
{
    const QString name = lastPathComponent(path);
    // The last component of "/" is empty, hence the special case; an empty path keeps its empty
    // name.
    return name.isEmpty() && path.startsWith(u'/') ? QStringLiteral("/") : name;
}

std::optional<QString> localizedName(const QString& path)
{
    if (path.isEmpty() || !platform::FileSystem::shared().itemExists(path))
        return std::nullopt;
    return shownName(path);
}

std::optional<qint64> availableCapacity(const QUrl& url)
{
    if (!url.isLocalFile())
        return std::nullopt;
    const auto space = platform::MountTable::space(platform::pathFromFileUrl(url));
    if (!space)
        return std::nullopt;
    return space->availableBytes;
}

std::optional<QUrl> privacyDesktopFolderSettings()
{
    return std::nullopt;
}

QDateTime startOfDay(const QDateTime& date)
{
    // Converted before the date is taken, because the day depends on the zone: 23:30 UTC is
    // already the next day one hour further east.
    return date.toLocalTime().date().startOfDay();
}
