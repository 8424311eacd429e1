// The life of a task, state by state (m_state), and where each step runs:
//
//   added      Made by the manager (main thread).
//   preparing  start() announces taskStarted (main), then VKLFileOperationPreparation
//              runs on the manager's worker pool from the prepared index on: conflicts, moves
//              within a volume, removals, trash, placeholders, listing the trees. Its outcome comes
//              back to the main thread in prepared().
//   asking     A destination exists and no earlier answer applies: the conflict presenter asks
//              (main). resolveConflict() goes back to preparing at the same item; no presenter,
//              or a dropped question, counts as stop.
//   running    executeNextItem(): the items strictly one after another. An item with nothing to
//              copy ends at once. Otherwise its copy runs on the task's SerialQueue
//              "tarnix.file-operation" (progress posted on the main thread), which then removes
//              the sources of a move across volumes and the displaced destination; copyEnded()
//              takes the result on the main thread. finishOperationItem() announces
//              itemFinished for the item and starts the next one. The copies of the items
//              ahead (up to kItemsAhead) are already queued behind it, so the queue never waits
//              for the main thread between two items; the main thread takes their ends in order.
//              Items that are each one small file (a selection of files copied into a folder)
//              are copied side by side on a few lanes, the queue the first of them; an end that
//              comes before the item's turn waits in its ledger for that turn. A copy that fails
//              halts the copies of the items behind it that have not started; those under way
//              beside it end whole, and the task ends in the failed item's turn.
//   finished   finish(), once (main): what the task made for unfinished items is removed, the
//              task leaves the manager, the delegate and the completion are told, and
//              taskFinished is announced. After a last item that ended well the undo group is
//              filed before that item's end is announced, from stamps read where the items were
//              made (the preparation's worker, the queue), so that an Undo finds it wherever
//              the end shows first; the sound plays once the task has ended.
//
// A failure while preparing or in an item's copy goes straight to finished and shows an alert.
// stop(item) marks the item failed and finished; what the task made for it is removed at once,
// at the preparation's hand-over, or as soon as its copy has wound down.

#include "VKLFileOperationTask.h"

#include "Core/FileManagerNotify.h"
#include "Core/VKLSoundManager.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/SparePartFile.h"
#include "Platform/Files/Trash.h"
#include "Platform/Runtime/Logging.h"
#include "Platform/Runtime/MainThread.h"
#include "Platform/Runtime/MainTurn.h"
#include "Platform/Runtime/SerialQueue.h"
#include "VKLFileOperationConflictPresenter.h"
#include "VKLFileOperationDelegate.h"
#include "VKLFileOperationItem.h"
#include "VKLFileOperationItemCopier.h"
#include "VKLFileOperationManager.h"
#include "VKLFileOperationRecordGroup.h"
#include "VKLFileOperationRecorder.h"
#include "VKLFileOperationSignals.h"
#include "VKLLeftoverJournal.h"
#include "VKLSmallFileCopies.h"
#include "VKLTaskListTexts.h"

#include <QCoreApplication>
#include <algorithm>
#include <thread>

using platform::FileError;

