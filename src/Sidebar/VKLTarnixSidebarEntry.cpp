/*
 * Turns the strings stored for places into folder paths, titles and ignore keys. Strings come as
 * plain paths, file URLs or tag strings, and both sidebarFolderPath and an entry's path() bring
 * the first two to one form, so places can be compared whichever way they were stored.
 */
#include "VKLTarnixSidebarEntry.h"

#include "Core/VKLConf.h"
#include "Core/VKLDataCenter.h"
#include "Core/VKLVolume.h"
#include "Extension/PathString.h"
#include "Platform/Files/FileName.h"
#include "Platform/Files/FileSystem.h"

#include <QUrl>

namespace {

QString withoutFinalSlash(QString path)
{
    // "/a//" becomes "/a", while "/" stays, as the last character is never removed.
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    return path;
}

} // namespace

std::optional<QString> sidebarFolderPath(const QString& string)
{
    if (string.startsWith(u'/'))
        return withoutFinalSlash(string);
    const QUrl url(string, QUrl::StrictMode);
    if (!url.isValid() || !url.isLocalFile())
        return std::nullopt;
    return withoutFinalSlash(platform::pathFromFileUrl(url));
}

bool sidebarIsFolder(const QString& path)
{
    const auto attributes = platform::FileSystem::shared().attributesFollowingLinks(path);
    // Without attributes, as for a missing item, the answer is false.
    return attributes && attributes->type == platform::ItemType::directory;
}

VKLTarnixSidebarEntry::VKLTarnixSidebarEntry(Type type, QIcon icon, QString url)
    : VKLTarnixSidebarEntry(
          type, type == Type::bookmark ? VKLConf::favoriteDisplayName(url) : displayName(url),
          std::move(icon), url)
{}

VKLTarnixSidebarEntry::VKLTarnixSidebarEntry(Type type, QString name, QIcon icon, QString url)
    : type(type)
    , name(std::move(name))
    , icon(std::move(icon))
    , url(std::move(url))
{}

QString VKLTarnixSidebarEntry::path() const
{
    if (type == Type::location || type == Type::tags || url.startsWith(u'/'))
        return url;
    const QUrl parsed(url, QUrl::StrictMode);
    // A bookmarked tag ends here, since its string is no file URL.
    if (!parsed.isValid() || !parsed.isLocalFile())
        return url;
    return withoutFinalSlash(platform::pathFromFileUrl(parsed));
}

QString VKLTarnixSidebarEntry::locationId() const
{
    const VKLDataCenter::VolumeList volumes = VKLDataCenter::shared().fileVolumes();
    return volumes ? locationId(url, *volumes) : url;
}

QString VKLTarnixSidebarEntry::locationId(const QString& url, const std::vector<VKLVolume>& volumes)
{
    for (const VKLVolume& volume : volumes) {
        // The slash keeps "/mnt/usb" from claiming "/mnt/usb2"; a root of "/" already has it.
        const QString prefix = volume.root.endsWith(u'/') ? volume.root : volume.root + u'/';
        if (volume.root != url && !url.startsWith(prefix))
            continue;
        if (volume.uuid)
            return QStringLiteral("volume://") + *volume.uuid;
        return url;
    }
    return url;
}
