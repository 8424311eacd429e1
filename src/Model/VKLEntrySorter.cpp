#include "VKLEntrySorter.h"

#include "Extension/PathString.h"
#include "Platform/Runtime/Collation.h"
#include "VKLCollationKeyTable.h"
#include "VKLFileEntry.h"
#include "VKLLoadMemory.h"
#include "VKLParallelSort.h"
#include "VKLPendingTags.h"

#include <algorithm>
#include <limits>
#include <string_view>

namespace {

using Entries = std::vector<VKLFileEntryPtr>;
using Column = VKLSpaceViewColumnId;

// Entries a slice of a big sort holds at least: below twice this, one thread sorts all.
constexpr size_t kSortSlice = 8192;

template <class Number> int compareNumbers(Number a, Number b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

template <class Text> VKLCollationKeyTable collationKeys(const Entries& group, Text text)
{
    return VKLCollationKeyTable(qsizetype(group.size()),
                                [&](qsizetype i) { return text(*group[size_t(i)]); });
}

VKLCollationKeyTable nameKeys(const Entries& group)
{
    return collationKeys(group, [](const VKLFileEntry& entry) { return entry.localName(); });
}

qint64 millisecondsOf(std::initializer_list<std::optional<qint64>> dates, qint64 now)
{
    for (const auto& date : dates) {
        if (date)
            return *date;
    }
    return now;
}

// The key of a date column. An item whose file system keeps no birth time has no creation
// date: it goes after the dated ones in either direction (`ascend`).
qint64 dateKey(const VKLFileEntry& e, Column column, qint64 now, bool ascend)
{
    switch (column) {
    case Column::created:
        return millisecondsOf({e.creationMsecs()}, ascend ? std::numeric_limits<qint64>::max()
                                                          : std::numeric_limits<qint64>::min());
    case Column::modified:
        return millisecondsOf({e.modifiedMsecs(), e.creationMsecs()}, now);
    case Column::added:
        return millisecondsOf({e.addedMsecs(), e.creationMsecs()}, now);
    case Column::lastOpened:
        return millisecondsOf({e.accessMsecs(), e.modifiedMsecs(), e.creationMsecs()}, now);
    default:
        return millisecondsOf({e.creationMsecs()}, now);
    }
}

QString tagsText(const VKLFileEntry& entry)
{
    return entry.tags ? entry.tags->join(u',') : QString();
}

bool belongsToFirstGroup(const VKLFileEntry& entry, const VKLSortOptions& options)
{
    switch (options.column) {
    case Column::dimensions:
        return entry.dimensions().has_value();
    case Column::duration:
        return entry.duration().has_value();
    default:
        if (options.foldersOnTop || options.column == Column::kind)
            return entry.isBrowsableFolder();
        return true;
    }
}

// Two entries of one group in the order sortGroup gives them, without keys: <0, 0 or >0 as for
// ascending order. Entries without the media fact of a media column keep their order.
int compareInGroup(const VKLFileEntry& a, const VKLFileEntry& b, Column column, bool isFirstGroup,
                   qint64 now, bool ascend)
{
    const auto byName = [&] {
        return platform::localizedStandardCompare(a.localName(), b.localName());
    };
    switch (column) {
    case Column::name:
        return byName();
    case Column::kind:
        if (isFirstGroup)
            return byName();
        if (const int byKind = platform::localizedStandardCompare(a.kindText(), b.kindText());
            byKind != 0)
            return byKind;
        return byName();
    case Column::size:
        return compareNumbers(a.size, b.size);
    case Column::tags:
        return platform::localizedStandardCompare(tagsText(a), tagsText(b));
    case Column::dimensions:
        return isFirstGroup ? compareNumbers(a.dimensions()->width(), b.dimensions()->width()) : 0;
    case Column::duration:
        return isFirstGroup ? compareNumbers(*a.duration(), *b.duration()) : 0;
    case Column::modified:
    case Column::added:
    case Column::lastOpened:
    case Column::created:
        return compareNumbers(dateKey(a, column, now, ascend), dateKey(b, column, now, ascend));
    case Column::originalLocation:
    case Column::dateDeleted:
        return byName();
    }
    return 0;
}

// An entry's place in a sort: its group, its key and its first place, which settles ties.
template <class Key> struct Keyed {
    Key key;
    quint32 index;
    bool second; // of the second group
};

// A big folder's list comes back for the next sort (VKLLoadMemory): a sort of the folder
// just loaded, or of one the user sorts again, finds its pages touched.
template <class Key>
using KeyedList = std::vector<Keyed<Key>, VKLLoadMemory::Allocator<Keyed<Key>>>;

// Each entry's group and key (from `keyOf(entry, index, second)`), taken once per entry.
template <class Key, class KeyOf>
KeyedList<Key> keyed(const Entries& entries, const VKLSortOptions& options, KeyOf keyOf)
{
    KeyedList<Key> order;
    order.reserve(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        const VKLFileEntry& entry = *entries[i];
        const bool second = !belongsToFirstGroup(entry, options);
        order.push_back({Key(keyOf(entry, i, second)), quint32(i), second});
    }
    return order;
}

// Puts the entry at order[i].index in place i, in place: each cycle of the moves is followed
// once, which a big folder's sort spares a second list of all its entries.
template <class Key> void permute(Entries& entries, KeyedList<Key>& order)
{
    constexpr quint32 placed = std::numeric_limits<quint32>::max();
    for (size_t start = 0; start < order.size(); ++start) {
        if (order[start].index == placed)
            continue;
        VKLFileEntryPtr held = std::move(entries[start]);
        size_t place = start;
        while (true) {
            const size_t from = order[place].index;
            order[place].index = placed;
            if (from == start) {
                entries[place] = std::move(held);
                break;
            }
            entries[place] = std::move(entries[from]);
            place = from;
        }
    }
}

// The first group before the second whatever the direction; within a group by `compare` (<0,
// 0 or >0 for two keyed entries as for ascending order), ties in their first order.
template <class Key, class Compare>
void sortKeyed(Entries& entries, KeyedList<Key> order, bool ascend, Compare compare)
{
    sortInParallel(
        order,
        [ascend, &compare](const Keyed<Key>& a, const Keyed<Key>& b) {
            if (a.second != b.second)
                return b.second;
            if (const int result = compare(a, b); result != 0)
                return ascend ? result < 0 : result > 0;
            return a.index < b.index;
        },
        kSortSlice);
    permute(entries, order);
}

// Types, not functions, so that every comparison of a big sort is compiled in.
struct CompareKeys {
    template <class Item> int operator()(const Item& a, const Item& b) const
    {
        return compareNumbers(a.key, b.key);
    }
};

// Entries without the fact of a media column (the second group) keep their order.
struct CompareMediaKeys {
    template <class Item> int operator()(const Item& a, const Item& b) const
    {
        return a.second ? 0 : compareNumbers(a.key, b.key);
    }
};

template <class Number, class Compare = CompareKeys, class Read>
void sortByNumbers(Entries& entries, const VKLSortOptions& options, Read read, Compare compare = {})
{
    sortKeyed(entries, keyed<Number>(entries, options, read), options.ascend, compare);
}

void sortByCollation(Entries& entries, const VKLSortOptions& options,
                     const VKLCollationKeyTable& keys)
{
    sortKeyed(entries,
              keyed<std::string_view>(
                  entries, options,
                  [&](const VKLFileEntry&, size_t i, bool) { return keys[qsizetype(i)]; }),
              options.ascend, [](const auto& a, const auto& b) {
                  return platform::compareCollationKeys(a.key, b.key);
              });
}

// By the kind's name as the Kind column shows it ("Plain Text Document"), then by name; the
// first group (browsable folders) by name alone.
void sortByKind(Entries& entries, const VKLSortOptions& options)
{
    const VKLCollationKeyTable names = nameKeys(entries);
    const VKLCollationKeyTable kinds = collationKeys(entries, [&](const VKLFileEntry& e) {
        return belongsToFirstGroup(e, options) ? QString() : e.kindText();
    });
    const auto noKey = [](const VKLFileEntry&, size_t, bool) { return quint8(0); };
    sortKeyed(entries, keyed<quint8>(entries, options, noKey), options.ascend,
              [&](const auto& a, const auto& b) {
                  const int byKind = a.second ? kinds.compare(a.index, b.index) : 0;
                  return byKind != 0 ? byKind : names.compare(a.index, b.index);
              });
}

} // namespace

void VKLEntrySorter::merge(Entries& entries, Entries added, const VKLSortOptions& options)
{
    if (added.empty())
        return;
    if (options.column == Column::tags) {
        VKLPendingTags::read(entries);
        VKLPendingTags::read(added);
    }
    // Each added entry costs a binary search of comparisons without keys; with many at once one
    // sort of all (keys taken once each) costs less.
    if (added.size() * 32 > entries.size()) {
        entries.insert(entries.end(), std::make_move_iterator(added.begin()),
                       std::make_move_iterator(added.end()));
        sort(entries, options);
        return;
    }
    sort(added, options);
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const auto before = [&](const VKLFileEntryPtr& a, const VKLFileEntryPtr& b) {
        const bool firstA = belongsToFirstGroup(*a, options);
        if (firstA != belongsToFirstGroup(*b, options))
            return firstA;
        const int result = compareInGroup(*a, *b, options.column, firstA, now, options.ascend);
        return options.ascend ? result < 0 : result > 0;
    };
    Entries merged;
    merged.reserve(entries.size() + added.size());
    auto from = entries.begin();
    for (VKLFileEntryPtr& entry : added) {
        // After the entries it ties with, as a stable sort of both would put it.
        const auto at = std::upper_bound(from, entries.end(), entry, before);
        std::move(from, at, std::back_inserter(merged));
        merged.push_back(std::move(entry));
        from = at;
    }
    std::move(from, entries.end(), std::back_inserter(merged));
    entries = std::move(merged);
}

void VKLEntrySorter::sort(Entries& entries, const VKLSortOptions& options)
{
    if (options.column == Column::tags)
        VKLPendingTags::read(entries);
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const Column column = options.column;
    switch (column) {
    case Column::name:
    // Facts of the Trash's records, which its own entry sorts by; a folder goes by name.
    case Column::originalLocation:
    case Column::dateDeleted:
        return sortByCollation(entries, options, nameKeys(entries));
    case Column::kind:
        return sortByKind(entries, options);
    case Column::size:
        return sortByNumbers<quint64>(entries, options,
                                      [](const VKLFileEntry& e, size_t, bool) { return e.size; });
    case Column::tags:
        return sortByCollation(entries, options, collationKeys(entries, tagsText));
    case Column::dimensions:
        return sortByNumbers<double>(
            entries, options,
            [](const VKLFileEntry& e, size_t, bool second) {
                return second ? 0.0 : e.dimensions()->width();
            },
            CompareMediaKeys{});
    case Column::duration:
        return sortByNumbers<double>(
            entries, options,
            [](const VKLFileEntry& e, size_t, bool second) { return second ? 0.0 : *e.duration(); },
            CompareMediaKeys{});
    case Column::modified:
    case Column::added:
    case Column::lastOpened:
    case Column::created:
        return sortByNumbers<qint64>(entries, options, [&](const VKLFileEntry& e, size_t, bool) {
            return dateKey(e, column, now, options.ascend);
        });
    }
}
