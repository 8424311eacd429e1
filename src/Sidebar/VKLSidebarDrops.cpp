/*
 * Decides what a drop on the sidebar would do and then does it. validate answers while the drag
 * hovers and accept carries the drop out; both resolve the position with dropGroup and judge
 * entries with canDropInto, so they follow the same rules. A non-empty m_draggingItems turns every
 * drop into a reorder, so it has to be emptied when the sidebar's own drag ends. Reorders and new
 * bookmarks end in VKLSidebarCommands::writeList, while dropped files become a task of the file
 * operation manager.
 */
#include "VKLSidebarDrops.h"

#include "Core/DirectSaveDrop.h"
#include "Core/DropRules.h"
#include "Core/PathSelection.h"
#include "Core/VKLConf.h"
#include "Extension/FileFacts.h"
#include "Extension/PathString.h"
#include "Operations/VKLFileOperationItem.h"
#include "Operations/VKLFileOperationManager.h"
#include "Platform/Desktop/AlertPresenter.h"
#include "Platform/Desktop/DirectSave.h"
#include "VKLSidebarCommands.h"
#include "VKLSidebarPlaces.h"
#include "VKLTrashSidebarRow.h"

#include <QCoreApplication>
#include <QMimeData>

namespace {

using Type = VKLTarnixSidebarEntryType;

// The folders among the dragged files, in drag order.
QStringList draggedFolders(const VKLDraggingInfo& info)
{
    QStringList folders;
    for (const QString& path : info.draggedFilePaths()) {
        if (sidebarIsFolder(path))
            folders.append(path);
    }
    return folders;
}

// An item its source program writes itself where it is dropped, offered without a path.
bool savedBySource(const VKLDraggingInfo& info)
{
    return info.data && platform::DirectSave::offeredBy(*info.data);
}

} // namespace

VKLSidebarDrops::VKLSidebarDrops(VKLSidebarPlaces& places)
    : m_places(places)
{}

void VKLSidebarDrops::setDraggingItems(std::vector<VKLTarnixSidebarEntryPtr> items)
{
    m_draggingItems = std::move(items);
}

void VKLSidebarDrops::setController(std::weak_ptr<VKLFileOperationConflictPresenter> controller)
{
    m_controller = std::move(controller);
}

bool VKLSidebarDrops::reorders(Type type)
{
    return type == Type::bookmark || type == Type::home || type == Type::iCloud ||
           type == Type::tags;
}

// A group with child index -1 means its title row and gives none. For a gap between top-level
// rows, index 2 gives groups[1], the group above the gap; index 0 has no group above it and gives
// none.
const VKLTarnixSidebarGroup* VKLSidebarDrops::dropGroup(const VKLSidebarDropTarget& target) const
{
    if (target.group)
        return target.childIndex >= 0 ? target.group : nullptr;
    if (target.entry)
        return nullptr;
    const auto& groups = m_places.groups();
    if (target.childIndex >= 1 && target.childIndex < int(groups.size()))
        return groups[size_t(target.childIndex - 1)];
    return nullptr;
}

bool VKLSidebarDrops::canDropInto(const VKLDraggingInfo& info, const VKLTarnixSidebarEntry* entry)
{
    // The trash row is judged first and by its own rule, so the folder checks below never apply to
    // it.
    if (entry && VKLTrashSidebarRow::isTrashRow(*entry))
        return VKLTrashSidebarRow::canTrash(info.draggedFilePaths());
    // A drag with neither files nor an item its source saves would be taken and lost.
    if (info.draggedFilePaths().isEmpty() && !savedBySource(info))
        return false;
    // A null entry is refused here at the latest, so a true result guarantees that the caller has
    // an entry to dereference.
    return entry && !entry->isReadOnly && !entry->path().startsWith(QStringLiteral("tag:")) &&
           canDropOnFolder(info, entry->path());
}

Qt::DropAction VKLSidebarDrops::validate(const VKLDraggingInfo& info,
                                         const VKLSidebarDropTarget& target) const
{
    const VKLTarnixSidebarGroup* group = dropGroup(target);
    if (isReorder()) {
        // Only the first dragged entry counts, here and in reorder. The drop must land in a group
        // of its own kind, so a bookmark cannot be moved into the tags.
        const Type type = m_draggingItems.front()->type;
        return reorders(type) && group && group->type == type ? Qt::MoveAction : Qt::IgnoreAction;
    }
    if (group && group->type == Type::bookmark) {
        if (draggedFolders(info).isEmpty())
            return Qt::IgnoreAction;
        // Adding a bookmark takes nothing from the source: never answer a move it could act on.
        return info.sourceOperationMask.testFlag(Qt::CopyAction) ? Qt::CopyAction : Qt::MoveAction;
    }
    if (canDropInto(info, target.entry.get()))
        return VKLTrashSidebarRow::isTrashRow(*target.entry)
                   ? Qt::MoveAction
                   : dropActionFor(info, target.entry->path());
    return Qt::IgnoreAction;
}

bool VKLSidebarDrops::accept(const VKLDraggingInfo& info, const VKLSidebarDropTarget& target)
{
    // Tested before anything else, so an entry dragged within the sidebar is never handled as
    // files dropped on another entry.
    if (isReorder())
        return reorder(target);
    const VKLTarnixSidebarGroup* group = dropGroup(target);
    if (group && group->type == Type::bookmark)
        return addBookmarks(info, target);
    if (target.entry)
        return dropIntoEntry(info, *target.entry);
    return false;
}

