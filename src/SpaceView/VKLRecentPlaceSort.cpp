/*
 * Compares both paths with the recent folder's to pick the next sort.
 */
#include "VKLRecentPlaceSort.h"

#include "Platform/Desktop/RecentFilesFolder.h"

#include <utility>

VKLSortOptions VKLRecentPlaceSort::next(const QString& from, const QString& to,
                                        const VKLSortOptions& current)
{
    const QString place = platform::RecentFilesFolder::path();
    const bool entering = to == place && from != place;
    const bool leaving = from == place && to != place;
    if (entering) {
        m_before = current;
        return {VKLSpaceViewColumnId::modified, false, false};
    }
    // With nothing kept, leaving falls through to the current order; the exchange empties the
    // store, so an order is given back once.
    if (leaving && m_before)
        return *std::exchange(m_before, std::nullopt);
    return current;
}
