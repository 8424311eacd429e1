/*
 * Replays one undo group backwards or forwards, with the group's records as the state both
 * directions share. A run reads source and target from the records, and where the result may land
 * elsewhere it is written back, so the next run in the other direction starts from the real place.
 * For copies and moves, the records are first checked and turned into items, so one failing record
 * returns before any task is added. The write back then matches items to records by index and
 * holds the group itself, so it doesn't depend on this object still existing.
 */
#include "VKLFileOperationGroupActions.h"

#include "Core/FileManagerNotify.h"
#include "Core/VKLConf.h"
#include "Extension/PathString.h"
#include "Platform/Files/FilePath.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Runtime/MainThread.h"
#include "VKLFileOperationItem.h"
#include "VKLFileOperationManager.h"
#include "VKLFileOperationPaths.h"
#include "VKLFileOperationRecordGroup.h"

#include <QCoreApplication>
#include <QDir>

using platform::FileError;
using platform::FileErrorCode;

namespace {

const char* const kContext = "VKLFileOperationGroupActions";
const char* const kDoesNotExist = "“%1” doesn’t exists.";
const char* const kAlreadyExists = "“%1” already exists.";
const char* const kChooseAnotherName = "“%1” already exists. Please choose a different name.";
const char* const kChangedSince = "“%1” has changed since, so it was left as it is.";

platform::FileSystem& fileSystem()
{
    return platform::FileSystem::shared();
}

QString message(const char* text, const QString& path)
{
    return QCoreApplication::translate(kContext, text).arg(lastPathComponent(path));
}

// Shown only when the user's setting for undo and redo messages is on; alert has no such
// condition.
void toast(const char* text, const QString& path)
{
    if (VKLConf::showFileUndoRedoMessage().value())
        VKLFileOperationManager::shared().showToast(message(text, path));
}

void alert(const QString& text)
{
    VKLFileOperationManager::shared().showAlert(text, VKLAlertStyle::critical);
}

// Hidden and system entries count as content, so a folder holding nothing but a dot file is not
// empty. A path without attributes, such as a missing one, gives false.
bool isEmptyFolder(const QString& path)
{
    const auto facts = fileSystem().attributesOfItem(path);
    return facts && facts->type == platform::ItemType::directory &&
           QDir(path).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System |
                              QDir::NoDotAndDotDot);
}

// Whether the item a creation or a copy made is still as the operation left it.
bool isUnchanged(const VKLFileOperationRecord& record, VKLFileOperation kind)
{
    // A new folder is judged by being empty, not by its stamp, so that undo can't take along
    // anything put into it.
    if (kind == VKLFileOperation::create_folder)
        return isEmptyFolder(*record.target);
    return !VKLFileStamp::changedSince(*record.target, record.stamp, record.time);
}

} // namespace

VKLFileOperationGroupActions::VKLFileOperationGroupActions(
    std::shared_ptr<VKLFileOperationRecordGroup> group,
    std::weak_ptr<VKLFileOperationConflictPresenter> controller, NewFileMaker newFileMaker)
    : m_group(std::move(group))
    , m_controller(std::move(controller))
    , m_newFileMaker(std::move(newFileMaker))
{}

bool VKLFileOperationGroupActions::undo()
{
    switch (m_group->action) {
    case VKLFileOperation::rename:
        return undoRename();
    case VKLFileOperation::create_folder:
    case VKLFileOperation::create_file:
        return undoCreation();
    case VKLFileOperation::duplicate:
    case VKLFileOperation::copy:
        return undoCopy();
    case VKLFileOperation::move:
    case VKLFileOperation::trash:
        return undoMove();
    case VKLFileOperation::remove:
        break;
    }
    return false;
}

// Creations need two methods here, though undo has one: trashing works alike for files and
// folders, but making them again does not.
bool VKLFileOperationGroupActions::redo()
{
    switch (m_group->action) {
    case VKLFileOperation::rename:
        return redoRename();
    case VKLFileOperation::create_folder:
        return redoNewFolder();
    case VKLFileOperation::create_file:
        return redoNewFile();
    case VKLFileOperation::duplicate:
    case VKLFileOperation::copy:
        return redoCopy();
    case VKLFileOperation::move:
    case VKLFileOperation::trash:
        return redoMove();
    case VKLFileOperation::remove:
        break;
    }
    return false;
}

bool VKLFileOperationGroupActions::undoRename()
{
    return renameBetween(true);
}

bool VKLFileOperationGroupActions::redoRename()
{
    return renameBetween(false);
}

