#include "VKLSpaceFileOperations.h"

#include "Core/PathSelection.h"
#include "Extension/PathString.h"
#include "Operations/VKLFileOperationItem.h"
#include "Operations/VKLFileOperationManager.h"
#include "SpaceView/VKLSpaceContent.h"

#include <QSet>
#include <QTimer>
#include <algorithm>

namespace {

// How long the view waits before it starts renaming after a task ended, and after a new archive
// was selected.
constexpr int kRenameAfterTaskMs = 300;
constexpr int kRenameAfterSelectMs = 100;

// The source must not be copied or moved into the target folder.
bool isRefusedSource(const VKLFileEntry& target, const QString& source, bool copy)
{
    if (target.matchesPath(source))
        return true; // the target itself
    if (target.liesInFolder(source, true))
        return true;                                    // a folder into itself
    return !copy && target.containsPath(source, false); // a move onto itself
}

} // namespace

std::shared_ptr<VKLSpaceFileOperations> VKLSpaceFileOperations::of(VKLSpaceContent& content)
{
    auto existing = std::dynamic_pointer_cast<VKLSpaceFileOperations>(content.operationDelegate);
    if (existing)
        return existing;
    auto made = std::make_shared<VKLSpaceFileOperations>(content);
    content.operationDelegate = made;
    return made;
}

VKLSpaceFileOperations::VKLSpaceFileOperations(VKLSpaceContent& content)
    : m_content(content)
{}

bool VKLSpaceFileOperations::performFileOperation(const VKLFileEntryPtr& target,
                                                  const QStringList& paths, bool copy)
{
    // A tag folder names no place to copy or move into.
    if (!target || isGatheredPlacePath(target->path()) || m_content.controller.expired())
        return false;
    const QString folder = target->listingFolder();
    VKLFileOperationTask::Items items;
    for (const QString& source : topLevelPaths(paths)) {
        if (isRefusedSource(*target, source, copy))
            continue;
        items.push_back(std::make_shared<VKLFileOperationItem>(
            copy ? VKLFileOperation::copy : VKLFileOperation::move, source,
            appendingPathComponent(folder, lastPathComponent(source))));
    }
    if (items.empty())
        return false;
    VKLFileOperationManager::shared().addTask(std::move(items), VKLSoundEffect::file_added, true,
                                              m_content.controller, m_content.operationDelegate);
    return true;
}

void VKLSpaceFileOperations::fileOperationTaskWillRun(VKLFileOperationTask& task)
{
    if (task.items.empty())
        return;
    const VKLFileOperation action = task.items.front()->action;
    if (action != VKLFileOperation::move && action != VKLFileOperation::duplicate)
        return;
    QSet<QString> removals;
    QSet<QString> ensures;
    for (const auto& item : task.items) {
        if (item->failed)
            continue;
        if (action == VKLFileOperation::move)
            removals.insert(item->from);
        if (const auto target = item->target())
            ensures.insert(*target);
    }
    m_mirrored.insert(&task);
    m_content.applyNodeOperations(removals, ensures, true);
}

void VKLSpaceFileOperations::fileOperationTaskDidFinish(VKLFileOperationTask& task)
{
    if (m_mirrored.erase(&task) > 0)
        recheckMirrored(task);
    m_content.focus();
    if (m_content.selectionAfterOperation)
        m_content.setSelectedItems(*m_content.selectionAfterOperation);
    if (m_content.editingAfterOperation)
        beginRenameAfterTask();
    m_content.selectionAfterOperation.reset();
    m_content.editingAfterOperation = false;
}

void VKLSpaceFileOperations::recheckMirrored(const VKLFileOperationTask& task)
{
    // The tree took the items as done before they ran. One that failed or never ran may have
    // left its source in place, or its target missing or half there: ask the disk.
    QStringList paths;
    for (size_t index = 0; index < task.items.size(); ++index) {
        const auto& item = task.items[index];
        if (task.itemCompleted(index))
            continue;
        if (item->action == VKLFileOperation::move)
            paths.append(item->from);
        if (const auto target = item->target())
            paths.append(*target);
    }
    if (!paths.isEmpty())
        m_content.applyDiskState(paths);
}

void VKLSpaceFileOperations::beginRenameAfterTask()
{
    const auto selection = m_content.selectedItems();
    if (selection.empty())
        return;
    VKLSpaceContent& content = m_content;
    QTimer::singleShot(kRenameAfterTaskMs, content.context(),
                       [&content, entry = selection.front()] {
                           content.refreshEntryIfExists(entry);
                           content.beginRename(entry);
                       });
}

void VKLSpaceFileOperations::archiveDidFinish(const std::optional<QString>& outputPath,
                                              bool success)
{
    const VKLFileEntryPtr& root = m_content.root();
    if (!root || !outputPath || !root->containsPath(*outputPath, true))
        return;
    if (!success) {
        m_content.removeEntryForPath(*outputPath);
        return;
    }
    // An archive that is gone again by the time it is read gets no entry, and nothing happens.
    ensureSinglePath(*outputPath, [this](VKLFileEntryPtr entry) {
        if (!entry || !entry->isExists)
            return;
        m_content.focus();
        selectAndBeginRename(entry);
    });
}

bool VKLSpaceFileOperations::ensureSinglePath(const QString& path, const Continuation& continuation)
{
    const VKLFileEntryPtr root = m_content.root();
    if (!root || !root->containsPath(path, true))
        return false;
    // The item is read on the node queue, so a slow disk never holds up the window; the
    // continuation runs once its entry is in the tree.
    m_content.ensurePath(path, continuation);
    return true;
}

void VKLSpaceFileOperations::ensureEntry(const QString& path, const VKLFileEntryPtr& folder,
                                         const std::function<void(VKLFileEntryPtr)>& completion)
{
    VKLSpaceContent& content = m_content;
    const bool inside =
        ensureSinglePath(path, [&content, folder, completion](VKLFileEntryPtr entry) {
            content.beginRenameAfterOperation(entry, folder, completion);
        });
    if (!inside && completion)
        completion(nullptr);
}

void VKLSpaceFileOperations::moveItemsIntoNewFolder(const QString& path, const QStringList& paths)
{
    ensureSinglePath(path, [this, paths](VKLFileEntryPtr folder) {
        if (!folder)
            return;
        m_content.selectionAfterOperation = std::vector<VKLFileEntryPtr>{folder};
        m_content.editingAfterOperation = true;
        if (!performFileOperation(folder, paths, false)) {
            // No task will end to take them: they must not wait for an unrelated one.
            m_content.selectionAfterOperation.reset();
            m_content.editingAfterOperation = false;
        }
    });
}

void VKLSpaceFileOperations::ensureAndBeginRename(const QString& path)
{
    ensureSinglePath(path, [this](VKLFileEntryPtr entry) { selectAndBeginRename(entry); });
}

void VKLSpaceFileOperations::selectAndBeginRename(const VKLFileEntryPtr& entry)
{
    if (!entry)
        return;
    m_content.setSelectedItems({entry});
    VKLSpaceContent& content = m_content;
    QTimer::singleShot(kRenameAfterSelectMs, content.context(),
                       [&content, entry] { content.beginRename(entry); });
}
