#include "VKLTrashPutBack.h"

#include "Operations/VKLFileOperationItem.h"
#include "Operations/VKLFileOperationManager.h"
#include "Platform/Desktop/AlertPresenter.h"
#include "Platform/Files/FilePath.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/PosixCalls.h"
#include "Platform/Files/PutBackJournal.h"
#include "Platform/Runtime/MainThread.h"
#include "Platform/Runtime/SharedInstance.h"
#include "Platform/Runtime/WorkerPool.h"
#include "VKLTrashEntry.h"
#include "VKLTrashScan.h"
#include "VKLTrashService.h"

#include <QCoreApplication>
#include <QSet>
#include <cerrno>
#include <sys/stat.h>

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("VKLTrashPutBack", text);
}

// Put backs start here rather than on the trash service's pool, where the reading of a Trash
// just shown (every row's attributes) would hold them back.
platform::WorkerPool& putBackWorkers()
{
    static platform::SharedInstance<platform::WorkerPool> instance;
    return instance.get([] {
        return std::make_unique<platform::WorkerPool>(QStringLiteral("tarnix.put-back"), 1);
    });
}

// One note for all the put backs, so none of them writes its own. Each record is the one its
// item's place names, joined as the notes are written, after the task has started.
std::vector<platform::PutBackJournal::PutBack>
journalOf(const std::vector<VKLTrashPutBack::Move>& moves)
{
    std::vector<platform::PutBackJournal::PutBack> putBacks;
    putBacks.reserve(moves.size());
    for (const VKLTrashPutBack::Move& move : moves)
        putBacks.push_back(
            {{}, VKLTrashRecord::itemPathIn(move.trashFolder, move.name), move.destination});
    return putBacks;
}

// The items that stayed in the Trash (a failure, a name taken that was skipped, a stop): a
// shown Trash left their facts unread while they were being put back.
QStringList leftBehind(const VKLFileOperationTask& task)
{
    QStringList left;
    for (size_t index = 0; index < task.items.size(); ++index) {
        if (!task.itemCompleted(index))
            left << task.items[index]->from;
    }
    return left;
}

// Why a record read again still gives no place to go, in the words the alert lists.
QString refusalReason(const std::optional<VKLTrashRecord>& record)
{
    if (!record || !record->hasItem)
        return tr("it is no longer in the Trash");
    if (!record->hasInfo)
        return tr("its record is missing");
    if (!record->info.pathGiven)
        return tr("its record is damaged");
    return tr("its record names no usable place");
}

// One alert for every item that stays, each named with its reason (a long list is cut, with
// the count of the rest), so the user knows which rows are still in the Trash and why.
void tellRefused(const std::vector<VKLTrashPutBack::Refusal>& refused)
{
    if (refused.empty())
        return;
    constexpr size_t kListed = 20;
    QStringList lines;
    for (size_t i = 0; i < refused.size() && i < kListed; ++i)
        lines << tr("“%1”: %2").arg(refused[i].shownName, refused[i].reason);
    if (refused.size() > kListed)
        lines << tr("and %1 more").arg(refused.size() - kListed);
    platform::AlertMessage alert;
    alert.style = platform::AlertStyle::Warning;
    alert.text = refused.size() == 1
                     ? tr("“%1” can’t be put back because its original location is unknown.")
                           .arg(refused.front().shownName)
                     : tr("%1 items can’t be put back because their original locations are "
                          "unknown.")
                           .arg(refused.size());
    alert.informativeText =
        lines.join(u'\n') + QStringLiteral("\n\n") +
        (refused.size() == 1 ? tr("Drag it to a folder to take it out of the Trash.")
                             : tr("Drag them to a folder to take them out of the Trash."));
    alert.buttonTitle = tr("OK");
    platform::AlertPresenter::shared().showMessage(alert);
}

} // namespace

VKLTrashPutBack::Plan VKLTrashPutBack::plan(const std::vector<VKLFileEntryPtr>& entries)
{
    Plan plan;
    for (const VKLFileEntryPtr& entry : entries) {
        const VKLTrashRecord* record = VKLTrashEntry::recordOfEntry(*entry);
        if (!record)
            continue;
        if (record->canPutBack())
            plan.moves.push_back({record->trashFolder, record->name, *record->info.originalPath,
                                  record->info.deletionDate.value_or(QDateTime())});
        else
            plan.unsure.push_back({record->itemPath(), entry->name});
    }
    return plan;
}

