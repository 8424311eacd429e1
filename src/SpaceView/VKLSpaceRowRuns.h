#pragma once

#include "Model/VKLFileEntry.h"

#include <optional>
#include <unordered_set>
#include <utility>
#include <vector>

// How the rows a list shows of a folder differ from the rows it should show, in runs of
// consecutive rows (first, last): what a model needs to send ranged changes.
namespace VKLSpaceRowRuns {

using Entries = std::vector<VKLFileEntryPtr>;

// The entries as objects, for telling which of them another list holds.
std::unordered_set<const VKLFileEntry*> identities(const Entries& entries);

// Runs of consecutive positions whose entry `in` accepts.
template <class In> std::vector<std::pair<int, int>> runsOf(const Entries& entries, In in)
{
    std::vector<std::pair<int, int>> runs;
    const int count = int(entries.size());
    for (int i = 0; i < count; ++i) {
        if (!in(entries[size_t(i)].get()))
            continue;
        int last = i;
        while (last + 1 < count && in(entries[size_t(last + 1)].get()))
            ++last;
        runs.emplace_back(i, last);
        i = last;
    }
    return runs;
}

// Beyond this many runs of rows coming or going, one layout change costs less than a change
// per run.
inline constexpr int kRunsPerChange = 16;

// The runs of rows that leave `rows` plus those that join from `wanted`.
int changedRuns(const Entries& rows, const Entries& wanted);
// The runs of `wanted` that are not in `rows` when `rows` is `wanted` with some entries left out
// (entries were only added); none otherwise. A walk of both, without hashing a big folder.
std::optional<std::vector<std::pair<int, int>>> addedRuns(const Entries& rows,
                                                          const Entries& wanted);

} // namespace VKLSpaceRowRuns
