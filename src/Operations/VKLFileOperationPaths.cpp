/*
 * Answers questions about paths by what they reach on disk, since links can give one item several
 * spellings. One check compares device and inode up the chain of parent folders; the other
 * compares resolved paths and so also works for a target not made yet.
 */
#include "VKLFileOperationPaths.h"

#include "Core/FreeNames.h"
#include "Extension/PathString.h"
#include "Platform/Files/FileName.h"
#include "Platform/Files/FilePath.h"
#include "Platform/Files/FileSystem.h"

#include <QFileInfo>

namespace {

bool sameItem(const platform::FileAttributes& a, const platform::FileAttributes& b)
{
    // Inode numbers are unique only within one device.
    return a.device == b.device && a.inode == b.inode;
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
    return uniqueName(path);
}

bool VKLFileOperationPaths::isItemOrHoldsIt(const QString& existing, const QString& item)
{
    const auto& fileSystem = platform::FileSystem::shared();
    const auto holder = fileSystem.attributesOfItem(existing);
    if (!holder)
        return false;
    // Asked before the type, so a plain file also matches itself.
    if (const auto facts = fileSystem.attributesOfItem(item); facts && sameItem(*holder, *facts))
        return true;
    if (holder->type != platform::ItemType::directory)
        return false;
    // The folders above the item, as the system reaches them (links followed).
    for (QString folder = platform::parentFolder(item);; folder = platform::parentFolder(folder)) {
        if (const auto facts = fileSystem.attributesFollowingLinks(folder);
            facts && sameItem(*holder, *facts))
            return true;
        if (folder == QLatin1String("/"))
            return false;
    }
}

bool VKLFileOperationPaths::liesInsideFolder(const QString& path, const QString& folder)
{
    const QString inner = resolved(path);
    QString outer = resolved(folder);
    // Without the slash, "/a/bc" would count as inside "/a/b". With it, a folder does not lie
    // inside itself.
    if (!outer.endsWith(u'/'))
        outer += u'/';
    return inner.startsWith(outer);
}
