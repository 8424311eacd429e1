/*
 * Compares the shown rows with the wanted ones by object identity, not by path. One way counts
 * changes through hash sets, the other walks both lists in step and applies only when rows were
 * purely added.
 */
#include "VKLSpaceRowRuns.h"

namespace VKLSpaceRowRuns {

std::unordered_set<const VKLFileEntry*> identities(const Entries& entries)
{
    std::unordered_set<const VKLFileEntry*> set;
    set.reserve(entries.size());
    for (const VKLFileEntryPtr& entry : entries)
        set.insert(entry.get());
    return set;
}

// Order is ignored: the same entries rearranged give 0.
int changedRuns(const Entries& rows, const Entries& wanted)
{
    const auto present = identities(rows);
    const auto keep = identities(wanted);
    const auto leaving = runsOf(rows, [&](const VKLFileEntry* e) { return !keep.contains(e); });
    const auto joining =
        runsOf(wanted, [&](const VKLFileEntry* e) { return !present.contains(e); });
    return int(leaving.size() + joining.size());
}

// With rows A, C and wanted A, B, C, D the result is (1,1) and (3,3), as positions in `wanted`.
std::optional<std::vector<std::pair<int, int>>> addedRuns(const Entries& rows,
                                                          const Entries& wanted)
{
    if (rows.size() >= wanted.size())
        return std::nullopt;
    std::vector<std::pair<int, int>> runs;
    size_t kept = 0;
    for (size_t i = 0; i < wanted.size(); ++i) {
        if (kept < rows.size() && rows[kept] == wanted[i]) {
            ++kept;
            continue;
        }
        if (!runs.empty() && runs.back().second == int(i) - 1)
            runs.back().second = int(i);
        else
            runs.emplace_back(int(i), int(i));
    }
    // A row left unmatched was removed or moved, so this is no pure addition.
    if (kept != rows.size())
        return std::nullopt;
    return runs;
}

} // namespace VKLSpaceRowRuns
