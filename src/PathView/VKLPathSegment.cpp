/*
 * Makes segments from folder paths and turns file-URL strings into the plain paths they carry.
 */
#include "VKLPathSegment.h"

#include "Extension/PathString.h"
#include "Platform/Files/FileName.h"

#include <QUrl>

VKLPathSegment VKLPathSegment::forFolder(const QString& path, bool favorite, bool isStartPath)
{
    return {displayName(path), path, favorite, isStartPath};
}

std::optional<QString> VKLPathSegment::folderPathOfUrl(const QString& urlString)
{
    const QUrl url(urlString, QUrl::StrictMode);
    if (!url.isValid() || !url.isLocalFile())
        return std::nullopt;
    QString path = platform::pathFromFileUrl(url);
    // The size test keeps "/" itself, while "/a//" is cut twice to "/a".
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    return path;
}
