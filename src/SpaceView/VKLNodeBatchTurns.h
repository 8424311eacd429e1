#pragma once

#include "SpaceView/VKLNodeTreeReader.h"

#include <QStringList>
#include <vector>

class VKLNodeTreeApplier;

// One read batch of node operations put into the tree a slice at a time, so that thousands of
// changes (a copy into a shown folder) never hold the main thread for longer than a turn's
// budget, shared with the other work done in slices (platform::MainTurn): the removals first,
// then the ensures, in the order they came. What was ensured is gathered across the slices for
// a selection of them at the end. Main thread.
class VKLNodeBatchTurns {
public:
    // A slice is checked against the budget when it is done, so a turn lasts about the budget
    // and one slice at most.
    static constexpr qsizetype sliceSize = 256;

    VKLNodeBatchTurns(QStringList removals, std::vector<VKLNodeReadItem> ensures);

    // Applies slices until the budget of this turn is spent; whether the batch is complete.
    bool applyTurn(VKLNodeTreeApplier& applier);
    bool isComplete() const;
    const std::vector<VKLFileEntryPtr>& ensured() const { return m_ensured; }

private:
    void applySlice(VKLNodeTreeApplier& applier);

    QStringList m_removals;
    std::vector<VKLNodeReadItem> m_ensures;
    qsizetype m_removed = 0;
    size_t m_applied = 0;
    std::vector<VKLFileEntryPtr> m_ensured;
};
