/*
 * Changes an entry's child list into a new one and reports each change to a listener as a range of
 * rows. Removal, reordering and insertion run in that order, and each relies on the one before:
 * once the missing children are gone, the rest can be put in the new list's order, and then the
 * new list's own indexes are the rows to insert at. The name index is refreshed last, from the
 * finished list.
 */
#include "VKLEntryChildrenUpdate.h"

#include "VKLEntryChangeListener.h"
#include "VKLFileEntry.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

namespace {

using Entries = std::vector<VKLFileEntryPtr>;
using EntrySet = std::unordered_set<const VKLFileEntry*>;

// Entries are matched by address, not by name: a new object for the same file counts as one child
// removed and another inserted.
EntrySet identities(const Entries& entries)
{
    EntrySet set;
    set.reserve(entries.size());
    for (const VKLFileEntryPtr& entry : entries)
        set.insert(entry.get());
    return set;
}

// Calls `range(first, last)` for each run of consecutive indexes whose entry `in` accepts,
// from the last run back or from the first on.
template <class In, class Range>
void forEachRun(const Entries& entries, bool backwards, In in, Range range)
{
    const qsizetype count = qsizetype(entries.size());
    std::vector<std::pair<qsizetype, qsizetype>> runs;
    for (qsizetype i = 0; i < count; ++i) {
        if (!in(*entries[size_t(i)]))
            continue;
        qsizetype last = i;
        while (last + 1 < count && in(*entries[size_t(last + 1)]))
            ++last;
        runs.emplace_back(i, last);
        i = last;
    }
    if (backwards)
        std::reverse(runs.begin(), runs.end());
    // The runs are collected in full before the first call, so `range` may change the list they
    // were found in.
    for (const auto& [first, last] : runs)
        range(first, last);
}

// Positions (in `order`) of a longest increasing subsequence of `values`.
std::vector<bool> longestIncreasing(const std::vector<size_t>& values)
{
    std::vector<size_t> tails; // index into values of the smallest tail per length
    std::vector<qsizetype> before(values.size(), -1);
    for (size_t i = 0; i < values.size(); ++i) {
        const auto at =
            std::lower_bound(tails.begin(), tails.end(), values[i],
                             [&](size_t index, size_t value) { return values[index] < value; });
        // Links each index to the one before it in its run. For the values 2, 0, 1 the last
        // element links back to the 0, so positions 1 and 2 are kept and position 0 is not.
        if (at != tails.begin())
            before[i] = qsizetype(*(at - 1));
        if (at == tails.end())
            tails.push_back(i);
        else
            *at = i;
    }
    std::vector<bool> kept(values.size(), false);
    for (qsizetype i = tails.empty() ? -1 : qsizetype(tails.back()); i >= 0; i = before[size_t(i)])
        kept[size_t(i)] = true;
    return kept;
}

// Rows `first` to `last`, both included, go before row `destination`; all three count rows as they
// are before the move.
struct Move {
    qsizetype first;
    qsizetype last;
    qsizetype destination;
};

// Gives the list's size for an entry that is not in it, so callers pass only entries they know to
// be there.
qsizetype rowOf(const Entries& list, const VKLFileEntry* entry)
{
    const auto found = std::find_if(list.begin(), list.end(),
                                    [entry](const VKLFileEntryPtr& e) { return e.get() == entry; });
    return qsizetype(found - list.begin());
}

// Rotates only the span between the block and its destination. In A B C D E, {0, 1, 4} gives C D A
// B E, and {3, 3, 1} gives A D B C E.
void applyMove(Entries& list, const Move& move)
{
    const auto begin = list.begin();
    if (move.destination > move.last)
        std::rotate(begin + move.first, begin + move.last + 1, begin + move.destination);
    else
        std::rotate(begin + move.destination, begin + move.first, begin + move.last + 1);
}

// The blocks that bring `current` into the order of `wanted` (the same entries), moving those
// off a longest run already in order; none when more than `limit` blocks would be needed.
std::optional<std::vector<Move>> planMoves(Entries current, const Entries& wanted, size_t limit)
{
    std::unordered_map<const VKLFileEntry*, size_t> oldRow;
    oldRow.reserve(current.size());
    for (size_t i = 0; i < current.size(); ++i)
        oldRow.emplace(current[i].get(), i);
    std::vector<size_t> rows;
    rows.reserve(wanted.size());
    // Both lists must hold the same entries: at() throws for one that `current` lacks.
    for (const VKLFileEntryPtr& entry : wanted)
        rows.push_back(oldRow.at(entry.get()));
    const std::vector<bool> stays = longestIncreasing(rows);
    std::vector<Move> moves;
    for (size_t j = 0; j < wanted.size(); ++j) {
        if (stays[j])
            continue;
        // A block: the following wanted entries that do not stay and sit right after it now.
        const qsizetype first = rowOf(current, wanted[j].get());
        // From A B C D E to D E A B C, the run A B C stays, and D E goes as the single move {3, 4,
        // 0} instead of two.
        qsizetype last = first;
        while (j + 1 < wanted.size() && !stays[j + 1] && size_t(last + 1) < current.size() &&
               current[size_t(last + 1)] == wanted[j + 1]) {
            ++last;
            ++j;
        }
        // The loop above left `j` on the block's last entry, so this steps back to its first. The
        // block belongs right behind the entry wanted before it, or at row 0 if there is none.
        const size_t blockStart = j - size_t(last - first);
        const qsizetype destination =
            blockStart == 0 ? 0 : rowOf(current, wanted[blockStart - 1].get()) + 1;
        // The block already sits where it belongs. Qt's beginMoveRows also refuses a destination
        // inside or right behind the moved rows.
        if (destination >= first && destination <= last + 1)
            continue;
        // Exactly `limit` moves still make a plan; only the need for one more gives it up.
        if (moves.size() == limit)
            return std::nullopt;
        moves.push_back({first, last, destination});
        // `current` is a private copy that follows each planned move, so the next rows are counted
        // as the listener will find them by then.
        applyMove(current, moves.back());
    }
    return moves;
}

// Going from the last run back keeps the rows of the earlier runs valid. The copied list also
// holds the removed entries until all runs are reported, so they outlive childrenRemoved().
void removeMissing(VKLFileEntry& parent, Entries& children, const EntrySet& wanted,
                   VKLEntryChangeListener& listener)
{
    forEachRun(
        Entries(children), true, [&](const VKLFileEntry& e) { return !wanted.contains(&e); },
        [&](qsizetype first, qsizetype last) {
            listener.childrenAboutToBeRemoved(parent, first, last);
            children.erase(children.begin() + first, children.begin() + last + 1);
            listener.childrenRemoved(parent);
        });
}

void reorderKept(VKLFileEntry& parent, Entries& children, const Entries& wanted,
                 VKLEntryChangeListener& listener)
{
    const EntrySet kept = identities(children);
    Entries order;
    order.reserve(children.size());
    for (const VKLFileEntryPtr& entry : wanted) {
        if (kept.contains(entry.get()))
            order.push_back(entry);
    }
    // Equal orders are settled here, without any report to the listener.
    if (order == children)
        return;
    const auto moves = planMoves(children, order, VKLEntryChildrenUpdate::maxMoves);
    if (!moves) {
        listener.childrenAboutToBeReordered(parent);
        children = std::move(order);
        listener.childrenReordered(parent);
        return;
    }
    for (const Move& move : *moves) {
        listener.childrenAboutToBeMoved(parent, move.first, move.last, move.destination);
        applyMove(children, move);
        listener.childrenMoved(parent);
    }
}

// Going forward, the children before `first` already equal the wanted ones, so wanted indexes
// serve as rows. With B D present and A B C D wanted, A goes in at row 0, then C at row 2.
void insertNew(VKLFileEntry& parent, Entries& children, const Entries& wanted,
               VKLEntryChangeListener& listener)
{
    const EntrySet present = identities(children);
    forEachRun(
        wanted, false, [&](const VKLFileEntry& e) { return !present.contains(&e); },
        [&](qsizetype first, qsizetype last) {
            listener.childrenAboutToBeInserted(parent, first, last);
            children.insert(children.begin() + first, wanted.begin() + first,
                            wanted.begin() + last + 1);
            listener.childrenInserted(parent);
        });
}

} // namespace

