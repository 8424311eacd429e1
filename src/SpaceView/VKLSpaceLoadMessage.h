#pragma once

#include "Model/VKLFileEntry.h"
#include "Vocabulary/VKLSpaceStatus.h"

#include <QString>

// What a pane says in place of a folder it cannot show.
namespace VKLSpaceLoadMessage {

// The message for the shown folder `root` (none: the pane has no folder) in `status`: a
// missing folder, a refused one in the system's words, else the request to choose one.
QString text(VKLSpaceStatus status, const VKLFileEntryPtr& root);

} // namespace VKLSpaceLoadMessage
