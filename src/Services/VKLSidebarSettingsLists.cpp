/*
 * Computes new string lists for pinning and dropping, and decides which drops are acceptable,
 * without keeping state. The list functions return their result and leave storing it to the
 * caller. The bookmark check is the one that goes beyond its arguments, since it asks the file
 * system about a path.
 */
#include "VKLSidebarSettingsLists.h"

#include "Core/VKLStringListUniqued.h"
#include "Platform/Files/FileSystem.h"

#include <QUrl>
#include <algorithm>

QStringList VKLSidebarSettingsLists::pinnedFirst(const QStringList& pinned,
                                                 const QStringList& candidates)
{
    QStringList rows = pinned;
    for (const QString& candidate : candidates) {
        if (!pinned.contains(candidate))
            rows.append(candidate);
    }
    return rows;
}

QStringList VKLSidebarSettingsLists::toggled(QStringList list, const QString& entry)
{
    if (!list.removeOne(entry))
        list.append(entry);
    return list;
}

QStringList VKLSidebarSettingsLists::inserted(const QStringList& list, const QStringList& entries,
                                              int dropRow)
{
    QStringList result = list;
    // In a list of three, a dropRow of -1 inserts at the front and 9 at the end.
    const int at = std::clamp(dropRow, 0, static_cast<int>(list.size()));
    for (qsizetype i = 0; i < entries.size(); ++i)
        result.insert(at + i, entries.at(i));
    // Dropping b above row 0 of a, b gives b, a, b and then b, a; dropped below its old place, b
    // stays where it was.
    return uniqued(result);
}

bool VKLSidebarSettingsLists::canReorderPinned(int pinnedCount, const QList<int>& rows, int dropRow)
{
    return dropRow >= 0 && dropRow <= pinnedCount &&
           std::all_of(rows.begin(), rows.end(),
                       [pinnedCount](int row) { return row >= 0 && row < pinnedCount; });
}

bool VKLSidebarSettingsLists::isBookmarkCandidate(const QString& entry)
{
    if (entry.startsWith(QStringLiteral("tag:")))
        return true;
    const QUrl url(entry);
    const QString path = url.isLocalFile() ? url.toLocalFile() : entry;
    if (!path.startsWith(QLatin1Char('/')))
        return false;
    // Links are followed, so a link to a folder counts as a folder.
    const auto attributes = platform::FileSystem::shared().attributesFollowingLinks(path);
    return attributes && attributes->type == platform::ItemType::directory;
}
