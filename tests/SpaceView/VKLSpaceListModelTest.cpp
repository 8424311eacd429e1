/*
 * Runs a VKLSpaceListModel over a real folder tree on disk and checks that its rows stay equal to
 * the VKLFileEntry children. The fixture builds the tree, sorts it, and hands it to the model
 * while a QAbstractItemModelTester watches the model's signals. The tests change files or entries,
 * bring the change into the model by reload, syncFolder, syncAll or relayout, and then walk the
 * rows against the tree. Model and tests share the same entry objects, so the tree can be ahead of
 * the rows until one of those calls has run.
 */
#include "SpaceView/VKLSpaceListModel.h"

#include "Model/EntryTestSupport.h"
#include "Model/VKLEntryReload.h"
#include "Model/VKLFileEntryRemovals.h"
#include "Support/TarnixTest.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>

namespace {

using tarnix::test::namesOf;

class VKLSpaceListModelTest : public tarnix::test::TarnixTest {
protected:
    void SetUp() override
    {
        TarnixTest::SetUp();
        for (const char* name : {"b.txt", "d.txt", "f.txt"})
            writeFile(path(QString("root/") + name), "x");
        writeFile(path("root/c/one.txt"), "1");
        writeFile(path("root/c/inner/deep.txt"), "2");
        writeFile(path("root/e/only.txt"), "3");
        root = VKLFileEntry::make(path("root"), nullptr, true, false, true);
        // Ascending by name without folders on top gives b.txt, c, d.txt, e, f.txt as rows 0 to 4;
        // the row numbers expected in the tests below rest on this order.
        root->sortChildren(VKLSpaceViewColumnId::name, true, false);
        model = std::make_unique<VKLSpaceListModel>();
        // Attached before setRoot so that it watches the root being set as well. In Fatal mode an
        // inconsistent model ends the whole run instead of failing one test.
        tester = std::make_unique<QAbstractItemModelTester>(
            model.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);
        model->setRoot(root);
    }

    // The rows of a fetched folder and of every fetched folder below equal the tree's children.
    void expectRowsFollowTree(const QModelIndex& parent = {})
    {
        // The root has no index of its own: an invalid parent stands for it.
        const VKLFileEntryPtr folder = parent.isValid() ? model->entryAt(parent) : root;
        ASSERT_TRUE(folder);
        // A folder the model has not fetched may already have children in the tree while it shows
        // no rows, so there is nothing to compare.
        if (!model->isFetched(*folder))
            return;
        // The sizes must agree before children() is indexed by row below. A failed ASSERT leaves
        // just this level of the recursion; the callers carry on with their next row.
        ASSERT_EQ(model->rowCount(parent), int(folder->children().size()))
            << folder->path().toStdString();
        for (int row = 0; row < model->rowCount(parent); ++row) {
            const QModelIndex index = model->index(row, 0, parent);
            ASSERT_EQ(model->entryAt(index), folder->children()[size_t(row)]);
            EXPECT_EQ(model->parent(index), parent);
            expectRowsFollowTree(index);
        }
    }

    QModelIndex rowNamed(const QString& name, const QModelIndex& parent = {})
    {
        for (int row = 0; row < model->rowCount(parent); ++row) {
            const QModelIndex index = model->index(row, 0, parent);
            if (model->entryAt(index)->name == name)
                return index;
        }
        // An invalid index means no such row, but as a parent it would mean the root, so a
        // misspelt folder name can lead a test to the top-level rows.
        return {};
    }

    QModelIndex fetched(const QString& name, const QModelIndex& parent = {})
    {
        // The tester fetches what it walks; a folder may be on its way already.
        const QModelIndex index = rowNamed(name, parent);
        model->fetchMore(index);
        const VKLFileEntryPtr entry = model->entryAt(index);
        // Fetching may finish in a later turn of the event loop, so this waits up to 5 seconds. It
        // is an EXPECT because ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(QTest::qWaitFor([&] { return model->isFetched(*entry); }, 5000))
            << name.toStdString();
        return index;
    }

    // The reload reports to the model's listener, which is how rows change along with the tree.
    // The locked pointer is a temporary that lives until run returns, so the raw pointer stays
    // valid for the whole call.
    void reload() { VKLEntryReload::run(*root, model->listener().lock().get()); }

