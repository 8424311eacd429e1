#pragma once

#include "Model/VKLFileEntry.h"

#include <QString>

// The end of an in-place rename: the entry takes the typed name, a rename is recorded as one
// undo step, and a refused name is explained to the user. Main thread.
class VKLEntryRenaming {
public:
    enum class Outcome { unchanged, renamed, refused };

    // The name exactly as it was changes nothing (a change of case alone is a rename).
    static Outcome finish(const VKLFileEntryPtr& entry, const QString& newName);
};
