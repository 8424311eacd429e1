#include "VKLDefaultFolderViewer.h"

#include "VKLUtils.h"

#include <QStandardPaths>

const QString& VKLDefaultFolderViewer::ownDesktopEntryId()
{
    static const QString id = QStringLiteral("tarnix.desktop");
    return id;
}

std::optional<QString> VKLDefaultFolderViewer::defaultFolderViewer()
{
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty())
        return std::nullopt;
    const auto output =
        VKLUtils::runTask(xdgMime, QStringList{QStringLiteral("query"), QStringLiteral("default"),
                                               QStringLiteral("inode/directory")});
    if (!output)
        return std::nullopt;
    return output->trimmed();
}

bool VKLDefaultFolderViewer::isDefaultFolderViewer()
{
    const auto viewer = defaultFolderViewer();
    return viewer && viewer->compare(ownDesktopEntryId(), Qt::CaseInsensitive) == 0;
}
