/*
 * Runs the entries through a chain of checks and queues a single trash task when they pass, so a
 * request ends in one task or none. Unavailable entries raise an alert; a missing root or a hit on
 * the shown folder ends without a message.
 */
#include "VKLSpaceTrashing.h"

#include "Core/PathSelection.h"
#include "Extension/PathString.h"
#include "Operations/VKLFileEntryChecks.h"
#include "Operations/VKLFileOperationItem.h"
#include "Operations/VKLFileOperationManager.h"
#include "Platform/Desktop/AlertPresenter.h"

#include <QCoreApplication>

namespace VKLSpaceTrashing {

namespace {

QString pathOf(const VKLFileEntryPtr& entry)
{
    return entry->path();
}

} // namespace

void moveToTrash(const std::vector<VKLFileEntryPtr>& entries, const VKLFileEntryPtr& root,
                 std::weak_ptr<VKLFileOperationConflictPresenter> controller,
                 std::weak_ptr<VKLFileOperationDelegate> delegate)
{
    const QList<VKLFileEntryPtr> list(entries.begin(), entries.end());
    if (const std::optional<QString> message = checkEntriesAvailable(list)) {
        platform::AlertMessage alert;
        alert.style = platform::AlertStyle::Informational;
        alert.text = *message;
        alert.buttonTitle = QCoreApplication::translate("VKLSpaceView", "OK");
        platform::AlertPresenter::shared().showMessage(alert);
        return;
    }
    if (!root)
        return;
    for (const VKLFileEntryPtr& entry : entries) {
        // The root is known by its own path and by its listing folder, so both are compared. One
        // match drops the whole request, not just that entry.
        if (isSamePath(entry->path(), root->path()) ||
            isSamePath(entry->path(), root->listingFolder()))
            return;
    }
    VKLFileOperationTask::Items items;
    // With /a/dir and /a/dir/x.txt selected only /a/dir becomes an item: moving the folder takes
    // the file along, and a second move would find nothing at the old path.
    for (const VKLFileEntryPtr& entry : topLevelEntries(list, pathOf))
        items.push_back(std::make_shared<VKLFileOperationItem>(VKLFileOperation::trash,
                                                               entry->path(), std::nullopt));
    if (items.empty())
        return;
    VKLFileOperationManager::shared().addTask(std::move(items), VKLSoundEffect::file_removed, true,
                                              std::move(controller), std::move(delegate));
}

} // namespace VKLSpaceTrashing
