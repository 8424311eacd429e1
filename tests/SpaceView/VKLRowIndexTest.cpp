#include "SpaceView/VKLRowIndex.h"

#include "Support/TarnixTest.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace {

using Rows = std::vector<VKLFileEntryPtr>;

VKLFileEntryPtr made(int number)
{
    return VKLFileEntry::make(QStringLiteral("/rows/item-%1").arg(number), nullptr, false, false,
                              false);
}

Rows madeRows(int count, int firstNumber = 0)
{
    Rows rows;
    for (int i = 0; i < count; ++i)
        rows.push_back(made(firstNumber + i));
    return rows;
}

// Every row is found where it stands, and every entry that left is found nowhere.
void expectStanding(VKLRowIndex& index, const Rows& rows, const Rows& gone, const char* step)
{
    for (size_t row = 0; row < rows.size(); ++row)
        ASSERT_EQ(index.rowOf(rows, rows[row].get()), int(row)) << step << ", row " << row;
    for (const VKLFileEntryPtr& entry : gone)
        ASSERT_EQ(index.rowOf(rows, entry.get()), -1) << step << ", " << entry->name.toStdString();
}

// One change of the rows, told to the index as a model tells it: the first row it touched.
struct Change {
    const char* name;
    std::function<size_t(Rows& rows, Rows& gone)> apply;
};

size_t insertAt(Rows& rows, size_t at, int count, int firstNumber)
{
    const Rows fresh = madeRows(count, firstNumber);
    rows.insert(rows.begin() + qsizetype(at), fresh.begin(), fresh.end());
    return at;
}

size_t removeAt(Rows& rows, Rows& gone, size_t at, size_t count)
{
    gone.insert(gone.end(), rows.begin() + qsizetype(at), rows.begin() + qsizetype(at + count));
    rows.erase(rows.begin() + qsizetype(at), rows.begin() + qsizetype(at + count));
    return at;
}

} // namespace

// Rows come, go and move in a big folder, the index asked for one row between the changes (so
// that it stands partly taken) and then for all: each row is found where it now stands.
TEST(VKLRowIndexTest, RowsAreFoundWhereTheyStandAfterEachKindOfChange)
{
    const std::vector<Change> changes{
        {"appended", [](Rows& rows, Rows&) { return insertAt(rows, rows.size(), 300, 10000); }},
        {"inserted at the front", [](Rows& rows, Rows&) { return insertAt(rows, 0, 5, 20000); }},
        {"inserted in the middle",
         [](Rows& rows, Rows&) { return insertAt(rows, rows.size() / 2, 40, 30000); }},
        {"removed from the middle",
         [](Rows& rows, Rows& gone) { return removeAt(rows, gone, 100, 50); }},
        {"removed at the end",
         [](Rows& rows, Rows& gone) { return removeAt(rows, gone, rows.size() - 7, 7); }},
        {"moved towards the front",
         [](Rows& rows, Rows&) {
             std::rotate(rows.begin() + 10, rows.begin() + 400, rows.begin() + 420);
             return size_t(10);
         }},
        {"reordered whole",
         [](Rows& rows, Rows&) {
             std::reverse(rows.begin(), rows.end());
             return size_t(0);
         }},
    };
    for (const Change& change : changes) {
        Rows rows = madeRows(1000);
        Rows gone;
        VKLRowIndex index;
        expectStanding(index, rows, gone, "before");
        const size_t first = change.apply(rows, gone);
        index.changedFrom(first);
        // One look-up before the rest: the index takes only what it must.
        const size_t probe = std::min(rows.size() - 1, first + 3);
        EXPECT_EQ(index.rowOf(rows, rows[probe].get()), int(probe)) << change.name;
        expectStanding(index, rows, gone, change.name);
    }
}

// Thousands of changes one after another, each looked at before the next (a copy whose rows
// come one by one between the view's look-ups): the entries that left never come back, however
// many of them the index has seen, and an entry made where one that left was is found in its
// own row.
TEST(VKLRowIndexTest, ManyChangesInTurnLeaveNoEntryThatWentFoundAndFindANewOneInItsPlace)
{
    Rows rows = madeRows(200);
    Rows gone;
    VKLRowIndex index;
    for (int round = 0; round < 2000; ++round) {
        const size_t at = size_t(round * 37) % rows.size();
        if (round % 2 == 0) {
            index.changedFrom(removeAt(rows, gone, at, 1));
        } else {
            index.changedFrom(insertAt(rows, at, 1, 1000 + round));
        }
        ASSERT_EQ(index.rowOf(rows, rows[at % rows.size()].get()), int(at % rows.size()))
            << "round " << round;
    }
    // An entry freed and one made after it, likely at its address, in another row.
    const VKLFileEntry* left = rows[5].get();
    removeAt(rows, gone, 5, 1);
    gone.clear();
    index.changedFrom(5);
    rows.insert(rows.begin() + 150, made(99999));
    index.changedFrom(5);
    EXPECT_EQ(index.rowOf(rows, rows[150].get()), 150);
    EXPECT_EQ(index.rowOf(rows, rows[5].get()), 5);
    if (rows[150].get() != left) {
        EXPECT_EQ(index.rowOf(rows, left), -1);
    }
    expectStanding(index, rows, gone, "at the end");
}
