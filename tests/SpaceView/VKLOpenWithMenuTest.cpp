#include "SpaceView/VKLOpenWithMenu.h"

#include "SpaceViewFakes.h"
#include "Support/InstallFake.h"
#include "Support/RecordingOpenPanel.h"
#include "Support/RecordingProcessRunner.h"
#include "Support/TarnixTest.h"
#include "Vocabulary/VKLMenuDescription.h"

#include <QFile>

namespace {

using namespace tarnix::test;
using Entries = std::vector<VKLFileEntryPtr>;

class VKLOpenWithMenuTest : public TarnixTest {
protected:
    void SetUp() override
    {
        TarnixTest::SetUp();
        writeFile(path("shown/a.txt"));
        writeFile(path("shown/b.png"));
        writeFile(path("shown/c.txt"));
        content.setRoot(VKLFileEntry::make(path("shown"), nullptr, true, false, true), false);
    }

    VKLFileEntryPtr child(const char* name) { return content.root()->childNamed(name); }

    // The "Open With" submenu for the entries.
    VKLMenuDescription submenu(const Entries& entries)
    {
        VKLMenuDescription menu;
        openWith.append(menu, entries);
        EXPECT_EQ(menu.items.size(), 1u);
        return *menu.items.at(0).submenu;
    }

    RecordingContent content;
    FakeCatalog catalog;
    VKLOpenWithMenu openWith{content, catalog};
};

TEST_F(VKLOpenWithMenuTest, TheCommonDefaultComesFirstThenTheOthersByName)
{
    catalog.defaults = {{"text/plain", "gedit.desktop"}};
    catalog.openers = {catalogApp("Zed", "zed.desktop"), catalogApp("gedit", "gedit.desktop", "46"),
                       catalogApp("Atom", "atom.desktop"),
                       catalogApp("gedit", "gedit-old.desktop", "3")};
    EXPECT_EQ(
        menuTitles(submenu({child("a.txt")})),
        (QStringList{"gedit  (46)  (default)", "-", "Atom", "gedit  (3)", "Zed", "-", "Other..."}));
    EXPECT_EQ(openWith.openWithDefaultApp()->identifier, QStringLiteral("gedit.desktop"));
    ASSERT_EQ(openWith.openWithApps().size(), 3u);
    EXPECT_EQ(catalog.askedTypes, (std::vector<VKLCatalogFileType>{{"text/plain", "txt"}}));

    // The first entry with a handler sets it; one that differs ends the common default.
    catalog.defaults = {{"image/png", "viewer.desktop"}};
    catalog.openers = {catalogApp("Viewer", "viewer.desktop"), catalogApp("Atom", "atom.desktop")};
    EXPECT_EQ(menuTitles(submenu({child("a.txt"), child("b.png")}))[0],
              QStringLiteral("Viewer  (default)"));
    EXPECT_EQ(catalog.askedTypes.size(), 2u);
    catalog.defaults = {{"image/png", "viewer.desktop"}, {"text/plain", "atom.desktop"}};
    EXPECT_EQ(menuTitles(submenu({child("a.txt"), child("b.png")})),
              (QStringList{"Atom", "Viewer", "-", "Other..."}));
    EXPECT_FALSE(openWith.openWithDefaultApp());

    // Only the default opens the entries; nothing opens them.
    catalog.openers = {catalogApp("Viewer", "viewer.desktop")};
    EXPECT_EQ(menuTitles(submenu({child("b.png")})),
              (QStringList{"Viewer  (default)", "-", "Other..."}));
    catalog.openers.clear();
    const VKLMenuDescription none = submenu({child("b.png")});
    EXPECT_EQ(menuTitles(none), (QStringList{"<None>", "-", "Other..."}));
    EXPECT_FALSE(none.items[0].triggered);
    EXPECT_FALSE(openWith.openWithDefaultApp());
}

TEST_F(VKLOpenWithMenuTest, AChosenApplicationOpensAllTheMenusEntries)
{
    auto& runner = installFake<RecordingProcessRunner>();
    catalog.defaults = {{"text/plain", "b.desktop"}};
    catalog.openers = {catalogApp("A", "a.desktop"), catalogApp("B", "b.desktop")};
    content.menuSelectedItems = Entries{child("a.txt"), child("c.txt")};
    const VKLMenuDescription menu = submenu(*content.menuSelectedItems);
    menu.items[2].triggered(); // "A"
    openWith.openWithApp(5);   // past the list: the default
    ASSERT_EQ(runner.detached.size(), 2u);
    EXPECT_EQ(runner.detached[0].program, QStringLiteral("/apps/a.desktop"));
    EXPECT_EQ(runner.detached[0].arguments,
              (QStringList{path("shown/a.txt"), path("shown/c.txt")}));
    EXPECT_EQ(runner.detached[1].program, QStringLiteral("/apps/b.desktop"));
}

TEST_F(VKLOpenWithMenuTest, OtherAsksForAnApplicationWithoutWaiting)
{
    auto& panel = installFake<RecordingOpenPanel>();
    auto& runner = installFake<RecordingProcessRunner>();
    openWith.chooseOtherApplication();
    EXPECT_TRUE(panel.requests.empty());

    content.menuSelectedItems = Entries{child("a.txt"), child("b.png"), child("c.txt")};
    openWith.chooseOtherApplication();
    ASSERT_EQ(panel.requests.size(), 1u);
    EXPECT_EQ(panel.requests[0].message,
              QStringLiteral("Choose an application to open the 3 items."));
    EXPECT_EQ(panel.requests[0].prompt, QStringLiteral("Open"));
    EXPECT_FALSE(panel.requests[0].multipleSelection);

    // A folder or a plain document is no application; cancelling opens nothing.
    makeDir(path("Thing.app"));
    panel.answer(QStringList{path("Thing.app")});
    openWith.chooseOtherApplication();
    panel.answer(QStringList{path("shown/a.txt")});
    openWith.chooseOtherApplication();
    panel.answer(std::nullopt);
    EXPECT_TRUE(runner.detached.empty());
    EXPECT_TRUE(catalog.remembered.isEmpty());

    // A desktop entry opens them and is remembered for later menus.
    writeFile(path("viewer.desktop"),
              "[Desktop Entry]\nType=Application\nName=Viewer\nExec=viewer %F\n");
    content.menuSelectedItems = Entries{child("a.txt")};
    openWith.chooseOtherApplication();
    EXPECT_EQ(panel.requests.back().message,
              QStringLiteral("Choose an application to open the document “a.txt”."));
    panel.answer(QStringList{path("viewer.desktop")});
    EXPECT_EQ(catalog.remembered, QStringList{path("viewer.desktop")});
    ASSERT_EQ(runner.detached.size(), 1u);
    EXPECT_EQ(runner.detached[0].program, QStringLiteral("viewer"));
    EXPECT_EQ(runner.detached[0].arguments, QStringList{path("shown/a.txt")});
}

} // namespace
