#pragma once

#include <memory>

class VKLFileEntry;

// Told when an entry's children changed outside the pane's own requests (a tag's results came
// in). The pane that shows the entry as its root sets itself here; entries hold it weakly.
class VKLFileEntryDelegate {
public:
    virtual ~VKLFileEntryDelegate() = default;
    // Main thread only.
    virtual void reloadIfShowing(const std::shared_ptr<VKLFileEntry>& entry) = 0;
};
