#pragma once

#include "Platform/Files/FileAttributes.h"
#include "Platform/Files/FileError.h"
#include "Platform/Files/RecordRemovals.h"
#include "Platform/Files/Trash.h"
#include "VKLFileOperation.h"
#include "VKLFileOperationItemLedger.h"

#include <QSet>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace platform {
class FileSystem;
}
class VKLFileOperationItem;
class VKLTaskTargets;

// The preparation of a task's items, on a worker: it settles every destination (asking the user
// when one exists), does the cheap work at once (moves within one file system, removals,
// trashing, the top folder or empty file of a copy) and lists what is still to be copied. It
// resumes at the task's prepared index after a conflict question.
//
// It changes the items' target, finished and failed (safe from any thread) and writes the
// ledgers; the copy entries are handed to the items by the task on the main thread.
class VKLFileOperationPreparation {
public:
    using Items = std::vector<std::shared_ptr<VKLFileOperationItem>>;

    struct Outcome {
        enum class Kind { prepared, asking, failed };
        Kind kind = Kind::prepared;
        int conflictIndex = -1;
        QString conflictTarget;
        std::optional<platform::FileError> error;
    };

    VKLFileOperationPreparation(platform::FileSystem& fileSystem, const Items& items,
                                std::vector<VKLFileOperationItemLedger>& ledgers,
                                VKLTaskTargets& targets,
                                std::atomic<VKLFileOperationConflictAction>& conflictAction,
                                const std::atomic<bool>& conflictApplyToAll,
                                std::atomic<int>& preparedIndex);

    // Prepares the items, then waits for the records of the items put back to leave the
    // Trash, running `meanwhile` first (on this thread, once every item is prepared).
    Outcome run(const std::function<void()>& meanwhile = {});

private:
    enum class Step { next, ask, stop };

    Outcome prepareItems();
    // Records of items put back that could not be removed become the outcome's failure.
    void tellRecordsLeft(Outcome& outcome, platform::FileError failure);

    void prepareItem(size_t index, Outcome& outcome, Step& step);
    Step prepareTransfer(size_t index, Outcome& outcome);
    std::optional<QString> resolveConflict(size_t index, Outcome& outcome, Step& step);
    // The item's destination, noted for the paint of its row too.
    void settleTarget(size_t index, const QString& target);
    void trashItem(size_t index);
    // Moves the item within its volume: false when it lies on another (its ledger then takes
    // the copy's way). tryMoveInPlace: false too when the name is taken.
    bool moveInPlace(size_t index, const QString& destination);
    bool tryMoveInPlace(size_t index, const QString& destination);
    // `facts`: the source's, as read once for the item.
    void copyTopItem(size_t index, const QString& destination,
                     const std::optional<platform::FileAttributes>& facts);
    void sweepFolderOf(const QString& destination);
    void noteMoved(const QString& from, const QString& to);
    // Tells the moves noted so far on the main thread, in one turn of its event loop.
    void tellMoved();
    void noteCreated(size_t index, const QString& destination);
    void listFolder(size_t index, const QString& destination);

    platform::FileSystem& m_fileSystem;
    const Items& m_items;
    std::vector<VKLFileOperationItemLedger>& m_ledgers;
    VKLTaskTargets& m_targets;
    std::atomic<VKLFileOperationConflictAction>& m_conflictAction;
    const std::atomic<bool>& m_conflictApplyToAll;
    std::atomic<int>& m_preparedIndex;
    QSet<QString> m_sweptFolders;
    std::vector<std::pair<QString, QString>> m_moved; // not told yet
    platform::RecordRemovals m_recordRemovals;        // of the items put back
    // One for all the moves, so that what it reads once (the home trash's place) serves all.
    platform::Trash m_trash;
};
