#pragma once

#include "Model/VKLFileEntry.h"

#include <vector>

// Hands a pane's items to other programs: the desktop's openers, the terminal, the editor and
// the printer chosen in the settings. Main thread only.
namespace VKLSpaceLauncher {

using Entries = std::vector<VKLFileEntryPtr>;

// Opens every item that is not a browsable folder with its program; answers the last
// browsable folder, which the pane shows itself (none without one).
VKLFileEntryPtr openItems(const Entries& entries);
void openInTerminal(const Entries& entries);
void openInEditor(const Entries& entries);
// Prints the files among the items; folders are left out.
void print(const Entries& entries);

} // namespace VKLSpaceLauncher
