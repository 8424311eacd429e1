/*
 * Adapts the entries of a view to the path-based file checks: each becomes a plain record of path,
 * display name and lock state, in the same order, and the check's answer is returned unchanged.
 */
#include "VKLFileEntryChecks.h"

#include "Model/VKLFileOperationChecks.h"

namespace {

std::vector<VKLCheckedFile> checked(const QList<VKLFileEntryPtr>& entries)
{
    std::vector<VKLCheckedFile> files;
    files.reserve(entries.size());
    for (const VKLFileEntryPtr& entry : entries)
        files.push_back({entry->path(), entry->localName(), entry->isLocked()});
    return files;
}

} // namespace

std::optional<QString> checkEntriesAvailable(const QList<VKLFileEntryPtr>& entries)
{
    return checkFilesAvailable(checked(entries));
}

std::optional<QString> checkEntriesNotBusy(const QList<VKLFileEntryPtr>& entries)
{
    return checkFilesNotBusy(checked(entries));
}
