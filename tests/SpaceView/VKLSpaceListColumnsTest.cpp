#include "SpaceView/VKLSpaceListColumns.h"

#include "Core/VKLConf.h"
#include "Support/TarnixTest.h"

namespace {

using Id = VKLSpaceViewColumnId;
using Kind = VKLSpaceListColumns::MenuItem::Kind;

class VKLSpaceListColumnsTest : public tarnix::test::TarnixTest {};

QStringList checkedTitles(const std::vector<VKLSpaceListColumns::MenuItem>& menu)
{
    QStringList titles;
    for (const auto& item : menu) {
        if (item.checked)
            titles << item.title;
    }
    return titles;
}

TEST_F(VKLSpaceListColumnsTest, ANewPaneFollowsTheDefault)
{
    EXPECT_EQ(VKLSpaceListColumns::shownColumns(std::nullopt),
              (std::vector<Id>{Id::modified, Id::size, Id::kind}));
    const auto menu = VKLSpaceListColumns::menu(std::nullopt);
    ASSERT_EQ(menu.size(), 8u); // no separator, restore or save while following the default
    EXPECT_EQ(checkedTitles(menu), (QStringList{"Kind", "Size", "Date Modified"}));
}

// Date Modified, Size and Kind in panes from wide to narrow: the name column takes the
// stretch, and keeps half the pane while the data columns can still give way.
TEST_F(VKLSpaceListColumnsTest, TheNameColumnTakesTheStretchAndTheDataColumnsGiveWay)
{
    struct Case {
        double view;
        double name;
        std::vector<double> data;
    };
    const std::vector<double> wanted{124, 80, 124};
    const Case cases[] = {
        {1200, 860, {124, 80, 124}}, // room for all: the name takes the rest
        {600, 300, {107, 74, 107}},  // the data columns give up 40 between them
        {400, 200, {64, 59, 64}},    // a quarter of a 1600 px screen
        {300, 124, {56, 56, 56}},    // all at their minimum: the name keeps its own
    };
    for (const Case& c : cases) {
        const auto fitted = VKLSpaceListColumns::fittedWidths(c.view, wanted);
        EXPECT_GE(fitted.name, c.name) << c.view;
        EXPECT_LE(fitted.name, c.name + 3) << c.view;
        ASSERT_EQ(fitted.data.size(), 3u);
        for (size_t i = 0; i < 3; ++i)
            EXPECT_NEAR(fitted.data[i], c.data[i], 1.0) << c.view << " column " << i;
        if (c.view >= 400) {
            EXPECT_LE(fitted.name + fitted.data[0] + fitted.data[1] + fitted.data[2], c.view - 12)
                << "no horizontal scrolling at " << c.view;
        }
    }
}

TEST_F(VKLSpaceListColumnsTest, TogglingMakesTheListThePanesOwn)
{
    // Tag 5 is "Tags": shown at the right end.
    const auto shown = VKLSpaceListColumns::toggled(std::nullopt, 5);
    ASSERT_TRUE(shown);
    EXPECT_EQ(*shown, (QStringList{"Date Modified", "Size", "Kind", "Tags"}));
    const auto menu = VKLSpaceListColumns::menu(shown);
    ASSERT_EQ(menu.size(), 11u);
    EXPECT_EQ(menu[8].kind, Kind::separator);
    EXPECT_EQ(menu[9].kind, Kind::restoreDefault);
    EXPECT_EQ(menu[10].kind, Kind::saveAsDefault);
    // A shown column hides; a tag outside the menu changes nothing.
    EXPECT_EQ(*VKLSpaceListColumns::toggled(shown, 1),
              (QStringList{"Date Modified", "Kind", "Tags"}));
    EXPECT_FALSE(VKLSpaceListColumns::toggled(shown, 8));
    EXPECT_FALSE(VKLSpaceListColumns::toggled(shown, -1));
}

TEST_F(VKLSpaceListColumnsTest, StoredListsSkipWhatNoColumnShows)
{
    const QStringList own{"Date Last Opened", "Name", "Kind", "kind", "Kind", "Tags"};
    EXPECT_EQ(VKLSpaceListColumns::shownColumns(own), (std::vector<Id>{Id::kind, Id::tags}));
    for (const auto& item : VKLSpaceListColumns::menu(own))
        EXPECT_NE(item.title, "Date Last Opened");
}

TEST_F(VKLSpaceListColumnsTest, SavingWritesTheDefaultForPanesThatFollowIt)
{
    VKLSpaceListColumns::saveAsDefault({"Kind"});
    EXPECT_EQ(VKLConf::spaceviewColumns().value(), QStringList{"Kind"});
    EXPECT_EQ(VKLSpaceListColumns::shownColumns(std::nullopt), std::vector<Id>{Id::kind});
    EXPECT_EQ(VKLSpaceListColumns::shownColumns(QStringList{"Size"}), std::vector<Id>{Id::size});
}

} // namespace
