/*
 * Checks which items a context menu offers for a clicked entry, for the background and for the
 * button request, and what triggering them does. The fixture gives the builder recording and fake
 * collaborators, so a test sets their state, builds a menu and then reads back the recorded
 * commands, the pane's moves or the content. Building a menu also changes the content: a click
 * sets the selection and the menu's own entries and target. Later steps of a test therefore depend
 * on the clicks before them.
 */
#include "SpaceView/VKLContextMenuBuilder.h"

#include "Core/VKLConf.h"
#include "SpaceView/VKLSpaceActionDispatcher.h"
#include "SpaceViewFakes.h"
#include "Support/RecordingUsageReporter.h"
#include "Support/TarnixTest.h"

#include <QTest>

namespace {

using namespace tarnix::test;
using enum VKLActionType;
using Entries = std::vector<VKLFileEntryPtr>;
using Kind = VKLMenuItemDescription::Kind;

// A menu level as short words: "-" a separator, an action's identifier suffix, "Title>" a
// submenu, the title of a command without an action, and the two tag items.
QStringList shape(const VKLMenuDescription& menu)
{
    // Reads one level only: a submenu adds its title but none of its items, so tests that need
    // those go through item(...)->submenu.
    QStringList words;
    for (const VKLMenuItemDescription& item : menu.items) {
        switch (item.kind) {
        case Kind::separator:
            words << "-";
            break;
        case Kind::submenu:
            words << item.title + ">";
            break;
        case Kind::tagColors:
            words << "tag-row";
            break;
        case Kind::tagTips:
            words << "tags...";
            break;
        case Kind::command:
            // The text after the last dot is kept, so an identifier ending in ".copy" gives
            // "copy". A command without an action, such as one that comes from an application's
            // services, has no identifier and is known by its title.
            words << (item.action ? VKLAction::identifier(*item.action).section('.', -1)
                                  : item.title);
            break;
        }
    }
    return words;
}

class VKLContextMenuBuilderTest : public TarnixTest {
protected:
    void SetUp() override
    {
        TarnixTest::SetUp();
        writeFile(path("shown/a.txt"), "a");
        writeFile(path("shown/b.txt"), "b");
        writeFile(path("shown/c.txt"), "c");
        makeDir(path("shown/sub"));
        makeDir(path("shown/sub2"));
        // The expected menus below contain open_in_terminal, so they hold for a configured
        // terminal. The editor is set only later, in the test that looks for its item.
        VKLConf::terminalApp().set(QStringLiteral("xterm"));
        content.setRoot(VKLFileEntry::make(path("shown"), nullptr, true, false, true), false);
        content.setDelegate(&pane);
        // These two directions, in this order, become the titles Right and Down under "Move to".
        pane.moveDirs = {VKLSpaceSquareViewMoveDirection::right,
                         VKLSpaceSquareViewMoveDirection::down};
        const VKLCatalogApp editor = catalogApp("Editor", "editor.desktop");
        catalog.all = {editor};
        catalog.openers = {editor};
        // Services are looked up by the application's identifier. This one ends up as the "New
        // Window" command in a file's menu.
        catalog.servicesByApp[editor.identifier] = {
            {"editor.desktop/new-window", "New Window", "ed"}};
    }

    // Looks the name up anew on each call. Comparisons with selectedItems() and menuSelectTarget
    // count on getting the same entry object back for the same name.
    VKLFileEntryPtr child(const char* name) { return content.root()->childNamed(name); }

