/*
 * Trims the text, matches the scheme in lower case and then accepts nothing but slashes behind it.
 */
#include "TrashLocationText.h"

#include <algorithm>

bool isTrashLocationText(const QString& text)
{
    const QStringView trimmed = QStringView(text).trimmed();
    const QLatin1String scheme("trash:");
    if (!trimmed.startsWith(scheme))
        return false;
    const QStringView slashes = trimmed.mid(scheme.size());
    // An empty rest passes too, so "trash:" alone counts.
    return std::all_of(slashes.begin(), slashes.end(), [](QChar c) { return c == u'/'; });
}
