#pragma once

#include "VKLFileOperationManager.h"

#include <QtGlobal>
#include <unordered_map>
#include <vector>

// The bytes of all running copy work, as the task status item shows it: every unfinished item of
// every running task counts its copy entries' sizes, at least 1, so an item that is preparing,
// trashing or removing keeps the bar up until it has finished. Main thread: it reads the copy
// entries only there, where the engine publishes them.
class VKLTaskProgressSummary {
public:
    struct Progress {
        quint64 total = 0;
        quint64 current = 0;
        // Whether any copy work is outstanding (the bar rather than the icon).
        bool running() const { return current < total; }
    };

    Progress compute(const VKLFileOperationManager::TaskList& tasks);

private:
    // Each item's byte count, taken once its entries are published (they never change then).
    struct TaskTotals {
        std::vector<quint64> totals;
        std::vector<bool> known;
    };
    std::unordered_map<const VKLFileOperationTask*, TaskTotals> m_totals;
};
