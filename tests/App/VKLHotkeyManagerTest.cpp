/*
 * Exercises the shared hotkey manager in two suites. The first covers the actions' hotkeys:
 * defaults, the user's own keys, the lookup from a key event to an action, and the JSON file that
 * keeps the changes. The second covers desktop-wide shortcuts, for activating workspaces and for
 * single workspaces, with recording fakes in place of the shortcut monitor and the window opener.
 * Files and records are prepared first, then load reads them, and later calls change the live
 * state and the stored text together, which the tests compare.
 */
#include "App/VKLHotkeyManager.h"

#include "Core/VKLConf.h"
#include "Core/VKLDataCenter.h"
#include "Core/VKLSettingsChanges.h"
#include "Platform/Runtime/KeyCodes.h"
#include "Platform/Runtime/KeyEvent.h"
#include "Support/InstallFake.h"
#include "Support/LogCapture.h"
#include "Support/RecordingShortcutMonitor.h"
#include "Support/RecordingWorkspaceOpener.h"
#include "Support/TarnixTest.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <sys/stat.h>

namespace {

using enum VKLActionType;
using namespace platform::ModifierFlag;

class VKLHotkeyManagerTest : public tarnix::test::TarnixTest {
protected:
    VKLHotkeyManager& manager() { return VKLHotkeyManager::shared(); }

    void writeHotkeyFile(const QByteArray& content) { writeFile(manager().configFile(), content); }

    // Reads the file from disk and not through the manager, so a check sees what was really
    // written. Content that is not a JSON array comes back as an empty array.
    QJsonArray readHotkeyFile()
    {
        QFile file(manager().configFile());
        // A fatal ASSERT cannot be used here, because it returns without a value and this method
        // has to return one.
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return QJsonDocument::fromJson(file.readAll()).array();
    }

