/*
 * Checks how a stored list of action identifiers becomes the rows of the context menu settings and
 * how edits turn back into such a list. The checked rows come first in stored order, and the
 * actions the list lacks follow unchecked. An edit on the rows object returns a new identifier
 * list and leaves the object as it was, while the model on top writes the result to the setting.
 * After a drop or a click on a check box, the model's rows are read once pending events have run.
 */
#include "App/VKLContextMenuRows.h"

#include "App/VKLContextMenuModel.h"
#include "Core/VKLConf.h"
#include "Support/TarnixTest.h"

#include <QAbstractItemModelTester>
#include <QMimeData>

namespace {

QString id(VKLActionType action)
{
    return VKLAction::identifier(action);
}

// Gives the list in the form the setting stores, so expected results compare directly with what an
// edit returns.
QStringList ids(std::initializer_list<VKLActionType> actions)
{
    QStringList list;
    for (VKLActionType action : actions)
        list.append(id(action));
    return list;
}

using A = VKLActionType;
using VKLContextMenuRowsTest = tarnix::test::TarnixTest;

TEST_F(VKLContextMenuRowsTest, DefaultListThenTheFourActionsItLacks)
{
    const VKLContextMenuRows rows(VKLConf::enabledContextMenuItems().value());
    // The 41 checked rows are 11 separators and 30 actions; the four missing actions bring the
    // total to 45. With separators already checked, no further unchecked one is offered.
    ASSERT_EQ(rows.checkedCount(), 41);
    const int separators =
        static_cast<int>(std::count_if(rows.rows().begin(), rows.rows().begin() + 41,
                                       [](const auto& row) { return row.action == A::Separator; }));
    EXPECT_EQ(separators, 11);
    ASSERT_EQ(rows.rows().size(), 45u);
    const std::vector<A> rest{A::CopyFilename, A::MakeAlias, A::InstantSlideShow, A::HiddenFiles};
    for (size_t i = 0; i < rest.size(); ++i)
        EXPECT_EQ(rows.rows()[41 + i].action, rest[i]);
}

TEST_F(VKLContextMenuRowsTest, EmptyListShowsOneUncheckedSeparator)
{
    const VKLContextMenuRows rows({});
    EXPECT_EQ(rows.checkedCount(), 0);
    // Nothing is checked, so the 35 rows are the 34 configurable actions and the one separator on
    // offer.
    EXPECT_EQ(rows.rows().size(), 35u);
    const auto checked = rows.toggled(
        static_cast<int>(std::find_if(rows.rows().begin(), rows.rows().end(),
                                      [](const auto& row) { return row.action == A::Separator; }) -
                         rows.rows().begin()));
    EXPECT_EQ(checked, ids({A::Separator}));
}

TEST_F(VKLContextMenuRowsTest, UncheckingRemovesThatVeryEntry)
{
    const VKLContextMenuRows rows(ids({A::Copy, A::Separator, A::Copy, A::Paste}));
    EXPECT_EQ(rows.checkedCount(), 4);
    // Row 2 is the second Copy. Removal goes by row and not by action, since the same entry may
    // occur twice and the first one has to stay.
    EXPECT_EQ(rows.toggled(2), ids({A::Copy, A::Separator, A::Paste}));
}

TEST_F(VKLContextMenuRowsTest, HiddenIdentifiersNeverShiftRowsAndStay)
{
    const QString unknown = QStringLiteral("com.tessalwick.tarnix.future_action");
    const QString notConfigurable = id(A::GoHome);
    // Rows and stored positions differ here: Copy, Paste and Cut are rows 0, 1 and 2 but stored
    // entries 0, 2 and 4. Each edit has to translate a row into its stored position before it
    // changes the list.
    const QStringList stored{id(A::Copy), unknown, id(A::Paste), notConfigurable, id(A::Cut)};
    const VKLContextMenuRows rows(stored);
    ASSERT_EQ(rows.checkedCount(), 3);
    EXPECT_EQ(rows.rows()[1].action, A::Paste);
    // Unchecking Paste (row 1) removes Paste, not the hidden entry at position 1.
    EXPECT_EQ(rows.toggled(1), (QStringList{id(A::Copy), unknown, notConfigurable, id(A::Cut)}));
    // A separator after the selected Paste goes right after it.
    EXPECT_EQ(rows.withSeparatorAt(rows.separatorPosition({1})),
              (QStringList{id(A::Copy), unknown, id(A::Paste), id(A::Separator), notConfigurable,
                           id(A::Cut)}));
    // Dragging Cut (row 2) above Paste (row 1) keeps the hidden ones where they were.
    EXPECT_EQ(rows.droppedAt({2}, 1),
              (QStringList{id(A::Copy), unknown, id(A::Cut), id(A::Paste), notConfigurable}));
}

TEST_F(VKLContextMenuRowsTest, SeparatorGoesAfterTheFirstSelectedCheckedRow)
{
    const VKLContextMenuRows rows(ids({A::Open, A::Copy, A::Cut, A::Paste, A::Trash, A::Rename}));
    // The lowest selected row counts, whatever the order of the selection: row 2 gives position 3.
    // Without a checked row in the selection, the separator goes to the end of the checked part,
    // position 6.
    EXPECT_EQ(rows.separatorPosition({5, 2}), 3);
    EXPECT_EQ(rows.separatorPosition({}), 6);
    EXPECT_EQ(rows.separatorPosition({30}), 6); // only unchecked rows selected
}

TEST_F(VKLContextMenuRowsTest, DropsReorderCheckedRowsOnly)
{
    const VKLContextMenuRows rows(ids({A::Open, A::Copy, A::Cut, A::Paste}));
    // The target is counted before the dragged rows are taken out: 4 is the end of the checked
    // part, and Open and Cut land there in their own order.
    EXPECT_EQ(rows.droppedAt({0, 2}, 4), ids({A::Copy, A::Paste, A::Open, A::Cut}));
    EXPECT_TRUE(rows.canDrop({0}, 4));
    EXPECT_FALSE(rows.canDrop({0}, 5));  // beyond the checked part
    EXPECT_FALSE(rows.canDrop({10}, 1)); // an unchecked row
    const VKLContextMenuRows separators(ids({A::Separator, A::Copy, A::Separator}));
    EXPECT_EQ(separators.droppedAt({2}, 0), ids({A::Separator, A::Separator, A::Copy}));
}

TEST_F(VKLContextMenuRowsTest, ModelDropsOnlyItsOwnDragsBetweenRows)
{
    VKLConf::enabledContextMenuItems().set(ids({A::Open, A::Copy, A::Cut}));
    VKLContextMenuModel model;
    VKLContextMenuModel other;
    // Qt's tester watches the model's signals for as long as it lives, so the drop below is also
    // checked for consistent row changes.
    QAbstractItemModelTester tester(&model);
    std::unique_ptr<QMimeData> drag(model.mimeData({model.index(2)}));
    EXPECT_EQ(drag->text(), id(A::Cut));
    std::unique_ptr<QMimeData> foreign(other.mimeData({other.index(2)}));
    EXPECT_FALSE(model.canDropMimeData(foreign.get(), Qt::MoveAction, 0, 0, {}));
    // Row and column -1 with a valid parent mean a drop onto a row, not between two rows.
    EXPECT_FALSE(model.canDropMimeData(drag.get(), Qt::MoveAction, -1, -1, model.index(0)));
    ASSERT_TRUE(model.dropMimeData(drag.get(), Qt::MoveAction, 0, 0, {}));
    EXPECT_EQ(VKLConf::enabledContextMenuItems().value(), ids({A::Cut, A::Open, A::Copy}));
    QCoreApplication::processEvents();
    EXPECT_EQ(model.data(model.index(0), VKLContextMenuModel::IdentifierRole), id(A::Cut));
}

TEST_F(VKLContextMenuRowsTest, ModelButtons)
{
    VKLContextMenuModel model;
    model.clearItems();
    EXPECT_TRUE(VKLConf::enabledContextMenuItems().value().isEmpty());
    // Clearing stores an empty list, which is different from storing nothing: without a stored
    // value the default list would apply.
    EXPECT_TRUE(platform::SettingsStore::shared().object(VKLConf::enabledContextMenuItems().key()));
    model.applyFinderStyle();
    EXPECT_EQ(model.rows().checkedCount(), 28);
    EXPECT_EQ(model.rowCount(), 28 + 14);
    EXPECT_EQ(model.rows().rows()[28].action, A::Bookmark);
    model.restoreDefault();
    // Restoring removes the stored value instead of writing the default list into it.
    EXPECT_FALSE(
        platform::SettingsStore::shared().object(VKLConf::enabledContextMenuItems().key()));
    EXPECT_EQ(model.rows().checkedCount(), 41);
    model.setData(model.index(0), Qt::Unchecked, Qt::CheckStateRole);
    QCoreApplication::processEvents();
    EXPECT_EQ(model.rows().checkedCount(), 40);
}

} // namespace
