#pragma once

#include "Model/VKLFileEntry.h"

#include <vector>

class VKLSpaceContent;

// Deleting entries for good, without the Trash and without undo, after a question whose
// default answer is "Cancel": Return never deletes, only a click on "Delete" does. The folder
// the view shows is never deleted from here. Main thread only.
class VKLSpaceDeleteImmediately {
public:
    explicit VKLSpaceDeleteImmediately(VKLSpaceContent& content);

    // Asks, and starts the removal when the answer is "Delete". Nothing for no entries, the
    // shown folder among them or a view without a root; a busy or locked entry gets an alert.
    void deleteImmediately(const std::vector<VKLFileEntryPtr>& entries);

private:
    VKLSpaceContent& m_content;
};
