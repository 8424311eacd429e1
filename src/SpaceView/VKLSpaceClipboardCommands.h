#pragma once

#include "Model/VKLFileEntry.h"

#include <vector>

class VKLSpaceContent;

// Copy, cut and paste of a content view's entries through the system clipboard
// (platform::Clipboard), in the formats every Linux file manager reads. Cut files, ours or
// another file manager's, are moved by a paste, which then empties the clipboard: they have
// gone from where it names them. Copied files stay for more pastes. Main thread only.
class VKLSpaceClipboardCommands {
public:
    explicit VKLSpaceClipboardCommands(VKLSpaceContent& content);

    // The edit menu's commands on the selection; paste goes into the view's paste target.
    void copy();
    void cut();
    void paste();
    // Moves the selection to the Trash.
    void deleteSelection();

    // Puts the entries' file URLs on the clipboard; a busy entry refuses with an alert.
    void copyEntries(const std::vector<VKLFileEntryPtr>& entries);
    // The same with the cut marker; a busy or locked entry refuses. The marked rows are drawn
    // again (only marked dirty while a name is edited or a drag runs).
    void cutEntries(const std::vector<VKLFileEntryPtr>& entries);
    // Copies what the clipboard holds into the target (the root when none is given); moves
    // when the clipboard says "cut" (and empties it) or `move` asks for it. True when a task
    // started.
    bool paste(const VKLFileEntryPtr& target, bool move);
    // Whether the context menu offers Paste: files are on the clipboard and at most one
    // entry, a folder (or a link to one), is selected.
    bool canPaste() const;

private:
    VKLSpaceContent& m_content;
};