    static platform::KeyEvent press(const QString& key, quint64 modifiers,
                                    quint16 code = platform::KeyCode::Unknown)
    {
        platform::KeyEvent event;
        event.unshiftedKey = key;
        event.modifierFlags = modifiers;
        // Without a code, the first character of the key supplies it, so an empty key must come
        // with an explicit code. Keys such as the arrows and Delete are given that way.
        event.keyCode = code == platform::KeyCode::Unknown
                            ? platform::keyCodeForCharacter(key.at(0), false)
                            : code;
        return event;
    }
};

TEST_F(VKLHotkeyManagerTest, WithoutAFileEveryDefaultAppliesAndNoFileIsMade)
{
    manager().load();
    EXPECT_TRUE(manager().customHotkeys().empty());
    int defaults = 0;
    // Adds one for each action that has a default, so a default gained or lost changes the sum
    // below.
    for (VKLActionType action : VKLAction::allActions())
        defaults += manager().defaultHotkey(action).has_value();
    EXPECT_EQ(defaults, 66);
    EXPECT_EQ(manager().hotkey(SortByTags)->displayString(), QStringLiteral("⌥⌘7"));
    // Rename has no key of its own: the desktop's F2 is the one its menu item shows.
    EXPECT_EQ(manager().hotkey(Rename)->displayString(), QStringLiteral("F2"));
    EXPECT_EQ(manager().hotkey(HiddenFiles)->displayString(), QStringLiteral("⇧⌘."));
    EXPECT_FALSE(manager().hotkey(ZoomWindow).has_value());
    EXPECT_EQ(manager().action(press(QStringLiteral("c"), Command)), Copy);
    EXPECT_EQ(manager().action(press(QStringLiteral("."), Shift | Command)), HiddenFiles);
    // These keys produce no character, so the match rests on the key code and the modifiers alone.
    EXPECT_EQ(manager().action(press({}, Command, platform::KeyCode::Delete)), Trash);
    EXPECT_EQ(manager().action(press({}, Shift, platform::KeyCode::ForwardDelete)), Remove);
    EXPECT_EQ(manager().action(press({}, Command, platform::KeyCode::UpArrow)), GoEnclosingFolder);
    // Loading only reads: the file comes into being with the first change.
    EXPECT_FALSE(QFile::exists(manager().configFile()));
}

TEST_F(VKLHotkeyManagerTest, DefaultHotkeysAreDistinct)
{
    std::vector<VKLHotkey> seen;
    for (VKLActionType action : VKLAction::allActions()) {
        // Goes through the further defaults as well as the main one. If two actions shared a key,
        // the lookup could run only one of them.
        for (const VKLHotkey& hotkey : manager().defaultHotkeys(action)) {
            EXPECT_FALSE(hotkey.key.isEmpty()) << VKLAction::identifier(action).toStdString();
            // Counted before the hotkey is added, so it is compared with the earlier ones and not
            // with itself.
            EXPECT_EQ(std::count(seen.begin(), seen.end(), hotkey), 0)
                << hotkey.displayString().toStdString();
            seen.push_back(hotkey);
        }
    }
}

// The keys of the desktop's file managers run the same actions as the program's own, which
// stay the ones the menus show.
TEST_F(VKLHotkeyManagerTest, TheDesktopsKeysAreFurtherDefaults)
{
    namespace Code = platform::KeyCode;
    manager().load();
    // Some actions appear twice, such as GoToLocation with F6 and ⌘L, or HiddenFiles with ⌘H and
    // ⇧⌘., because one key must not push out the other.
    const struct {
        platform::KeyEvent event;
        VKLActionType action;
    } cases[] = {
        {press({}, 0, Code::ForwardDelete), Trash},
        {press({}, 0, platform::keyCodeForFunctionKey(2)), Rename},
        {press({}, 0, Code::F5), RefreshView},
        {press({}, 0, platform::keyCodeForFunctionKey(6)), GoToLocation},
        {press(QStringLiteral("l"), Command), GoToLocation},
        {press({}, 0, platform::keyCodeForFunctionKey(4)), OpenInTerminal},
        {press({}, Option, Code::UpArrow), GoEnclosingFolder},
        {press({}, Option, Code::LeftArrow), GoBack},
        {press({}, Option, Code::RightArrow), GoForward},
        {press({}, 0, Code::Delete), GoBack},
        {press(QStringLiteral("h"), Command), HiddenFiles},
        {press(QStringLiteral("."), Shift | Command), HiddenFiles},
        {press(QStringLiteral("/"), 0), FilterView},
    };
    for (const auto& [event, action] : cases)
        EXPECT_EQ(manager().action(event), action) << VKLAction::identifier(action).toStdString();
    // The lookup accepts several defaults, but hotkey gives a single one for display: ⌘⌫ here,
    // although the forward delete key alone also runs Trash.
    EXPECT_EQ(manager().hotkey(Trash)->displayString(), QStringLiteral("⌘⌫"));
    // A user's own key for Trash retires both defaults.
    manager().setHotkey(Trash, VKLHotkey(QStringLiteral("⌥⌘K")));
    EXPECT_FALSE(manager().action(press({}, 0, Code::ForwardDelete)).has_value());
}

TEST_F(VKLHotkeyManagerTest, CustomHotkeysOverrideDefaults)
{
    manager().load();
    // Copy takes Paste's default: the key runs Copy, and Paste has no hotkey while Copy holds
    // it, so no two items show (and Qt never sees) the same shortcut.
    manager().setHotkey(Copy, VKLHotkey(QStringLiteral("cmd+v")));
    EXPECT_EQ(manager().action(press(QStringLiteral("v"), Command)), Copy);
    EXPECT_EQ(manager().hotkey(Copy)->displayString(), QStringLiteral("⌘V"));
    EXPECT_FALSE(manager().hotkey(Paste));
    // defaultHotkey ignores what the user has set, so it still gives ⌘V while hotkey gives nothing
    // for Paste.
    EXPECT_EQ(manager().defaultHotkey(Paste)->displayString(), QStringLiteral("⌘V"));
    // Copy's own old default no longer runs anything.
    EXPECT_FALSE(manager().action(press(QStringLiteral("c"), Command)).has_value());
    // Let go, the key goes back to Paste.
    manager().resetHotkey(Copy);
    EXPECT_EQ(manager().hotkey(Paste)->displayString(), QStringLiteral("⌘V"));

    // Paste moves elsewhere: its old default runs nothing, its new hotkey runs it.
    manager().setHotkey(Paste, VKLHotkey(QStringLiteral("⌥⌘P")));
    EXPECT_FALSE(manager().action(press(QStringLiteral("v"), Command)).has_value());
    EXPECT_EQ(manager().action(press(QStringLiteral("p"), Option | Command)), Paste);
    // The reset also brought back Copy's own default, which had been out of use while Copy held
    // ⌘V.
    EXPECT_EQ(manager().action(press(QStringLiteral("c"), Command)), Copy);

    // Extra modifiers make another hotkey.
    EXPECT_FALSE(manager().action(press(QStringLiteral("p"), Shift | Option | Command)));
    // A key press the recorder cannot describe yields nothing.
    EXPECT_FALSE(manager().action(press({}, Command, platform::KeyCode::F5)).has_value());
    EXPECT_FALSE(manager().action(platform::KeyEvent{}).has_value());
}

TEST_F(VKLHotkeyManagerTest, ChangesAreSavedInGlyphFormAndAnnounced)
{
    int announced = 0;
    // The settings object is shared and outlives this test, while the lambda refers to a local
    // counter. The context ends the connection when the test returns, and being declared after the
    // counter it is destroyed before it.
    QObject context;
    QObject::connect(&VKLSettingsChanges::shared(), &VKLSettingsChanges::customHotkeysChanged,
                     &context, [&] {
                         ++announced;
                         // The file must already be there when the signal arrives, so a listener
                         // that reads it finds it.
                         EXPECT_TRUE(QFile::exists(manager().configFile()));
                     });
    manager().load();
    manager().setHotkey(StatusBar, VKLHotkey(QStringLiteral("ctrl+option+cmd+/")));
    const QJsonArray saved = readHotkeyFile();
    // Just the changed action is written; the defaults stay out of the file.
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved[0].toObject().value(QLatin1String("action")).toString(),
              QStringLiteral("com.tessalwick.tarnix.status_bar"));
    // The modifiers are put into a fixed order on the way: the text named control first, but the
    // glyph form begins with ⌥ and then ⌃.
    EXPECT_EQ(saved[0].toObject().value(QLatin1String("hotkey")).toString(),
              QStringLiteral("⌥⌃⌘/"));

