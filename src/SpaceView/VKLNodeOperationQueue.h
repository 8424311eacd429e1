#pragma once

#include "SpaceView/VKLNodeOperation.h"

#include <QSet>
#include <QString>
#include <deque>
#include <optional>
#include <vector>

// The merged form of some node operations: the paths to remove, to ensure and to check. The last
// operation of a path wins, so a path is in one set only.
struct VKLNodeOperationBatch {
    QSet<QString> removals;
    QSet<QString> ensures;
    QSet<QString> checks;

    bool isEmpty() const { return removals.isEmpty() && ensures.isEmpty() && checks.isEmpty(); }
    static VKLNodeOperationBatch merge(const std::vector<VKLNodeOperation>& operations);
};

// The pending node operations of one content view, in arrival order, and how the drain cycle
// takes them: at most `limit` a tick, unless one folder alone has more pending than a tick
// takes; then every operation of that folder goes at once, to be answered by one read of the
// folder (thousands of new files would otherwise trickle in for minutes). Main thread.
class VKLNodeOperationQueue {
public:
    static constexpr qsizetype defaultLimit = 50;

    struct Take {
        // Set when the operations all lie in this folder and it is to be read in one pass.
        std::optional<QString> folder;
        std::vector<VKLNodeOperation> operations;
    };

    void append(const std::vector<VKLNodeOperation>& operations);
    qsizetype size() const { return qsizetype(m_pending.size()); }
    bool isEmpty() const { return m_pending.empty(); }
    Take take(qsizetype limit = defaultLimit);
    void clear() { m_pending.clear(); }

private:
    std::optional<QString> crowdedFolder(qsizetype limit) const;

    std::deque<VKLNodeOperation> m_pending;
};
