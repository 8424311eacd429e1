/*
 * Turns stored numbers into archive filters, dropping those it does not know, and tells whether a
 * name is to be left out.
 */
#include "VKLFileArchiveFilter.h"

std::optional<VKLFileArchiveFilter> fileArchiveFilterFromRaw(qlonglong raw)
{
    // Checked before the cast, so 0 or 6 never becomes a filter value.
    if (raw < 1 || raw > 5)
        return std::nullopt;
    return static_cast<VKLFileArchiveFilter>(raw);
}

QList<VKLFileArchiveFilter> fileArchiveFilters(const QList<qlonglong>& stored)
{
    QList<VKLFileArchiveFilter> filters;
    for (qlonglong raw : stored) {
        if (const auto filter = fileArchiveFilterFromRaw(raw))
            filters.append(*filter);
    }
    return filters;
}

bool fileArchiveFiltersSkip(const QList<VKLFileArchiveFilter>& filters, const QString& name)
{
    if (!filters.contains(VKLFileArchiveFilter::macos))
        return false;
    const QString lower = name.toLower();
    return lower == QLatin1String(".ds_store") || lower == QLatin1String("__macosx");
}
