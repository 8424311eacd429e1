#pragma once

#include "Platform/Files/FileError.h"
#include "VKLChildIndex.h"
#include "VKLSortOptions.h"

#include <QHash>
#include <QString>
#include <atomic>
#include <memory>
#include <optional>
#include <vector>

class VKLFileEntry;

// A folder read into new entries, ready to become an entry's children.
struct VKLFolderContents {
    std::vector<std::shared_ptr<VKLFileEntry>> entries;
    std::shared_ptr<const platform::FileError> error;
    // The order the entries are in.
    VKLSortOptions sortedBy;
    // The entry the entries were made as children of, when the reader was told it.
    std::weak_ptr<VKLFileEntry> parent;
    // The entries by name, made with them so that a big folder's index is not built on the
    // main thread.
    VKLChildIndex byName;
};

// Lists a folder and reads every item's attributes into a new entry without a parent (as a
// child made by loadChildren would be: the folder's hidden flag and sort options, attributes
// prepared), then sorts them. Works on any thread: nothing it makes is seen by anyone else yet.
class VKLFolderReader {
public:
    VKLFolderReader() = delete;

    // `cancelled`, when set during the read, ends it early with no entries. `parent`, the
    // folder's entry the entries are for, becomes each one's parent as it is made.
    static VKLFolderContents read(const QString& folder, bool hiddenVisible,
                                  const VKLSortOptions& sort,
                                  const std::atomic<bool>* cancelled = nullptr,
                                  const std::weak_ptr<VKLFileEntry>& parent = {});
};
