#pragma once

#include "Core/VKLSoundEffect.h"
#include "Platform/Files/FileError.h"
#include "VKLCopyEnds.h"
#include "VKLFileOperation.h"
#include "VKLFileOperationConflictDelegate.h"
#include "VKLFileOperationItemDelegate.h"
#include "VKLFileOperationItemLedger.h"
#include "VKLFileOperationPreparation.h"
#include "VKLFileOperationRecord.h"
#include "VKLTaskTargets.h"

#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform {
class SerialQueue;
class SparePartFile;
} // namespace platform
class VKLFileOperationConflictPresenter;
class VKLFileOperationDelegate;
class VKLFileOperationItem;
class VKLFileOperationRecordGroup;

// One operation over an ordered list of items. It announces itself, prepares its items on a
// worker (asking the user when a destination exists), runs them strictly one after another on
// its own queue "tarnix.file-operation", reports each finished item, removes what it made for
// items that did not finish, plays its sound, files its undo group and leaves the manager.
//
// Made and started only by VKLFileOperationManager, held by std::shared_ptr; everything but the
// preparation and the copies runs on the main thread.
class VKLFileOperationTask : public std::enable_shared_from_this<VKLFileOperationTask>,
                             public VKLFileOperationItemDelegate,
                             public VKLFileOperationConflictDelegate {
public:
    using Items = std::vector<std::shared_ptr<VKLFileOperationItem>>;
    // Called once at the task's end, after the delegate was told (undo and redo read there
    // where their items really went).
    using Completion = std::function<void(const VKLFileOperationTask& task)>;

    VKLFileOperationTask(Items items, VKLSoundEffect sound, bool undoable);
    ~VKLFileOperationTask() override;
    VKLFileOperationTask(const VKLFileOperationTask&) = delete;
    VKLFileOperationTask& operator=(const VKLFileOperationTask&) = delete;

    const Items items;
    const VKLSoundEffect sound;
    // Presents the conflict questions; a task without one answers them with stop.
    std::weak_ptr<VKLFileOperationConflictPresenter> controller;
    std::weak_ptr<VKLFileOperationDelegate> delegate;
    // The undo group the task fills and files when it ends well; none when not undoable, without
    // items, or when the first item removes.
    const std::shared_ptr<VKLFileOperationRecordGroup> record;
    Completion completion;
    // Set by undo and redo, whose completion writes where the items went into the group they
    // act on: the next undo or redo must read the group after that (see undoGroupArriving).
    bool rewritesGroup = false;

    // The item that runs now (0 until the first runs; only grows).
    int index() const { return m_index; }
    VKLFileOperationConflictAction conflictAction() const { return m_conflictAction; }
    bool conflictApplyToAll() const { return m_conflictApplyToAll; }
    int preparedIndex() const { return m_preparedIndex; }
    bool isFinished() const { return m_state == State::finished; }
    // Every item has ended on disk (the task list shows none of them) and the last one well, but
    // the main thread has not taken the last report yet: the undo group is on its way, and an
    // Undo waits for it rather than reverting an older group. A task that rewrites a group does so
    // as it leaves: until then the group still names the places before it. Main thread.
    bool undoGroupArriving() const;
    // Whether the item at `index` ended well (for a move in place: was moved). The ledgers are
    // made by the first preparation; before it no item has ended.
    bool itemCompleted(size_t index) const
    {
        return index < m_ledgers.size() && m_ledgers[index].completed;
    }

    // The first unfinished item writing to `path` (its target as the preparation settled it).
    // Any thread.
    std::shared_ptr<VKLFileOperationItem> itemWritingTo(const QString& path) const
    {
        return m_targets.writingTo(path, items);
    }

    // Announces taskStarted and prepares from the prepared index on a worker.
    void start();
    // After a complete preparation: runs the first item (or ends the task after stop).
    void executeNextItem();
    // Ends the task once: removes what it made for items that did not finish (on a worker),
    // then leaves the manager, tells the delegate, announces taskFinished.
    void finish();
    // The task list's stop button: the item is left out (finished and failed) and what the task
    // made for it is removed, at once or, while its copy runs, as soon as the copy has wound
    // down. A finished item, or one of another task, is left alone.
    void stop(VKLFileOperationItem& item);
    // Stops every unfinished item as stop() does, and answers an open question with stop: the
    // task winds down and ends on its own.
    void stopAll();
    // At exit, after stopAll(): waits for the copy in hand to wind down and ends the queue. What
    // the copy reports afterwards is never taken (the event loop has ended).
    void joinQueue();
    // What the task does, as its first row says ("Copying “name”..."); emptying the Trash says
    // so. For a question that names the running work.
    QString title() const;
    // Puts the conflict at `index` to the controller; without one it is answered with stop.
    void presentConflictSheet(int index, const QString& target);

    // VKLFileOperationItemDelegate. Only the end report of the item that runs, made once,
    // counts; any other is ignored.
    void finishOperationItem(VKLFileOperationItem& item,
                             const std::optional<platform::FileError>& error) override;
    void postItemProgress(VKLFileOperationItem& item, quint64 total, quint64 current) override;
    // VKLFileOperationConflictDelegate; heeded only while a question is open.
    void resolveConflict(VKLFileOperationConflictAction action, bool applyToAll) override;

private:
    enum class State { added, preparing, asking, running, finished };
    // Who has a queued copy: the queue once it starts it, the main thread when a stop came
    // first (then the copy never starts and the stop cleans up at once).
    enum class Claim : quint8 { queued, started, withdrawn };

    // `failed`: the items the preparation's hand-over found stopped or skipped.
    void prepared(const VKLFileOperationPreparation::Outcome& outcome,
                  const std::vector<size_t>& failed);
    // On the preparation's worker, before its hand-over: gives the items it dealt with their
    // copy lists (20,000 of them took the main thread milliseconds) and answers those among
    // them that were stopped or skipped.
    std::vector<size_t> publishPreparedItems();
    // At the hand-over: removes what the preparation made for the items that were stopped.
    void cleanUpStopped(const std::vector<size_t>& failed);
    void runItemsFrom(int index);
    void runItem(size_t index);
    // Starts the item whose turn it is: false when it ended at once.
    bool startItem(size_t index);
    bool needsCopy(size_t index) const;
    void queueItemsAhead();
    void queueCopy(size_t index);
    // Where the copy of the item runs: a lone small file on the next lane, the rest in order;
    // with the lane's spare part file, which only copies on that lane touch.
    struct Lane {
        platform::SerialQueue& queue;
        platform::SparePartFile& spare;
    };
    Lane queueFor(size_t index);
    // The copy of the item at `index` failed: the copies behind it do not start.
    void haltAfter(size_t index);
    bool haltedBefore(size_t index) const { return m_halted || index > m_failedAt; }
    // From the queue or a lane: the end goes to the main thread with those that came with it.
    static void reportCopyEnd(std::shared_ptr<VKLFileOperationTask> self, VKLCopyEnds::End end);
    // The ends that came, in their order, a turn's budget at a time.
    void takeCopyEnds();
    void copyEnded(size_t index, std::optional<platform::FileError> error, bool finalized);
    // A queued copy that never started because the task had ended.
    void copySkipped(size_t index);
    void completeItem(size_t index);
    // What cleaning up after an item that did not finish removes or puts back, taken on the
    // main thread so that the worker doing it reads nothing of the ledger.
    struct Leftovers {
        std::optional<QString> target;
        std::optional<VKLFileIdentity> made; // what the task made at the target
        std::optional<QString> displaced;    // a replaced destination kept aside ...
        std::optional<QString> to;           // ... and where it goes back
    };

    void cleanUpItem(size_t index);
    void cleanUpEnded();
    // Leaves once the task has finished and nothing it started is still under way.
    void leaveWhenSettled();
    static void removeLeftovers(const Leftovers& leftovers);
    void leave();
    // On the preparation's worker, once it has run: stamps the items it completed for the undo
    // group, and makes the group's records when it completed every item.
    void stampPreparedItems();
    // After a last item that ended well, before its end is announced: fills the undo group from
    // the stamps taken where the items were made and files it.
    void fileUndoGroup();
    // The undo group's records: the stamps taken where the items were made where known, the
    // rest (items the preparation made whole: links, empty folders) read now. Any thread.
    std::vector<VKLFileOperationRecord>
    recordsOf(std::vector<std::optional<VKLFileStamp>> known) const;
    // The target as the undo group keeps it (with its whole tree for a copy; none where undoing
    // never looks, as for a move). Any thread.
    std::optional<VKLFileStamp> undoStampOf(const QString& target) const;
    std::optional<size_t> indexOf(const VKLFileOperationItem& item) const;

    // The queue of the item copies that keep their order; a task of many lone small files
    // copies them on the lanes too, in turns (the queue is the first lane).
    std::shared_ptr<platform::SerialQueue> m_queue;
    std::vector<std::shared_ptr<platform::SerialQueue>> m_lanes;
    size_t m_nextLane = 0;
    // One for each lane, the queue's first. A lane keeps its spare only while more copies wait
    // on it, so none is left once the task's copies have ended.
    std::vector<std::unique_ptr<platform::SparePartFile>> m_spares;
    // One per item, made on the first preparation's worker; the main thread touches them only
    // once that preparation has handed over.
    std::vector<VKLFileOperationItemLedger> m_ledgers;
    VKLTaskTargets m_targets;
    std::unique_ptr<std::atomic<Claim>[]> m_claims; // one per item
    // Items stopped before or while a preparation ran whose leftovers its hand-over removes.
    std::vector<size_t> m_stoppedWhilePreparing;
    State m_state = State::added;
    int m_index = 0;
    size_t m_dispatched = 0; // the first item neither started nor queued
    int m_copiesInFlight = 0;
    VKLCopyEnds m_copyEnds;
    // Set by the task's end: queued copies do not start.
    std::atomic<bool> m_halted{false};
    // The first item whose copy failed (on a queue): copies of the items after it do not start,
    // those before it still run, so every item up to the failure ends in its turn.
    std::atomic<size_t> m_failedAt{SIZE_MAX};
    bool m_inRunLoop = false;
    bool m_runPending = false;
    bool m_runResuming = false; // the run goes on in a later turn of the event loop
    int m_cleanupsPending = 0;
    bool m_left = false;
    bool m_groupFiled = false;
    // The undo group's records, made on the preparation's worker when it completed every item;
    // read on the main thread only after its hand-over.
    std::optional<std::vector<VKLFileOperationRecord>> m_preparedRecords;
    std::atomic<VKLFileOperationConflictAction> m_conflictAction{
        VKLFileOperationConflictAction::notselected};
    std::atomic<bool> m_conflictApplyToAll{false};
    std::atomic<int> m_preparedIndex{0};
};