bool VKLFileOperationGroupActions::renameBetween(bool back)
{
    for (const VKLFileOperationRecord& record : m_group->records) {
        if (!record.target)
            return false;
        const QString from = back ? *record.target : record.source;
        const QString to = back ? record.source : *record.target;
        // Read before the move, because afterwards nothing is left at the old path to tell whether
        // it was a folder.
        const auto facts = fileSystem().attributesOfItem(from);
        if (!facts) {
            toast(kDoesNotExist, from);
            return false;
        }
        if (fileSystem().itemExists(to)) {
            toast(kAlreadyExists, to);
            return false;
        }
        try {
            moveItemAndNotify(fileSystem(), from, to);
        } catch (const FileError& error) {
            // The name was free a moment ago, but another program may have taken it between the
            // check and the move, so this error still needs its own message.
            alert(error.code() == FileErrorCode::alreadyExists ? message(kChooseAnotherName, to)
                                                               : error.description());
            return false;
        }
        // Favorites are updated only for folders and only after the move has succeeded. The paths
        // are captured by value, so they outlive this loop if the call runs later.
        if (facts->type == platform::ItemType::directory)
            platform::runOnMainThread([from, to] { VKLConf::moveFavoriteURL(from, to); });
    }
    return true;
}

bool VKLFileOperationGroupActions::undoCreation()
{
    for (const VKLFileOperationRecord& record : m_group->records) {
        if (!record.target || !fileSystem().itemExists(*record.target))
            return false;
        // Must come before the trashing: an item the user has worked on since stays where it is,
        // and the undo ends here.
        if (!isUnchanged(record, m_group->action)) {
            toast(kChangedSince, *record.target);
            return false;
        }
        try {
            trashItemAndNotify(fileSystem(), *record.target);
        } catch (const FileError&) {
            return false;
        }
    }
    return true;
}

// Makes the folder beside the old target but under a free form of the default name, so a name the
// folder had before is not brought back.
bool VKLFileOperationGroupActions::redoNewFolder()
{
    const QString untitled = QCoreApplication::translate(kContext, "untitled folder");
    for (VKLFileOperationRecord& record : m_group->records) {
        if (!record.target)
            return false;
        const QString folder = platform::parentFolder(*record.target);
        const QString path =
            VKLFileOperationPaths::freePath(appendingPathComponent(folder, untitled));
        try {
            createDirectoryAndNotify(fileSystem(), path, true, std::nullopt);
            // Undo looks for the folder at this path, so it must follow the new name. The stamp
            // needs no update, as folders are judged by being empty.
            record.target = path;
            record.time = QDateTime::currentDateTime();
        } catch (const FileError& error) {
            // Reported, but the redo still counts as done; the record keeps its old target.
            if (error.code() == FileErrorCode::alreadyExists)
                toast(kAlreadyExists, path);
            else
                alert(error.description());
        }
    }
    return true;
}

// For a created file, the record's source holds the template name and not a path, which is why it
// goes to the maker and is not looked up on disk. Without a maker the redo fails.
bool VKLFileOperationGroupActions::redoNewFile()
{
    for (VKLFileOperationRecord& record : m_group->records) {
        if (!record.target)
            return false;
        const QString folder = platform::parentFolder(*record.target);
        const auto made = m_newFileMaker ? m_newFileMaker(record.source, folder) : std::nullopt;
        if (!made)
            return false;
        record.target = *made;
        record.time = QDateTime::currentDateTime();
        // Taken from the file just made, so the next undo compares against this file and not the
        // one trashed earlier.
        record.stamp = VKLFileStamp::of(*made);
    }
    return true;
}

// Sends the copies to the Trash, but only while the originals still exist, since otherwise the
// copy may be the last one left. If the third of three records fails a check, the first two copies
// also stay, because so far only items have been collected.
bool VKLFileOperationGroupActions::undoCopy()
{
    std::vector<std::shared_ptr<VKLFileOperationItem>> items;
    for (const VKLFileOperationRecord& record : m_group->records) {
        if (!record.target || !fileSystem().itemExists(record.source))
            return false;
        if (!fileSystem().itemExists(*record.target)) {
            toast(kDoesNotExist, *record.target);
            return false;
        }
        if (!isUnchanged(record, m_group->action)) {
            toast(kChangedSince, *record.target);
            return false;
        }
        items.push_back(std::make_shared<VKLFileOperationItem>(VKLFileOperation::trash,
                                                               *record.target, std::nullopt));
    }
    // No write back is needed: a redo copies again from the unchanged sources and then records the
    // new targets itself.
    if (!items.empty())
        VKLFileOperationManager::shared().addTask(std::move(items), VKLSoundEffect::file_added,
                                                  false, m_controller);
    return true;
}

