#include "VKLFileEntryRemovals.h"

#include <algorithm>

VKLFileEntryRemovals VKLFileEntryRemovals::remove(const std::vector<VKLFileEntryPtr>& entries)
{
    VKLFileEntryRemovals batch;
    for (const VKLFileEntryPtr& entry : entries) {
        const VKLFileEntryPtr parent = entry ? entry->parent() : nullptr;
        if (!parent)
            continue;
        auto record = batch.entries.find(parent->path());
        if (record == batch.entries.end())
            record = batch.entries.insert(parent->path(), {parent, {}});
        const auto& children = parent->children();
        const auto found = std::find(children.begin(), children.end(), entry);
        if (found != children.end())
            record->indexes.insert(qsizetype(found - children.begin()));
    }
    // Highest position first, so the earlier positions stay valid while removing.
    for (const VKLFileEntryRemoval& record : std::as_const(batch.entries)) {
        std::lock_guard lock(record.parent->monitor());
        for (auto index = record.indexes.rbegin(); index != record.indexes.rend(); ++index)
            record.parent->removeChildAt(*index);
    }
    return batch;
}
