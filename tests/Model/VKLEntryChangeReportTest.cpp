/*
 * Changes files in a small folder on disk, brings an already loaded entry tree up to date, and
 * checks which row changes a listener is told about. The usual path is to write files, load the
 * tree, let a listener follow the folders of interest, change the disk, and then reload. The
 * reports are compared as strings whose row numbers hold at the moment of each report, so their
 * order matters as much as their content. Most tests end by comparing the tree with a second one
 * loaded from scratch. The last test feeds the reports to an item model instead.
 */
#include "Model/EntryTestSupport.h"
#include "Model/EntryTreeTestModel.h"
#include "Model/RecordingListener.h"
#include "Model/VKLEntryChangeListener.h"
#include "Model/VKLEntryLoader.h"
#include "Model/VKLEntryReload.h"
#include "Model/VKLFileEntry.h"
#include "Platform/FileTestHelpers.h"
#include "Support/TarnixTest.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QHash>
#include <QPersistentModelIndex>
#include <QTest>

namespace {

using tarnix::test::namesOf;
using tarnix::test::RecordingListener;

// What a view shows of a loaded tree, level by level, to compare with a fresh load.
QStringList treeFacts(const VKLFileEntry& entry, const QString& indent = {})
{
    // Goes depth first: a folder's own line is followed by its children, indented by one more
    // space. An item that landed at the wrong level therefore differs even if its name, size and
    // date are right.
    QStringList facts;
    for (const VKLFileEntryPtr& child : entry.children()) {
        facts << QStringLiteral("%1%2 %3 %4 %5")
                     .arg(indent, child->name)
                     .arg(child->size)
                     .arg(child->isFolder())
                     .arg(child->modifiedDate()->toMSecsSinceEpoch());
        facts << treeFacts(*child, indent + u' ');
    }
    return facts;
}

// Holds the steps the tests share. Paths are relative to the folder "root", and the loaded trees
// reach two levels down, which is as deep as the tests put their files.
class VKLEntryChangeReportTest : public tarnix::test::TarnixTest {
protected:
    // A folder of files whose sizes are their contents' lengths, every time set apart.
    void writeFiles(const QStringList& names)
    {
        // The size follows from the name: "a" gets one byte and "dddd" four. Tests that sort by
        // size rely on this for their starting order.
        for (const QString& name : names)
            write(name, QByteArray(name.size(), 'x'));
    }
    void write(const QString& name, const QByteArray& content)
    {
        writeFile(path("root/" + name), content);
        // Each write gets a date one second after the one before, so rewriting a file changes its
        // date even when the size stays the same and both writes fall in one clock tick.
        ASSERT_TRUE(tarnix::test::setTimes(path("root/" + name), 1'600'000'000 + m_stamp++));
    }
    void remove(const QString& name) { ASSERT_TRUE(QFile::remove(path("root/" + name))); }

    VKLFileEntryPtr load(VKLSpaceViewColumnId column = VKLSpaceViewColumnId::name)
    {
        auto entry = VKLFileEntry::make(path("root"), nullptr, false, false, true);
        // The order is set before the load, so the children come in sorted. The loop below then
        // opens the direct children, which lets a reload or a comparison see inside "sub".
        entry->sortChildren(column, true, false);
        EXPECT_TRUE(entry->loadChildren(false));
        for (const VKLFileEntryPtr& child : entry->children())
            child->loadChildren(false);
        return entry;
    }

    // After a reload, the tree must equal a fresh load of the same folder.
    void expectEqualsFreshLoad(const VKLFileEntryPtr& reloaded)
    {
        // Only the sort column is taken over. The fresh tree is sorted ascending and without
        // hidden items, so the tree passed in must be too.
        const auto fresh = load(reloaded->sortColumn);
        EXPECT_EQ(treeFacts(*reloaded), treeFacts(*fresh));
    }

    // Seconds added to the base date, counted up by each use.
    int m_stamp = 0;
};

TEST_F(VKLEntryChangeReportTest, AddedRemovedAndRenamedItemsComeAsContiguousRanges)
{
    writeFiles({"a", "b", "c", "d", "e"});
    const auto root = load();
    RecordingListener listener;
    listener.follow(*root);
    const VKLFileEntryPtr kept = root->childNamed("c");

    // Traced through the rows a b c d e: b, d and e go, and the rename counts as e leaving and a0
    // arriving. Taking out rows 3-4 first keeps row 1 valid for b. From a, c the insertions then
    // give a a0 c at row 1 and c2, f at rows 3-4.
    remove("b");
    remove("d");
    ASSERT_TRUE(QFile::rename(path("root/e"), path("root/a0")));
    writeFiles({"c2", "f"});
    VKLEntryReload::run(*root, &listener);

    // Removals from the back, then insertions from the front; nothing unchanged is reported.
    EXPECT_EQ(listener.reports, (QStringList{"remove root 3-4", "remove root 1-1",
                                             "insert root 1-1", "insert root 3-4"}));
    EXPECT_EQ(namesOf(root->children()), (QStringList{"a", "a0", "c", "c2", "f"}));
    // Compares pointers: the entry object itself must survive the reload, not be replaced by an
    // equal one.
    EXPECT_EQ(root->childNamed("c"), kept);
    EXPECT_FALSE(root->childNamed("b"));
    expectEqualsFreshLoad(root);
}

TEST_F(VKLEntryChangeReportTest, AnItemThatChangedPlaceMovesAndIsReportedChanged)
{
    writeFiles({"a", "bb", "ccc", "dddd"});
    const auto root = load(VKLSpaceViewColumnId::size);
    ASSERT_EQ(namesOf(root->children()), (QStringList{"a", "bb", "ccc", "dddd"}));
    RecordingListener listener;
    listener.follow(*root);

    // Ten bytes make "a" the largest. The move's target is counted before the row is taken out, so
    // 4 means behind the last of four rows. Once moved, the item sits in row 3, and that is the
    // row reported as changed.
    write("a", "xxxxxxxxxx");
    VKLEntryReload::run(*root, &listener);

    EXPECT_EQ(listener.reports, (QStringList{"move root 0-0 to 4", "changed root 3-3"}));
    EXPECT_EQ(namesOf(root->children()), (QStringList{"bb", "ccc", "dddd", "a"}));
    expectEqualsFreshLoad(root);
}

TEST_F(VKLEntryChangeReportTest, AWholeNewOrderIsOneReorder)
{
    // Twenty files get sizes 1 to 20, later 20 down to 1. No file keeps its size, since i + 1 = 20
    // - i has no whole solution, so the change report must span rows 0-19.
    const QStringList names{"a", "b", "c", "d", "e", "f", "g", "h", "i", "j",
                            "k", "l", "m", "n", "o", "p", "q", "r", "s", "t"};
    for (qsizetype i = 0; i < names.size(); ++i)
        write(names[i], QByteArray(i + 1, 'x'));
    const auto root = load(VKLSpaceViewColumnId::size);
    RecordingListener listener;
    listener.follow(*root);

    // Every size turned round: far more blocks would move than a reorder costs.
    for (qsizetype i = 0; i < names.size(); ++i)
        write(names[i], QByteArray(names.size() - i, 'x'));
    VKLEntryReload::run(*root, &listener);

    ASSERT_FALSE(listener.reports.isEmpty());
    EXPECT_EQ(listener.reports.front(), "reorder root");
    EXPECT_EQ(listener.reports.back(), "changed root 0-19");
    EXPECT_EQ(listener.reports.size(), 2);
    expectEqualsFreshLoad(root);
}

TEST_F(VKLEntryChangeReportTest, ChangesInsideAnExpandedFolderNameThatFolder)
{
    writeFiles({"a"});
    writeFile(path("root/sub/one"));
    writeFile(path("root/sub/two"));
    // The folder's date from long ago: the changes below surely give it another, which they
    // would not within one tick of the file system's clock.
    ASSERT_TRUE(tarnix::test::setTimes(path("root/sub"), 1'600'000'000 + m_stamp++));
    const auto root = load();
    RecordingListener listener;
    listener.follow(*root);
    // The folder inside is followed as well, because the reports expected below name it.
    listener.follow(*root->childNamed("sub"));

    // By name, "sub" held one, two and will hold three, two. Both the removal and the insertion
    // therefore fall on row 0 of "sub", while "sub" itself is row 1 of root, after "a".
    ASSERT_TRUE(QFile::remove(path("root/sub/one")));
    writeFile(path("root/sub/three"));
    VKLEntryReload::run(*root, &listener);

    // The folder's own facts changed with its contents: its row is reported changed too.
    EXPECT_EQ(listener.reports,
              (QStringList{"remove sub 0-0", "insert sub 0-0", "changed root 1-1"}));
    expectEqualsFreshLoad(root);
}

TEST_F(VKLEntryChangeReportTest, ShowingAndHidingHiddenItemsComeAsInsertionsAndRemovals)
{
    writeFiles({"a", "c", ".b", ".d"});
    writeFile(path("root/sub/.inner"));
    const auto root = load();
    RecordingListener listener;
    listener.follow(*root);
    listener.follow(*root->childNamed("sub"));

    root->showHiddenChildren(&listener);
    // Two plain files, two hidden ones and "sub".
    EXPECT_EQ(root->children().size(), 5u);
    ASSERT_FALSE(listener.reports.isEmpty());
    EXPECT_EQ(listener.reports.front(), "insert sub 0-0");
    // Only the kind of the remaining reports is checked, not how root's rows are grouped. The
    // first report must come from the inner folder, both when showing and when hiding.
    for (const QString& report : listener.reports)
        EXPECT_TRUE(report.startsWith("insert")) << qPrintable(report);

    listener.reports.clear();
    root->hideHiddenChildren(&listener);
    EXPECT_EQ(namesOf(root->children()), (QStringList{"a", "c", "sub"}));
    EXPECT_EQ(listener.reports.front(), "remove sub 0-0");
    for (const QString& report : listener.reports)
        EXPECT_TRUE(report.startsWith("remove")) << qPrintable(report);
}

TEST_F(VKLEntryChangeReportTest, AFirstLoadByTheLoaderIsOneInsertion)
{
    writeFiles({"a", "b", "c"});
    auto root = VKLFileEntry::make(path("root"), nullptr, false, false, true);
    // Shared, unlike the plain pointer given to a direct reload, because the loader takes the
    // listener as a shared pointer for work that ends later.
    auto listener = std::make_shared<RecordingListener>();
    listener->follow(*root);
    VKLEntryLoader loader;
    bool done = false;
    loader.loadChildren(
        root, false, [&](bool) { done = true; }, listener);
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }));
    EXPECT_EQ(listener->reports, (QStringList{"insert root 0-2"}));

    // A forced load makes new entries for all: the old rows go, the new come.
    done = false;
    // The second argument forces the load although the folder is already expanded. The listener is
    // not cleared in between, so the list below still begins with the first insertion.
    loader.loadChildren(
        root, true, [&](bool) { done = true; }, listener);
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }));
    EXPECT_EQ(listener->reports,
              (QStringList{"insert root 0-2", "remove root 0-2", "insert root 0-2"}));
}

