/*
 * Checks the flat item model of the icons view over a real folder. The model shows the root
 * entry's children in the entry's own sort order, so the test changes the disk or the sorting and
 * reads the rows back. Reloads reach the model through its listener, and sorting has to run inside
 * relayout.
 */
#include "SpaceView/VKLSpaceIconsModel.h"

#include "Model/VKLEntryReload.h"
#include "Support/TarnixTest.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QSignalSpy>

namespace {

class VKLSpaceIconsModelTest : public tarnix::test::TarnixTest {};

TEST_F(VKLSpaceIconsModelTest, ItemsAreTheRootsChildrenAndFollowItsChanges)
{
    for (const char* name : {"b.txt", "c.txt", "e.txt"})
        writeFile(path(QString("root/") + name), "x");
    writeFile(path("root/d/inner.txt"), "x");
    const auto root = VKLFileEntry::make(path("root"), nullptr, true, false, true);
    root->sortChildren(VKLSpaceViewColumnId::name, true, false);
    VKLSpaceIconsModel model;
    // Attached before setRoot, so it watches every later change; a signal that breaks Qt's model
    // rules ends the test.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setRoot(root);
    const auto names = [&] {
        QStringList shown;
        for (int row = 0; row < model.rowCount(); ++row)
            shown << model.data(model.index(row, 0)).toString();
        return shown;
    };
    EXPECT_EQ(names(), (QStringList{"b.txt", "c.txt", "d", "e.txt"}));
    EXPECT_FALSE(model.hasChildren(model.index(2, 0))); // nothing expands
    EXPECT_EQ(model.columnCount(), 1);

    writeFile(path("root/a.txt"), "x");
    ASSERT_TRUE(QFile::remove(path("root/c.txt")));
    // lock() gives a temporary owner that lives until the call ends, long enough for the raw
    // pointer passed on.
    VKLEntryReload::run(*root, model.listener().lock().get());
    EXPECT_EQ(names(), (QStringList{"a.txt", "b.txt", "d", "e.txt"}));

    // A persistent index must follow its item: b.txt moves from row 1 to row 2 when the order is
    // reversed.
    const QPersistentModelIndex b = model.index(1, 0);
    QSignalSpy layouts(&model, &QAbstractItemModel::layoutChanged);
    model.relayout([&] { root->sortChildren(VKLSpaceViewColumnId::name, false, false); });
    EXPECT_EQ(layouts.count(), 1);
    EXPECT_EQ(names(), (QStringList{"e.txt", "d", "b.txt", "a.txt"}));
    EXPECT_EQ(b.row(), 2);
}

TEST(VKLSpaceIconsLevelTest, LevelsClampToTheTable)
{
    // Levels run from -2 to 4, so level(9) below gives the size of level 4.
    EXPECT_EQ(VKLSpaceIconsModel::clampedLevel(7), 4);
    EXPECT_EQ(VKLSpaceIconsModel::clampedLevel(-5), -2);
    EXPECT_EQ(VKLSpaceIconsModel::level(0).itemSize, QSizeF(112, 124));
    EXPECT_EQ(VKLSpaceIconsModel::level(0).iconSize, 64);
    EXPECT_EQ(VKLSpaceIconsModel::level(9).iconSize, 512);
}

} // namespace