namespace {

std::shared_ptr<VKLFileOperationRecordGroup>
makeRecordGroup(const VKLFileOperationTask::Items& items, bool undoable)
{
    if (!undoable || items.empty() || items.front()->action == VKLFileOperation::remove)
        return nullptr;
    return std::make_shared<VKLFileOperationRecordGroup>(items.front()->action,
                                                         std::vector<VKLFileOperationRecord>{});
}

bool isTransfer(VKLFileOperation action)
{
    return action == VKLFileOperation::duplicate || action == VKLFileOperation::copy ||
           action == VKLFileOperation::move;
}

// The Trash's record of an item that left it by a copy and a removal; the failure naming it.
std::optional<FileError> removeTrashRecordOf(const QString& source)
{
    try {
        platform::Trash(platform::FileSystem::shared()).removeRecordOfGone(source);
    } catch (const FileError& error) {
        return error;
    }
    return std::nullopt;
}

// The Trash's record of an item copied into a trash (nothing elsewhere); the failure naming it.
std::optional<FileError> writeTrashRecordOf(const VKLFileOperationItem& item)
{
    const auto target = item.target();
    if (!target)
        return std::nullopt;
    try {
        platform::Trash(platform::FileSystem::shared())
            .writeRecordOfArrived(*target, item.from, item.trashRecord);
    } catch (const FileError& error) {
        return error;
    }
    return std::nullopt;
}

// How many items' copies wait on the queue behind the one that runs: enough that a busy main
// thread (its ends are taken there) never starves the queue of small files.
constexpr size_t kItemsAhead = 1024;

// How many lanes copy lone small files side by side. Most of a small file's copy is system
// calls that do not take its folder's lock (the source's, the data, the attributes); those
// that do (making, exchanging and removing names) are taken in turns.
int laneCount()
{
    const int cores = int(std::thread::hardware_concurrency());
    return std::clamp(cores - 1, 1, VKLSmallFileCopies::maximumThreads + 1);
}

} // namespace

VKLFileOperationTask::VKLFileOperationTask(Items items, VKLSoundEffect sound, bool undoable)
    : items(std::move(items))
    , sound(sound)
    , record(makeRecordGroup(this->items, undoable))
    , m_queue(std::make_shared<platform::SerialQueue>(QStringLiteral("tarnix.file-operation")))
    , m_claims(std::make_unique<std::atomic<Claim>[]>(this->items.size()))
{}

VKLFileOperationTask::~VKLFileOperationTask()
{
    // The last owner may be a copy that has just ended on a queue itself; a queue cannot wait
    // for its own thread, so the main thread lets it go.
    if (m_queue && m_queue->isCurrent())
        platform::runOnMainThread([queue = std::move(m_queue)] {});
    for (std::shared_ptr<platform::SerialQueue>& lane : m_lanes) {
        if (lane->isCurrent())
            platform::runOnMainThread([queue = std::move(lane)] {});
    }
}

void VKLFileOperationTask::start()
{
    m_state = State::preparing;
    Q_EMIT VKLFileOperationSignals::shared().taskStarted();
    VKLFileOperationManager::shared().workers().run([self = shared_from_this()]() mutable {
        // Made here rather than as the user pastes: thousands of items' ledgers are pages the
        // system hands out and fills, which the main thread would wait for. The main thread
        // reads them only after the hand-over.
        if (self->m_ledgers.empty())
            self->m_ledgers.resize(self->items.size());
        VKLFileOperationPreparation preparation(
            platform::FileSystem::shared(), self->items, self->m_ledgers, self->m_targets,
            self->m_conflictAction, self->m_conflictApplyToAll, self->m_preparedIndex);
        const auto outcome = preparation.run([&self] { self->stampPreparedItems(); });
        auto failed = self->publishPreparedItems();
        platform::runOnMainThread([self = std::move(self), outcome, failed = std::move(failed)] {
            self->prepared(outcome, failed);
        });
    });
}

QString VKLFileOperationTask::title() const
{
    if (sound == VKLSoundEffect::empty_trash)
        return QCoreApplication::translate("VKLTaskList", "Emptying the Trash...");
    for (const auto& item : items) {
        const QString row = VKLTaskListTexts::rowText(item->action, item->from);
        if (row.isEmpty())
            continue;
        return items.size() == 1 ? row
                                 : QCoreApplication::translate("VKLTaskList", "%1 (%2 items)")
                                       .arg(row)
                                       .arg(items.size());
    }
    return QCoreApplication::translate("VKLTaskList", "Making new items...");
}

