/*
 * A real copy task of three items is stopped by the gate at its first write, and the tests check
 * the rows the model gives for it in that state. Progress and finish reports reach the model
 * through the shared VKLFileOperationSignals object, so a test can emit them by hand while no byte
 * is copied. Tests that let the copy end open the gate, wait for the tasks and then wait again for
 * the rows to go, since the list may empty only in a later turn of the event loop.
 */
#include "Operations/VKLTaskListModel.h"

#include "OperationTestSupport.h"
#include "Operations/VKLFileOperationSignals.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

namespace tarnix::test {
namespace {

using platform::FileSystem;

// The task list's rows over real tasks, one held at its first chunk.
class VKLTaskListModelTest : public OperationTest {
protected:
    // The sources hold 3, 0 and 5 bytes, which come back as bar maxima of 3, 1 and 5, so another
    // file text changes those numbers too.
    void SetUp() override
    {
        OperationTest::SetUp();
        writeFile(path("src/one/file"), "one");
        writeFile(path("src/two/empty"));
        writeFile(path("src/three"), "three");
        makeDir(path("dst"));
        items = {makeItem(VKLFileOperation::copy, path("src/one"), path("dst/one")),
                 makeItem(VKLFileOperation::copy, path("src/two"), path("dst/two")),
                 makeItem(VKLFileOperation::copy, path("src/three"), path("dst/three"))};
        // Declared after the model, the tester is destroyed before it and so does not outlive what
        // it watches.
        tester = std::make_unique<QAbstractItemModelTester>(
            &model, QAbstractItemModelTester::FailureReportingMode::Warning);
    }

    // The task runs its first copy and holds it before the first byte is written.
    std::shared_ptr<VKLFileOperationTask> startHeld()
    {
        // The hold has to be set before the task starts, or the copy could get past its first
        // write unnoticed.
        gate.hold(FileSystem::Step::write, "/dst/one/file");
        auto task = start(items);
        EXPECT_TRUE(gate.waitUntilReached());
        QCoreApplication::processEvents();
        return task;
    }

    QVariant cell(int row, int role) const { return model.data(model.index(row), role); }

    // The source is left empty, so a row can be found by its target alone.
    static void postProgress(const QString& target, quint64 total, quint64 current)
    {
        Q_EMIT VKLFileOperationSignals::shared().itemProgress(QString(), target, total, current);
    }

    Items items;
    VKLTaskListModel model;
    std::unique_ptr<QAbstractItemModelTester> tester;
};

TEST_F(VKLTaskListModelTest, ListsEveryUnfinishedItemAsAnUnselectableRow)
{
    startHeld();
    model.setActive(true);
    ASSERT_EQ(model.rowCount(), 3);
    EXPECT_EQ(cell(0, Qt::DisplayRole).toString(), "Copying “one”...");
    EXPECT_EQ(cell(2, Qt::DisplayRole).toString(), "Copying “three”...");
    EXPECT_EQ(model.itemAt(1), items[1]);
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(cell(row, VKLTaskListModel::ByteLineRole).toString(), "Preparing...");
        EXPECT_EQ(cell(row, VKLTaskListModel::ProgressValueRole).toULongLong(), 0u);
        EXPECT_FALSE(model.flags(model.index(row)) & Qt::ItemIsSelectable);
        EXPECT_TRUE(model.flags(model.index(row)) & Qt::ItemIsEnabled);
    }
    // No report has come yet, so these maxima are the sizes of the files each item is to copy.
    EXPECT_EQ(cell(0, VKLTaskListModel::ProgressMaximumRole).toULongLong(), 3u);
    // Only an empty file to copy: the bar still has a maximum.
    EXPECT_EQ(cell(1, VKLTaskListModel::ProgressMaximumRole).toULongLong(), 1u);
    EXPECT_EQ(cell(2, VKLTaskListModel::ProgressMaximumRole).toULongLong(), 5u);
}

TEST_F(VKLTaskListModelTest, AProgressReportUpdatesOnlyTheRowWritingToItsPath)
{
    startHeld();
    model.setActive(true);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    const quint64 total = 3'400'000;
    const quint64 current = 1'200'000;

    // Reports of a path no listed item writes: the source, none.
    postProgress(path("src/three"), total, current);
    postProgress(QString(), total, current);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(cell(2, VKLTaskListModel::ByteLineRole).toString(), "Preparing...");

    postProgress(path("dst/three"), total, current);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).value<QModelIndex>().row(), 2);
    // The units are decimal, and the reported total takes the place of the 5 bytes the item was
    // known to have.
    EXPECT_EQ(cell(2, VKLTaskListModel::ByteLineRole).toString(), "1.2 MB/3.4 MB");
    EXPECT_EQ(cell(2, VKLTaskListModel::ProgressMaximumRole).toULongLong(), 3'400'000u);
    EXPECT_EQ(cell(2, VKLTaskListModel::ProgressValueRole).toULongLong(), 1'200'000u);
    EXPECT_EQ(cell(0, VKLTaskListModel::ByteLineRole).toString(), "Preparing...");

    // A report of nothing out of nothing still counts as a report: the text leaves "Preparing..."
    // while the maximum stays at 1.
    postProgress(path("dst/two"), 0, 0);
    EXPECT_EQ(cell(1, VKLTaskListModel::ProgressMaximumRole).toULongLong(), 1u);
    EXPECT_EQ(cell(1, VKLTaskListModel::ByteLineRole).toString(), "0 B/0 B");
}

