/*
 * Drops repeated strings and keeps first appearances in their order; strings in the second list
 * are exempt, so a, b, a, b keeping b gives a, b, b.
 */
#include "VKLStringListUniqued.h"

#include <QSet>

QStringList uniqued(const QStringList& list)
{
    return uniqued(list, {});
}

QStringList uniqued(const QStringList& list, const QStringList& keeping)
{
    QStringList result;
    QSet<QString> seen;
    for (const QString& item : list) {
        if (keeping.contains(item)) {
            result.append(item);
        } else if (!seen.contains(item)) {
            seen.insert(item);
            result.append(item);
        }
    }
    return result;
}