void VKLFileOperationTask::prepared(const VKLFileOperationPreparation::Outcome& outcome,
                                    const std::vector<size_t>& failed)
{
    if (m_state != State::preparing)
        return;
    cleanUpStopped(failed);
    switch (outcome.kind) {
    case VKLFileOperationPreparation::Outcome::Kind::prepared:
        executeNextItem();
        break;
    case VKLFileOperationPreparation::Outcome::Kind::asking:
        m_state = State::asking;
        presentConflictSheet(outcome.conflictIndex, outcome.conflictTarget);
        break;
    case VKLFileOperationPreparation::Outcome::Kind::failed:
        finish();
        VKLFileOperationManager::shared().showAlert(outcome.error->description(),
                                                    VKLAlertStyle::informational);
        break;
    }
}

std::vector<size_t> VKLFileOperationTask::publishPreparedItems()
{
    std::vector<size_t> failed;
    for (size_t index = 0; index < items.size(); ++index) {
        VKLFileOperationItemLedger& ledger = m_ledgers[index];
        if (!ledger.prepared || ledger.published)
            continue;
        ledger.published = true;
        items[index]->setCopyItems(std::move(ledger.copyItems));
        items[index]->folderAttrsMap = std::move(ledger.folderAttrsMap);
        if (items[index]->failed)
            failed.push_back(index);
    }
    return failed;
}

void VKLFileOperationTask::cleanUpStopped(const std::vector<size_t>& failed)
{
    for (const size_t index : failed)
        cleanUpItem(index);
    // Stopped while the preparation ran, perhaps after it handed the item its copy list: what
    // the preparation made for it goes now; one it has not reached yet goes when it has.
    std::erase_if(m_stoppedWhilePreparing, [this](size_t index) {
        if (!m_ledgers[index].prepared)
            return false;
        cleanUpItem(index);
        return true;
    });
}

void VKLFileOperationTask::executeNextItem()
{
    const auto self = shared_from_this();
    if (m_conflictAction == VKLFileOperationConflictAction::stop) {
        finish();
        return;
    }
    m_state = State::running;
    if (const auto owner = delegate.lock())
        owner->fileOperationTaskWillRun(*this);
    if (items.empty()) {
        finish();
        return;
    }
    runItemsFrom(0);
}

void VKLFileOperationTask::runItemsFrom(int index)
{
    // Items that end at once would otherwise start their successors from inside their own end
    // report, one stack frame deeper for every item.
    m_index = index;
    if (m_inRunLoop || m_runResuming) {
        m_runPending = true;
        return;
    }
    m_inRunLoop = true;
    platform::MainTurn::open();
    do {
        m_runPending = false;
        runItem(size_t(m_index));
    } while (m_runPending && m_state == State::running && !platform::MainTurn::spent());
    m_inRunLoop = false;
    if (!m_runPending || m_state != State::running)
        return;
    // Thousands of items that end at once (moves within a volume) would hold the main thread
    // until the last: the rest go on in a later turn, after what waits there.
    m_runPending = false;
    m_runResuming = true;
    platform::runOnMainThread([self = shared_from_this()] {
        self->m_runResuming = false;
        if (self->m_state == State::running)
            self->runItemsFrom(self->m_index);
    });
}

void VKLFileOperationTask::runItem(size_t index)
{
    // An item whose copy is queued already ends by its report, or has ended before its turn.
    if (index >= m_dispatched) {
        m_dispatched = index + 1;
        if (!startItem(index))
            return;
    } else if (!m_ledgers[index].copyInFlight) {
        finishOperationItem(*items[index], m_ledgers[index].copyError.take());
        return;
    }
    queueItemsAhead();
}

bool VKLFileOperationTask::startItem(size_t index)
{
    VKLFileOperationItem& item = *items[index];
    item.delegate = std::weak_ptr<VKLFileOperationItemDelegate>(weak_from_this());
    if (item.failed) {
        cleanUpItem(index);
        item.finished = true;
        finishOperationItem(item, std::nullopt);
        return false;
    }
    if (!needsCopy(index)) {
        m_ledgers[index].completed = true;
        item.finished = true;
        finishOperationItem(item, std::nullopt);
        return false;
    }
    if (!m_queue) {
        finish(); // the program ends: nothing more starts
        return false;
    }
    queueCopy(index);
    return true;
}