    // Members are destroyed in reverse order: the tester goes before the model it watches, and the
    // model before this reference to the root.
    VKLFileEntryPtr root;
    std::unique_ptr<VKLSpaceListModel> model;
    std::unique_ptr<QAbstractItemModelTester> tester;
};

TEST_F(VKLSpaceListModelTest, FoldersFetchThroughTheLoaderAndRowsFollowReloads)
{
    EXPECT_EQ(namesOf(root->children()), (QStringList{"b.txt", "c", "d.txt", "e", "f.txt"}));
    EXPECT_TRUE(model->hasChildren(rowNamed("c")));
    EXPECT_FALSE(model->hasChildren(rowNamed("b.txt")));
    EXPECT_EQ(model->rowCount(rowNamed("c")), 0); // not fetched yet

    // Persistent, because the reload puts a.txt above it and moves c from row 1 to row 2; a plain
    // QModelIndex would go stale.
    const QPersistentModelIndex c = fetched("c");
    fetched("inner", c);
    expectRowsFollowTree();

    // New items at two levels, removals at two levels, in one reload.
    writeFile(path("root/a.txt"), "new");
    writeFile(path("root/c/two.txt"), "new");
    writeFile(path("root/c/inner/deeper.txt"), "new");
    ASSERT_TRUE(QFile::remove(path("root/d.txt")));
    ASSERT_TRUE(QFile::remove(path("root/c/one.txt")));
    reload();
    expectRowsFollowTree();
    // c held inner and one.txt; two.txt came and one.txt went, which leaves inner and two.txt.
    EXPECT_EQ(model->rowCount(c), 2);

    // The folder with fetched rows inside goes as a whole.
    ASSERT_TRUE(QDir(path("root/c")).removeRecursively());
    reload();
    expectRowsFollowTree();
    EXPECT_FALSE(c.isValid());
}

TEST_F(VKLSpaceListModelTest, ChangesUnderAFolderNotFetchedOnlyChangeTheTree)
{
    // The tester fetches every folder it walks; this model is left alone.
    tester.reset();
    model = std::make_unique<VKLSpaceListModel>();
    model->setRoot(root);
    const QModelIndex e = rowNamed("e");
    const VKLFileEntryPtr folder = model->entryAt(e);
    // Loads the children into the tree directly, behind the model's back, so that e is loaded but
    // not fetched.
    ASSERT_TRUE(folder->loadChildren(false));
    QSignalSpy inserted(model.get(), &QAbstractItemModel::rowsInserted);
    writeFile(path("root/e/more.txt"), "x");
    reload();
    EXPECT_EQ(folder->children().size(), 2u);
    EXPECT_EQ(inserted.count(), 0);
    EXPECT_EQ(model->rowCount(e), 0);
    // Fetching it now takes the loaded children at once.
    model->fetchMore(e);
    // No wait is needed here, since the children were already in the tree: only.txt and more.txt.
    EXPECT_EQ(model->rowCount(e), 2);
    expectRowsFollowTree();
}

TEST_F(VKLSpaceListModelTest, NodeOperationChangesAreBroughtInAfterTheTreeChanged)
{
    const QPersistentModelIndex c = fetched("c");
    const QPersistentModelIndex f = rowNamed("f.txt");

    // Removals of one batch at two levels, the tree first.
    const VKLFileEntryPtr d = model->entryAt(rowNamed("d.txt"));
    const VKLFileEntryPtr one = model->entryAt(rowNamed("one.txt", c));
    const VKLFileEntryRemovals removals = VKLFileEntryRemovals::remove({d, one});
    EXPECT_EQ(removals.entries.size(), 2);
    // The two removals have different parents, the root and c, and each parent has to be synced
    // for its rows to catch up with the tree.
    for (const VKLFileEntryRemoval& removal : removals.entries)
        model->syncFolder(*removal.parent);
    expectRowsFollowTree();

    // An ensured path sorted in.
    writeFile(path("root/c/a-first.txt"), "x");
    const VKLFileEntryPtr added = root->addChildForPath(path("root/c/a-first.txt"));
    ASSERT_TRUE(added);
    model->syncFolder(*added->parent());
    expectRowsFollowTree();
    // one.txt is gone by now, so c holds a-first.txt and inner, and the new entry sorts to row 0.
    EXPECT_EQ(model->entryAt(model->index(0, 0, c)), added);
    EXPECT_EQ(model->entryAt(f)->name, "f.txt");
}

TEST_F(VKLSpaceListModelTest, AReSortIsOneLayoutChangeThatKeepsPersistentIndexes)
{
    const QPersistentModelIndex c = fetched("c");
    const QPersistentModelIndex b = rowNamed("b.txt");
    const QPersistentModelIndex inner = rowNamed("inner", c);
    QSignalSpy layouts(model.get(), &QAbstractItemModel::layoutChanged);
    QSignalSpy removed(model.get(), &QAbstractItemModel::rowsRemoved);

    // The sort is passed in as a callback so that it runs inside the model's layout change, which
    // lets persistent indexes be carried to their new rows.
    model->relayout([&] { root->sortChildren(VKLSpaceViewColumnId::name, false, false); });
    EXPECT_EQ(layouts.count(), 1);
    EXPECT_EQ(removed.count(), 0);
    expectRowsFollowTree();
    EXPECT_EQ(model->entryAt(b)->name, "b.txt");
    // Descending order is f.txt, e, d.txt, c, b.txt, so b.txt moves from row 0 to row 4.
    EXPECT_EQ(b.row(), 4);
    EXPECT_EQ(model->entryAt(inner)->name, "inner");
    EXPECT_EQ(inner.parent(), QModelIndex(c));

    // A reload that finds the tree sorted otherwise (the base's re-sort) does the same.
    root->sortChildren(VKLSpaceViewColumnId::name, true, false);
    // This time the tree was sorted without telling the model, and syncAll has to find the new
    // order itself. The spy counts on from the first re-sort, hence 2.
    model->syncAll();
    EXPECT_EQ(layouts.count(), 2);
    EXPECT_EQ(b.row(), 0);
    expectRowsFollowTree();
}

TEST_F(VKLSpaceListModelTest, ARenameInPlaceMovesItsRow)
{
    const QPersistentModelIndex b = rowNamed("b.txt");
    const VKLFileEntryPtr entry = model->entryAt(b);
    ASSERT_TRUE(entry->rename("z.txt"));
    // The rename alone does not move the entry, so the root is sorted again by its own stored
    // settings. The order becomes c, d.txt, e, f.txt, z.txt, which puts the entry at row 4.
    model->relayout(
        [&] { root->sortChildren(root->sortColumn, root->sortAscend, root->sortFoldersOnTop); });
    expectRowsFollowTree();
    EXPECT_EQ(model->entryAt(b), entry);
    EXPECT_EQ(b.row(), 4);
    EXPECT_EQ(model->data(b).toString(), "z.txt");
}

TEST_F(VKLSpaceListModelTest, RowsRefreshedInOneTurnAreRedrawnAsRanges)
{
    // A copy into a shown folder refreshes its rows one by one; the view finds each change by a
    // walk over its rows, so the model sends one change per run of neighbouring rows.
    QSignalSpy changes(model.get(), &QAbstractItemModel::dataChanged);
    // In rows this is 2, 4, 0, 1, 2: out of order and with one repeat. Sorted and without the
    // repeat it is 0, 1, 2 and 4, thus two runs.
    for (const char* name : {"d.txt", "f.txt", "b.txt", "c", "d.txt"})
        model->refreshEntries({root->childNamed(name)});
    // The refreshes are gathered during the turn, so the event loop has to run before the signals
    // can be counted.
    QCoreApplication::processEvents();
    ASSERT_EQ(changes.size(), 2);
    const auto rowsOf = [&](int signal) {
        return std::pair(changes[signal][0].toModelIndex().row(),
                         changes[signal][1].toModelIndex().row());
    };
    EXPECT_EQ(rowsOf(0), std::pair(0, 2)); // b.txt, c, d.txt
    EXPECT_EQ(rowsOf(1), std::pair(4, 4)); // f.txt
    // Each change has to reach the last column, or the other cells of a row would keep their old
    // text.
    EXPECT_EQ(changes[0][1].toModelIndex().column(), model->columnCount() - 1);
}

TEST_F(VKLSpaceListModelTest, DataReadsTheEntryAndDragsWriteFileUrls)
{
    const QModelIndex b = rowNamed("b.txt");
    const int size = VKLSpaceListModel::columnOf(VKLSpaceViewColumnId::size);
    const int kind = VKLSpaceListModel::columnOf(VKLSpaceViewColumnId::kind);
    const int tags = VKLSpaceListModel::columnOf(VKLSpaceViewColumnId::tags);
    // An id the list has no column for gives -1, so callers must check before using the result as
    // a column.
    EXPECT_EQ(VKLSpaceListModel::columnOf(VKLSpaceViewColumnId::lastOpened), -1);
    EXPECT_EQ(model->data(b.siblingAtColumn(size)).toString(), "1 B");
    EXPECT_FALSE(model->data(b.siblingAtColumn(kind)).toString().isEmpty());
    EXPECT_EQ(model->data(b.siblingAtColumn(tags)).toString(), "");
    EXPECT_EQ(model->data(rowNamed("c").siblingAtColumn(size)).toString(), "--");
    EXPECT_EQ(model->headerData(size, Qt::Horizontal).toString(), "Size");

    // Three indexes but two rows: b.txt is given by two of its cells and must yield one URL. The
    // caller owns what mimeData returns, hence the unique_ptr.
    std::unique_ptr<QMimeData> mime(model->mimeData({b, b.siblingAtColumn(size), rowNamed("c")}));
    ASSERT_TRUE(mime);
    EXPECT_TRUE(mime->hasFormat("text/uri-list"));
    ASSERT_EQ(mime->urls().size(), 2);
    EXPECT_EQ(mime->urls()[0].toLocalFile(), path("root/b.txt"));
}

} // namespace
