/*
 * Tests the menu of services that applications offer for chosen files, and the menu that shares
 * files by mail. The catalog fake supplies the services, and started programs are recorded.
 * Building the services menu also refills runServices in the order of the items, so an index there
 * belongs to the item at the same place. Sharing works on content.menuSelectedItems, which the
 * test sets by hand for the submenu and buildShareMenu sets from the selection.
 */
#include "SpaceView/VKLShareServicesMenu.h"

#include "Core/VKLConf.h"
#include "SpaceViewFakes.h"
#include "Support/InstallFake.h"
#include "Support/RecordingProcessRunner.h"
#include "Support/TarnixTest.h"
#include "Vocabulary/VKLMenuDescription.h"

namespace {

using namespace tarnix::test;
using Entries = std::vector<VKLFileEntryPtr>;

class VKLShareServicesMenuTest : public TarnixTest {
protected:
    void SetUp() override
    {
        TarnixTest::SetUp();
        writeFile(path("shown/a.txt"));
        writeFile(path("shown/b.txt"));
        makeDir(path("shown/sub"));
        content.setRoot(VKLFileEntry::make(path("shown"), nullptr, true, false, true), false);
    }

    VKLFileEntryPtr child(const char* name) { return content.root()->childNamed(name); }

    // Deals the first count names out to two applications in turn: with 4, one.desktop gets Print
    // and Convert, two.desktop gets Edit and Send. The names are not in alphabetical order, so the
    // menu's sorting shows. Old services are cleared first, and count can be 5 at most, the number
    // of names.
    void giveServices(int count)
    {
        const QStringList names{"Print", "Edit", "Convert", "Send", "Zip"};
        catalog.all = {catalogApp("One", "one.desktop"), catalogApp("Two", "two.desktop")};
        catalog.servicesByApp.clear();
        for (int index = 0; index < count; ++index) {
            const QString app = index % 2 ? "two.desktop" : "one.desktop";
            catalog.servicesByApp[app].push_back(
                {app + "/" + names[index], names[index], "icon-" + app});
        }
    }

    RecordingContent content;
    FakeCatalog catalog;
    VKLShareServicesMenu menus{content, catalog};
};

TEST_F(VKLShareServicesMenuTest, FewServicesStandInlineMoreGoIntoASubmenu)
{
    giveServices(3);
    VKLMenuDescription menu;
    menus.appendServicesMenu(menu, {child("a.txt")});
    // Three services still stand in the menu itself, without icons; a fourth moves them all into a
    // submenu, where they have icons.
    EXPECT_EQ(menuTitles(menu), (QStringList{"Convert", "Edit", "Print"}));
    EXPECT_TRUE(menu.items[0].iconName.isEmpty());
    EXPECT_EQ(menu.items[1].tag, 1);
    EXPECT_EQ(catalog.scans, 1);

    giveServices(4);
    menu = {};
    menus.appendServicesMenu(menu, {child("a.txt")});
    ASSERT_EQ(menuTitles(menu), QStringList{"Services>"});
    EXPECT_EQ(menuTitles(*menu.items[0].submenu),
              (QStringList{"Convert", "Edit", "Print", "Send"}));
    EXPECT_EQ(menu.items[0].submenu->items[3].iconName, QStringLiteral("icon-two.desktop"));
    // The same place as Send in the submenu, after sorting and not as the catalog gave it.
    EXPECT_EQ(menus.runServices()->at(3).id, QStringLiteral("two.desktop/Send"));

    // With a limit of 0 even a single service goes into the submenu.
    VKLConf::serviceMenuExpandMaxCount().set(0);
    giveServices(1);
    menu = {};
    menus.appendServicesMenu(menu, {child("a.txt")});
    EXPECT_EQ(menuTitles(menu), QStringList{"Services>"});

    // Without services there is no empty submenu, and the list left by the menu before is emptied,
    // so the click below finds no service at index 0.
    giveServices(0);
    menu = {};
    menus.appendServicesMenu(menu, {child("a.txt")});
    EXPECT_TRUE(menu.items.empty());
    EXPECT_TRUE(menus.runServices()->empty());
    menus.serviceClicked(0); // out of range: nothing
}

TEST_F(VKLShareServicesMenuTest, EqualTitlesKeepTheIndexOrder)
{
    catalog.all = {catalogApp("One", "one.desktop"), catalogApp("Two", "two.desktop")};
    // two.desktop is filled in first, yet one.desktop leads below, as it does in catalog.all.
    catalog.servicesByApp["two.desktop"] = {{"two.desktop/open", "Open", ""}};
    catalog.servicesByApp["one.desktop"] = {{"one.desktop/open", "Open", ""}};
    VKLMenuDescription menu;
    menus.appendServicesMenu(menu, {child("a.txt")});
    EXPECT_EQ(menus.runServices()->at(0).id, QStringLiteral("one.desktop/open"));
    EXPECT_EQ(menus.runServices()->at(1).id, QStringLiteral("two.desktop/open"));
}

TEST_F(VKLShareServicesMenuTest, FilesAreSharedAsMailAttachments)
{
    auto& runner = installFake<RecordingProcessRunner>();
    VKLMenuDescription menu;
    // A folder cannot be attached to a mail, so no "Share" item is added for it.
    menus.appendShareMenu(menu, {child("sub")});
    EXPECT_TRUE(menu.items.empty());
    menus.appendShareMenu(menu, {child("a.txt"), child("b.txt")});
    ASSERT_EQ(menuTitles(menu), QStringList{"Share>"});
    EXPECT_EQ(menuTitles(*menu.items[0].submenu), QStringList{"Mail"});

    content.menuSelectedItems = Entries{child("a.txt"), child("b.txt")};
    menu.items[0].submenu->items[0].triggered();
    ASSERT_EQ(runner.detached.size(), 1u);
    EXPECT_EQ(runner.detached[0].program, QStringLiteral("xdg-email"));
    EXPECT_EQ(runner.detached[0].arguments,
              (QStringList{"--attach", path("shown/a.txt"), "--attach", path("shown/b.txt")}));

    // The share button's menu: for the selection; nothing for an empty one.
    EXPECT_FALSE(menus.buildShareMenu());
    content.setSelectedItems({child("b.txt")});
    const auto button = menus.buildShareMenu();
    ASSERT_TRUE(button);
    EXPECT_EQ(menuTitles(*button), QStringList{"Mail"});
    // Building the button's menu has replaced a.txt and b.txt, set above, with the selection.
    EXPECT_EQ(*content.menuSelectedItems, Entries{child("b.txt")});
}

} // namespace
