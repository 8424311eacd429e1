#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The positions of the paths that lie inside no other path of the list, in sorted order.
QList<qsizetype> topLevelIndexes(const QStringList& paths);
// The paths that lie inside no other path of the list, sorted; fewer than two paths come back
// as they are.
QStringList topLevelPaths(const QStringList& paths);
// The same for any items that have a path (file entries), sorted by path.
template <class Entry, class PathOf>
QList<Entry> topLevelEntries(const QList<Entry>& entries, PathOf pathOf)
{
    QStringList paths;
    paths.reserve(entries.size());
    for (const Entry& entry : entries)
        paths.append(pathOf(entry));
    QList<Entry> kept;
    for (qsizetype index : topLevelIndexes(paths))
        kept.append(entries[index]);
    return kept;
}
// The longest text all paths begin with that ends in "/" ("" when they share none). For a
// single path its folder with the final "/". An empty list gives "".
QString commonParentPath(const QStringList& paths);
