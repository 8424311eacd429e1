#include "App/VKLHotkeyManager.h"

#include "Core/VKLNotificationNames.h"
#include "Platform/Runtime/KeyCodes.h"
#include "Platform/Runtime/KeyEvent.h"
#include "Platform/Runtime/NotificationCenter.h"
#include "Support/TarnixTest.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

using enum VKLActionType;
using namespace platform::ModifierFlag;

class VKLHotkeyManagerTest : public tarnix::test::TarnixTest {
protected:
    VKLHotkeyManager& manager() { return VKLHotkeyManager::shared(); }

    void writeHotkeyFile(const QByteArray& content) { writeFile(manager().configFile(), content); }

    QJsonArray readHotkeyFile()
    {
        QFile file(manager().configFile());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return QJsonDocument::fromJson(file.readAll()).array();
    }

    static platform::KeyEvent press(const QString& key, quint64 modifiers,
                                    quint16 code = platform::KeyCode::Unknown)
    {
        platform::KeyEvent event;
        event.unshiftedKey = key;
        event.modifierFlags = modifiers;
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
    for (VKLActionType action : VKLAction::allActions())
        defaults += manager().defaultHotkey(action).has_value();
    EXPECT_EQ(defaults, 56);
    EXPECT_EQ(manager().hotkey(SortByTags)->displayString(), QStringLiteral("⌥⌃⌘7"));
    EXPECT_EQ(manager().hotkey(HiddenFiles)->displayString(), QStringLiteral("⇧⌘."));
    EXPECT_FALSE(manager().hotkey(ZoomWindow).has_value());
    EXPECT_EQ(manager().action(press(QStringLiteral("c"), Command)), Copy);
    EXPECT_EQ(manager().action(press(QStringLiteral("."), Shift | Command)), HiddenFiles);
    EXPECT_EQ(manager().action(press({}, Command, platform::KeyCode::Delete)), Trash);
    EXPECT_EQ(manager().action(press({}, Option | Command, platform::KeyCode::Delete)), Remove);
    EXPECT_EQ(manager().action(press({}, Command, platform::KeyCode::UpArrow)), GoEnclosingFolder);
    EXPECT_FALSE(QFile::exists(manager().configFile()));
}

TEST_F(VKLHotkeyManagerTest, DefaultHotkeysAreDistinct)
{
    std::vector<VKLHotkey> seen;
    for (VKLActionType action : VKLAction::allActions()) {
        const auto hotkey = manager().defaultHotkey(action);
        if (!hotkey)
            continue;
        EXPECT_FALSE(hotkey->key.isEmpty()) << VKLAction::identifier(action).toStdString();
        EXPECT_EQ(std::count(seen.begin(), seen.end(), *hotkey), 0)
            << hotkey->displayString().toStdString();
        seen.push_back(*hotkey);
    }
}

TEST_F(VKLHotkeyManagerTest, CustomHotkeysOverrideDefaults)
{
    manager().load();
    // Copy takes Paste's default: the key runs Copy, Paste keeps an unreachable default.
    manager().setHotkey(Copy, VKLHotkey(QStringLiteral("cmd+v")));
    EXPECT_EQ(manager().action(press(QStringLiteral("v"), Command)), Copy);
    EXPECT_EQ(manager().hotkey(Paste)->displayString(), QStringLiteral("⌘V"));
    // Copy's own old default no longer runs anything.
    EXPECT_FALSE(manager().action(press(QStringLiteral("c"), Command)).has_value());

    // Paste moves elsewhere: its old default runs nothing, its new hotkey runs it.
    manager().resetHotkey(Copy);
    manager().setHotkey(Paste, VKLHotkey(QStringLiteral("⌥⌘P")));
    EXPECT_FALSE(manager().action(press(QStringLiteral("v"), Command)).has_value());
    EXPECT_EQ(manager().action(press(QStringLiteral("p"), Option | Command)), Paste);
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
    auto token = platform::NotificationCenter::defaultCenter().observe(
        VKLNotificationName::zu_settings_custom_hotkey_changed, [&](const auto&) {
            ++announced;
            EXPECT_TRUE(QFile::exists(manager().configFile()));
        });
    manager().load();
    manager().setHotkey(StatusBar, VKLHotkey(QStringLiteral("ctrl+option+cmd+/")));
    const QJsonArray saved = readHotkeyFile();
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved[0].toObject().value(QLatin1String("action")).toString(),
              QStringLiteral("com.tessalwick.tarnix.status_bar"));
    EXPECT_EQ(saved[0].toObject().value(QLatin1String("hotkey")).toString(),
              QStringLiteral("⌥⌃⌘/"));

    manager().resetAllHotkeys();
    EXPECT_TRUE(readHotkeyFile().isEmpty());
    EXPECT_TRUE(QFile::exists(manager().configFile()));
    EXPECT_EQ(announced, 2);
}

TEST_F(VKLHotkeyManagerTest, APlusFormFileLoadsAndIsWrittenBackInGlyphForm)
{
    writeHotkeyFile(R"([{"hotkey":"shift+cmd+k","action":"com.tessalwick.tarnix.copy","x":1},)"
                    R"({"action":"com.tessalwick.tarnix.gone","hotkey":"cmd+g"},)"
                    R"({"action":"com.tessalwick.tarnix.status_bar","hotkey":"⌘\/"}])");
    manager().load();
    ASSERT_EQ(manager().customHotkeys().size(), 2u);
    EXPECT_EQ(manager().hotkey(Copy)->displayString(), QStringLiteral("⇧⌘K"));
    EXPECT_EQ(manager().hotkey(StatusBar)->displayString(), QStringLiteral("⌘/"));
    EXPECT_EQ(manager().action(press(QStringLiteral("k"), Shift | Command)), Copy);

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
    for (const QByteArray& damaged :
         {QByteArray("[{\"action\":\"com.tessalwick.tarnix.copy\"}]"),
          QByteArray("[{\"action\":\"com.tessalwick.tarnix.copy\",\"hotkey\":5}]"),
          QByteArray("{\"action\":\"com.tessalwick.tarnix.copy\",\"hotkey\":\"cmd+k\"}"),
          QByteArray("[\"cmd+k\"]"), QByteArray("[{\"act"), QByteArray("")}) {
        const QString aside = manager().configFile() + QStringLiteral(".damaged");
        QFile::remove(aside);
        writeHotkeyFile(damaged);
        manager().load();
        EXPECT_TRUE(manager().customHotkeys().empty()) << damaged.constData();
        EXPECT_EQ(manager().action(press(QStringLiteral("c"), Command)), Copy);
        EXPECT_FALSE(QFile::exists(manager().configFile()));
        QFile kept(aside);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), damaged);
    }
    // The next change writes a fresh file and leaves the damaged one alone.
    manager().setHotkey(Copy, VKLHotkey(QStringLiteral("cmd+k")));
    EXPECT_EQ(readHotkeyFile().size(), 1);
    EXPECT_TRUE(QFile::exists(manager().configFile() + QStringLiteral(".damaged")));
}

} // namespace