bool VKLFileOperationTask::needsCopy(size_t index) const
{
    const VKLFileOperationItemLedger& ledger = m_ledgers[index];
    const bool removesSource = ledger.copyRoute && ledger.createdTarget;
    return !items[index]->copyItems()->empty() || removesSource || ledger.displaced;
}

void VKLFileOperationTask::queueItemsAhead()
{
    // Items that end at once, or were stopped before their turn, wait for it on the main
    // thread: their ends keep the order of the items.
    while (m_state == State::running && m_queue && !haltedBefore(m_dispatched) &&
           m_dispatched < items.size() && m_dispatched < size_t(m_index) + kItemsAhead) {
        const size_t index = m_dispatched;
        if (items[index]->failed || !needsCopy(index))
            return;
        items[index]->delegate = std::weak_ptr<VKLFileOperationItemDelegate>(weak_from_this());
        queueCopy(index);
        ++m_dispatched;
    }
}

void VKLFileOperationTask::queueCopy(size_t index)
{
    VKLFileOperationItemLedger& ledger = m_ledgers[index];
    const bool removesSource = ledger.copyRoute && ledger.createdTarget;
    ledger.copyInFlight = true;
    ++m_copiesInFlight;
    const Lane lane = queueFor(index);
    lane.queue.async([self = shared_from_this(), index, placeholder = ledger.placeholder,
                      removesSource, displaced = ledger.displaced, folderCopy = ledger.folderCopy,
                      queue = &lane.queue, spare = &lane.spare]() mutable {
        // Before the end is reported: once the last end is in, the task leaves nothing behind.
        const auto settleSpare = [queue, spare] {
            if (!queue->hasWaitingWork())
                spare->drop();
        };
        // The report takes the task along, so the last owner never lets go on this queue.
        if (self->haltedBefore(index)) {
            settleSpare();
            reportCopyEnd(std::move(self), VKLCopyEnds::skipped(index));
            return;
        }
        VKLFileOperationItem& item = *self->items[index];
        // Stopped while it waited: the main thread has taken what the task made for it.
        Claim queued = Claim::queued;
        if (!self->m_claims[index].compare_exchange_strong(queued, Claim::started)) {
            settleSpare();
            reportCopyEnd(std::move(self), VKLCopyEnds::withdrawn(index));
            return;
        }
        const std::weak_ptr<VKLFileOperationTask> weak = self;
        auto& fileSystem = platform::FileSystem::shared();
        VKLFileOperationItemCopier copier(fileSystem, item, placeholder, spare);
        auto error = copier.copy([weak, index](quint64 total) {
            platform::runOnMainThread([weak, index, total] {
                if (const auto task = weak.lock())
                    task->postItemProgress(*task->items[index], total,
                                           task->items[index]->currentSize);
            });
        });
        // With every entry in place come the steps that cannot be taken back; from here on the
        // item ends well, whatever a stop that comes later says.
        const bool finalized = !error && !item.failed;
        item.ending = finalized;
        if (finalized && folderCopy && item.target())
            VKLLeftoverJournal::shared().noteFolderCopyComplete(*item.target());
        // The copy stays complete whatever happens to the source: a source that cannot go is
        // reported, and the item counts as a copy, never as moved.
        // Into a trash, the copy is trashed with its record before its source goes: a record
        // that cannot be written keeps the source.
        if (finalized && removesSource)
            error = writeTrashRecordOf(item);
        if (finalized && removesSource && !error)
            error = copier.removeCopiedSources(item.from, item.target().value_or(QString()));
        // An item that left the Trash this way takes its record along, here rather than on the
        // main thread: a removal can wait on the disk.
        if (finalized && removesSource && !error)
            error = removeTrashRecordOf(item.from);
        if (finalized && displaced) {
            try {
                fileSystem.removeItem(*displaced);
            } catch (const FileError& removal) {
                qCWarning(lcOperations) << removal.what();
            }
        }
        // The task ends with this failure: nothing queued behind it starts.
        if (error)
            self->haltAfter(index);
        // Ended from here on for the busy checks and the task list too: the main thread may
        // take the report only after the copies behind it, and the user sees the copy complete
        // on disk. An Undo pressed from now on waits for the group (undoGroupArriving).
        item.finished = true;
        // Here rather than on the main thread at the task's end, thousands of items at once.
        std::optional<VKLFileStamp> stamp;
        if (finalized && self->record && item.target())
            stamp = self->undoStampOf(*item.target());
        settleSpare();
        reportCopyEnd(std::move(self),
                      VKLCopyEnds::ended(index, std::move(error), finalized, std::move(stamp)));
    });
}

