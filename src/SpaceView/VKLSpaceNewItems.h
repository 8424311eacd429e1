#pragma once

#include "Model/VKLFileEntry.h"
#include "Operations/VKLFileOperationGroupActions.h"

#include <QString>
#include <optional>
#include <vector>

class VKLSpaceContent;

// The commands that make a new item in a content view: an empty folder, a file from a
// template, a folder around the selected items. Each creates the item on disk, files its undo
// step, brings its entry into the tree and leaves it selected with its name open for editing.
// A new folder never takes over an item that appeared under its name meanwhile: it is made
// exclusively, under the next free name when the first was taken. Main thread only.
class VKLSpaceNewItems {
public:
    // `newFileMaker` makes a file from a template; without one, the maker installed for redo
    // (VKLFileOperationUndoRedo) serves.
    explicit VKLSpaceNewItems(VKLSpaceContent& content,
                              VKLFileOperationGroupActions::NewFileMaker newFileMaker = {});

    // "untitled folder" (numbered when taken) in the target folder.
    void newFolder(const VKLFileEntryPtr& target);
    // A file for the template in the target folder; nothing when none could be made.
    void newFile(const QString& templateName, const VKLFileEntryPtr& target);
    // "New Folder With Items" in the deepest folder holding all the entries, and the entries
    // moved into it. Refused for the folder the view shows (it cannot go into itself), in a
    // tag's folder, and (with an alert) when an entry is busy or locked.
    void newFolderWithItems(const std::vector<VKLFileEntryPtr>& entries);

private:
    // Makes the folder at the first free name from `proposed`; its path, or none after the
    // alert.
    static std::optional<QString> createFreshFolder(const QString& proposed);
    void showNewItem(const QString& path, const VKLFileEntryPtr& folder);

    VKLSpaceContent& m_content;
    VKLFileOperationGroupActions::NewFileMaker m_newFileMaker;
};
