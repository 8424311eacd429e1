#include "VKLEntrySorter.h"

#include "Extension/PathString.h"
#include "Platform/Runtime/Collation.h"
#include "VKLCollationKeyTable.h"
#include "VKLFileEntry.h"
#include "VKLParallelSort.h"
#include "VKLPendingTags.h"

#include <algorithm>
#include <numeric>
#include <string_view>

namespace {

using Entries = std::vector<VKLFileEntryPtr>;
using Column = VKLSpaceViewColumnId;

// Entries a slice of a big sort holds at least: below twice this, one thread sorts all.
constexpr size_t kSortSlice = 8192;

// Sorts the group stably by `compare`, which gives <0, 0 or >0 for the entries at two
// indices; ascending puts an entry first when it is negative, descending when it is positive.
template <class Compare> void sortByIndices(Entries& group, bool ascend, Compare compare)
{
    std::vector<size_t> order(group.size());
    std::iota(order.begin(), order.end(), size_t{0});
    stableSortIndicesInParallel(
        order,
        [&](size_t a, size_t b) {
            const int result = compare(a, b);
            return ascend ? result < 0 : result > 0;
        },
        kSortSlice);
    Entries sorted;
    sorted.reserve(group.size());
    for (size_t index : order)
        sorted.push_back(std::move(group[index]));
    group = std::move(sorted);
}

template <class Number> int compareNumbers(Number a, Number b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Stably by one key per entry (a number, or a collation key's bytes), which `compare` orders
// as <0, 0 or >0. Each key is sorted beside its index and compared in place, which spares the
// sort a look-up of both keys per comparison; the index settles ties, so the order is the
// stable one.
template <class Key, class KeyAt, class Compare>
void sortByKeys(Entries& group, qsizetype count, KeyAt keyAt, bool ascend, Compare compare)
{
    struct Keyed {
        Key key;
        size_t index;
    };
    std::vector<Keyed> order;
    order.reserve(size_t(count));
    for (qsizetype i = 0; i < count; ++i)
        order.push_back({Key(keyAt(i)), size_t(i)});
    stableSortIndicesInParallel(
        order,
        [ascend, &compare](const Keyed& a, const Keyed& b) {
            if (const int result = compare(a.key, b.key); result != 0)
                return ascend ? result < 0 : result > 0;
            return a.index < b.index;
        },
        kSortSlice);
    Entries sorted;
    sorted.reserve(group.size());
    for (const Keyed& keyed : order)
        sorted.push_back(std::move(group[keyed.index]));
    group = std::move(sorted);
}

template <class Key> void sortByKeys(Entries& group, const std::vector<Key>& keys, bool ascend)
{
    sortByKeys<Key>(
        group, qsizetype(keys.size()), [&](qsizetype i) { return keys[size_t(i)]; }, ascend,
        [](Key a, Key b) { return compareNumbers(a, b); });
}

template <class Key, class Read> std::vector<Key> keysOf(const Entries& group, Read read)
{
    std::vector<Key> keys;
    keys.reserve(group.size());
    for (const VKLFileEntryPtr& entry : group)
        keys.push_back(read(*entry));
    return keys;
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

void sortByCollation(Entries& group, const VKLCollationKeyTable& keys, bool ascend)
{
    sortByKeys<std::string_view>(
        group, qsizetype(group.size()), [&](qsizetype i) { return keys[i]; }, ascend,
        [](std::string_view a, std::string_view b) {
            return platform::compareCollationKeys(a, b);
        });
}

void sortByName(Entries& group, bool ascend)
{
    sortByCollation(group, nameKeys(group), ascend);
}

// By the kind's name as the Kind column shows it ("Plain Text Document"), then by name.
void sortByKind(Entries& group, bool ascend)
{
    const VKLCollationKeyTable names = nameKeys(group);
    const VKLCollationKeyTable kinds =
        collationKeys(group, [](const VKLFileEntry& e) { return e.kindText(); });
    sortByIndices(group, ascend, [&](size_t a, size_t b) {
        const int byKind = kinds.compare(qsizetype(a), qsizetype(b));
        return byKind != 0 ? byKind : names.compare(qsizetype(a), qsizetype(b));
    });
}

qint64 millisecondsOf(std::initializer_list<std::optional<qint64>> dates, qint64 now)
{
    for (const auto& date : dates) {
        if (date)
            return *date;
    }
    return now;
}

qint64 dateKey(const VKLFileEntry& e, Column column, qint64 now)
{
    switch (column) {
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

void sortByDate(Entries& group, Column column, bool ascend, qint64 now)
{
    const auto keys =
        keysOf<qint64>(group, [&](const VKLFileEntry& e) { return dateKey(e, column, now); });
    sortByKeys(group, keys, ascend);
}

QString tagsText(const VKLFileEntry& entry)
{
    return entry.tags ? entry.tags->join(u',') : QString();
}

void sortByTags(Entries& group, bool ascend)
{
    sortByCollation(group, collationKeys(group, tagsText), ascend);
}

void sortGroup(Entries& group, Column column, bool ascend, bool isFirstGroup, qint64 now)
{
    switch (column) {
    case Column::name:
        return sortByName(group, ascend);
    case Column::kind:
        return isFirstGroup ? sortByName(group, ascend) : sortByKind(group, ascend);
    case Column::size:
        return sortByKeys(
            group, keysOf<quint64>(group, [](const VKLFileEntry& e) { return e.size; }), ascend);
    case Column::tags:
        return sortByTags(group, ascend);
    case Column::dimensions:
        return sortByKeys(
            group,
            keysOf<double>(group, [](const VKLFileEntry& e) { return e.dimensions()->width(); }),
            ascend);
    case Column::duration:
        return sortByKeys(
            group, keysOf<double>(group, [](const VKLFileEntry& e) { return *e.duration(); }),
            ascend);
    case Column::modified:
    case Column::added:
    case Column::lastOpened:
    case Column::created:
        return sortByDate(group, column, ascend, now);
    case Column::originalLocation:
    case Column::dateDeleted:
        // Facts of the Trash's records, which its own entry sorts by; a folder goes by name.
        return sortByName(group, ascend);
    }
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
                   qint64 now)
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
        return compareNumbers(dateKey(a, column, now), dateKey(b, column, now));
    case Column::originalLocation:
    case Column::dateDeleted:
        return byName();
    }
    return 0;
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
        const int result = compareInGroup(*a, *b, options.column, firstA, now);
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
    Entries first;
    Entries second;
    first.reserve(entries.size());
    for (VKLFileEntryPtr& entry : entries)
        (belongsToFirstGroup(*entry, options) ? first : second).push_back(std::move(entry));
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    sortGroup(first, options.column, options.ascend, true, now);
    // Entries without dimensions or duration keep their earlier order.
    const bool mediaColumn =
        options.column == Column::dimensions || options.column == Column::duration;
    if (!mediaColumn)
        sortGroup(second, options.column, options.ascend, false, now);
    entries = std::move(first);
    entries.insert(entries.end(), std::make_move_iterator(second.begin()),
                   std::make_move_iterator(second.end()));
}