void VKLFileOperationTask::reportCopyEnd(std::shared_ptr<VKLFileOperationTask> self,
                                         VKLCopyEnds::End end)
{
    // The report takes the task along, so the last owner never lets go on a queue: without an
    // ask of its own, the ask on its way holds the task.
    if (self->m_copyEnds.add(std::move(end)))
        platform::runOnMainThread([self = std::move(self)] { self->takeCopyEnds(); });
}

void VKLFileOperationTask::takeCopyEnds()
{
    std::vector<VKLCopyEnds::End> ends = m_copyEnds.takeAll();
    platform::MainTurn::open();
    size_t taken = 0;
    while (taken < ends.size() && (taken == 0 || !platform::MainTurn::spent())) {
        VKLCopyEnds::End& end = ends[taken++];
        if (end.skipped) {
            copySkipped(end.index);
            continue;
        }
        m_ledgers[end.index].undoStamp = std::move(end.stamp);
        copyEnded(end.index, std::move(end.error), end.finalized);
    }
    // The rest in a later turn, after what waits there (painting among it).
    std::vector<VKLCopyEnds::End> rest(std::make_move_iterator(ends.begin() + qsizetype(taken)),
                                       std::make_move_iterator(ends.end()));
    if (m_copyEnds.giveBack(std::move(rest)))
        platform::runOnMainThread([self = shared_from_this()] { self->takeCopyEnds(); });
}

VKLFileOperationTask::Lane VKLFileOperationTask::queueFor(size_t index)
{
    if (m_spares.empty())
        m_spares.push_back(std::make_unique<platform::SparePartFile>());
    const VKLFileOperationItemLedger& ledger = m_ledgers[index];
    const auto& entries = *items[index]->copyItems();
    const bool loneSmallFile =
        entries.size() == 1 && entries.front().type == VKLFileCopyItemType::regular &&
        qint64(entries.front().size) <= VKLFileOperationItemCopier::smallFileLength &&
        !ledger.copyRoute && !ledger.displaced && !ledger.folderCopy;
    if (!loneSmallFile)
        return {*m_queue, *m_spares.front()};
    if (m_lanes.empty()) {
        for (int lane = 1; lane < laneCount(); ++lane) {
            m_lanes.push_back(
                std::make_shared<platform::SerialQueue>(QStringLiteral("tarnix.file-lane")));
            m_spares.push_back(std::make_unique<platform::SparePartFile>());
        }
    }
    // The first lane is the queue itself.
    const size_t lane = m_nextLane++ % (m_lanes.size() + 1);
    return {lane == 0 ? *m_queue : *m_lanes[lane - 1], *m_spares[lane]};
}

void VKLFileOperationTask::haltAfter(size_t index)
{
    size_t first = m_failedAt;
    while (index < first && !m_failedAt.compare_exchange_weak(first, index)) {
    }
}

void VKLFileOperationTask::copyEnded(size_t index, std::optional<FileError> error, bool finalized)
{
    VKLFileOperationItem& item = *items[index];
    m_ledgers[index].copyInFlight = false;
    --m_copiesInFlight;
    item.finished = true;
    if (finalized) {
        item.failed = false;
        completeItem(index);
    } else if (item.failed) {
        cleanUpItem(index);
        error.reset();
    }
    // Ended before its turn (the copies of the items before it run on other lanes): the end is
    // told in the item's turn.
    if (int(index) > m_index && m_state == State::running)
        m_ledgers[index].copyError = std::move(error);
    else
        finishOperationItem(item, error);
    leaveWhenSettled();
}

