/*
 * Range-checks the raw number before casting it, since the cast itself checks nothing.
 */
#include "VKLFileUbiquitousState.h"

std::optional<VKLFileUbiquitousState> fileUbiquitousStateFromRawValue(int raw)
{
    if (raw < 0 || raw > static_cast<int>(VKLFileUbiquitousState::synced))
        return std::nullopt;
    return static_cast<VKLFileUbiquitousState>(raw);
}
