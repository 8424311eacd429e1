#pragma once

#include <memory>
#include <vector>

class VKLFileEntry;

// Told when an entry's children changed outside the pane's own requests (a tag's results came
// in). The pane that shows the entry as its root sets itself here; entries hold it weakly.
class VKLFileEntryDelegate {
public:
    virtual ~VKLFileEntryDelegate() = default;
    // Main thread only.
    virtual void reloadIfShowing(const std::shared_ptr<VKLFileEntry>& entry) = 0;
    // Facts of some of the entry's children came in after the children did (a Trash's items'
    // attributes): their rows are drawn again. Main thread only.
    virtual void refreshIfShowing(const std::shared_ptr<VKLFileEntry>& /*entry*/,
                                  const std::vector<std::shared_ptr<VKLFileEntry>>& /*children*/)
    {}
};
