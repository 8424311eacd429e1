#pragma once

#include "Model/VKLSortOptions.h"

#include <QString>
#include <optional>

// The "Recent" place lists the files used last first, whatever the pane sorted its folder
// by before: the link of each file there is timed by its use. The pane's own order comes back
// once it leaves the place, so a visit changes nothing elsewhere; a new order chosen while
// there holds until then.
class VKLRecentPlaceSort {
public:
    // The sort a pane's new root at `to` takes after the root at `from` (empty for none),
    // which sorted by `current`.
    VKLSortOptions next(const QString& from, const QString& to, const VKLSortOptions& current);

private:
    std::optional<VKLSortOptions> m_before;
};
