#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// General helpers shared by every subsystem; all static.
class VKLUtils {
public:
    VKLUtils() = delete;

    // The home folder of the user's account (from the user database, $HOME as the fallback),
    // worked out on the first call and kept. Every "home" of the settings and paths means it.
    static QString realHomeDirectory();

    // Free names. They only look at the file system; the caller creates the item right after.

    // A path where nothing exists yet for an item that is to be created at `path`: the path
    // itself when it is free, else a numbered name beside it ("report.txt" gives
    // "report 2.txt", then "report 3.txt"; a counter the name already has is replaced).
    static QString uniqueName(const QString& path);
    // The first free path of the form base + " " + number + extension, counting up from
    // `number`; the extension includes its ".".
    static QString uniquePath(const QString& base, const std::optional<QString>& extension,
                              qint64 number);

    // Selections.

    // The paths that lie inside no other path of the list, sorted; fewer than two paths come
    // back as they are.
    static QStringList topLevelPaths(const QStringList& paths);
    // The same for any items that have a path (file entries), sorted by path.
    template <class Entry, class PathOf>
    static QList<Entry> topLevelEntries(const QList<Entry>& entries, PathOf pathOf)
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
    static QString commonParentPath(const QStringList& paths);

    // A fresh unique identifier without "-".
    static QString temporaryName();

    // Helper processes.

    // Starts the program with the arguments (no shell is involved) and waits at most
    // `timeoutMs` for it to finish; answers what it wrote to standard output when that is
    // UTF-8, and nothing when it could not start, took too long (it is then stopped) or wrote
    // something else.
    static std::optional<QString>
    runTask(const QString& path, const std::optional<QStringList>& arguments, int timeoutMs = 5000);

private:
    // The positions of the top-level paths, in sorted order.
    static QList<qsizetype> topLevelIndexes(const QStringList& paths);
};
