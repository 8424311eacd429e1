#pragma once

#include "Model/VKLFileEntry.h"
#include "Operations/VKLFileOperationDelegate.h"
#include "Operations/VKLFileOperationTask.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_set>

class VKLSpaceContent;

// The file operations a content view starts and its answers to them: copies and moves into a
// folder, the tree of the view following a move or duplicate as soon as it has been prepared,
// the selection and rename when a task ends, and the entry of one item a command has just made.
// Main thread only.
class VKLSpaceFileOperations final : public VKLFileOperationDelegate {
public:
    // The answers of this content's tasks: the object in its `operationDelegate`, made and set
    // there when it holds none yet. The content owns it; tasks keep it weakly.
    static std::shared_ptr<VKLSpaceFileOperations> of(VKLSpaceContent& content);

    explicit VKLSpaceFileOperations(VKLSpaceContent& content);

    // Copies (or moves) the paths into the target folder as one undoable task; sources that
    // would go into themselves, are the target or (for a move) already lie in it are left out.
    // Into a link to a folder means into the folder it leads to. True when a task started;
    // nothing starts without sources or without the view's controller.
    bool performFileOperation(const VKLFileEntryPtr& target, const QStringList& paths, bool copy);

    // VKLFileOperationDelegate.
    void fileOperationTaskWillRun(VKLFileOperationTask& task) override;
    void fileOperationTaskDidFinish(VKLFileOperationTask& task) override;

    // The archive sheet's end: a finished archive below the root is selected and renamed, the
    // entry of a failed or cancelled one leaves the view.
    void archiveDidFinish(const std::optional<QString>& outputPath, bool success);

    // The entry of an item just made at `path` in `folder`: found or put into the tree, made
    // visible, selected and opened for renaming; the completion gets it, or none when the item
    // lies outside the view or its folder is not loaded.
    void ensureEntry(const QString& path, const VKLFileEntryPtr& folder,
                     const std::function<void(VKLFileEntryPtr)>& completion);
    // Once the new folder at `path` has its entry, moves the paths into it; when the move ends
    // the folder is selected and its rename starts.
    void moveItemsIntoNewFolder(const QString& path, const QStringList& paths);
    // The entry of a new item, selected and, a moment later, opened for renaming.
    void ensureAndBeginRename(const QString& path);
    void selectAndBeginRename(const VKLFileEntryPtr& entry);

private:
    using Continuation = std::function<void(VKLFileEntryPtr)>;
    // False (and the continuation not run) when the path lies outside the root.
    bool ensureSinglePath(const QString& path, const Continuation& continuation);
    // The tree shows what is on disk again for the items that failed or were left undone.
    void recheckMirrored(const VKLFileOperationTask& task);
    void beginRenameAfterTask();

    VKLSpaceContent& m_content;
    // The moves and duplicates whose items the tree shows ahead of the disk, until they end.
    std::unordered_set<const VKLFileOperationTask*> m_mirrored;
};