void VKLFileOperationTask::copySkipped(size_t index)
{
    m_ledgers[index].copyInFlight = false;
    --m_copiesInFlight;
    // The task has ended (a failure halted it): what it made for the item goes.
    cleanUpItem(index);
    leaveWhenSettled();
}

void VKLFileOperationTask::completeItem(size_t index)
{
    VKLFileOperationItem& item = *items[index];
    VKLFileOperationItemLedger& ledger = m_ledgers[index];
    ledger.completed = true;
    ledger.displaced.reset();
    if (ledger.copyRoute && ledger.createdTarget)
        platform::runOnMainThread([path = item.from] { postFileChanged(path); });
}

void VKLFileOperationTask::cleanUpItem(size_t index)
{
    VKLFileOperationItem& item = *items[index];
    VKLFileOperationItemLedger& ledger = m_ledgers[index];
    if (ledger.cleaned || ledger.completed || !isTransfer(item.action))
        return;
    ledger.cleaned = true;
    Leftovers leftovers{item.target(), ledger.createdTarget ? ledger.created : std::nullopt,
                        ledger.displaced, item.to};
    if (!leftovers.made && !(leftovers.displaced && leftovers.to))
        return;
    // Removing a whole copied tree takes its time: never on the main thread. Another item's
    // copy may hold the task's queue, and what is removed here is this item's alone.
    ++m_cleanupsPending;
    VKLFileOperationManager::shared().workers().run(
        [self = shared_from_this(), leftovers]() mutable {
            removeLeftovers(leftovers);
            platform::runOnMainThread([self = std::move(self)] { self->cleanUpEnded(); });
        });
}

void VKLFileOperationTask::cleanUpEnded()
{
    --m_cleanupsPending;
    leaveWhenSettled();
}

void VKLFileOperationTask::leaveWhenSettled()
{
    if (m_state == State::finished && !m_left && m_cleanupsPending == 0 && m_copiesInFlight == 0)
        leave();
}

void VKLFileOperationTask::removeLeftovers(const Leftovers& leftovers)
{
    auto& fileSystem = platform::FileSystem::shared();
    const auto& target = leftovers.target;
    bool changed = false;
    // Only what the task made itself goes: an item someone put in its place since stays.
    const auto there = target ? VKLFileIdentity::of(*target) : std::nullopt;
    if (leftovers.made && there && there->isSameItem(*leftovers.made)) {
        try {
            fileSystem.removeItem(*target);
            changed = true;
        } catch (const FileError& error) {
            qCWarning(lcOperations) << error.what();
        }
    }
    if (leftovers.displaced && leftovers.to) {
        try {
            fileSystem.moveItem(*leftovers.displaced, *leftovers.to);
            changed = true;
        } catch (const FileError& error) {
            qCWarning(lcOperations) << error.what();
        }
    }
    if (changed && target)
        platform::runOnMainThread([path = *target] { postFileChanged(path); });
}

void VKLFileOperationTask::finish()
{
    if (m_state == State::finished)
        return;
    const auto self = shared_from_this();
    m_state = State::finished;
    m_halted = true;
    // A queued copy cleans up after itself when its report comes in. A task that never got to
    // its preparation has no ledgers: it made nothing.
    for (size_t index = 0; index < m_ledgers.size(); ++index) {
        if (!m_ledgers[index].copyInFlight)
            cleanUpItem(index);
    }
    // The task stays listed (its items busy) until what it made for them is gone.
    leaveWhenSettled();
}

void VKLFileOperationTask::leave()
{
    const auto self = shared_from_this();
    m_left = true;
    VKLFileOperationManager::shared().removeTask(*this);
    if (const auto owner = delegate.lock())
        owner->fileOperationTaskDidFinish(*this);
    if (completion)
        completion(*this);
    Q_EMIT VKLFileOperationSignals::shared().taskFinished();
}