    RecordingContent content;
    RecordingPane pane;
    RecordingCommands commands;
    FakeCatalog catalog;
    // The dispatcher and the builder are constructed from the members above them, so the
    // declaration order has to stay: members are built from top to bottom and destroyed in
    // reverse.
    VKLSpaceActionDispatcher dispatcher{content, commands};
    VKLContextMenuBuilder builder{content, dispatcher, commands, catalog};
};

TEST_F(VKLContextMenuBuilderTest, APlainFileGetsTheDefaultEntryMenu)
{
    const auto menu = builder.menuForClick(child("a.txt"));
    ASSERT_TRUE(menu);
    // The whole level is compared in order. Separators are not merged, so the three in a row
    // before "Sort By>" are part of the expected result, and so are the ones at both ends.
    EXPECT_EQ(shape(*menu), (QStringList{"-",
                                         "open",
                                         "Open With>",
                                         "-",
                                         "open_in_terminal",
                                         "-",
                                         "trash",
                                         "remove",
                                         "-",
                                         "getinfo",
                                         "file_hash",
                                         "rename",
                                         "compress",
                                         "quicklook",
                                         "Share>",
                                         "show_in_finder",
                                         "-",
                                         "cut",
                                         "copy",
                                         "copy_path",
                                         "duplicate",
                                         "-",
                                         "-",
                                         "-",
                                         "Sort By>",
                                         "-",
                                         "tag-row",
                                         "tags...",
                                         "-",
                                         "New Window",
                                         "-"}));
    // Nothing was selected before, so the click itself selects the entry and makes it the menu's
    // target.
    EXPECT_EQ(content.selectedItems(), Entries{child("a.txt")});
    EXPECT_EQ(content.menuSelectTarget, child("a.txt"));

    // An editor and a clipboard the commands can paste add their items.
    VKLConf::editorApp().set(QStringLiteral("gedit"));
    commands.pasteable = true;
    // A menu is a description made at the time of the call, so it has to be built again for the
    // two changed settings to show.
    const QStringList words = shape(*builder.menuForClick(child("a.txt")));
    EXPECT_TRUE(words.contains("open_in_editor"));
    EXPECT_TRUE(words.contains("paste"));
}

TEST_F(VKLContextMenuBuilderTest, TheBackgroundGetsTheFolderMenuOfTheShownFolder)
{
    // This selection is here to be passed over: a background click acts on the shown folder, and
    // menuSelectedItems below holds that folder alone, not a.txt.
    content.setSelectedItems({child("a.txt")});
    const auto menu = builder.menuForClick(nullptr);
    ASSERT_TRUE(menu);
    EXPECT_EQ(shape(*menu), (QStringList{"-",
                                         "-",
                                         "open_in_terminal",
                                         "-",
                                         "-",
                                         "getinfo",
                                         "show_in_finder",
                                         "-",
                                         "copy_path",
                                         "-",
                                         "newfolder",
                                         "newfile",
                                         "-",
                                         "bookmark",
                                         "start_path",
                                         "-",
                                         "Sort By>",
                                         "-",
                                         "-",
                                         "-",
                                         "Move to>"}));
    // The title follows the state while the action stays Bookmark. The same item reads "Remove
    // Bookmark" further down, once the folder is a favorite.
    EXPECT_EQ(menu->item("Add Bookmark")->action, Bookmark);
    EXPECT_TRUE(menu->item("Set as Start Path"));
    EXPECT_EQ(pathsOf(*content.menuSelectedItems), QStringList{path("shown")});

    // Hidden files only when listed; the others follow their state.
    VKLConf::enabledContextMenuItems().set(
        {VKLAction::identifier(HiddenFiles), VKLAction::identifier(Bookmark),
         VKLAction::identifier(StartPath), VKLAction::identifier(Copy),
         "com.tessalwick.tarnix.gone"});
    // Both states are switched on before the next build: the favorite is stored under the folder's
    // URL string, the start path is held by the pane.
    VKLConf::toggleFavoriteURL(content.root()->urlString());
    pane.start = path("shown");
    // Five identifiers are enabled but three items come out: Copy is not offered for the
    // background, and the last identifier yields no item. No separators are left around them
    // either.
    EXPECT_EQ(menuTitles(*builder.menuForClick(nullptr)),
              (QStringList{"Show Hidden Files", "Remove Bookmark", "Cancel Start Path"}));

    // An empty list is taken as it is and does not bring the default items back. The result is
    // still a menu, only without items.
    VKLConf::enabledContextMenuItems().set({});
    EXPECT_TRUE(builder.menuForClick(nullptr)->items.empty());
}

TEST_F(VKLContextMenuBuilderTest, ASelectionKeepsItsEntriesAndAClickElsewhereReplacesIt)
{
    content.setSelectedItems({child("a.txt"), child("b.txt"), child("c.txt")});
    // b.txt is part of the selection, so the click leaves all three entries in place and the menu
    // works on them together.
    auto menu = builder.menuForClick(child("b.txt"));
    EXPECT_EQ(content.menuSelectedItems->size(), 3u);
    // The title carries the number of entries. Rename is missing because the menu stands for more
    // than one entry.
    EXPECT_TRUE(menu->item("New Folder with Selection (3 Items)"));
    EXPECT_FALSE(menu->item("Rename"));

    // sub lies outside the selection, so it replaces the three files both as the selection and as
    // the menu's entries.
    menu = builder.menuForClick(child("sub"));
    EXPECT_EQ(content.selectedItems(), Entries{child("sub")});
    EXPECT_EQ(*content.menuSelectedItems, Entries{child("sub")});
    const QStringList words = shape(*menu);
    // A clicked subfolder lacks the new-item and move commands of the background menu, and also
    // open and file_hash, which a.txt gets. It does keep the bookmark command.
    for (const char* absent : {"newfile", "newfolder", "Move to>", "open", "file_hash"})
        EXPECT_FALSE(words.contains(absent)) << absent;
    EXPECT_TRUE(words.contains("bookmark"));

    // Without a shown folder there is no menu.
    VKLSpaceContent empty;
    // Only the content differs from the fixture's builder, so the missing root alone accounts for
    // the empty results.
    VKLContextMenuBuilder bare(empty, dispatcher, commands, catalog);
    EXPECT_FALSE(bare.menuForClick(nullptr));
    EXPECT_FALSE(bare.buildContextMenu(VKLContextMenuBuilder::Request::button));
}

TEST_F(VKLContextMenuBuilderTest, TheActionButtonOffersNewItemsAndMoving)
{
    // A button request has no clicked entry and works from menuSelectedItems, so the test sets
    // them by hand. The list here is present but empty, and the menu still offers a bookmark.
    content.menuSelectedItems = Entries{};
    EXPECT_TRUE(shape(*builder.buildContextMenu(VKLContextMenuBuilder::Request::button))
                    .contains("bookmark"));
    content.menuSelectedItems = Entries{child("a.txt"), child("b.txt")};
    const QStringList words =
        shape(*builder.buildContextMenu(VKLContextMenuBuilder::Request::button));
    // These are offered although files are selected. A menu opened by clicking an entry leaves the
    // new-item and move commands out.
    for (const char* present : {"newfile", "newfolder", "Move to>", "new_folder_with_selection"})
        EXPECT_TRUE(words.contains(present)) << present;
}

TEST_F(VKLContextMenuBuilderTest, SortByFlipsTheCurrentColumnAndKeepsTheDirectionOtherwise)
{
    // The starting state for each click below: Date Modified, descending, folders first. The
    // recording commands do not change it, so the clicks do not build on each other.
    content.root()->sortColumn = VKLSpaceViewColumnId::modified;
    content.root()->sortAscend = false;
    content.root()->sortFoldersOnTop = true;
    const auto menu = builder.menuForClick(nullptr);
    const VKLMenuDescription& sortBy = *menu->item("Sort By")->submenu;
    EXPECT_EQ(menuTitles(sortBy),
              (QStringList{"Folders on Top", "-", "Name", "Kind", "Size", "Date Modified",
                           "Date Added", "Date Created", "Tags", "Dimensions", "Duration"}));
    EXPECT_TRUE(sortBy.item("Folders on Top")->checked);
    EXPECT_TRUE(sortBy.item("Date Modified")->checked);
    EXPECT_FALSE(sortBy.item("Name")->checked);

    sortBy.item("Date Modified")->triggered();
    sortBy.item("Name")->triggered();
    sortBy.item("Folders on Top")->triggered();
    // The title has to match exactly. In lower case it names no column, and no fourth call is
    // recorded.
    builder.sortMenuItemClicked(QStringLiteral("date modified"));
    // Date Modified is the current column, so its direction flips from down to up. Name is a new
    // column and keeps down. Folders on Top keeps column and direction and turns folders-first
    // into mixed.
    EXPECT_EQ(commands.calls,
              (QStringList{"sort Date Modified up folders-first", "sort Name down folders-first",
                           "sort Date Modified down mixed"}));
}

TEST_F(VKLContextMenuBuilderTest, ItemsRunTheirCommandsOnTheMenusEntries)
{
    auto& reporter = installRecordingReporter();
    VKLConf::newfileTemplates().set({QStringLiteral("a.md"), QStringLiteral("b.txt")});
    content.setSelectedItems({child("a.txt"), child("b.txt")});
    // The click on sub replaces the two selected files, so Copy below gets one path, that of sub.
    const auto menu = builder.menuForClick(child("sub"));
    menu->item("Copy")->triggered();
    EXPECT_EQ(commands.calls, QStringList{"copy " + path("shown/sub")});
    // One triggered item makes one usage report, with the action's name as its type.
    ASSERT_EQ(reporter.hits.size(), 1u);
    EXPECT_EQ(reporter.hits[0].params.value("type"), QStringLiteral("Copy"));

    // New File from the button's menu: into the entry the menu was opened on.
    content.menuSelectedItems = Entries{child("a.txt")};
    // menuSelectedItems now holds a.txt, yet the new files below go to sub: the earlier click
    // decides the target, not this list.
    const auto button = builder.buildContextMenu(VKLContextMenuBuilder::Request::button);
    const VKLMenuDescription& newFile = *button->item("New File")->submenu;
    EXPECT_EQ(menuTitles(newFile), (QStringList{"a.md", "b.txt"}));
    EXPECT_FALSE(newFile.items[0].iconName.isEmpty());
    newFile.items[1].triggered();
    // Index 7 is past the two templates. The call still makes a file, under the untitled name.
    builder.newFileMenuItemClicked(7);
    // mid(1) skips the copy recorded above.
    EXPECT_EQ(commands.calls.mid(1),
              (QStringList{"newFile b.txt " + path("shown/sub"),
                           "newFile " + VKLConf::untitledFileName() + " " + path("shown/sub")}));

    const VKLMenuDescription& moveTo = *button->item("Move to")->submenu;
    EXPECT_EQ(menuTitles(moveTo), (QStringList{"Right", "Down"}));
    moveTo.items[1].triggered();
    // Index 9 is past the two directions. Unlike the template index it has no fallback, so Down
    // stays the one recorded move.
    builder.moveViewToClicked(9);
    EXPECT_EQ(pane.movedTo, std::vector{VKLSpaceSquareViewMoveDirection::down});

    // The tag row carries the entries' files; "Tags..." asks for the editor.
    const auto tips = std::find_if(menu->items.begin(), menu->items.end(),
                                   [](const auto& item) { return item.kind == Kind::tagTips; });
    // Must hold before the lines below, which dereference the iterator and step back from it to
    // the tag row.
    ASSERT_NE(tips, menu->items.end());
    EXPECT_EQ(tips->title, QStringLiteral("Tags..."));
    EXPECT_EQ(std::prev(tips)->urls.size(), 1);
}

TEST_F(VKLContextMenuBuilderTest, ClosingTheMenuClearsItsTargetALittleLater)
{
    builder.menuForClick(child("a.txt"));
    builder.menuWillOpen();
    // While the menu is open, a name edit cannot start.
    EXPECT_FALSE(content.canTriggerEditname);
    builder.menuDidClose();
    // Closing does not clear the target at once, so a command that runs right after the close can
    // still read it.
    EXPECT_EQ(content.menuSelectTarget, child("a.txt"));
    // The reset comes later through the event loop, which qWaitFor keeps running for up to two
    // seconds. The target is gone by the time name editing is allowed again.
    EXPECT_TRUE(QTest::qWaitFor([&] { return content.canTriggerEditname; }, 2000));
    EXPECT_FALSE(content.menuSelectTarget);
    // The menu's entries outlive the reset; only the single target is cleared.
    EXPECT_TRUE(content.menuSelectedItems.has_value());
}

} // namespace
