#include "VKLFileOperationPaths.h"

#include "Core/VKLUtils.h"
#include "Extension/PathString.h"
#include "Platform/Files/FileName.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/FilePath.h"

#include <QFileInfo>
#include <sys/stat.h>

namespace {

bool sameItem(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

QString resolved(const QString& path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (!canonical.isEmpty())
        return canonical;
    // A path that does not exist yet: its folder resolved, its name as given.
    const QString folder = QFileInfo(platform::parentFolder(path)).canonicalFilePath();
    return folder.isEmpty() ? path : appendingPathComponent(folder, lastPathComponent(path));
}

} // namespace

QString VKLFileOperationPaths::freePath(const QString& path)
{
    return VKLUtils::uniqueName(path);
}

bool VKLFileOperationPaths::isItemOrHoldsIt(const QString& existing, const QString& item)
{
    struct stat holder {};
    if (::lstat(platform::encodeFileName(existing).constData(), &holder) != 0)
        return false;
    struct stat facts {};
    if (::lstat(platform::encodeFileName(item).constData(), &facts) == 0 && sameItem(holder, facts))
        return true;
    if (!S_ISDIR(holder.st_mode))
        return false;
    // The folders above the item, as the system reaches them (links followed).
    for (QString folder = platform::parentFolder(item);; folder = platform::parentFolder(folder)) {
        if (::stat(platform::encodeFileName(folder).constData(), &facts) == 0 &&
            sameItem(holder, facts))
            return true;
        if (folder == QLatin1String("/"))
            return false;
    }
}

bool VKLFileOperationPaths::liesInsideFolder(const QString& path, const QString& folder)
{
    const QString inner = resolved(path);
    QString outer = resolved(folder);
    if (!outer.endsWith(u'/'))
        outer += u'/';
    return inner.startsWith(outer);
}
