#include "VKLTaskProgressSummary.h"

#include "VKLFileOperationItem.h"
#include "VKLTaskListTexts.h"

#include <algorithm>

VKLTaskProgressSummary::Progress
VKLTaskProgressSummary::compute(const VKLFileOperationManager::TaskList& tasks)
{
    Progress progress;
    std::unordered_map<const VKLFileOperationTask*, TaskTotals> kept;
    for (const auto& task : *tasks) {
        auto node = m_totals.extract(task.get());
        TaskTotals& totals = kept[task.get()];
        if (!node.empty())
            totals = std::move(node.mapped());
        totals.totals.resize(task->items.size(), 0);
        totals.known.resize(task->items.size(), false);
        // The items before the one that runs have all ended.
        for (size_t index = size_t(std::max(task->index(), 0)); index < task->items.size();
             ++index) {
            const VKLFileOperationItem& item = *task->items[index];
            if (item.finished)
                continue;
            if (!totals.known[index] && !item.copyItems()->empty()) {
                totals.totals[index] = VKLTaskListTexts::itemTotal(item);
                totals.known[index] = true;
            }
            progress.total += VKLTaskListTexts::progressMaximum(totals.totals[index]);
            progress.current += item.currentSize;
        }
    }
    // Tasks that have left the list take their totals along; a new task at a freed address
    // starts afresh.
    m_totals = std::move(kept);
    return progress;
}
