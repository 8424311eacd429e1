#pragma once

#include "Model/VKLFileEntry.h"
#include "Vocabulary/VKLSpaceStatus.h"

#include <QString>

// What a pane says in place of a folder it cannot show.
namespace VKLSpaceLoadMessage {

// The message for the shown folder `root` (none: the pane has no folder) in `status`: a
// missing folder, a refused one in the system's words, else the request to choose one.
QString text(VKLSpaceStatus status, const VKLFileEntryPtr& root);
// Why the folder cannot be listed, in the system's words: its listing's error, else what its
// facts already tell (refused by its permissions, or gone). Asks the disk nothing, so the main
// thread may ask it.
QString refusedReason(const VKLFileEntry& folder);

} // namespace VKLSpaceLoadMessage
