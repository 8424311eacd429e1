#pragma once

#include <memory>
#include <vector>

class VKLFileEntry;

// Reads the tags a listing left pending for the entries that need them at once: a sort by
// tags needs every entry's, where a view reads only those of the rows it shows. A big folder
// is read on several threads. Safe on any thread for entries that thread owns.
class VKLPendingTags {
public:
    VKLPendingTags() = delete;

    static void read(const std::vector<std::shared_ptr<VKLFileEntry>>& entries);
};
