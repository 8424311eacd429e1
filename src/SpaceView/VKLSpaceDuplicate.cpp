/*
 * Starts one duplicate task for the given entries. Busy entries stop the request with an alert;
 * the rest is reduced to top-level entries, grouped by parent folder and turned into items without
 * a target path. The task reports to the content's operation delegate, which therefore has to
 * exist before the task is added.
 */
#include "VKLSpaceDuplicate.h"

#include "Core/PathSelection.h"
#include "Operations/VKLFileEntryChecks.h"
#include "Operations/VKLFileOperationItem.h"
#include "Operations/VKLFileOperationManager.h"
#include "SpaceView/VKLSpaceAlerts.h"
#include "SpaceView/VKLSpaceContent.h"
#include "SpaceView/VKLSpaceFileOperations.h"

#include <map>

VKLSpaceDuplicate::VKLSpaceDuplicate(VKLSpaceContent& content)
    : m_content(content)
{}

bool VKLSpaceDuplicate::duplicate(const std::vector<VKLFileEntryPtr>& entries)
{
    if (entries.empty())
        return false;
    const QList<VKLFileEntryPtr> list(entries.begin(), entries.end());
    if (const auto message = checkEntriesNotBusy(list)) {
        VKLSpaceAlerts::showBusy(*message);
        return false;
    }
    const auto topLevel =
        topLevelEntries(list, [](const VKLFileEntryPtr& entry) { return entry->path(); });
    // Grouped by folder, each group in the order of the entries.
    std::map<QString, std::vector<VKLFileEntryPtr>> byParent;
    // The map sorts the groups by folder path: b/2, a/1, b/3 become a/1, b/2, b/3. Entries without
    // a parent drop out here.
    for (const VKLFileEntryPtr& entry : topLevel) {
        if (const auto parent = entry->parent())
            byParent[parent->path()].push_back(entry);
    }
    VKLFileOperationTask::Items items;
    for (const auto& [parent, group] : byParent) {
        for (const VKLFileEntryPtr& entry : group)
            items.push_back(std::make_shared<VKLFileOperationItem>(VKLFileOperation::duplicate,
                                                                   entry->path(), std::nullopt));
    }
    if (items.empty() || m_content.controller.expired())
        return false;
    // Called for its side effect: it puts a VKLSpaceFileOperations into operationDelegate if none
    // is there, and the next statement passes that on.
    VKLSpaceFileOperations::of(m_content);
    VKLFileOperationManager::shared().addTask(std::move(items), VKLSoundEffect::file_added, true,
                                              m_content.controller, m_content.operationDelegate);
    return true;
}