void VKLTrashPutBack::settle(Plan& plan)
{
    QStringList paths;
    paths.reserve(qsizetype(plan.unsure.size()));
    for (const Unsure& row : plan.unsure)
        paths << row.itemPath;
    const std::vector<std::optional<VKLTrashRecord>> records = VKLTrashScan::readItems(paths);
    for (size_t i = 0; i < records.size(); ++i) {
        const std::optional<VKLTrashRecord>& record = records[i];
        if (record && record->canPutBack())
            plan.moves.push_back({record->trashFolder, record->name, *record->info.originalPath,
                                  record->info.deletionDate.value_or(QDateTime())});
        else
            plan.refused.push_back({plan.unsure[i].shownName, refusalReason(record)});
    }
    plan.unsure.clear();
}

bool VKLTrashPutBack::canPutBack(const std::vector<VKLFileEntryPtr>& entries)
{
    return !plan(entries).moves.empty();
}

bool VKLTrashPutBack::makeFolders(const QString& folder)
{
    struct stat facts {};
    const QByteArray native = platform::posix::encodePath(folder);
    if (::stat(native.constData(), &facts) == 0)
        return S_ISDIR(facts.st_mode);
    const QString parent = platform::parentFolder(folder);
    if (parent != folder && !makeFolders(parent))
        return false;
    return ::mkdir(native.constData(), 0777) == 0 || errno == EEXIST;
}

void VKLTrashPutBack::putBack(const std::vector<VKLFileEntryPtr>& entries,
                              std::weak_ptr<VKLFileOperationConflictPresenter> controller,
                              std::weak_ptr<VKLFileOperationDelegate> delegate)
{
    // The rows' records are taken here, on the main thread where the Trash changes them; the
    // worker reads only the disk.
    Plan plan = VKLTrashPutBack::plan(entries);
    if (plan.moves.empty() && plan.unsure.empty())
        return;
    putBackWorkers().run([plan = std::move(plan), controller, delegate]() mutable {
        if (!plan.unsure.empty()) {
            settle(plan);
            platform::runOnMainThread(
                [refused = std::move(plan.refused)] { tellRefused(refused); });
        }
        if (!plan.moves.empty())
            start(std::move(plan.moves), controller, delegate);
    });
}

void VKLTrashPutBack::start(std::vector<Move> moves,
                            std::weak_ptr<VKLFileOperationConflictPresenter> controller,
                            std::weak_ptr<VKLFileOperationDelegate> delegate)
{
    // A folder that cannot be made is left to the move, whose failure names it and leaves the
    // item where it is.
    QSet<QString> folders;
    for (const Move& move : moves)
        folders.insert(platform::parentFolder(move.destination));
    for (const QString& folder : std::as_const(folders))
        makeFolders(folder);
    auto journal = journalOf(moves);
    // Made here, not on the main thread, which only hands them over.
    VKLFileOperationTask::Items items;
    items.reserve(journal.size());
    for (size_t index = 0; index < journal.size(); ++index) {
        const platform::PutBackJournal::PutBack& putBack = journal[index];
        auto item = std::make_shared<VKLFileOperationItem>(
            VKLFileOperation::move, putBack.trashedPath, putBack.destination);
        // Its undo trashes it again with the record it had, which this date and the place it
        // goes back to tell whole: no record is read again.
        if (moves[index].deletionDate.isValid())
            item->trashRecord =
                platform::KeptTrashRecord::ofDeletionDate(moves[index].deletionDate);
        items.push_back(std::move(item));
    }
    // The notes are written below, while the task already moves the first items: each move
    // waits for its own note only.
    auto batch = std::make_shared<platform::PutBackJournal::Batch>(
        std::move(journal), platform::PutBackJournal::Batch::Writing::later);
    platform::runOnMainThread([items = std::move(items), controller, delegate, batch]() mutable {
        // The batch's notes are held until the task has ended, every item back or left. Giving
        // them back removes a file per note: never on the main thread.
        VKLFileOperationManager::shared().addTask(
            std::move(items), VKLSoundEffect::file_added, true, controller, delegate,
            [batch = std::move(batch)](const VKLFileOperationTask& task) mutable {
                // Read again only once the batch is given back: while it holds an item, a
                // reading of the Trash skips that item's facts.
                putBackWorkers().run([batch = std::move(batch), left = leftBehind(task)]() mutable {
                    batch.reset();
                    platform::runOnMainThread(
                        [left = std::move(left)] { VKLTrashService::shared().rereadItems(left); });
                });
            });
    });
    batch->writeNotes();
}