TEST_F(VKLTaskListModelTest, StoppingARowStopsOnlyItsItemAndShrinksTheListAtOnce)
{
    startHeld();
    model.setActive(true);
    // The item is marked and its row gone by the time the call returns, with the copy still held;
    // the third item moves up to row 1.
    model.stop(1);
    EXPECT_TRUE(items[1]->finished && items[1]->failed);
    EXPECT_FALSE(items[0]->finished || items[2]->finished);
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.itemAt(0), items[0]);
    EXPECT_EQ(model.itemAt(1), items[2]);

    gate.open();
    ASSERT_TRUE(waitForTasks());
    EXPECT_TRUE(QTest::qWaitFor([&] { return model.rowCount() == 0; }));
    // The stopped item leaves no empty folder behind, and both its neighbours are copied.
    EXPECT_EQ(namesIn(path("dst")), QStringList({"one", "three"}));
}

TEST_F(VKLTaskListModelTest, FollowsTheTasksOnlyWhileActiveAndRebuildsOncePerTurn)
{
    startHeld();
    QSignalSpy reloaded(&model, &VKLTaskListModel::reloaded);
    for (int i = 0; i < 3; ++i)
        Q_EMIT VKLFileOperationSignals::shared().taskFinished();
    QCoreApplication::processEvents();
    EXPECT_EQ(reloaded.count(), 0);
    EXPECT_EQ(model.rowCount(), 0);

    model.setActive(true);
    // Switching on rebuilds within the call itself, without a turn of the event loop.
    EXPECT_EQ(reloaded.count(), 1);
    EXPECT_EQ(model.rowCount(), 3);
    // A second task joins at the next rebuild, after the first task's rows.
    writeFile(path("src/four"), "four");
    start({makeItem(VKLFileOperation::copy, path("src/four"), path("dst/four"))});
    EXPECT_EQ(model.rowCount(), 3);
    // Three signals in one turn make one rebuild, so the count goes from 1 to 2 and not to 4.
    for (int i = 0; i < 3; ++i)
        Q_EMIT VKLFileOperationSignals::shared().taskFinished();
    EXPECT_TRUE(QTest::qWaitFor([&] { return reloaded.count() == 2; }));
    // One more turn gives a surplus rebuild the chance to show itself before the count is read
    // again.
    QCoreApplication::processEvents();
    EXPECT_EQ(reloaded.count(), 2);
    // Not exactly four: the small second copy is not the one held and may have finished by now.
    ASSERT_GE(model.rowCount(), 3);
    EXPECT_EQ(model.itemAt(0), items[0]);
    gate.open();
    ASSERT_TRUE(waitForTasks());
    EXPECT_TRUE(QTest::qWaitFor([&] { return model.rowCount() == 0; }));
}

} // namespace
} // namespace tarnix::test
