#pragma once

#include "Model/VKLFileEntry.h"
#include "Model/VKLSpaceViewColumnId.h"

#include <QString>
#include <vector>

// The commands of a content view that the action dispatcher and the context menu start: the
// clipboard, new items, deleting and duplicating, sorting, the tag editor, and the commands
// that hand entries to other windows (compress, checksum, preview). Each refuses busy or locked
// entries itself, with its own alert. Main thread only.
class VKLSpaceCommands {
public:
    using Entries = std::vector<VKLFileEntryPtr>;

    virtual ~VKLSpaceCommands() = default;

    virtual void copyEntries(const Entries& entries) = 0;
    virtual void cutEntries(const Entries& entries) = 0;
    // Whether the clipboard holds files that can be pasted here.
    virtual bool canPaste() const = 0;
    // Pastes into the folder (none: the view's own choice); `move` moves instead of copying.
    virtual void paste(const VKLFileEntryPtr& folder, bool move) = 0;
    virtual void newFolder(const VKLFileEntryPtr& folder) = 0;
    virtual void newFile(const QString& templateName, const VKLFileEntryPtr& folder) = 0;
    virtual void newFolderWithItems(const Entries& entries) = 0;
    virtual void deleteImmediately(const Entries& entries) = 0;
    virtual void duplicate(const Entries& entries) = 0;

    virtual void compress(const Entries& entries) = 0;
    virtual void shareViaAirDrop(const Entries& entries) = 0;
    virtual void showFileHash(const Entries& entries) = 0;
    // Both preview the current selection, whatever entries the caller computed.
    virtual void toggleQuickLook() = 0;
    virtual void instantSlideShow() = 0;

    // Sorts the shown folder by the column in that direction, folders first or not.
    virtual void changeSort(VKLSpaceViewColumnId column, bool ascending, bool foldersOnTop) = 0;
    // The tag editor for the entries, anchored where the last context menu or toolbar item
    // was opened; nothing while there is no such place.
    virtual void editTags(const Entries& entries) = 0;
};
