/*
 * Groups paths by the folder that will show them and makes one request per folder. A list keeps
 * the order of first appearance, which the hash of selections would lose, and a set notes the
 * folders that need hidden files visible.
 */
#include "VKLSpaceParams.h"

#include "Core/VKLConf.h"
#include "Extension/PathString.h"
#include "Platform/Files/FilePath.h"
#include "VKLOpeningSupport.h"

#include <QHash>
#include <QSet>

namespace {

bool isPackage(const QString& path)
{
    // Judged by the extension alone, without looking at the folder's contents.
    const auto extension = lowercasedPathExtension(path);
    return extension && VKLConf::packageExtensions().contains(*extension);
}

} // namespace

QList<VKLSpaceParams> spaceParamsForPaths(const QStringList& paths, bool showFolderAsRoot)
{
    QStringList folders; // in order of first appearance
    QHash<QString, QStringList> selections;
    QSet<QString> showHidden;
    auto selectionsOf = [&](const QString& folder) -> QStringList& {
        // This test must come before the subscript, which creates the entry and would make every
        // folder look known.
        if (!selections.contains(folder))
            folders.append(folder);
        return selections[folder];
    };

    for (const QString& path : paths) {
        if (showFolderAsRoot && VKLOpeningSupport::isFolder(path) && !isPackage(path)) {
            // Registers the folder even with nothing to select, and drops what was collected so
            // far: file "/a/b" followed by folder "/a" gives one request for "/a" with an empty
            // selection.
            selectionsOf(path).clear();
            continue;
        }
        const QString parent = platform::parentFolder(path);
        selectionsOf(parent).append(path);
        if (isHiddenPath(path))
            showHidden.insert(parent);
    }

    QList<VKLSpaceParams> requests;
    for (const QString& folder : folders)
        requests.append({folder, selections.value(folder), showHidden.contains(folder)});
    return requests;
}
