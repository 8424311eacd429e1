/*
 * Turns the difference between two row lists into calls of the virtual steps. `rows` is read again
 * between the steps, so each step must have changed the copy before it returns.
 */
#include "VKLRowSync.h"

#include "SpaceView/VKLSpaceRowRuns.h"

using namespace VKLSpaceRowRuns;

void VKLRowSync::run(const Entries& rows, const Entries& wanted)
{
    if (rows == wanted)
        return;
    // New entries merged in among the rows (a copy into a shown folder) need no hashing.
    if (const auto runs = addedRuns(rows, wanted)) {
        if (int(runs->size()) > kRunsPerChange) {
            replaceRows(wanted);
            return;
        }
        for (const auto& [first, last] : *runs)
            insertRows(wanted, first, last);
        return;
    }
    if (changedRuns(rows, wanted) > kRunsPerChange) {
        replaceRows(wanted);
        return;
    }
    const auto keep = identities(wanted);
    const auto leaving = runsOf(rows, [&](const VKLFileEntry* e) { return !keep.contains(e); });
    // Last run first, so the positions of the earlier runs still hold.
    for (auto run = leaving.rbegin(); run != leaving.rend(); ++run)
        removeRows(run->first, run->second);
    const auto present = identities(rows);
    Entries order;
    order.reserve(rows.size());
    for (const VKLFileEntryPtr& entry : wanted) {
        if (present.contains(entry.get()))
            order.push_back(entry);
    }
    if (order != rows)
        reorderRows(std::move(order));
    // In ascending order each `first` is already the final position, because the wanted rows
    // before it are in place by then.
    for (const auto& [first, last] :
         runsOf(wanted, [&](const VKLFileEntry* e) { return !present.contains(e); }))
        insertRows(wanted, first, last);
}
