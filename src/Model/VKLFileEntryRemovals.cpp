#include "VKLFileEntryRemovals.h"

#include <algorithm>
#include <unordered_set>

namespace {

// Whether a folder above the entry goes in the same batch: the entry then leaves with it, and a
// record under a parent that is gone would name rows no view shows any more.
bool hasRemovedAncestor(const VKLFileEntry& entry,
                        const std::unordered_set<const VKLFileEntry*>& removed)
{
    for (VKLFileEntryPtr above = entry.parent(); above; above = above->parent()) {
        if (removed.count(above.get()))
            return true;
    }
    return false;
}

} // namespace

VKLFileEntryRemovals VKLFileEntryRemovals::remove(const std::vector<VKLFileEntryPtr>& entries)
{
    std::unordered_set<const VKLFileEntry*> removed;
    for (const VKLFileEntryPtr& entry : entries) {
        if (entry)
            removed.insert(entry.get());
    }
    VKLFileEntryRemovals batch;
    for (const VKLFileEntryPtr& entry : entries) {
        const VKLFileEntryPtr parent = entry ? entry->parent() : nullptr;
        if (!parent || hasRemovedAncestor(*entry, removed))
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
