/*
 * Carries one run from request to erase task, crossing threads twice. emptyTrash() gathers the
 * volume roots on the main thread and hands them to a worker, where list() collects paths or an
 * error. The result returns to the main thread, and listed() shows the error, ends quietly when
 * there is nothing, or asks the user. m_running stays set from the request until end(), so a path
 * that leaves a live emptier without calling end() would block later requests.
 */
#include "VKLTrashEmptier.h"

#include "Core/VKLDataCenter.h"
#include "Core/VKLRunningWork.h"
#include "Operations/VKLFileOperationItem.h"
#include "Operations/VKLFileOperationManager.h"
#include "Platform/Desktop/AlertPresenter.h"
#include "Platform/Files/FileError.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/Trash.h"
#include "Platform/Files/TrashExpunge.h"
#include "Platform/Runtime/MainThread.h"
#include "Platform/Runtime/SharedInstance.h"
#include "Platform/Runtime/WorkerPool.h"

#include <QCoreApplication>
#include <QPointer>

namespace {

// The listings' own thread.
platform::WorkerPool& workers()
{
    static platform::SharedInstance<platform::WorkerPool> instance;
    return instance.get([] {
        return std::make_unique<platform::WorkerPool>(QStringLiteral("tarnix.trash-list"), 1);
    });
}

} // namespace

VKLTrashEmptier::VKLTrashEmptier(QObject* parent)
    : QObject(parent)
{}

VKLTrashEmptier::Listing VKLTrashEmptier::list(const QStringList& volumeRoots)
{
    platform::Trash trash(platform::FileSystem::shared());
    Listing listing;
    try {
        // One unreadable folder fails the whole listing: if the third throws, the items of the
        // first two are dropped too, so an error never comes with paths to erase.
        for (const QString& folder : trash.trashFoldersForEmptying(volumeRoots)) {
            listing.items << platform::Trash::contentsForEmptying(folder);
            listing.trashFolders << folder;
        }
    } catch (const platform::FileError& error) {
        listing.items.clear();
        listing.error = error.description();
    }
    return listing;
}

void VKLTrashEmptier::emptyTrash(std::weak_ptr<VKLFileOperationConflictPresenter> controller)
{
    if (m_running)
        return;
    m_running = true;
    m_controller = std::move(controller);
    QStringList roots;
    if (const auto volumes = VKLDataCenter::shared().fileVolumes()) {
        for (const VKLVolume& volume : *volumes)
            roots << volume.root;
    }
    // Listing a full Trash takes its time: quitting meanwhile names it, and a stop drops the
    // listing before anything is asked or erased.
    auto abandoned = std::make_shared<bool>(false);
    const VKLRunningWork::Id id = VKLRunningWork::shared().add(tr("Emptying the Trash..."),
                                                               [abandoned] { *abandoned = true; });
    // The guard is only copied on the worker; it is read on the main thread.
    workers().run([self = QPointer(this), roots, abandoned, id]() mutable {
        // The capture list(roots) is evaluated here, on the worker, before the call is posted;
        // only the lambda's body runs on the main thread.
        platform::runOnMainThread([self = std::move(self), abandoned, id, listing = list(roots)] {
            // Comes before the check of self, so the running-work entry goes away even when the
            // emptier was destroyed during the listing.
            VKLRunningWork::shared().remove(id);
            if (!self)
                return;
            if (*abandoned)
                return self->end();
            self->listed(listing);
        });
    });
}

void VKLTrashEmptier::listed(const Listing& listing)
{
    if (listing.error) {
        platform::AlertPresenter::shared().showMessage(
            {platform::AlertStyle::Informational, *listing.error, {}, tr("OK")});
        return end();
    }
    if (listing.items.isEmpty())
        return end();
    platform::AlertQuestion question;
    question.style = platform::AlertStyle::Critical;
    question.text = tr("Are you sure you want to permanently erase the items in the Trash?");
    question.informativeText = tr("You can’t undo this action.");
    question.acceptTitle = tr("Empty Trash");
    question.rejectTitle = tr("Cancel");
    // The answer may come after `listing` is gone, so the lambda keeps copies. The task erases
    // just these paths; an item trashed while the question is open gets no operation.
    platform::AlertPresenter::shared().ask(
        question, [self = QPointer(this), items = listing.items,
                   folders = listing.trashFolders](bool accepted) {
            if (!self)
                return;
            if (accepted) {
                // What earlier put backs set aside goes too, beside the items.
                platform::TrashExpunge::shared().emptyLater(folders);
                VKLFileOperationTask::Items operations;
                for (const QString& path : items)
                    operations.push_back(std::make_shared<VKLFileOperationItem>(
                        VKLFileOperation::remove, path, std::nullopt));
                VKLFileOperationManager::shared().addTask(
                    std::move(operations), VKLSoundEffect::empty_trash, false, self->m_controller);
            }
            // Reached on both answers. After a yes, the run ends once the task is handed over,
            // without waiting for the erasing.
            self->end();
        });
}

void VKLTrashEmptier::end()
{
    // Cleared before the signal, so a directly connected slot can start the next run from
    // finished().
    m_running = false;
    Q_EMIT finished();
}
