#include "VKLFolderReader.h"

#include "VKLEntrySorter.h"
#include "VKLFileAttributeReader.h"
#include "VKLFileEntry.h"
#include "VKLFolderLister.h"

VKLFolderContents VKLFolderReader::read(const QString& folder, bool hiddenVisible,
                                        const VKLSortOptions& sort,
                                        const std::atomic<bool>* cancelled)
{
    VKLFolderContents contents;
    contents.sortedBy = sort;
    // One look at the running operations serves the whole folder.
    const auto running = VKLFileAttributeReader::runningItems();
    try {
        VKLFolderLister::forEachItem(folder, hiddenVisible, [&](const VKLFolderLister::Item& item) {
            if (cancelled && cancelled->load(std::memory_order_relaxed))
                return;
            const VKLFileAttributes attributes = VKLFileAttributeReader::readListed(
                item.folderFd, item.nativeName, item.nativePath, item.path, running);
            contents.entries.push_back(
                VKLFileEntry::makeRead(item.path, item.name, hiddenVisible, sort, attributes));
        });
    } catch (const platform::FileError& error) {
        contents.entries.clear();
        contents.error = error;
        return contents;
    }
    if (cancelled && cancelled->load()) {
        contents.entries.clear();
        return contents;
    }
    VKLEntrySorter::sort(contents.entries, sort);
    return contents;
}