// Translates a position among the shown rows into one in the stored list, which may hold more than
// is shown. With shown entries stored at 0, 2 and 5, child 1 gives 2, while child 3, child -1 or
// no child gives 6, right after the last shown one. A group that shows nothing gives the end of
// the list.
int VKLSidebarDrops::storedDestination(const VKLTarnixSidebarGroup& group, const QStringList& list,
                                       std::optional<int> childIndex)
{
    const auto& shown = group.entries;
    if (childIndex && *childIndex >= 0 && *childIndex < int(shown.size()))
        return shown[size_t(*childIndex)]->storedIndex;
    return shown.empty() ? int(list.size()) : shown.back()->storedIndex + 1;
}

bool VKLSidebarDrops::reorder(const VKLSidebarDropTarget& target)
{
    const VKLTarnixSidebarEntryPtr& dragged = m_draggingItems.front();
    const VKLTarnixSidebarGroup* group = dropGroup(target);
    if (!reorders(dragged->type) || !group || group->type != dragged->type)
        return false;
    QStringList list = m_places.storedList(dragged->type);
    // The dragged copy itself, found by the position it was read from.
    int old = dragged->storedIndex;
    // The list may have changed since the entry was read, so its index is trusted only while the
    // same url still stands there. Otherwise the first copy of the url is taken.
    if (old < 0 || old >= list.size() || list.at(old) != dragged->url)
        old = int(list.indexOf(dragged->url));
    // The url has left the list in the meantime; the drop counts as handled and nothing is
    // written.
    if (old < 0)
        return true;
    const std::optional<int> childIndex =
        target.group ? std::optional<int>(target.childIndex) : std::nullopt;
    const int destination = storedDestination(*group, list, childIndex);
    if (destination == old)
        return true;
    list.insert(destination, dragged->url);
    // The insertion shifts the old copy by one when it lies at or after the destination. In [A, B,
    // C, D], moving C from 2 to 0 gives [C, A, B, C, D] and index 3 is removed; moving A from 0 to
    // 3 gives [A, B, C, A, D] and index 0 is removed.
    list.removeAt(destination <= old ? old + 1 : old);
    VKLSidebarCommands::writeList(dragged->type, list);
    return true;
}

bool VKLSidebarDrops::addBookmarks(const VKLDraggingInfo& info, const VKLSidebarDropTarget& target)
{
    QStringList bookmarks = m_places.storedList(Type::bookmark);
    QStringList added;
    for (const QString& folder : draggedFolders(info)) {
        const QString bookmark = VKLConf::folderUrlString(folder);
        // Skips folders that are already bookmarked as well as repeats within the drag itself.
        if (!bookmarks.contains(bookmark) && !added.contains(bookmark))
            added.append(bookmark);
    }
    int position = int(bookmarks.size());
    // A gap between top-level rows carries no group, so the new bookmarks then go to the very end
    // of the stored list.
    if (target.group)
        position = storedDestination(*target.group, bookmarks, target.childIndex);
    // Each one goes in behind the one before, which keeps the drag order: X and Y dropped at 1 in
    // [A, B] give [A, X, Y, B].
    for (qsizetype index = 0; index < added.size(); ++index)
        bookmarks.insert(position + index, added.at(index));
    // Passes false because the new urls were already checked; repeats that the list held before
    // stay as they are.
    VKLSidebarCommands::writeList(Type::bookmark, bookmarks, false);
    return true;
}

bool VKLSidebarDrops::dropIntoEntry(const VKLDraggingInfo& info, const VKLTarnixSidebarEntry& entry)
{
    // Checked again at the drop, since accept does not depend on an earlier validate.
    if (!canDropInto(info, &entry))
        return false;
    if (VKLTrashSidebarRow::isTrashRow(entry)) {
        VKLTrashSidebarRow::trash(info.draggedFilePaths(), m_controller);
        return true;
    }
    const QString folder = entry.path();
    if (!hasAccess(folder, true)) {
        platform::AlertMessage alert;
        alert.text = QCoreApplication::translate("VKLTarnixSidebarView", "Requires access to “%1”.")
                         .arg(lastPathComponent(folder, u'/'));
        platform::AlertPresenter::shared().showMessage(alert);
        return false;
    }
    const QStringList paths = info.draggedFilePaths();
    // Without paths, canDropInto has passed only because the source saves the item itself, and
    // that test requires `info.data` to be set, so the dereference holds.
    if (paths.isEmpty())
        return saveDroppedDirectly(*info.data, folder);
    // Any action other than a copy is carried out as a move.
    dropFiles(paths, folder, dropActionFor(info, folder) == Qt::CopyAction);
    return true;
}

void VKLSidebarDrops::dropFiles(const QStringList& paths, const QString& folder, bool copy) const
{
    if (m_controller.expired())
        return;
    VKLFileOperationTask::Items items;
    for (const QString& source : topLevelPaths(paths)) {
        // A folder cannot go into itself or below itself: /a dropped on /a/b is left out, and the
        // other dragged items still go ahead.
        if (isSamePath(folder, source) || isInDirectory(folder, source, true))
            continue;
        // Moving /a/f into /a would change nothing. A copy is kept, with a target path equal to
        // its source path, and is left to the task to resolve.
        if (!copy && isInDirectory(source, folder, false))
            continue;
        items.push_back(std::make_shared<VKLFileOperationItem>(
            copy ? VKLFileOperation::copy : VKLFileOperation::move, source,
            appendingPathComponent(folder, lastPathComponent(source))));
    }
    // Everything was left out, so no empty task is started.
    if (items.empty())
        return;
    VKLFileOperationManager::shared().addTask(std::move(items), VKLSoundEffect::file_added, true,
                                              m_controller);
}
