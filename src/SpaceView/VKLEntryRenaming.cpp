/*
 * Finishes a rename typed in place: the entry takes the name, and either its reason for refusing
 * is shown or the old and new paths are recorded for undo.
 */
#include "VKLEntryRenaming.h"

#include "Operations/VKLFileOperationRecordGroup.h"
#include "Operations/VKLFileOperationRecorder.h"
#include "Platform/Desktop/AlertPresenter.h"

VKLEntryRenaming::Outcome VKLEntryRenaming::finish(const VKLFileEntryPtr& entry,
                                                   const QString& newName)
{
    if (!entry || newName == entry->name)
        return Outcome::unchanged;
    // Taken before rename(), because the record needs the old path and the entry gives the new one
    // afterwards.
    const QString before = entry->path();
    VKLFileEntry::Failure failure;
    if (!entry->rename(newName, &failure)) {
        if (failure)
            platform::AlertPresenter::shared().showMessage(*failure);
        return Outcome::refused;
    }
    VKLFileOperationRecorder::shared().record(std::make_shared<VKLFileOperationRecordGroup>(
        VKLFileOperation::rename, std::vector<VKLFileOperationRecord>{{before, entry->path()}}));
    return Outcome::renamed;
}