void VKLEntryChildrenUpdate::replace(VKLFileEntry& parent, Entries children,
                                     VKLEntryChangeListener* listener, VKLChildIndex* byName)
{
    // Counted up even when the list turns out the same. An item count requested under an earlier
    // revision is then dropped when it arrives.
    ++parent.m_revision;
    // Runs only once the children are final, as it compares their number with `byName`. An index
    // of another size is ignored and the map rebuilt; a matching one is moved from.
    const auto index = [&] {
        if (byName && byName->size() == qsizetype(parent.m_children.size()))
            parent.m_childmap = std::move(*byName);
        else
            parent.rebuildChildMap();
    };
    if (!listener) {
        parent.m_children = std::move(children);
        index();
        return;
    }
    // The steps work on the entry's own list, so a model reading it between the "about to" and
    // the done call sees the old rows, and the new ones after.
    Entries& current = parent.m_children;
    // From A B C to D C A: row 1 (B) is removed, C moves from row 1 to before row 0, and D is
    // inserted at row 0.
    removeMissing(parent, current, identities(children), *listener);
    reorderKept(parent, current, children, *listener);
    insertNew(parent, current, children, *listener);
    index();
}

// Rows are looked up in the present children, so call this after replace(). Entries in `changed`
// that are no longer children are passed over.
void VKLEntryChildrenUpdate::reportChanged(const VKLFileEntry& parent, const EntrySet& changed,
                                           VKLEntryChangeListener* listener)
{
    if (!listener || changed.empty())
        return;
    forEachRun(
        parent.children(), false, [&](const VKLFileEntry& e) { return changed.contains(&e); },
        [&](qsizetype first, qsizetype last) { listener->childrenChanged(parent, first, last); });
}