// Repeats the copy under the group's own kind, so a duplicate runs as a duplicate again. An
// existing target is not checked here; that conflict is left to the task.
bool VKLFileOperationGroupActions::redoCopy()
{
    std::vector<std::shared_ptr<VKLFileOperationItem>> items;
    for (const VKLFileOperationRecord& record : m_group->records) {
        if (!fileSystem().itemExists(record.source)) {
            toast(kDoesNotExist, record.source);
            return false;
        }
        items.push_back(
            std::make_shared<VKLFileOperationItem>(m_group->action, record.source, record.target));
    }
    if (items.empty())
        return true;
    // The copies may land elsewhere (a conflict answered with keep both, a new free name for a
    // duplicate); the next undo must find them, not what the user put at the old place.
    auto writeBack = [group = m_group](const VKLFileOperationTask& task) {
        // One item was added per record in the same order, so an index names the same entry in
        // both lists.
        for (size_t index = 0; index < task.items.size(); ++index) {
            VKLFileOperationRecord& record = group->records[index];
            // A copy that was not completed gets no target, and the next undoCopy then returns
            // false at its first check instead of trashing something that was not made here.
            record.target = task.itemCompleted(index) ? task.items[index]->target() : std::nullopt;
            record.time = QDateTime::currentDateTime();
            // Covers the whole tree, as a copied folder can be changed deep inside.
            record.stamp = record.target ? VKLFileStamp::ofTree(*record.target) : std::nullopt;
        }
    };
    VKLFileOperationManager::shared()
        .addTask(std::move(items), VKLSoundEffect::file_added, false, m_controller, {}, writeBack)
        ->rewritesGroup = true;
    return true;
}

// Moves the items from target back to source, for moves and for trashing alike. The task runs with
// kind move even for a trash group, because the destination is a known path and not a place to be
// chosen in the Trash.
bool VKLFileOperationGroupActions::undoMove()
{
    std::vector<std::shared_ptr<VKLFileOperationItem>> items;
    for (const VKLFileOperationRecord& record : m_group->records) {
        if (!record.target)
            return false;
        if (!fileSystem().itemExists(*record.target)) {
            toast(kDoesNotExist, *record.target);
            return false;
        }
        // An item that goes back into the Trash with its record takes a free name there when
        // another item took its place meanwhile, as trashing does.
        if (record.trashRecord.isEmpty() && fileSystem().itemExists(record.source)) {
            toast(kAlreadyExists, record.source);
            return false;
        }
        auto item = std::make_shared<VKLFileOperationItem>(VKLFileOperation::move, *record.target,
                                                           record.source);
        // Must be set before the task gets the item, whose preparation may read or replace it.
        item->trashRecord = record.trashRecord;
        items.push_back(std::move(item));
    }
    if (items.empty())
        return true;
    auto writeBack = [group = m_group](const VKLFileOperationTask& task) {
        for (size_t index = 0; index < task.items.size(); ++index) {
            if (const auto place = task.items[index]->target();
                place && task.itemCompleted(index)) {
                // The source becomes the place actually reached: if x went back as "x 2", a redo
                // must pick up "x 2" and not whatever holds the name x. Items that did not
                // complete keep their old record.
                group->records[index].source = *place;
                // What an item taken out of the Trash carried, for a redo that trashes it again.
                group->records[index].trashRecord = task.items[index]->trashRecord;
            }
        }
    };
    VKLFileOperationManager::shared()
        .addTask(std::move(items), VKLSoundEffect::file_added, false, m_controller, {}, writeBack)
        ->rewritesGroup = true;
    return true;
}

// The mirror of undoMove, from source to the recorded target. For a trash group, that target is
// the earlier place in the Trash, and a failed check there returns false without a toast.
bool VKLFileOperationGroupActions::redoMove()
{
    const bool trash = m_group->action == VKLFileOperation::trash;
    std::vector<std::shared_ptr<VKLFileOperationItem>> items;
    for (const VKLFileOperationRecord& record : m_group->records) {
        if (!record.target)
            return false;
        if (!fileSystem().itemExists(record.source)) {
            if (!trash)
                toast(kDoesNotExist, record.source);
            return false;
        }
        if (fileSystem().itemExists(*record.target)) {
            if (!trash)
                toast(kAlreadyExists, *record.target);
            return false;
        }
        auto item = std::make_shared<VKLFileOperationItem>(VKLFileOperation::move, record.source,
                                                           record.target);
        item->trashRecord = record.trashRecord;
        items.push_back(std::move(item));
    }
    if (items.empty())
        return true;
    auto writeBack = [group = m_group](const VKLFileOperationTask& task) {
        for (size_t index = 0; index < task.items.size(); ++index) {
            // Only the target changes, as it is where the next undoMove looks; the source stays
            // the place to return to.
            if (const auto place = task.items[index]->target(); place && task.itemCompleted(index))
                group->records[index].target = *place;
        }
    };
    VKLFileOperationManager::shared()
        .addTask(std::move(items),
                 trash ? VKLSoundEffect::file_removed : VKLSoundEffect::file_added, false,
                 m_controller, {}, writeBack)
        ->rewritesGroup = true;
    return true;
}
