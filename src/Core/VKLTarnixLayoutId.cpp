/*
 * Range-checks a raw layout number before casting it to the enum, and finds pane counts in a table
 * ordered by raw value.
 */
#include "VKLTarnixLayoutId.h"

#include <array>

std::optional<VKLTarnixLayoutId> tarnixLayoutId(qint64 raw)
{
    if (raw < 0 || raw > 11)
        return std::nullopt;
    return static_cast<VKLTarnixLayoutId>(raw);
}

int paneCount(VKLTarnixLayoutId layout)
{
    static constexpr std::array<int, 12> counts{4, 2, 3, 3, 3, 3, 2, 1, 3, 4, 3, 4};
    return counts.at(static_cast<size_t>(layout));
}
