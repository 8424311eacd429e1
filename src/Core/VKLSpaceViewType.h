#pragma once

#include <optional>

// How a pane shows its folder; stored as these numbers in settings and workspace files.
enum class VKLSpaceViewType { none = 0, icons = 1, list = 2, columns = 3 };

// The view type of a stored number; none for a number that names no view type.
inline std::optional<VKLSpaceViewType> spaceViewTypeFromRawValue(long long raw)
{
    if (raw < 0 || raw > 3)
        return std::nullopt;
    return static_cast<VKLSpaceViewType>(raw);
}
