/*
 * Checks what the sidebar's context menus offer per kind of row and what their commands change in
 * the stored lists. The fixture builds the commands with hooks that lead the start path, the name
 * editing and the settings into its own members. A test sets the stored lists, rebuilds the
 * places, takes an entry from them and either picks a menu item by its title or calls the command
 * directly. The outcome is read from the stored lists, from those members or from the recorded
 * change signals, so the lists have to be set before the rebuild that makes the entries.
 */
#include "Sidebar/VKLSidebarCommands.h"

#include "Core/VKLSidebarListChanges.h"
#include "Sidebar/VKLBookmarkNameEditor.h"
#include "Sidebar/VKLSidebarSettingsOpener.h"
#include "SidebarFixture.h"
#include "Support/InstallFake.h"
#include "Support/RecordingSystemDesktop.h"
#include "Support/SignalRecorder.h"

namespace {

using namespace tarnix::test;
using Type = VKLTarnixSidebarEntryType;
using L = VKLSidebarListChanges;

// Keeps the tab of each request, an absent one included, so the length of the list also tells how
// often the settings were asked for.
class RecordingSettingsOpener : public VKLSidebarSettingsOpener {
public:
    void showSidebarSettings(std::optional<int> innerTab) override { tabs.push_back(innerTab); }
    std::vector<std::optional<int>> tabs;
};

class VKLSidebarCommandsTest : public SidebarTest {
protected:
    void SetUp() override
    {
        SidebarTest::SetUp();
        // The hooks capture the fixture and read its members when they are called, so a test may
        // change paneStartPath after the commands were built.
        VKLSidebarCommandHooks hooks;
        hooks.startPath = [this] { return paneStartPath; };
        hooks.clearStartPath = [this] { paneStartPath.reset(); };
        hooks.editDisplayName = [this](const VKLTarnixSidebarEntryPtr& entry) {
            edited.push_back(entry->url);
        };
        hooks.settings = &settings;
        commands = std::make_unique<VKLSidebarCommands>(places, hooks);
    }

    // Separators are written as "-", which lets the expected lists check where they stand as well
    // as which items there are.
    static QStringList titles(const VKLMenuDescription& menu)
    {
        QStringList list;
        for (const auto& item : menu.items)
            list << (item.isSeparator() ? QStringLiteral("-") : item.title);
        return list;
    }

    void choose(const VKLMenuDescription& menu, const QString& title)
    {
        // The item points into the menu, which callers pass as a temporary; it lives until
        // choose() returns, long enough for the call. A failed assertion leaves this helper, not
        // the test that called it.
        const auto* item = menu.item(title);
        ASSERT_TRUE(item && item->triggered) << title.toStdString();
        item->triggered();
    }

