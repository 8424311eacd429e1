#include "VKLFolderReader.h"

#include "Platform/Files/FileName.h"
#include "VKLEntryArena.h"
#include "VKLEntrySorter.h"
#include "VKLFileAttributeReader.h"
#include "VKLFileEntry.h"
#include "VKLFolderListing.h"
#include "VKLParallelSlices.h"
#include "VKLPartQueue.h"

#include <cstring>
#include <system_error>
#include <thread>

namespace {

// Items handed on at a time while the folder is read: few enough that the threads start on a
// big folder's first blocks while its last are still on their way from the disk.
constexpr qsizetype kItemsPerPart = 256;

struct ReadPart {
    std::unique_ptr<VKLFolderListing::Part> listed;
    std::vector<std::shared_ptr<VKLFileEntry>> entries;
    // The hash of each entry's name, taken while the name was at hand, for the index.
    std::vector<size_t> hashes;
};
using ReadParts = std::vector<std::unique_ptr<ReadPart>>;

// Makes the entries of the listing's items, read in parts. Throws platform::FileError.
ReadParts readParts(VKLFolderListing& listing, bool hiddenVisible, const VKLSortOptions& sort,
                    const std::atomic<bool>* cancelled, const std::weak_ptr<VKLFileEntry>& parent)
{
    // One look at the running operations serves the whole folder.
    const auto running = VKLBusyCheckSources::shared().runningItems();
    const auto makeEntries = [&](ReadPart& part) {
        const std::vector<const char*>& names = part.listed->names;
        // The part's system calls first, then its entries: each loop then runs on its own
        // code and data, where taking turns with the kernel's work for every item made each
        // find its code and data gone from the processor's caches.
        std::vector<QByteArray> nativeNames;
        std::vector<VKLFileAttributeReader::Described> described;
        nativeNames.reserve(names.size());
        described.reserve(names.size());
        for (const char* native : names) {
            if (cancelled && cancelled->load(std::memory_order_relaxed))
                return;
            nativeNames.push_back(QByteArray::fromRawData(native, qsizetype(std::strlen(native))));
            described.push_back(
                VKLFileAttributeReader::describeListed(listing.folderFd(), nativeNames.back()));
        }
        part.entries.reserve(names.size());
        part.hashes.reserve(names.size());
        VKLEntryArena arena(names.size());
        for (size_t i = 0; i < names.size(); ++i) {
            const QByteArray& nativeName = nativeNames[i];
            QString name = platform::decodeFileName(nativeName);
            // The path serves only to match a running copy's items: none, most of the time.
            const QString path = running.empty() ? QString() : listing.pathOf(name);
            VKLFileAttributes attributes = VKLFileAttributeReader::readListed(
                listing.folderFd(), listing.nativeFolder(), nativeName, path, running,
                VKLFileAttributeReader::Tags::later, described[i]);
            attributes.listedHidden = listing.isListedHidden(names[i]);
            part.hashes.push_back(VKLChildIndex::hashOf(name));
            part.entries.push_back(VKLFileEntry::makeListed(listing.pathPrefix(), std::move(name),
                                                            hiddenVisible, sort, attributes, &arena,
                                                            parent));
        }
    };
    // Most of the time goes to the system calls of each item, which run side by side well,
    // and, on a cold disk, to reading the folder itself: the items read first are described
    // while the rest still comes in.
    VKLPartQueue<ReadPart> queue(makeEntries, VKLParallelSlices::fileItemsPerThread);
    const auto add = [&](std::unique_ptr<VKLFolderListing::Part> listed) {
        const auto items = qsizetype(listed->names.size());
        queue.add(std::make_unique<ReadPart>(ReadPart{std::move(listed), {}, {}}), items);
    };
    if (VKLParallelSlices::mostThreads() > 1 || VKLParallelSlices::isThreadOfRun()) {
        listing.readInParts(kItemsPerPart, add);
        return queue.finish();
    }
    // One thread describes the items. On a cold disk the folder's reading waits for its
    // blocks one at a time, and that thread would wait with it: past a short folder's worth,
    // the rest is read on a thread of its own, which mostly waits, while this one describes.
    if (!listing.readInParts(kItemsPerPart, add, VKLParallelSlices::fileItemsPerThread))
        queue.makeRestBeside([&] { listing.readInParts(kItemsPerPart, add); });
    return queue.finish();
}

// Joins the thread however the scope is left.
struct JoiningThread {
    std::optional<std::thread> thread;
    ~JoiningThread()
    {
        if (thread)
            thread->join();
    }
};

// Puts the parts' entries into the contents, sorted, with their index by name. The index does
// not depend on the order, so a big folder's is made from the parts beside the sort.
void sortAndIndex(VKLFolderContents& contents, ReadParts& parts, qsizetype count)
{
    contents.entries.reserve(size_t(count));
    contents.byName.reserve(count);
    JoiningThread indexing;
    const bool beside =
        VKLParallelSlices::mostThreads() > 1 && count >= VKLParallelSlices::fileItemsPerThread;
    if (beside) {
        for (const std::unique_ptr<ReadPart>& part : parts)
            contents.entries.insert(contents.entries.end(), part->entries.begin(),
                                    part->entries.end());
        try {
            indexing.thread.emplace([&] {
                for (const std::unique_ptr<ReadPart>& part : parts) {
                    for (size_t i = 0; i < part->entries.size(); ++i)
                        contents.byName.insert(part->hashes[i], part->entries[i]);
                }
            });
        } catch (const std::system_error&) {
            // No thread to spare: this one makes the index before the sort.
        }
    }
    if (!indexing.thread) {
        // In the order the entries were made, which is mostly their order in memory: the
        // sorted order would visit them at random.
        for (const std::unique_ptr<ReadPart>& part : parts) {
            for (size_t i = 0; i < part->entries.size(); ++i) {
                std::shared_ptr<VKLFileEntry>& entry = part->entries[i];
                contents.byName.insert(part->hashes[i], entry);
                if (!beside)
                    contents.entries.push_back(std::move(entry));
            }
        }
    }
    VKLEntrySorter::sort(contents.entries, contents.sortedBy);
}

} // namespace

VKLFolderContents VKLFolderReader::read(const QString& folder, bool hiddenVisible,
                                        const VKLSortOptions& sort,
                                        const std::atomic<bool>* cancelled,
                                        const std::weak_ptr<VKLFileEntry>& parent)
{
    VKLFolderContents contents;
    contents.sortedBy = sort;
    contents.parent = parent;
    std::optional<VKLFolderListing> listing;
    ReadParts parts;
    try {
        listing.emplace(folder, hiddenVisible, VKLFolderListing::Reading::inParts);
        parts = readParts(*listing, hiddenVisible, sort, cancelled, parent);
    } catch (const platform::FileError& error) {
        contents.error = std::make_shared<const platform::FileError>(error);
        return contents;
    }
    if (cancelled && cancelled->load())
        return contents;
    sortAndIndex(contents, parts, listing->size());
    return contents;
}
