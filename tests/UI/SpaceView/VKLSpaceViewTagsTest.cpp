// Tags as a pane shows them: a folder's rows come without them and each view reads the tags of
// the rows it draws; a sort by tags orders every row, drawn or not.

#include "Model/EntryTestSupport.h"
#include "SpaceView/VKLSpaceListColumns.h"
#include "SpaceView/VKLSpaceListModel.h"
#include "Support/InstallFake.h"
#include "Support/RecordingAlertPresenter.h"
#include "Support/TarnixTest.h"
#include "UI/SpaceView/RecordingPane.h"
#include "UI/SpaceView/ShowSpaceView.h"
#include "UI/SpaceView/VKLSpaceColumnsView.h"
#include "UI/SpaceView/VKLSpaceIconsView.h"
#include "UI/SpaceView/VKLSpaceListOutlineView.h"
#include "UI/SpaceView/VKLSpaceListView.h"

#include <QHeaderView>
#include <QTest>
#include <algorithm>

namespace {

using Id = VKLSpaceViewColumnId;

// The Tags column's place in the header's menu of columns.
int tagsMenuTag()
{
    const auto& menu = VKLSpaceListColumns::extraColumns();
    return int(std::find(menu.begin(), menu.end(), Id::tags) - menu.begin());
}

class VKLSpaceViewTagsTest : public tarnix::test::TarnixTest {
protected:
    void SetUp() override
    {
        TarnixTest::SetUp();
        tarnix::test::installFake<tarnix::test::RecordingAlertPresenter>();
        // Far more rows than a view of 400 pixels draws; the tagged ones at both ends.
        for (int i = 0; i < 300; ++i)
            writeFile(path(QStringLiteral("root/f%1.txt").arg(i, 3, 10, QChar('0'))), "x");
        for (const auto& [name, tags] :
             {std::pair("a-red.txt", "Red"), std::pair("b-blue.txt", "Blue"),
              std::pair("z-blue.txt", "Blue")}) {
            writeFile(path(QStringLiteral("root/") + name), "x");
            ASSERT_TRUE(tarnix::test::setTagAttribute(path(QStringLiteral("root/") + name), tags));
        }
        // Its tags cannot be read: a row that asks once and then shows none.
        ASSERT_TRUE(tarnix::test::makeLink(path("root/missing"), path("root/a-gone")));
    }
    void TearDown() override
    {
        shown.reset();
        TarnixTest::TearDown();
    }

    // A fresh load of the folder, as a pane makes when it opens it.
    void load()
    {
        root = VKLFileEntry::make(path("root"), nullptr, true, false, true);
        root->sortChildren(Id::name, true, false);
    }

    void show(VKLSpaceView* view) { tarnix::test::showSpaceView(shown, view, root); }

    VKLEntryTags tagsOf(const QString& name) const { return root->childNamed(name)->tags; }
    // Waits until the item's tags are no longer pending.
    bool arrive(const QString& name) const
    {
        return QTest::qWaitFor([&] { return !tagsOf(name).isPending(); });
    }

    tarnix::test::RecordingPane pane;
    VKLFileEntryPtr root;
    std::unique_ptr<VKLSpaceView> shown;
};

} // namespace

TEST_F(VKLSpaceViewTagsTest, EachViewReadsTheTagsOfTheRowsItDraws)
{
    const auto showIn = [&](const char* label, VKLSpaceView* view) {
        SCOPED_TRACE(label);
        load();
        // The listing is ready without the tags.
        EXPECT_TRUE(tagsOf("a-red.txt").isPending());
        show(view);
        EXPECT_TRUE(arrive("a-red.txt"));
        EXPECT_TRUE(arrive("b-blue.txt"));
        EXPECT_TRUE(arrive("f000.txt"));
        // A failed read is an answer too: the row does not ask again and again.
        EXPECT_TRUE(arrive("a-gone"));
        EXPECT_EQ(tagsOf("a-red.txt").value_or({}), QStringList{"Red"});
        EXPECT_EQ(tagsOf("b-blue.txt").value_or({}), QStringList{"Blue"});
        EXPECT_FALSE(tagsOf("f000.txt").has_value()); // no attribute: no tags
        EXPECT_FALSE(tagsOf("a-gone").has_value());
    };

    auto* list = new VKLSpaceListView();
    list->setupOutline(&pane);
    list->toggleColumn(tagsMenuTag());
    showIn("list", list);
    const auto& model = static_cast<const VKLSpaceListModel&>(
        *list->findChild<VKLSpaceListOutlineView*>()->model());
    const QModelIndex red = model.indexOf(*root->childNamed("a-red.txt"));
    EXPECT_EQ(red.siblingAtColumn(VKLSpaceListModel::columnOf(Id::tags)).data().toString(), "Red");

    auto* icons = new VKLSpaceIconsView();
    icons->setupCollection(&pane);
    showIn("icons", icons);

    auto* columns = new VKLSpaceColumnsView();
    columns->setDelegate(&pane);
    showIn("columns", columns);
}

TEST_F(VKLSpaceViewTagsTest, ASortByTagsOrdersTheRowsNeverDrawn)
{
    load();
    auto* list = new VKLSpaceListView();
    list->setupOutline(&pane);
    list->toggleColumn(tagsMenuTag());
    show(list);
    ASSERT_TRUE(arrive("a-red.txt"));
    ASSERT_TRUE(tagsOf("z-blue.txt").isPending()) << "the last row was drawn: show more rows";

    // The Tags column next to the names, where a click reaches it.
    QHeaderView* header = list->outlineView()->header();
    const int tags = VKLSpaceListModel::columnOf(Id::tags);
    header->moveSection(header->visualIndex(tags), 1);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(tags) + 10, header->height() / 2));
    ASSERT_EQ(root->sortColumn, Id::tags);

    const auto& model = static_cast<const VKLSpaceListModel&>(*list->outlineView()->model());
    // Untagged rows ("") keep their order by name, then "Blue", then "Red"; the other way
    // round when descending.
    const auto ends = [&] {
        QStringList order;
        for (int row = 0; row < model.rowCount(); ++row)
            order << model.entryAt(model.index(row, 0))->name;
        return root->sortAscend ? order.mid(order.size() - 3) : order.mid(0, 3);
    };
    QStringList tagged = {"b-blue.txt", "z-blue.txt", "a-red.txt"};
    if (!root->sortAscend)
        std::reverse(tagged.begin(), tagged.end());
    EXPECT_TRUE(QTest::qWaitFor([&] { return ends() == tagged; }))
        << ends().join(' ').toStdString();
    EXPECT_EQ(tagsOf("z-blue.txt").value_or({}), QStringList{"Blue"});
}
