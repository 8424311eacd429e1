#pragma once

#include "Model/VKLFileEntry.h"

#include <vector>

class VKLQuickLookPanel;
class VKLQuickLookSource;
class VKLSpaceContent;
class VKLSpaceToolWindows;

// The commands that hand a content view's entries to another window: the archive sheet, the
// checksum window and the preview panel. AirDrop has no counterpart here and ends silently
// once the entries passed the busy check. Main thread only.
class VKLSpaceToolCommands {
public:
    using Entries = std::vector<VKLFileEntryPtr>;

    // `panel` may be none (no preview panel: the preview commands do nothing).
    VKLSpaceToolCommands(VKLSpaceContent& content, VKLSpaceToolWindows& windows,
                         VKLQuickLookPanel* panel, VKLQuickLookSource& source);

    void compress(const Entries& entries);
    void shareViaAirDrop(const Entries& entries);
    void showFileHash(const Entries& entries);
    // Shows the panel on the selection, or closes it when it already shows this view's.
    void toggleQuickLook();
    void instantSlideShow();

private:
    // False after the busy alert.
    static bool notBusy(const Entries& entries);

    VKLSpaceContent& m_content;
    VKLSpaceToolWindows& m_windows;
    VKLQuickLookPanel* m_panel;
    VKLQuickLookSource& m_source;
};