    manager().resetAllHotkeys();
    EXPECT_TRUE(readHotkeyFile().isEmpty());
    // Resetting everything writes an empty array and keeps the file in place.
    EXPECT_TRUE(QFile::exists(manager().configFile()));
    // One announcement for the change and one for the reset, so load makes none.
    EXPECT_EQ(announced, 2);
}

TEST_F(VKLHotkeyManagerTest, APlusFormFileLoadsAndIsWrittenBackInGlyphForm)
{
    // The entries differ in ways the reader must accept: members in either order, an extra member,
    // and an escaped slash. The action named gone is unknown and is skipped without spoiling the
    // other two.
    writeHotkeyFile(R"([{"hotkey":"shift+cmd+k","action":"com.tessalwick.tarnix.copy","x":1},)"
                    R"({"action":"com.tessalwick.tarnix.gone","hotkey":"cmd+g"},)"
                    R"({"action":"com.tessalwick.tarnix.status_bar","hotkey":"⌘\/"}])");
    manager().load();
    ASSERT_EQ(manager().customHotkeys().size(), 2u);
    EXPECT_EQ(manager().hotkey(Copy)->displayString(), QStringLiteral("⇧⌘K"));
    EXPECT_EQ(manager().hotkey(StatusBar)->displayString(), QStringLiteral("⌘/"));
    EXPECT_EQ(manager().action(press(QStringLiteral("k"), Shift | Command)), Copy);

    // Changing one hotkey rewrites the whole file. That is when the unknown entry disappears and
    // Copy's text turns from shift+cmd+k into ⇧⌘K.
    manager().setHotkey(Cut, VKLHotkey(QStringLiteral("cmd+x")));
    const QJsonArray saved = readHotkeyFile();
    ASSERT_EQ(saved.size(), 3);
    for (const QJsonValue& element : saved) {
        const QJsonObject object = element.toObject();
        EXPECT_NE(object.value(QLatin1String("action")).toString(),
                  QStringLiteral("com.tessalwick.tarnix.gone"));
        if (object.value(QLatin1String("action")).toString().endsWith(QLatin1String(".copy"))) {
            EXPECT_EQ(object.value(QLatin1String("hotkey")).toString(), QStringLiteral("⇧⌘K"));
        }
    }
}

