/*
 * Reads paths into detached items and puts such items in display order. Reading is split over
 * threads, each filling its own range of a result sized beforehand, so item i belongs to path i.
 * Ordering then works on the finished items, leaving the comparison of present entries to the
 * entry sorter and sorting the rest by path.
 */
#include "VKLNodeTreeReader.h"

#include "Extension/PathString.h"
#include "Model/VKLBusyCheckSources.h"
#include "Model/VKLEntrySorter.h"
#include "Model/VKLFileAttributeReader.h"
#include "Model/VKLParallelSlices.h"
#include "Platform/Files/FileName.h"
#include "Platform/Files/FilePath.h"
#include "Platform/Files/HiddenNamesMemo.h"
#include "Platform/Files/OwnTemporaries.h"

#include <algorithm>
#include <unordered_map>

namespace {

VKLNodeReadItem readPath(const QString& path, bool hiddenVisible, const VKLSortOptions& sort,
                         const VKLRunningItems& running, platform::HiddenNamesMemo& hidden)
{
    VKLNodeReadItem item;
    item.path = path;
    // Our own temporary files in flight get no entry, as in a folder's listing.
    const QString name = lastPathComponent(path);
    // The item goes back with its path alone: default attributes and no created entry.
    if (platform::OwnTemporaries::isOwnTemporary(platform::parentFolder(path),
                                                 platform::encodeFileName(name)))
        return item;
    item.attributes = VKLFileAttributeReader::read(path, std::nullopt, running, &hidden);
    // An item gone again before it was read gets no entry: the tree never shows a ghost.
    if (item.attributes.exists)
        item.created = VKLFileEntry::makeRead(path, name, hiddenVisible, sort, item.attributes);
    return item;
}

} // namespace

std::vector<VKLNodeReadItem> VKLNodeTreeReader::readPaths(const QStringList& paths,
                                                          bool hiddenVisible,
                                                          const VKLSortOptions& sort)
{
    // Fetched once before the slices start, so all paths are judged against the same set of
    // running items.
    const auto running = VKLBusyCheckSources::shared().runningItems();
    std::vector<VKLNodeReadItem> items(size_t(paths.size()));
    VKLParallelSlices::run(
        paths.size(), VKLParallelSlices::fileItemsPerThread, [&](qsizetype begin, qsizetype end) {
            // Files arriving in one folder come in one batch: its hidden names are read once.
            platform::HiddenNamesMemo hidden;
            // Threads write to separate elements of a vector that no longer grows, so no lock is
            // needed, and each slice has its own hidden names memo.
            for (qsizetype i = begin; i < end; ++i)
                items[size_t(i)] = readPath(paths[i], hiddenVisible, sort, running, hidden);
        });
    return items;
}

void VKLNodeTreeReader::orderAsRows(std::vector<VKLNodeReadItem>& items, const VKLSortOptions& sort)
{
    // Example for a sort by name: b, missing x, a, missing k becomes k, x, a, b.
    const auto firstPresent = std::stable_partition(
        items.begin(), items.end(), [](const VKLNodeReadItem& item) { return !item.created; });
    std::sort(items.begin(), firstPresent,
              [](const VKLNodeReadItem& a, const VKLNodeReadItem& b) { return a.path < b.path; });
    std::vector<VKLFileEntryPtr> entries;
    entries.reserve(size_t(items.end() - firstPresent));
    std::unordered_map<const VKLFileEntry*, size_t> places;
    for (auto item = firstPresent; item != items.end(); ++item) {
        // The sorter sees entries only, so the address of each entry remembers where its item
        // stands. Items must stay put until the loop below has fetched them by that index.
        places.emplace(item->created.get(), size_t(item - items.begin()));
        entries.push_back(item->created);
    }
    VKLEntrySorter::sort(entries, sort);
    std::vector<VKLNodeReadItem> present;
    present.reserve(entries.size());
    for (const VKLFileEntryPtr& entry : entries)
        present.push_back(std::move(items[places.at(entry.get())]));
    // Sorted items go through a second vector, since moving them in place could overwrite some not
    // yet fetched.
    std::move(present.begin(), present.end(), firstPresent);
}
