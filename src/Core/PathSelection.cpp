#include "PathSelection.h"

#include "Extension/StringCharacters.h"

#include <QSet>
#include <algorithm>
#include <numeric>

QList<qsizetype> topLevelIndexes(const QStringList& paths)
{
    QList<qsizetype> order(paths.size());
    std::iota(order.begin(), order.end(), 0);
    if (paths.size() < 2)
        return order;
    std::stable_sort(order.begin(), order.end(),
                     [&](qsizetype a, qsizetype b) { return paths[a] < paths[b]; });
    // A path is dropped when any kept path is a folder above it. Comparing with the last kept
    // path alone is not enough: "/a b" sorts between "/a" and "/a/c".
    QSet<QString> keptFolders;
    QList<qsizetype> kept;
    for (qsizetype index : order) {
        const QString& path = paths[index];
        bool inside = false;
        for (qsizetype slash = path.indexOf(QLatin1Char('/')); slash >= 0 && !inside;
             slash = path.indexOf(QLatin1Char('/'), slash + 1))
            inside = keptFolders.contains(path.left(slash + 1));
        if (inside)
            continue;
        kept.append(index);
        keptFolders.insert(path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/'));
    }
    return kept;
}

QStringList topLevelPaths(const QStringList& paths)
{
    QStringList kept;
    for (qsizetype index : topLevelIndexes(paths))
        kept.append(paths[index]);
    return kept;
}

QString commonParentPath(const QStringList& paths)
{
    if (paths.isEmpty())
        return QString();
    const QString& first = paths.front();
    if (paths.size() == 1) {
        const qsizetype slash = lastCharacterIndex(first, u'/', 0, first.size());
        return slash < 0 ? first : first.left(slash + 1);
    }
    // Exact comparison: on Linux two spellings of a name (composed or not) are two folders.
    qsizetype common = 0;
    for (qsizetype i = 0; i < first.size(); ++i) {
        const QChar c = first[i];
        for (const QString& other : paths) {
            if (i >= other.size() || other[i] != c)
                return first.left(common);
        }
        if (c == u'/')
            common = i + 1;
    }
    return first.left(common);
}