TEST_F(VKLHotkeyManagerTest, AnUndecodableFileIsKeptAsideAndDefaultsApply)
{
    // The six contents fail in different ways: a missing hotkey, a hotkey that is a number, an
    // object instead of an array, an element that is no object, JSON cut short, and an empty file.
    // One bad entry is enough to reject the file as a whole.
    for (const QByteArray& damaged :
         {QByteArray("[{\"action\":\"com.tessalwick.tarnix.copy\"}]"),
          QByteArray("[{\"action\":\"com.tessalwick.tarnix.copy\",\"hotkey\":5}]"),
          QByteArray("{\"action\":\"com.tessalwick.tarnix.copy\",\"hotkey\":\"cmd+k\"}"),
          QByteArray("[\"cmd+k\"]"), QByteArray("[{\"act"), QByteArray("")}) {
        const QString aside = manager().configFile() + QStringLiteral(".damaged");
        // Clears away the copy from the round before, so the file opened below can only come from
        // this round.
        QFile::remove(aside);
        writeHotkeyFile(damaged);
        manager().load();
        EXPECT_TRUE(manager().customHotkeys().empty()) << damaged.constData();
        EXPECT_EQ(manager().action(press(QStringLiteral("c"), Command)), Copy);
        // The damaged file is moved and not copied, so nothing is left under the usual name.
        EXPECT_FALSE(QFile::exists(manager().configFile()));
        QFile kept(aside);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), damaged);
    }
    // A pipe in the file's place is not waited on.
    QFile::remove(manager().configFile());
    // Opening a pipe for reading normally blocks until somebody opens it for writing. Nobody does
    // here, so the test gets past load only if load does not wait.
    ASSERT_EQ(::mkfifo(QFile::encodeName(manager().configFile()).constData(), 0600), 0);
    manager().load();
    EXPECT_TRUE(manager().customHotkeys().empty());
    QFile::remove(manager().configFile());

    // The next change writes a fresh file and leaves the damaged one alone.
    manager().setHotkey(Copy, VKLHotkey(QStringLiteral("cmd+k")));
    EXPECT_EQ(readHotkeyFile().size(), 1);
    EXPECT_TRUE(QFile::exists(manager().configFile() + QStringLiteral(".damaged")));
}

} // namespace

namespace {

using namespace tarnix::test;

// Sets up both fakes and the workspace directory before a test calls load, so the registrations
// and window openings that follow are recorded and touch neither the desktop nor real windows.
class VKLHotkeyManagerShortcutsTest : public tarnix::test::TarnixTest {
protected:
    void SetUp() override
    {
        TarnixTest::SetUp();
        monitor = &installFake<RecordingShortcutMonitor>();
        opener = &installFake<RecordingWorkspaceOpener>();
        // Workspace records are saved into this directory, so it has to exist before the first
        // one.
        makeDir(center().spacePath());
    }

    static VKLHotkeyManager& manager() { return VKLHotkeyManager::shared(); }
    static VKLDataCenter& center() { return VKLDataCenter::shared(); }

    void saveWorkspace(const QString& name, std::optional<QString> hotkey)
    {
        VKLTarnixData data;
        data.hotkey = std::move(hotkey);
        ASSERT_TRUE(center().saveSpaceData(data, name));
    }
    // Reads the record from disk, past whatever the manager remembers. The workspace's file must
    // exist, as the result is used without a check.
    static std::optional<QString> storedHotkey(const QString& name)
    {
        return VKLDataCenter::loadSpaceData(center().spacePath(name))->hotkey;
    }
    int shown(const QString& name) const
    {
        const RecordingWorkspaceWindow* window = opener->window(name);
        // A workspace whose window was never opened counts as shown zero times.
        return window ? window->shown : 0;
    }

