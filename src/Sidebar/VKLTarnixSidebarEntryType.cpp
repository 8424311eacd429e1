/*
 * Tests the number against the last enumerator, tags, before the cast.
 */
#include "VKLTarnixSidebarEntryType.h"

std::optional<VKLTarnixSidebarEntryType> sidebarEntryTypeFromRaw(int raw)
{
    if (raw < 0 || raw > int(VKLTarnixSidebarEntryType::tags))
        return std::nullopt;
    return static_cast<VKLTarnixSidebarEntryType>(raw);
}
