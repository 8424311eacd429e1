#pragma once

#include <memory>
#include <vector>

class VKLFileEntry;
class VKLFileEntryRemovals;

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
    // The entry's children were read again (a Trash changed while shown): the rows follow as
    // runs, keeping the selection and the place scrolled to. Main thread only.
    virtual void rereadIfShowing(const std::shared_ptr<VKLFileEntry>& entry)
    {
        reloadIfShowing(entry);
    }
    // Some of the entry's children left it (items moved out of a Trash), at the positions the
    // removals name: their rows go as runs, the others stay as they are. Main thread only.
    virtual void removedIfShowing(const std::shared_ptr<VKLFileEntry>& entry,
                                  const VKLFileEntryRemovals& /*removals*/)
    {
        reloadIfShowing(entry);
    }
};
