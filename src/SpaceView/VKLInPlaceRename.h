#pragma once

#include "Model/VKLFileEntry.h"

#include <QString>

// The end of an in-place rename, as the list and the icons views both finish it. The editor
// opens with the name as shown (line breaks as "?"), so the text is compared with what the
// editor opened with, not with the file's name: confirming an untouched name renames nothing.
// The rename goes through the entry (which refuses "/", "..", NUL and taken names), a refusal
// is shown as an alert, and a rename that took place is recorded for undo and sorted in.
class VKLInPlaceRename {
public:
    enum class Outcome {
        unchanged, // the text is what the editor opened with: nothing was done
        renamed,
        refused, // the alert was shown; the editor shows the old name again
    };

    VKLInPlaceRename() = delete;

    // Main thread.
    static Outcome commit(const VKLFileEntryPtr& entry, const QString& openedText,
                          const QString& text);
};
