/*
 * Asks the user, then hands the removal of entries to the shared operation manager. A request is
 * first checked for being empty, for unavailable entries and for the root; only then are the items
 * built and the question shown. The answer arrives in a callback, so the items are settled before
 * asking, and the view and its controller are tested again afterwards.
 */
#include "VKLSpaceDeleteImmediately.h"

#include "Core/PathSelection.h"
#include "Operations/VKLFileEntryChecks.h"
#include "Operations/VKLFileOperationItem.h"
#include "Operations/VKLFileOperationManager.h"
#include "Platform/Desktop/AlertPresenter.h"
#include "SpaceView/VKLSpaceAlerts.h"
#include "SpaceView/VKLSpaceContent.h"
#include "Trash/VKLTrashRemoval.h"

#include <QCoreApplication>
#include <QPointer>

namespace {

const char* const kContext = "VKLSpaceDeleteImmediately";

// VKLSpaceDeleteImmediately has no QObject base to supply tr(), so this looks texts up under the
// class name. The literal is the lookup key, so callers fill in %1 only after translating.
QString tr(const char* text)
{
    return QCoreApplication::translate(kContext, text);
}

platform::AlertQuestion confirmation(const std::vector<VKLFileEntryPtr>& entries)
{
    platform::AlertQuestion question;
    question.style = platform::AlertStyle::Warning;
    if (entries.size() == 1) {
        question.text = tr("Are you sure you want to delete “%1”?").arg(entries.front()->name);
        question.informativeText = tr("This item will be deleted immediately. You can’t undo "
                                      "this action.");
    } else {
        const int count = int(entries.size());
        question.text = tr("Are you sure you want to delete the %1 selected items?").arg(count);
        question.informativeText =
            tr("%1 items will be deleted immediately. You can’t undo this action.").arg(count);
    }
    question.acceptTitle = tr("Delete");
    question.rejectTitle = tr("Cancel");
    question.rejectIsDefault = true;
    return question;
}

} // namespace

VKLSpaceDeleteImmediately::VKLSpaceDeleteImmediately(VKLSpaceContent& content)
    : m_content(content)
{}

void VKLSpaceDeleteImmediately::deleteImmediately(const std::vector<VKLFileEntryPtr>& entries)
{
    if (entries.empty())
        return;
    const QList<VKLFileEntryPtr> list(entries.begin(), entries.end());
    // One message from the check stops the whole request before the user is asked anything.
    if (const auto message = checkEntriesAvailable(list)) {
        VKLSpaceAlerts::showBusy(*message);
        return;
    }
    const VKLFileEntryPtr root = m_content.root();
    // A missing root, or one entry that is the root, ends the whole request without an alert; the
    // other entries stay too.
    for (const VKLFileEntryPtr& entry : entries) {
        if (!root || root->matchesPath(entry->path()))
            return;
    }
    VKLFileOperationTask::Items items;
    const auto topLevel =
        topLevelEntries(list, [](const VKLFileEntryPtr& entry) { return entry->path(); });
    for (const VKLFileEntryPtr& entry : topLevel)
        items.push_back(std::make_shared<VKLFileOperationItem>(
            VKLFileOperation::remove, VKLTrashRemoval::pathToRemove(*entry), std::nullopt));
    if (items.empty())
        return;
    // The answer comes later; the view may be gone by then.
    QPointer<QObject> alive = m_content.context();
    VKLSpaceContent& content = m_content;
    platform::AlertPresenter::shared().ask(
        confirmation(entries), [alive, &content, items = std::move(items)](bool accepted) {
            // `alive` has to be tested before `content` is read, because the captured reference
            // does not keep the content in existence.
            if (!accepted || !alive || content.controller.expired())
                return;
            VKLFileOperationManager::shared().addTask(items, VKLSoundEffect::file_removed, false,
                                                      content.controller);
        });
}