    std::optional<QString> paneStartPath;
    QStringList edited;
    tarnix::test::SignalRecorder<L> recorder{L::shared(),
                                             {&L::favoriteUrlsChanged, &L::pinHomeUrlsChanged,
                                              &L::sidebarIgnoreLocationsChanged,
                                              &L::pinTagsChanged}};
    // A reference into the recorder, so clearing posted forgets the signals recorded so far.
    QStringList& posted = recorder.emitted;
    RecordingSettingsOpener settings;
    // Declared after settings and paneStartPath and so destroyed before them: the hooks never
    // point at members that are gone.
    std::unique_ptr<VKLSidebarCommands> commands;
};

TEST_F(VKLSidebarCommandsTest, MenusPerKind)
{
    makeDir(home() + "/Work");
    // The second bookmark is a tag. It has no folder for "Properties" or "Show in File Manager",
    // so its menu shows two separators with nothing between them.
    VKLConf::cachedFavoriteUrls().set({fileUrl(home() + "/Work"), "tag:Red"});
    VKLConf::pinHomeUrls().set({fileUrl(home())});
    VKLConf::pinTags().set({"tag:Blue"});
    VKLDataCenter::shared().setFileVolumes({volume("/", "u", true)});
    places.rebuildEntries();
    places.setStartPath(home() + "/Work");

    const QStringList info = {"Properties", "Show in File Manager", "-", "Settings"};
    EXPECT_EQ(titles(commands->menu(entry(Type::bookmark, 0), Type::bookmark)),
              QStringList({"Edit Display Name", "Remove the Bookmark", "-"}) + info);
    EXPECT_EQ(titles(commands->menu(entry(Type::bookmark, 1), Type::bookmark)),
              QStringList({"Edit Display Name", "Remove the Bookmark", "-", "-", "Settings"}));
    EXPECT_EQ(titles(commands->menu(entry(Type::home, 0), Type::home)),
              QStringList({"Remove from Sidebar", "-"}) + info);
    EXPECT_EQ(titles(commands->menu(entry(Type::location, 0), Type::location)),
              QStringList({"Remove from Sidebar", "-"}) + info);
    EXPECT_EQ(titles(commands->menu(entry(Type::tags, 0), Type::tags)),
              QStringList({"Remove from Sidebar", "-", "-", "Settings"}));
    EXPECT_EQ(titles(commands->menu(entry(Type::startpath, 0), Type::startpath)),
              QStringList({"Cancel Start Path", "-"}) + info);
    // Without an entry, as for a click beside the rows, just the separator and "Settings" are
    // left, whether or not a group is known.
    EXPECT_EQ(titles(commands->menu(nullptr, Type::home)), QStringList({"-", "Settings"}));
    EXPECT_EQ(titles(commands->menu(nullptr, std::nullopt)), QStringList({"-", "Settings"}));

    choose(commands->menu(entry(Type::bookmark, 0), Type::bookmark), "Edit Display Name");
    EXPECT_EQ(edited, QStringList({fileUrl(home() + "/Work")}));
    auto& desktop = installFake<RecordingSystemDesktop>();
    choose(commands->menu(entry(Type::home, 0), Type::home), "Properties");
    ASSERT_EQ(desktop.propertiesShown.size(), 1u);
    EXPECT_EQ(desktop.propertiesShown[0].at(0).toLocalFile(), home());
}

TEST_F(VKLSidebarCommandsTest, SettingsTabPerRow)
{
    // Bookmarks and locations share tab 0. A start path, or no group at all, has to reach the
    // opener as "no tab", which is different from tab 0.
    const std::pair<std::optional<Type>, std::optional<int>> rows[] = {
        {Type::home, 1},
        {Type::iCloud, 2},
        {Type::tags, 3},
        {Type::bookmark, 0},
        {Type::location, 0},
        {Type::startpath, std::nullopt},
        {std::nullopt, std::nullopt}};
    for (const auto& [type, tab] : rows) {
        settings.tabs.clear();
        choose(commands->menu(nullptr, type), "Settings");
        ASSERT_EQ(settings.tabs.size(), 1u);
        EXPECT_EQ(settings.tabs[0], tab);
    }
}

TEST_F(VKLSidebarCommandsTest, RemovingTakesTheFirstStoredCopy)
{
    makeDir(home() + "/A");
    makeDir(home() + "/B");
    const QString a = fileUrl(home() + "/A");
    const QString b = fileUrl(home() + "/B");
    // With A, B, A, B stored, row 0 stands for the first A. Taking it out leaves B, A, B, and
    // dropping the repeat gives B, A.
    VKLConf::cachedFavoriteUrls().set({a, b, a, b});
    VKLConf::setFavoriteAlias(a, QStringLiteral("Alpha"));
    VKLConf::pinHomeUrls().set({fileUrl(home()), fileUrl(home())});
    places.rebuildEntries();

    commands->removeBookmark(entry(Type::bookmark, 0));
    // The first A goes, the list is written without repeats: the second A stays.
    EXPECT_EQ(VKLConf::cachedFavoriteUrls().value(), QStringList({b, a}));
    // The alias goes with the removed bookmark although another copy of the same URL is still
    // stored.
    EXPECT_FALSE(VKLConf::cachedFavoriteUrlAlias().value().contains(a));

    commands->removePinned(entry(Type::home, 0));
    EXPECT_EQ(VKLConf::pinHomeUrls().value(), QStringList({fileUrl(home())}));
    // One signal per removal, in the order of the calls. Setting the lists above and dropping the
    // alias added none of the watched signals.
    EXPECT_EQ(posted, recorder.namesOf({&L::favoriteUrlsChanged, &L::pinHomeUrlsChanged}));

    // The lists the places read still hold what was removed; a stale entry finds nothing new.
    VKLConf::cachedFavoriteUrls().set({});
    posted.clear();
    places.rebuildEntries();
    // An entry made by hand stands for a row kept from before the list was emptied. With no stored
    // copy to take out, nothing may be announced.
    commands->removeBookmark(std::make_shared<VKLTarnixSidebarEntry>(Type::bookmark, QIcon(), a));
    EXPECT_TRUE(posted.isEmpty());
}

TEST_F(VKLSidebarCommandsTest, RemovingALocationHidesItsIdentifierOnce)
{
    VKLDataCenter::shared().setFileVolumes({volume(mediaRoot("Stick"), "u-7"), volume("/")});
    places.rebuildEntries();
    const auto stick = entry(Type::location, 0);
    commands->removeLocation(stick);
    EXPECT_EQ(VKLConf::sidebarIgnoreLocations().value(), QStringList({"volume://u-7"}));
    commands->removeLocation(stick);
    EXPECT_EQ(VKLConf::sidebarIgnoreLocations().value(), QStringList({"volume://u-7"}));
    EXPECT_EQ(posted, recorder.namesOf({&L::sidebarIgnoreLocationsChanged}));
}

TEST_F(VKLSidebarCommandsTest, CancelStartPathClearsOnlyTheSameFolder)
{
    makeDir(home() + "/Work");
    places.setStartPath(home() + "/Work");
    // The pane's start path differs from the entry's folder here, so the hook must leave it alone,
    // while the sidebar's own start path row goes in either case.
    paneStartPath = home() + "/Other";
    commands->cancelStartPath(entry(Type::startpath, 0));
    EXPECT_EQ(paneStartPath, home() + "/Other");
    EXPECT_TRUE(places.groups().empty());

    // The first cancel emptied the start path group, so it has to be set again before there is an
    // entry to cancel. This time the pane's path has a trailing slash, which still counts as the
    // same folder.
    places.setStartPath(home() + "/Work");
    paneStartPath = home() + "/Work/";
    commands->cancelStartPath(entry(Type::startpath, 0));
    EXPECT_FALSE(paneStartPath);
    EXPECT_TRUE(places.groups().empty());
}

TEST_F(VKLSidebarCommandsTest, BookmarkNameEditorSaveRules)
{
    makeDir(home() + "/Work");
    const QString url = fileUrl(home() + "/Work");
    VKLBookmarkNameEditor editor(url);
    EXPECT_EQ(editor.pathText(), home() + "/Work");
    EXPECT_EQ(editor.name(), "Work");
    EXPECT_EQ(editor.defaultName(), "Work");

    // Reads the stored aliases anew at each call; a copy taken once would not show what the later
    // saves did.
    const auto stored = [&] { return VKLConf::cachedFavoriteUrlAlias().value(); };
    editor.save("Jobs");
    editor.save("Projects");
    EXPECT_EQ(stored().value(url), "Projects");
    EXPECT_EQ(editor.name(), "Projects");
    // Spaces are a name like any other and are stored untrimmed; an empty name or the default one
    // removes the alias instead.
    editor.save("   ");
    EXPECT_EQ(stored().value(url), "   ");
    editor.save("Work"); // the default name
    EXPECT_FALSE(stored().contains(url));
    // Stores an alias first, so that saving the empty name has something to remove.
    editor.save("X");
    editor.save("");
    EXPECT_FALSE(stored().contains(url));

    // Text that gives no local path, a tag or a malformed URL, is shown as it was passed in.
    EXPECT_EQ(VKLBookmarkNameEditor("tag:Red").pathText(), "tag:Red");
    EXPECT_EQ(VKLBookmarkNameEditor("%zz not a url").pathText(), "%zz not a url");
}

} // namespace