void VKLFileOperationTask::stop(VKLFileOperationItem& item)
{
    const auto index = indexOf(item);
    if (!index || item.finished)
        return;
    item.failed = true;
    item.finished = true;
    // Before and while the preparation runs, its hand-over cleans up; a running copy first
    // winds down. A copy still waiting on the queue never starts.
    if (m_state == State::added || m_state == State::preparing) {
        m_stoppedWhilePreparing.push_back(*index);
        return;
    }
    if (m_state == State::finished)
        return;
    Claim queued = Claim::queued;
    if (m_ledgers[*index].copyInFlight &&
        !m_claims[*index].compare_exchange_strong(queued, Claim::withdrawn))
        return;
    cleanUpItem(*index);
}

void VKLFileOperationTask::stopAll()
{
    const auto self = shared_from_this();
    for (const auto& item : items)
        stop(*item);
    if (m_state == State::asking)
        resolveConflict(VKLFileOperationConflictAction::stop, true);
}

void VKLFileOperationTask::joinQueue()
{
    // The queue's last work may hold the task: it lets go of it here, on the main thread.
    const auto self = shared_from_this();
    std::shared_ptr<platform::SerialQueue> queue = std::move(m_queue);
    queue.reset();
    const auto lanes = std::move(m_lanes);
}

void VKLFileOperationTask::presentConflictSheet(int index, const QString& target)
{
    const auto presenter = controller.lock();
    if (!presenter) {
        // Nobody left to ask: waiting would keep the items busy for good.
        resolveConflict(VKLFileOperationConflictAction::stop, false);
        return;
    }
    presenter->presentConflict(std::make_shared<VKLFileOperationConflictRequest>(
        items[size_t(index)], target, items.size() > size_t(index),
        std::weak_ptr<VKLFileOperationConflictDelegate>(weak_from_this())));
}

void VKLFileOperationTask::resolveConflict(VKLFileOperationConflictAction action, bool applyToAll)
{
    if (m_state != State::asking)
        return;
    m_conflictAction = action;
    m_conflictApplyToAll = applyToAll;
    start();
}

void VKLFileOperationTask::finishOperationItem(VKLFileOperationItem& item,
                                               const std::optional<FileError>& error)
{
    if (m_state != State::running || size_t(m_index) >= items.size() ||
        items[size_t(m_index)].get() != &item)
        return;
    VKLFileOperationItemLedger& ledger = m_ledgers[size_t(m_index)];
    if (ledger.reported || ledger.copyInFlight)
        return;
    const auto self = shared_from_this();
    ledger.reported = true;
    item.finished = true;
    const bool last = size_t(m_index) + 1 >= items.size();
    // Filed before the end shows in the views and the task list, which follow itemFinished.
    if (last && !error && !item.failed && record)
        fileUndoGroup();
    if (const auto target = item.target())
        Q_EMIT VKLFileOperationSignals::shared().itemFinished(item.from, *target);
    if (error) {
        finish();
        VKLFileOperationManager::shared().showAlert(error->description(),
                                                    VKLAlertStyle::informational);
        return;
    }
    if (!last) {
        runItemsFrom(m_index + 1);
        return;
    }
    finish();
    if (!item.failed)
        VKLSoundManager::shared().play(sound);
}

void VKLFileOperationTask::postItemProgress(VKLFileOperationItem& item, quint64 total,
                                            quint64 current)
{
    if (m_state != State::running || size_t(m_index) >= items.size() ||
        items[size_t(m_index)].get() != &item || m_ledgers[size_t(m_index)].reported)
        return;
    if (const auto target = item.target())
        Q_EMIT VKLFileOperationSignals::shared().itemProgress(item.from, *target, total, current);
}

