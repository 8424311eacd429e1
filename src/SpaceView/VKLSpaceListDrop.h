#pragma once

#include "Model/VKLFileEntry.h"

#include <vector>

struct VKLDraggingInfo;

// Where a drop over the list goes. The row under the pointer (or, between rows, the folder the
// rows belong to; the list's own folder between top-level rows) must be a folder, through an
// alias to its target and no tag folder, that is neither one of the dragged folders nor inside
// one. The entries
// of a drag that started in this list are consulted only for a drop from this list (an earlier
// drag is forgotten when it ends); dragged file URLs are checked whatever their source.
class VKLSpaceListDrop {
public:
    VKLSpaceListDrop() = delete;

    // The folder the drop goes into, or none when it is refused. `row` is the entry under the
    // pointer (none between top-level rows or below the last row).
    static VKLFileEntryPtr target(const VKLFileEntryPtr& row, const VKLFileEntryPtr& root,
                                  const std::vector<VKLFileEntryPtr>& ownDraggedEntries,
                                  const VKLDraggingInfo& info);
};
