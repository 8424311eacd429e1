/*
 * Reloads when forced or while childless, so an empty entry reloads on each call.
 */
#include "VKLGatheredEntry.h"

bool VKLGatheredEntry::loadChildren(bool force)
{
    if (!force && !m_children.empty())
        return true;
    reload();
    return true;
}
