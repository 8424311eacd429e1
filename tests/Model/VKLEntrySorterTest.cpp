/*
 * Checks the order that sorting and merging give to file entries, column by column and in both
 * directions. Most tests describe entries as plain items, turn them into entries with ready-made
 * attributes, and compare the resulting names with a written list, with a standard stable sort, or
 * with a full sort of the same entries. Ties matter throughout: entries with equal keys must keep
 * the order they had before, so the order of the input is part of each test. The media test uses
 * real files instead, because image dimensions have to be read from disk before they can be
 * sorted.
 */
#include "Model/VKLEntrySorter.h"

#include "Model/EntryTestSupport.h"
#include "Model/VKLEntryFactsLoader.h"
#include "Model/VKLFileEntry.h"
#include "Model/VKLParallelSlices.h"
#include "Support/TarnixTest.h"

#include <QImage>
#include <QTest>

namespace {

using Column = VKLSpaceViewColumnId;
using tarnix::test::namesOf;

// What a sort looks at, without touching the disk. Times are seconds since 1970.
struct Item {
    QString name;
    bool folder = false;
    quint64 size = 0;
    // Unset means that the date is missing, which is not the same as 0, a real time in 1970. The
    // defaults let a row stop early: {"a", false, 5} has no dates and no tags.
    std::optional<qint64> modified{};
    std::optional<qint64> created{};
    std::optional<qint64> accessed{};
    // Unset and an empty list are different inputs, but both sort as the empty text.
    std::optional<QStringList> tags{};
};

std::optional<qint64> msecsOf(std::optional<qint64> seconds)
{
    // A missing date has to stay missing; turned into 0 it would sort as the oldest and hide the
    // fallback to another date.
    if (!seconds)
        return std::nullopt;
    return *seconds * 1000;
}

// The attributes are handed over as already read, so the path under "/sorted/" need not exist.
VKLFileEntryPtr entryFor(const Item& item)
{
    VKLFileAttributes attributes;
    attributes.exists = true;
    attributes.isFolder = item.folder;
    attributes.size = item.size;
    attributes.modificationMsecs = msecsOf(item.modified);
    attributes.birthMsecs = msecsOf(item.created);
    attributes.accessMsecs = msecsOf(item.accessed);
    attributes.tags = item.tags;
    return VKLFileEntry::makeRead("/sorted/" + item.name, item.name, false, {}, attributes);
}

std::vector<VKLFileEntryPtr> entriesFor(const std::vector<Item>& items)
{
    std::vector<VKLFileEntryPtr> entries;
    for (const Item& item : items)
        entries.push_back(entryFor(item));
    return entries;
}

// New entries are built on each call, so a case starts from the order of its items and not from
// the result of the case before.
QStringList sorted(const std::vector<Item>& items, Column column, bool ascend,
                   bool foldersOnTop = false)
{
    auto entries = entriesFor(items);
    VKLEntrySorter::sort(entries, {column, ascend, foldersOnTop});
    return namesOf(entries);
}

TEST(VKLEntrySorterTest, SortsEveryColumnStablyInBothDirections)
{
    const qint64 past = 1'000'000'000;
    const std::vector<Item> names{{"file10"}, {"File1"}, {"A"}, {"file2"}, {"a"}};
    const std::vector<Item> kinds{{"b.txt"},  {"Zeta", true},     {"a.txt"},
                                  {"b.PDF"},  {"Tool.app", true}, {"Alpha", true},
                                  {"README"}, {".bashrc"},        {"end."}};
    // By modification date, "created-only" borrows its creation date, past + 10, and so lands
    // between "old" at past and "new" at past + 100. "nothing" has no date to borrow and counts as
    // now.
    const std::vector<Item> dates{
        {"old", false, 0, past, past + 50, past + 90},
        {"new", false, 0, past + 100, past, past},
        {"created-only", false, 0, std::nullopt, past + 10},
        {"nothing"},
        {"same-as-old", false, 0, past, past + 50, past + 90},
    };
    // "c" and "a" tie at 5 and stand in reverse name order, so a hidden second sort by name would
    // show. The folder "d" is the largest, so it comes first in an ascending sort only when
    // folders go on top.
    const std::vector<Item> sizes{
        {"c", false, 5}, {"a", false, 5}, {"b", false, 1}, {"d", true, 9}};
    const std::vector<Item> tagged{
        {"red-blue", false, 0, {}, {}, {}, QStringList{"Red", "Blue"}},
        {"none"},
        {"blue-red", false, 0, {}, {}, {}, QStringList{"Blue", "Red"}},
        {"empty", false, 0, {}, {}, {}, QStringList{}},
    };
    const struct {
        // A reference, so several cases share one list; the lists above must live as long as the
        // table.
        const std::vector<Item>& items;
        Column column;
        bool ascend;
        bool foldersOnTop;
        QStringList expected;
    } cases[] = {
        // "A" and "a" compare equal and keep their order either way.
        {names, Column::name, true, false, {"A", "a", "File1", "file2", "file10"}},
        {names, Column::name, false, false, {"file10", "file2", "File1", "A", "a"}},
        // Folders first by name, then by the kind's name as the Kind column shows it ("PDF
        // Document", "Plain Text Document", "README Document", "Unknown"), then by name; no
        // folder is a package here, whatever its extension.
        {kinds,
         Column::kind,
         true,
         false,
         {"Alpha", "Tool.app", "Zeta", "b.PDF", "a.txt", "b.txt", "README", ".bashrc", "end."}},
        {kinds,
         Column::kind,
         false,
         false,
         {"Zeta", "Tool.app", "Alpha", "end.", ".bashrc", "README", "b.txt", "a.txt", "b.PDF"}},
        {kinds,
         Column::name,
         true,
         true,
         {"Alpha", "Tool.app", "Zeta", ".bashrc", "a.txt", "b.PDF", "b.txt", "end.", "README"}},
        // A missing date falls back (modified to created) and at last to now.
        {dates,
         Column::modified,
         true,
         false,
         {"old", "same-as-old", "created-only", "new", "nothing"}},
        {dates,
         Column::modified,
         false,
         false,
         {"nothing", "new", "created-only", "old", "same-as-old"}},
        // An item without a creation date (its file system keeps no birth time) goes last
        // either way.
        {dates,
         Column::created,
         true,
         false,
         {"new", "created-only", "old", "same-as-old", "nothing"}},
        {dates,
         Column::created,
         false,
         false,
         {"old", "same-as-old", "created-only", "new", "nothing"}},
        {dates,
         Column::lastOpened,
         true,
         false,
         {"new", "created-only", "old", "same-as-old", "nothing"}},
        // Nothing has an added date here: the creation date decides.
        {dates,
         Column::added,
         true,
         false,
         {"new", "created-only", "old", "same-as-old", "nothing"}},
        {sizes, Column::size, true, false, {"b", "c", "a", "d"}},
        {sizes, Column::size, false, false, {"d", "c", "a", "b"}},
        {sizes, Column::size, true, true, {"d", "b", "c", "a"}},
        // The tags joined in their stored order; untagged entries have the empty text.
        {tagged, Column::tags, true, false, {"none", "empty", "blue-red", "red-blue"}},
        {tagged, Column::tags, false, false, {"red-blue", "blue-red", "none", "empty"}},
    };
    int index = 0;
    for (const auto& c : cases) {
        EXPECT_EQ(sorted(c.items, c.column, c.ascend, c.foldersOnTop), c.expected)
            << "case " << index;
        ++index;
    }
}

TEST(VKLEntrySorterTest, EqualKeysKeepTheOrderOfTheEarlierSort)
{
    // By name, then by size, this gives a and b with size 1, then c and d with size 2.
    auto entries = entriesFor({{"d", false, 2}, {"b", false, 1}, {"c", false, 2}, {"a", false, 1}});
    VKLEntrySorter::sort(entries, {Column::name, true, false});
    VKLEntrySorter::sort(entries, {Column::size, true, false});
    EXPECT_EQ(namesOf(entries), (QStringList{"a", "b", "c", "d"}));
    VKLEntrySorter::sort(entries, {Column::name, true, false});
    // Descending turns the sizes around but not the ties: c, d, a, b. Reversing the ascending
    // result would give d, c, b, a.
    VKLEntrySorter::sort(entries, {Column::size, false, false});
    EXPECT_EQ(namesOf(entries), (QStringList{"c", "d", "a", "b"}));
}

// A folder big enough to be sorted in slices, on one thread or several, keeps entries whose
// size or date ties in their earlier order in both directions, as one stable sort would, with
// its folders before its files when they go on top.
TEST(VKLEntrySorterTest, ABigFolderSortedInSlicesKeepsTiesInTheirOrder)
{
    std::vector<Item> items;
    for (int i = 0; i < 20'000; ++i) {
        // 7919 shares no factor with 20,000, so each number from 0 to 19,999 appears once, in
        // scattered order: 0, 7919, 15838, 3757 and so on.
        Item item{QStringLiteral("item %1").arg((i * 7919) % 20'000)};
        item.folder = i % 11 == 0;
        // Seven sizes and five dates over 20,000 items leave thousands of entries tied on each
        // key, so ties are bound to reach across slices.
        item.size = quint64(i % 7);
        item.modified = 1'000'000'000 + (i * 31) % 5;
        items.push_back(item);
    }
    // Reads the date without checking it, which holds because the loop above gives each item one.
    const auto keyOf = [](const VKLFileEntry& e, Column column) {
        return column == Column::size ? qint64(e.size) : *e.modifiedMsecs();
    };
    for (const int threads : {1, 8}) {
        VKLParallelSlices::setThreadLimit(threads);
        for (const Column column : {Column::size, Column::modified}) {
            for (const bool ascend : {true, false}) {
                for (const bool foldersOnTop : {false, true}) {
                    SCOPED_TRACE(testing::Message() << threads << " threads, column " << int(column)
                                                    << (ascend ? " ascending" : " descending")
                                                    << (foldersOnTop ? ", folders on top" : ""));
                    // Both lists hold the same entries in the same starting order, which is what
                    // makes their tie orders comparable.
                    auto entries = entriesFor(items);
                    auto expected = entries;
                    // The reference order for std::stable_sort: folders first if asked for, then
                    // the key, and nothing else, so that ties fall back to the starting order.
                    const auto before = [&](const VKLFileEntryPtr& a, const VKLFileEntryPtr& b) {
                        // With folders not on top this is true for both sides and the key decides.
                        // With them on top the two differ only between a folder and a file, and
                        // then the folder wins in either direction.
                        const bool firstA = !foldersOnTop || a->isBrowsableFolder();
                        if (firstA != (!foldersOnTop || b->isBrowsableFolder()))
                            return firstA;
                        // Descending swaps the two sides instead of negating the result. A negated
                        // "less" would call equal keys smaller both ways, which std::stable_sort
                        // does not allow.
                        return ascend ? keyOf(*a, column) < keyOf(*b, column)
                                      : keyOf(*b, column) < keyOf(*a, column);
                    };
                    std::stable_sort(expected.begin(), expected.end(), before);
                    VKLEntrySorter::sort(entries, {column, ascend, foldersOnTop});
                    EXPECT_TRUE(entries == expected);
                }
            }
        }
    }
    // The limit is set on the class and not on an object of this test, so the test ends by setting
    // a fixed value.
    VKLParallelSlices::setThreadLimit(8);
}

TEST(VKLEntrySorterTest, MergingNewEntriesIntoASortedFolderMatchesSortingAll)
{
    // Names, sizes, dates and tags that tie often, folders among files, extensions that differ.
    const QStringList names{"a", "B.txt", "c10", "C2.pdf", "A", "b.TXT", "c2", "Tool.app"};
    std::vector<Item> items;
    for (int i = 0; i < 72; ++i) {
        // The pairs of i % 8 and i % 9 do not repeat within 72 items, so these names are unique.
        // The next line gives every third item the bare name instead, which makes each of the
        // eight names occur three times.
        Item item{QStringLiteral("%1-%2").arg(names[i % names.size()]).arg(i % 9)};
        item.name = i % 3 == 0 ? names[i % names.size()] : item.name;
        item.folder = i % 7 == 0;
        item.size = quint64(i % 5);
        if (i % 4 != 0)
            item.modified = 1'000'000'000 + i % 6;
        // This skips i = 1, 9, 17 and so on, while the modification date is missing at multiples
        // of 4. No item lacks both, so none has to fall back to the current time, which could
        // differ between comparisons.
        if (i % 8 != 1)
            item.created = 1'000'000'000 + i % 3;
        if (i % 5 == 0)
            item.tags = QStringList{i % 2 ? "Red" : "Blue"};
        items.push_back(item);
    }
    const std::vector<Item> kept(items.begin(), items.end() - 2);
    // The last two items are the folder "c2-7" and the file "Tool.app-8", so with folders on top
    // they belong in different parts of the list.
    const std::vector<Item> added(items.end() - 2, items.end());
    for (const Column column : {Column::name, Column::kind, Column::size, Column::modified,
                                Column::created, Column::tags}) {
        for (const bool ascend : {true, false}) {
            for (const bool foldersOnTop : {false, true}) {
                const VKLSortOptions options{column, ascend, foldersOnTop};
                auto entries = entriesFor(kept);
                VKLEntrySorter::sort(entries, options);
                // The new entries go behind the sorted ones, so on a tie the full sort leaves them
                // after those already there, and the merge has to do the same.
                auto all = entries;
                const auto more = entriesFor(added);
                all.insert(all.end(), more.begin(), more.end());
                VKLEntrySorter::sort(all, options);
                // The first list is already sorted by the same options, but the new entries come
                // in item order: with names descending, "c2-7" stands before "Tool.app-8", which
                // is the wrong way round.
                VKLEntrySorter::merge(entries, more, options);
                EXPECT_EQ(namesOf(entries), namesOf(all))
                    << int(column) << " " << ascend << " " << foldersOnTop;
            }
        }
    }
}

TEST(VKLEntrySorterTest, LineBreaksSortAsQuestionMarks)
{
    // "a\nb" is compared as "a?b" and falls between the other two, while the entry keeps its real
    // name. By plain character codes the line break would come before "?" and put it first.
    EXPECT_EQ(sorted({{"a?c"}, {"a\nb"}, {"a?a"}}, Column::name, true),
              (QStringList{"a?a", "a\nb", "a?c"}));
}

class VKLEntrySorterMediaTest : public tarnix::test::TarnixTest {};

TEST_F(VKLEntrySorterMediaTest, EntriesWithoutDimensionsStayLastInTheirOrder)
{
    // Only the width decides: 10 by 5 and 10 by 9 tie although their heights differ. The file that
    // is 30 wide has the smallest area, so sorting by area would give another order.
    const struct {
        QString name;
        QSize size;
    } images[] = {{"wide.png", {30, 1}}, {"narrow.png", {10, 5}}, {"same-width.png", {10, 9}}};
    makeDir(path("media"));
    for (const auto& image : images) {
        QImage pixels(image.size, QImage::Format_RGB32);
        pixels.fill(Qt::white);
        ASSERT_TRUE(pixels.save(path("media/" + image.name)));
    }
    writeFile(path("media/text.txt"), "x");
    makeDir(path("media/folder"));

    auto root = VKLFileEntry::make(path("media"), nullptr, true, false, true);
    // Not known yet reads as missing: a sort before the facts were read keeps every order.
    root->sortChildren(Column::name, true, false);
    // The name sort just before sets the order that must survive here, as no entry has known
    // dimensions yet.
    root->sortChildren(Column::dimensions, true, true);
    EXPECT_EQ(namesOf(root->children()),
              (QStringList{"folder", "narrow.png", "same-width.png", "text.txt", "wide.png"}));
    VKLEntryFactsLoader loader;
    bool read = false;
    // The result arrives through a callback, so the test keeps processing events until the flag is
    // set and sorts only after that.
    loader.request(root->children(), {}, [&] { read = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return read; }));
    for (const bool ascend : {true, false}) {
        // Sorting by name first gives each round the same earlier order, so the place of the ties
        // does not depend on the round before.
        root->sortChildren(Column::name, true, false);
        root->sortChildren(Column::dimensions, ascend, true);
        // The two images of width 10 stay in name order in both directions. The folder and the
        // text file have no dimensions and follow the images either way.
        const QStringList withSize = ascend
                                         ? QStringList{"narrow.png", "same-width.png", "wide.png"}
                                         : QStringList{"wide.png", "narrow.png", "same-width.png"};
        EXPECT_EQ(namesOf(root->children()), (withSize + QStringList{"folder", "text.txt"}));
    }
    // No length reader is at hand: nothing has a duration, so nothing moves.
    root->sortChildren(Column::name, false, false);
    // The names are in descending order here, so a duration sort that fell back to ascending names
    // would be noticed.
    const QStringList before = namesOf(root->children());
    root->sortChildren(Column::duration, true, true);
    EXPECT_EQ(namesOf(root->children()), before);
}

} // namespace
