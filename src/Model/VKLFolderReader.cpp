#include "VKLFolderReader.h"

#include "VKLEntrySorter.h"
#include "VKLFileAttributeReader.h"
#include "VKLFileEntry.h"
#include "VKLFolderListing.h"
#include "VKLParallelSlices.h"

VKLFolderContents VKLFolderReader::read(const QString& folder, bool hiddenVisible,
                                        const VKLSortOptions& sort,
                                        const std::atomic<bool>* cancelled)
{
    VKLFolderContents contents;
    contents.sortedBy = sort;
    std::optional<VKLFolderListing> listing;
    try {
        listing.emplace(folder, hiddenVisible);
    } catch (const platform::FileError& error) {
        contents.error = std::make_shared<const platform::FileError>(error);
        return contents;
    }
    // One look at the running operations serves the whole folder.
    const auto running = VKLBusyCheckSources::shared().runningItems();
    contents.entries.resize(size_t(listing->size()));
    // Most of the time goes to the system calls of each item, which run side by side well.
    VKLParallelSlices::run(
        listing->size(), VKLParallelSlices::fileItemsPerThread,
        [&](qsizetype begin, qsizetype end) {
            for (qsizetype i = begin; i < end; ++i) {
                if (cancelled && cancelled->load(std::memory_order_relaxed))
                    return;
                const QString name = listing->name(i);
                const QString path = listing->pathOf(name);
                const VKLFileAttributes attributes = VKLFileAttributeReader::readListed(
                    *listing, i, path, running, VKLFileAttributeReader::Tags::later);
                contents.entries[size_t(i)] = VKLFileEntry::makeRead(
                    path, name, hiddenVisible, sort, attributes, &listing->pathPrefix());
            }
        });
    if (cancelled && cancelled->load()) {
        contents.entries.clear();
        return contents;
    }
    VKLEntrySorter::sort(contents.entries, sort);
    contents.byName.reserve(qsizetype(contents.entries.size()));
    for (const std::shared_ptr<VKLFileEntry>& entry : contents.entries)
        contents.byName.insert(entry->name, entry);
    return contents;
}
