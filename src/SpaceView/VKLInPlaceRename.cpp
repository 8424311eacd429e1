/*
 * Commits the text of an in-place editor: the entry is renamed, a refusal is shown, and a changed
 * path is recorded for undo before the parent's children are sorted again.
 */
#include "VKLInPlaceRename.h"

#include "Operations/VKLFileOperationRecorder.h"
#include "Platform/Desktop/AlertPresenter.h"

VKLInPlaceRename::Outcome VKLInPlaceRename::commit(const VKLFileEntryPtr& entry,
                                                   const QString& openedText, const QString& text)
{
    if (!entry || text == openedText)
        return Outcome::unchanged;
    const QString oldPath = entry->path();
    VKLFileEntry::Failure failure;
    if (!entry->rename(text, &failure)) {
        if (failure)
            platform::AlertPresenter::shared().showMessage(*failure);
        return Outcome::refused;
    }
    // A rename can succeed and leave the path as it was; recording two equal paths would add an
    // undo step without effect.
    if (entry->path() == oldPath)
        return Outcome::unchanged;
    VKLFileOperationRecorder::shared().record(std::make_shared<VKLFileOperationRecordGroup>(
        VKLFileOperation::rename,
        std::vector<VKLFileOperationRecord>{VKLFileOperationRecord(oldPath, entry->path())}));
    if (const VKLFileEntryPtr parent = entry->parent())
        parent->sortChildren(parent->sortColumn, parent->sortAscend, parent->sortFoldersOnTop);
    return Outcome::renamed;
}
