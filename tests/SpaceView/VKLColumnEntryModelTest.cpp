#include "SpaceView/VKLColumnEntryModel.h"

#include "Core/VKLByteFormatter.h"
#include "Core/VKLConf.h"
#include "Model/VKLFileEntryRemovals.h"
#include "Operations/VKLFileOperationSignals.h"
#include "SpaceView/ColumnFixture.h"
#include "Support/QStringPrinter.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

namespace {

class VKLColumnEntryModelTest : public tarnix::test::ColumnFixture {
protected:
    void SetUp() override
    {
        ColumnFixture::SetUp();
        for (int i = 0; i < 10; ++i)
            writeFile(path(QStringLiteral("root/many/%1.txt").arg(i)));
        many = VKLFileEntry::make(path("root/many"), nullptr, true, false, true);
        model.setFolder(many);
    }

    // The model's rows are the folder's children, as the same objects in the same order.
    void expectInStep() { EXPECT_EQ(model.entries(), many->children()); }

    VKLFileEntryPtr many;
    VKLColumnEntryModel model;
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(VKLColumnEntryModelTest, RemovalsAtSeveralRowsKeepTheRowsInStep)
{
    ASSERT_EQ(model.rowCount(), 10);
    const auto& children = many->children();
    const std::vector<VKLFileEntryPtr> going = {children[2], children[5], children[7]};
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    VKLFileEntryRemovals::remove(going);
    model.removeRowsAt({2, 5, 7});
    EXPECT_EQ(removed.count(), 3);
    EXPECT_EQ(reset.count(), 0);
    expectInStep();
}

TEST_F(VKLColumnEntryModelTest, InsertionsLandWhereTheFolderHasThem)
{
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    std::vector<VKLFileEntryPtr> added;
    for (const char* name : {"aa.txt", "zz.txt"}) {
        writeFile(path("root/many/") + name);
        added.push_back(many->addChildForPath(path("root/many/") + name));
        ASSERT_TRUE(added.back());
    }
    model.insertEntries(added);
    EXPECT_EQ(inserted.count(), 2);
    expectInStep();
}

// An update that does not fit the rows (the folder was read again after lost events) compares
// them with the folder: the rows change as runs, never by a reset, which would lose the
// column's selection and scroll.
TEST_F(VKLColumnEntryModelTest, AnUpdateThatDoesNotFitComparesInsteadOfGuessing)
{
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    model.removeRowsAt({3, 12});
    expectInStep();

    // The tree lost a child the model was never told about: the next insertion cannot fit.
    VKLFileEntryRemovals::remove({many->children()[0]});
    writeFile(path("root/many/new.txt"));
    const VKLFileEntryPtr added = many->addChildForPath(path("root/many/new.txt"));
    model.insertEntries({added});
    expectInStep();
    EXPECT_EQ(reset.count(), 0);
    EXPECT_EQ(removed.count(), 1);
    EXPECT_EQ(inserted.count(), 1);
}

TEST_F(VKLColumnEntryModelTest, RefreshChangesOnlyThatEntrysRow)
{
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    const VKLFileEntryPtr fourth = many->children()[4];
    EXPECT_TRUE(model.refreshEntry(fourth.get()));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.first().at(0).toModelIndex().row(), 4);
    EXPECT_EQ(changed.first().at(1).toModelIndex().row(), 4);
    EXPECT_FALSE(model.refreshEntry(root.get()));
    EXPECT_EQ(model.data(model.index(4), Qt::DisplayRole).toString(), fourth->localName());
}

TEST_F(VKLColumnEntryModelTest, ACopysProgressRedrawsOnlyItsTargetsRow)
{
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    const VKLFileEntryPtr target = many->children()[6];
    VKLFileOperationSignals& operations = VKLFileOperationSignals::shared();
    Q_EMIT operations.itemProgress(path("from"), target->path(), 10, 4);
    Q_EMIT operations.itemProgress(path("from"), path("elsewhere"), 10, 4);
    ASSERT_TRUE(changed.wait(1000));
    // Each report reaches the model as an event of its own, in order: deliver the rest.
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.first().at(0).toModelIndex().row(), 6);
}

TEST_F(VKLColumnEntryModelTest, ASizeAsExtraTextForFiles)
{
    VKLConf::columnExtraInfoType().set(2);
    writeFile(path("root/many/0.txt"), QByteArray(2000, 'x'));
    const VKLFileEntryPtr file = many->childNamed("0.txt");
    ASSERT_TRUE(file && file->prepare());
    const QModelIndex row = model.index(model.rowOf(file.get()));
    EXPECT_EQ(row.data(VKLColumnEntryModel::ExtraInfoRole).toString(), fileSizeText(2000));
    VKLConf::columnExtraInfoType().set(0);
    EXPECT_EQ(row.data(VKLColumnEntryModel::ExtraInfoRole).toString(), "");
}

} // namespace
