/*
 * Asks the desktop's MIME associations for the "inode/directory" application and compares its id
 * with this program's own desktop-entry name.
 */
#include "VKLDefaultFolderViewer.h"

#include "Platform/Desktop/MimeAssociations.h"
#include "VKLSysConf.h"

const QString& VKLDefaultFolderViewer::ownDesktopEntryId()
{
    static const QString id = VKLSysConf::shared().appIdentifier() + QStringLiteral(".desktop");
    return id;
}

std::optional<QString> VKLDefaultFolderViewer::defaultFolderViewer()
{
    const auto viewer =
        platform::MimeAssociations().defaultApplication(QStringLiteral("inode/directory"));
    if (!viewer)
        return std::nullopt;
    return viewer->id;
}

bool VKLDefaultFolderViewer::isDefaultFolderViewer()
{
    return isOwn(defaultFolderViewer());
}

bool VKLDefaultFolderViewer::isOwn(const std::optional<QString>& viewer)
{
    // A query that gave no viewer counts as "not this program", just like another viewer's id.
    return viewer && viewer->compare(ownDesktopEntryId(), Qt::CaseInsensitive) == 0;
}
