/*
 * Decides whether files may be operated on and returns a ready message for the first obstacle, or
 * none when the way is clear. The three entry points share one loop and differ in whether locks
 * count and who supplies the lock state.
 */
#include "VKLFileOperationChecks.h"

#include "Extension/PathString.h"
#include "Platform/Files/FileSystem.h"
#include "VKLBusyCheckSources.h"
#include "VKLFileOperationItem.h"

#include <QCoreApplication>

namespace {

// Compares the path with both ends of the unfinished items, source and current target. With no
// source of running items set, nothing counts as busy.
bool isBusy(const QString& path)
{
    const auto& sources = VKLBusyCheckSources::shared();
    if (!sources.runningItems)
        return false;
    for (const auto& item : sources.runningItems()) {
        if (item->finished)
            continue;
        if (isRelatedPath(path, item->from))
            return true;
        if (const auto target = item->target(); target && isRelatedPath(path, *target))
            return true;
    }
    return false;
}

QString lockedMessage(const QString& name)
{
    return QCoreApplication::translate("VKLFileOperationChecks",
                                       "The operation can’t be completed because “%1” is locked.")
        .arg(name);
}

QString busyMessage(const QString& name)
{
    return QCoreApplication::translate("VKLFileOperationChecks",
                                       "The operation can’t be completed because “%1” is busy.")
        .arg(name);
}

// Stops at the first file with an obstacle, testing its lock before its use: with a busy first
// file and a locked second, the message is about the busy one.
std::optional<QString> check(const std::vector<VKLCheckedFile>& files, bool testLocked)
{
    for (const VKLCheckedFile& file : files) {
        if (testLocked && file.locked)
            return lockedMessage(file.name);
        if (isBusy(file.path))
            return busyMessage(file.name);
    }
    return std::nullopt;
}

} // namespace

std::optional<QString> checkFilesAvailable(const std::vector<VKLCheckedFile>& files)
{
    return check(files, true);
}

std::optional<QString> checkFilesNotBusy(const std::vector<VKLCheckedFile>& files)
{
    return check(files, false);
}

std::optional<QString> checkPathsAvailable(const QStringList& paths)
{
    std::vector<VKLCheckedFile> files;
    for (const QString& path : paths)
        files.push_back(
            {path, lastPathComponent(path), platform::FileSystem::shared().isImmutable(path)});
    return check(files, true);
}
