/*
 * Narrows one candidate folder down to an answer: it must be able to take files, must lie outside
 * what is being dragged from this list, and must pass the rules for the dragged contents.
 */
#include "VKLSpaceListDrop.h"

#include "Core/DropRules.h"
#include "Core/VKLDraggingInfo.h"
#include "Extension/PathString.h"

VKLFileEntryPtr VKLSpaceListDrop::target(const VKLFileEntryPtr& row, const VKLFileEntryPtr& root,
                                         const std::vector<VKLFileEntryPtr>& ownDraggedEntries,
                                         const VKLDraggingInfo& info)
{
    const VKLFileEntryPtr target = row ? row : root;
    // A tag folder is a search, not a place: nothing can be dropped into it.
    if (!target || !target->isEffectiveFolder() || isGatheredPlacePath(target->path()))
        return nullptr;
    const QString path = target->path();
    // Dropping /a into /a/b would put a folder inside itself, so paths below a dragged entry are
    // refused too.
    for (const VKLFileEntryPtr& dragged : ownDraggedEntries) {
        if (isSamePath(path, dragged->path()) || isInDirectory(path, dragged->path(), true))
            return nullptr;
    }
    if (!canDropOnFolder(info, path))
        return nullptr;
    return target;
}