void VKLFileOperationTask::stampPreparedItems()
{
    if (!record)
        return;
    // The items the preparation completed (moves within a volume, trashing) are stamped on its
    // worker, so that filing the group never reads the disk for them on the main thread.
    for (size_t index = 0; index < items.size(); ++index) {
        const VKLFileOperationItem& item = *items[index];
        VKLFileOperationItemLedger& ledger = m_ledgers[index];
        const auto target = item.target();
        if (item.finished && !item.failed && target && !ledger.undoStamp)
            ledger.undoStamp = undoStampOf(*target);
    }
    // Every item completed here (moves within a volume, a put back): the undo group is made
    // here too, as thousands of records would hold the main thread where it is filed.
    const bool allCompleted = std::all_of(m_ledgers.begin(), m_ledgers.end(),
                                          [](const auto& ledger) { return ledger.completed; });
    if (!allCompleted || items.empty())
        return;
    std::vector<std::optional<VKLFileStamp>> known;
    known.reserve(m_ledgers.size());
    for (VKLFileOperationItemLedger& ledger : m_ledgers)
        known.push_back(ledger.undoStamp.take());
    m_preparedRecords = recordsOf(std::move(known));
}

void VKLFileOperationTask::fileUndoGroup()
{
    if (m_preparedRecords) {
        record->records = std::move(*m_preparedRecords);
        m_preparedRecords.reset();
        m_groupFiled = true;
        VKLFileOperationRecorder::shared().record(record);
        return;
    }
    std::vector<std::optional<VKLFileStamp>> known;
    known.reserve(m_ledgers.size());
    for (VKLFileOperationItemLedger& ledger : m_ledgers)
        known.push_back(ledger.undoStamp.take());
    record->records = recordsOf(std::move(known));
    m_groupFiled = true;
    VKLFileOperationRecorder::shared().record(record);
}

bool VKLFileOperationTask::undoGroupArriving() const
{
    // A redo pressed right after an undo would otherwise take the items from where they were
    // before it: an item that went back into the Trash under a free name, another item's name.
    if (rewritesGroup)
        return !m_left;
    if (!record || m_groupFiled || m_state == State::finished || m_halted ||
        m_failedAt != SIZE_MAX || items.empty())
        return false;
    if (items.back()->failed)
        return false;
    return std::all_of(items.begin(), items.end(), [](const auto& item) {
        return item->finished.load() || item->ending.load();
    });
}

std::vector<VKLFileOperationRecord>
VKLFileOperationTask::recordsOf(std::vector<std::optional<VKLFileStamp>> known) const
{
    const QDateTime now = QDateTime::currentDateTime();
    std::vector<VKLFileOperationRecord> records;
    records.reserve(items.size());
    for (size_t index = 0; index < items.size(); ++index) {
        const VKLFileOperationItem& item = *items[index];
        VKLFileOperationRecord entry(item.from, item.target(), now);
        entry.trashRecord = item.trashRecord;
        if (index < known.size())
            entry.stamp = std::move(known[index]);
        if (entry.target && !entry.stamp)
            entry.stamp = undoStampOf(*entry.target);
        records.push_back(std::move(entry));
    }
    return records;
}

std::optional<VKLFileStamp> VKLFileOperationTask::undoStampOf(const QString& target) const
{
    switch (record->action) {
    case VKLFileOperation::copy:
    case VKLFileOperation::duplicate:
        // Undo of a copy spares a copied folder the user changed anywhere inside.
        return VKLFileStamp::ofTree(target);
    case VKLFileOperation::move:
    case VKLFileOperation::trash:
        // Undone, the item goes back whatever became of it: a stamp would never be read, and
        // reading one for each of thousands of items put back held up their end.
        return std::nullopt;
    default:
        return VKLFileStamp::of(target);
    }
}

std::optional<size_t> VKLFileOperationTask::indexOf(const VKLFileOperationItem& item) const
{
    for (size_t index = 0; index < items.size(); ++index) {
        if (items[index].get() == &item)
            return index;
    }
    return std::nullopt;
}
