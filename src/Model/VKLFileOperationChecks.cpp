/*
 * Decides whether files are free for an operation and returns the message to show when one is not,
 * or no value when all pass. The entry points differ in whether locks count and in where the lock
 * state comes from, and all end in one shared loop.
 */
#include "VKLFileOperationChecks.h"

#include "Extension/PathString.h"
#include "Platform/Files/FileSystem.h"
#include "VKLBusyCheckSources.h"

#include <QCoreApplication>

namespace {

bool isBusy(const QString& path, const VKLBusyCheckSources::RunningItems& running)
{
    for (const VKLRunningItem& item : running) {
        if (isRelatedPath(path, item.from))
            return true;
        // Both ends of a running operation count as busy; an item without a target is judged by
        // its source alone.
        if (item.target && isRelatedPath(path, *item.target))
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

std::optional<QString> check(const std::vector<VKLCheckedFile>& files, bool testLocked)
{
    // Read once, so all files are judged against the same list of running items.
    const auto running = VKLBusyCheckSources::shared().runningItems();
    for (const VKLCheckedFile& file : files) {
        // The first file that fails decides the message, and its lock is tested before its busy
        // state.
        if (testLocked && file.locked)
            return lockedMessage(file.name);
        if (isBusy(file.path, running))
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
    // Callers with bare paths have no lock state to pass, so it is read from the file system here.
    for (const QString& path : paths)
        files.push_back(
            {path, lastPathComponent(path), platform::FileSystem::shared().isImmutable(path)});
    return check(files, true);
}