TEST_F(VKLEntryChangeReportTest, AnItemModelFedByTheReportsStaysConsistent)
{
    // Sizes run from 1 for f00 to 12 for f11, so the order by size starts out as the order by
    // name.
    for (int i = 0; i < 12; ++i)
        write(QStringLiteral("f%1").arg(i, 2, 10, QChar(u'0')), QByteArray(i + 1, 'x'));
    writeFile(path("root/sub/inner"));
    const auto root = load(VKLSpaceViewColumnId::size);
    auto model = std::make_shared<tarnix::test::EntryTreeTestModel>(root);
    // The tester checks the model whenever it signals a change. In fatal mode an inconsistency
    // ends the run at once, even if the final rows would have come out right.
    QAbstractItemModelTester tester(model.get(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    const QPersistentModelIndex selected = model->indexOf(*root->childNamed("f05"));
    const QPersistentModelIndex folder = model->indexOf(*root->childNamed("sub"));

    // One move, then a whole reorder, with additions and removals at two levels.
    write("f00", QByteArray(40, 'x'));
    // The new file "g" has seven bytes, as many as f06, so the sort also meets two equal sizes.
    remove("f03");
    write("g", "xxxxxxx");
    writeFile(path("root/sub/second"));
    VKLEntryLoader loader;
    bool done = false;
    loader.reload(
        root, [&] { done = true; }, model);
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }));
    for (int i = 0; i < 12; ++i) {
        // Sizes now fall from 30 for f00 to 19 for f11, which turns the order round. f03 is left
        // out because writing it would bring the deleted file back.
        if (i != 3)
            write(QStringLiteral("f%1").arg(i, 2, 10, QChar(u'0')), QByteArray(30 - i, 'x'));
    }
    VKLEntryReload::run(*root, model.get());

    // Selection and expansion follow their entries through both.
    ASSERT_TRUE(selected.isValid());
    EXPECT_EQ(selected.data().toString(), "f05");
    EXPECT_EQ(selected.row(), model->indexOf(*root->childNamed("f05")).row());
    ASSERT_TRUE(folder.isValid());
    // The folder's index must still lead to its two files, "inner" and the added "second".
    EXPECT_EQ(model->rowCount(folder), 2);
    expectEqualsFreshLoad(root);
}

} // namespace