    RecordingShortcutMonitor* monitor = nullptr;
    RecordingWorkspaceOpener* opener = nullptr;
};

TEST_F(VKLHotkeyManagerShortcutsTest, LoadRegistersActivateWorkspacesAndTheSavedWorkspaces)
{
    saveWorkspace("Work", "ctrl+alt+1");
    saveWorkspace("Play", std::nullopt);
    saveWorkspace("Odd", "cmd+space"); // no key: no shortcut, the text stays
    manager().load();
    // The activate-workspaces key is registered first, then those of the workspaces. Work's text
    // ctrl+alt+1 comes out as ⌃1: the word alt adds no modifier.
    EXPECT_EQ(monitor->hotkeys(), (QStringList{"⌥⌘W", "⌃1"}));
    EXPECT_EQ(manager().workspaceHotkey("Work")->displayString(), QStringLiteral("⌃1"));
    EXPECT_FALSE(manager().workspaceHotkey("Odd"));
    EXPECT_EQ(storedHotkey("Odd"), QStringLiteral("cmd+space"));

    // A workspace's key opens its window; one whose file went does nothing.
    EXPECT_TRUE(monitor->press("⌃1"));
    EXPECT_EQ(shown("Work"), 1);
    QFile::remove(center().spacePath("Work"));
    monitor->press("⌃1");
    EXPECT_EQ(shown("Work"), 1);
}

TEST_F(VKLHotkeyManagerShortcutsTest, ActivateWorkspacesOpensTheOnlyOneOrShowsTheChooser)
{
    int chooser = 0;
    manager().setWorkspaceChooser([&] { ++chooser; });
    manager().load();
    monitor->press("⌥⌘W");
    // With no workspace saved, the key opens the default one. With exactly one saved it opens that
    // one, and from two on it leaves the choice to the chooser.
    EXPECT_EQ(shown(VKLConf::defaultSpaceName()), 1);
    saveWorkspace("Work", std::nullopt);
    monitor->press("⌥⌘W");
    EXPECT_EQ(shown("Work"), 1);
    saveWorkspace("Play", std::nullopt);
    monitor->press("⌥⌘W");
    EXPECT_EQ(chooser, 1);

    // A new hotkey replaces the registration at once; a reset brings the default back.
    manager().setHotkey(VKLActionType::ActivateWorkspaces, VKLHotkey("ctrl+cmd+space"));
    // This text names no key, so the old registration is given up and nothing takes its place. A
    // workspace shortcut behaves differently: such a text leaves the earlier key registered.
    EXPECT_EQ(monitor->hotkeys(), QStringList{});
    manager().setHotkey(VKLActionType::ActivateWorkspaces, VKLHotkey("ctrl+cmd+k"));
    EXPECT_EQ(monitor->hotkeys(), QStringList{"⌃⌘K"});
    manager().resetHotkey(VKLActionType::ActivateWorkspaces);
    EXPECT_EQ(monitor->hotkeys(), QStringList{"⌥⌘W"});
    EXPECT_TRUE(manager().globalActivateWorkspaces()->isRegistered());
}

TEST_F(VKLHotkeyManagerShortcutsTest, WorkspaceShortcutsAreReplacedMovedAndRemovedWithTheirFiles)
{
    saveWorkspace("Work", "⌃1");
    saveWorkspace("Play", std::nullopt);
    manager().load();

    // Re-registering replaces the old key; persisting writes the text into the file.
    EXPECT_TRUE(manager().registerWorkspaceShortcut("Work", "⌃2", false));
    EXPECT_EQ(monitor->hotkeys(), (QStringList{"⌥⌘W", "⌃2"}));
    // Without persisting, ⌃2 is live but not in the record, and the earlier text ⌃1 has been taken
    // out of it too.
    EXPECT_FALSE(storedHotkey("Work"));
    EXPECT_TRUE(manager().registerWorkspaceShortcut("Play", "⌃3", true));
    EXPECT_EQ(storedHotkey("Play"), QStringLiteral("⌃3"));
    // A text of which no shortcut can be made changes nothing.
    EXPECT_FALSE(manager().registerWorkspaceShortcut("Play", "cmd+space", true));
    EXPECT_EQ(manager().workspaceHotkey("Play")->displayString(), QStringLiteral("⌃3"));

    // The data centre's rename and delete take the shortcut along.
    ASSERT_TRUE(center().renameSpace("Play", "Games"));
    EXPECT_FALSE(manager().workspaceHotkey("Play"));
    // The text moves with the renamed record, and the live key follows: pressing ⌃3 now opens
    // Games.
    EXPECT_EQ(storedHotkey("Games"), QStringLiteral("⌃3"));
    monitor->press("⌃3");
    EXPECT_EQ(shown("Games"), 1);
    center().deleteSpace("Work");
    EXPECT_EQ(monitor->hotkeys(), (QStringList{"⌥⌘W", "⌃3"}));

    // Reset-all keeps the activate-workspaces default and clears every workspace shortcut.
    manager().setHotkey(VKLActionType::ActivateWorkspaces, VKLHotkey("ctrl+cmd+k"));
    manager().resetAllHotkeys();
    EXPECT_EQ(monitor->hotkeys(), QStringList{"⌥⌘W"});
    EXPECT_FALSE(storedHotkey("Games"));
}

TEST_F(VKLHotkeyManagerShortcutsTest, ARefusedKeyKeepsTheEarlierShortcut)
{
    saveWorkspace("Work", "⌃1");
    manager().load();
    // Set after load, so ⌃1 is already registered and only the later attempts are turned down.
    monitor->refused = QStringList{"⌃2", "⌃⌘K"};
    EXPECT_FALSE(manager().registerWorkspaceShortcut("Work", "⌃2", true));
    EXPECT_EQ(manager().workspaceHotkey("Work")->displayString(), QStringLiteral("⌃1"));
    EXPECT_EQ(storedHotkey("Work"), QStringLiteral("⌃1"));
    EXPECT_TRUE(monitor->press("⌃1"));
    EXPECT_EQ(shown("Work"), 1);

    // The same key again shares the grab and never loses the shortcut on the way.
    EXPECT_TRUE(manager().registerWorkspaceShortcut("Work", "⌃1", true));
    EXPECT_EQ(monitor->hotkeys(), (QStringList{"⌥⌘W", "⌃1"}));

    manager().setHotkey(VKLActionType::ActivateWorkspaces, VKLHotkey("ctrl+cmd+k"));
    // The refused ⌃⌘K leaves the earlier grab ⌥⌘W in place, so activating workspaces keeps a
    // working key.
    EXPECT_EQ(monitor->hotkeys(), (QStringList{"⌥⌘W", "⌃1"}));
    EXPECT_TRUE(manager().globalActivateWorkspaces()->isRegistered());
}

TEST_F(VKLHotkeyManagerShortcutsTest, AShortcutRefusedAtStartStaysInItsRecord)
{
    saveWorkspace("Work", "⌃1");
    saveWorkspace("Odd", "cmd+space");
    // Set before load this time, so the key saved with Work fails at the very first registration.
    monitor->refused = QStringList{"⌃1"};
    manager().load();
    EXPECT_FALSE(manager().workspaceHotkey("Work"));
    // workspaceHotkey answers for registered shortcuts, storedWorkspaceHotkey for the text on
    // record. The text survives both a refused key and one that names no key, so a later save does
    // not lose it.
    EXPECT_EQ(manager().storedWorkspaceHotkey("Work"), QStringLiteral("⌃1"));
    EXPECT_EQ(manager().storedWorkspaceHotkey("Odd"), QStringLiteral("cmd+space"));

    // An open window saves its record with the kept text; a rename takes it along.
    auto* window =
        static_cast<RecordingWorkspaceWindow*>(opener->openWorkspaceWindow("Odd", false, false));
    window->savesRecords = true;
    ASSERT_TRUE(center().renameSpace("Work", "Job"));
    EXPECT_EQ(manager().storedWorkspaceHotkey("Job"), QStringLiteral("⌃1"));
    EXPECT_FALSE(manager().storedWorkspaceHotkey("Work"));

    // Registering it later or clearing it replaces the kept text.
    monitor->refused.clear();
    EXPECT_TRUE(manager().registerWorkspaceShortcut("Job", "⌃2", true));
    EXPECT_EQ(storedHotkey("Job"), QStringLiteral("⌃2"));
    manager().unregisterWorkspaceShortcut("Odd");
    // One entry means the window saved its record once, for the clearing; renaming the other
    // workspace did not make it save.
    EXPECT_EQ(window->savedHotkeys, (std::vector<std::optional<QString>>{std::nullopt}));
    EXPECT_FALSE(manager().storedWorkspaceHotkey("Odd"));
}

// A record may hold a key that would take typing from every program (Return alone, a letter
// with Shift): it is not grabbed, one line says why, and the record keeps its text. A function
// key alone is a fine desktop-wide shortcut.
TEST_F(VKLHotkeyManagerShortcutsTest, ABareKeyInARecordIsNotGrabbed)
{
    saveWorkspace("Work", "↩");
    saveWorkspace("Play", "shift+k");
    saveWorkspace("Keys", "F9");
    writeFile(manager().configFile(),
              R"([{"action":"com.tessalwick.tarnix.activate_workspaces","hotkey":"⌫"}])");
    {
        // The capture ends with this block, so it holds what load says and not what the
        // registration attempt further down may add.
        LogCapture log;
        manager().load();
        const QStringList said = log.texts(QStringLiteral("tarnix.hotkeys"));
        // Three lines for three turned-down keys: Work's, Play's and the one for activating
        // workspaces from the hotkey file.
        EXPECT_EQ(said.filter(QStringLiteral("not grabbed")).size(), 3)
            << said.join('\n').toStdString();
        EXPECT_EQ(said.filter(QStringLiteral("\"Work\"")).size(), 1)
            << said.join('\n').toStdString();
    }
    // The turned-down ⌫ does not bring back the default ⌥⌘W: activating workspaces is left without
    // a grab.
    EXPECT_EQ(monitor->hotkeys(), QStringList{"F9"});
    EXPECT_FALSE(manager().workspaceHotkey("Work"));
    EXPECT_EQ(storedHotkey("Work"), QStringLiteral("↩"));
    EXPECT_EQ(manager().storedWorkspaceHotkey("Play"), QStringLiteral("shift+k"));
    // Registering by hand follows the same rule as loading, so the key is turned down here as
    // well.
    EXPECT_FALSE(manager().registerWorkspaceShortcut("Work", "↩", true));
    EXPECT_EQ(monitor->hotkeys(), QStringList{"F9"});
}

TEST_F(VKLHotkeyManagerShortcutsTest, AnOpenWindowSavesItsRecordWithTheRegisteredShortcut)
{
    saveWorkspace("Work", std::nullopt);
    manager().load();
    auto* window =
        static_cast<RecordingWorkspaceWindow*>(opener->openWorkspaceWindow("Work", false, false));
    window->savesRecords = true;
    EXPECT_TRUE(manager().registerWorkspaceShortcut("Work", "⌃4", true));
    manager().unregisterWorkspaceShortcut("Work");
    // The window keeps each hotkey it was asked to save, in order: first the new key, then none
    // after the shortcut was removed.
    EXPECT_EQ(window->savedHotkeys,
              (std::vector<std::optional<QString>>{QStringLiteral("⌃4"), std::nullopt}));
    EXPECT_FALSE(storedHotkey("Work")); // the window wrote it, not the manager

    // A window that does not save leaves it to the file.
    window->savesRecords = false;
    EXPECT_TRUE(manager().registerWorkspaceShortcut("Work", "⌃5", true));
    EXPECT_EQ(storedHotkey("Work"), QStringLiteral("⌃5"));
}

} // namespace
