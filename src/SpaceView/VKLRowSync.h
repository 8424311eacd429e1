#pragma once

#include "Model/VKLFileEntry.h"

#include <vector>

// Brings a model's copy of one folder's rows in line with the folder's children as ranged
// changes: rows that left go as runs, those that stay take the new order in one layout change,
// new ones come as runs; past VKLSpaceRowRuns::kRunsPerChange runs of rows coming and going,
// one replacement costs less. The selection and the scroll of the views follow the rows. A
// model derives its steps, each changing its copy and telling its views. Main thread.
class VKLRowSync {
public:
    using Entries = std::vector<VKLFileEntryPtr>;

    virtual ~VKLRowSync() = default;
    // `rows` is the copy the steps change as they go.
    void run(const Entries& rows, const Entries& wanted);

protected:
    // Rows first..last leave.
    virtual void removeRows(int first, int last) = 0;
    // The rows take this order; the same entries.
    virtual void reorderRows(Entries order) = 0;
    // wanted[first..last] join at `first`.
    virtual void insertRows(const Entries& wanted, int first, int last) = 0;
    // The rows become `wanted` at once.
    virtual void replaceRows(const Entries& wanted) = 0;
};
