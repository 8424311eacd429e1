/*
 * Picks out the entries whose tags are still pending, then fills those in by slices. Filtering
 * first lets the slice count follow the files really read. An entry may be listed only once, or
 * two slices could write its tags together.
 */
#include "VKLPendingTags.h"

#include "VKLFileAttributeReader.h"
#include "VKLFileEntry.h"
#include "VKLParallelSlices.h"

void VKLPendingTags::read(const std::vector<std::shared_ptr<VKLFileEntry>>& entries)
{
    std::vector<VKLFileEntry*> pending;
    for (const std::shared_ptr<VKLFileEntry>& entry : entries) {
        if (entry->tags.isPending())
            pending.push_back(entry.get());
    }
    VKLParallelSlices::run(qsizetype(pending.size()), VKLParallelSlices::fileItemsPerThread,
                           [&](qsizetype begin, qsizetype end) {
                               for (qsizetype i = begin; i < end; ++i) {
                                   VKLFileEntry& entry = *pending[size_t(i)];
                                   entry.tags = VKLFileAttributeReader::readTags(entry.path());
                               }
                           });
}
