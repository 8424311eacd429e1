#include "VKLNodeTreeReader.h"

#include "Extension/PathString.h"
#include "Model/VKLBusyCheckSources.h"
#include "Model/VKLFileAttributeReader.h"
#include "Model/VKLFolderListing.h"
#include "Model/VKLParallelSlices.h"
#include "Platform/Files/FileError.h"
#include "Platform/Files/FileName.h"
#include "Platform/Files/FilePath.h"
#include "Platform/Files/OwnTemporaries.h"

#include <optional>

std::vector<VKLNodeReadItem> VKLNodeTreeReader::readPaths(const QStringList& paths,
                                                          bool hiddenVisible,
                                                          const VKLSortOptions& sort)
{
    const auto running = VKLBusyCheckSources::shared().runningItems();
    std::vector<VKLNodeReadItem> items;
    items.reserve(size_t(paths.size()));
    for (const QString& path : paths) {
        VKLNodeReadItem item;
        item.path = path;
        // Our own temporary files in flight get no entry, as in a folder's listing.
        const QString name = lastPathComponent(path);
        if (platform::OwnTemporaries::isOwnTemporary(platform::parentFolder(path),
                                                     platform::encodeFileName(name))) {
            items.push_back(std::move(item));
            continue;
        }
        item.attributes = VKLFileAttributeReader::read(path, std::nullopt, running);
        // An item gone again before it was read gets no entry: the tree never shows a ghost.
        if (item.attributes.exists)
            item.created = VKLFileEntry::makeRead(path, name, hiddenVisible, sort, item.attributes);
        items.push_back(std::move(item));
    }
    return items;
}

VKLNodeFolderRead VKLNodeTreeReader::readFolder(const QString& listingFolder,
                                                const QString& treeFolder, bool hiddenVisible,
                                                const VKLSortOptions& sort,
                                                const std::atomic<bool>* cancelled)
{
    VKLNodeFolderRead read;
    read.folder = treeFolder;
    std::optional<VKLFolderListing> listing;
    try {
        listing.emplace(listingFolder, hiddenVisible);
    } catch (const platform::FileError&) {
        return read;
    }
    const auto running = VKLBusyCheckSources::shared().runningItems();
    read.items.resize(size_t(listing->size()));
    VKLParallelSlices::run(listing->size(), VKLParallelSlices::fileItemsPerThread,
                           [&](qsizetype begin, qsizetype end) {
                               for (qsizetype i = begin; i < end; ++i) {
                                   if (cancelled && cancelled->load(std::memory_order_relaxed))
                                       return;
                                   VKLNodeReadItem& item = read.items[size_t(i)];
                                   const QString name = listing->name(i);
                                   item.path = appendingPathComponent(treeFolder, name);
                                   item.attributes = VKLFileAttributeReader::readListed(
                                       *listing, i, listing->pathOf(name), running);
                                   item.created = VKLFileEntry::makeRead(
                                       item.path, name, hiddenVisible, sort, item.attributes);
                               }
                           });
    read.listed = !(cancelled && cancelled->load());
    if (!read.listed)
        read.items.clear();
    return read;
}
