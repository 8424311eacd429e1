#pragma once

#include "Model/VKLFileEntry.h"

#include <vector>

class VKLSpaceContent;

// Duplicating entries in place as one undoable task; each copy goes beside its original and
// becomes the selection when it has been prepared. Main thread only.
class VKLSpaceDuplicate {
public:
    explicit VKLSpaceDuplicate(VKLSpaceContent& content);

    // Nothing for no entries, or for entries without a parent entry (such as the root); a busy
    // entry gets an alert. True when a task started.
    bool duplicate(const std::vector<VKLFileEntryPtr>& entries);

private:
    VKLSpaceContent& m_content;
};
