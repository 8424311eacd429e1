/*
 * Pins the launch and menu decisions as plain values: which workspaces to bring back, in what
 * order a tab group is rebuilt, what reopening the program does, and which rows and shortcuts the
 * menus hold. The restore plan is checked through make, with its inputs handed in, and through
 * fromSavedState, which reads the shared data centre and settings, so those are filled before the
 * call. The menu builders learn about a workspace through lambdas that answer for its name.
 */
#include "App/VKLAppMenus.h"
#include "App/VKLHotkeyManager.h"
#include "App/VKLRestorePlan.h"
#include "Core/VKLConf.h"
#include "Core/VKLDataCenter.h"
#include "Support/TarnixTest.h"

namespace {

using Kind = VKLAppMenus::Item::Kind;

class VKLAppStartTest : public tarnix::test::TarnixTest {};

TEST_F(VKLAppStartTest, RestorePlans)
{
    // These names count as existing; saved is passed separately and supplies the fallback. Of the
    // group A, B, C, B is not in the list, so A and C stay together in their order. The fallback
    // appears when no window and no group is left: the first saved name, or Default with
    // createDefault when nothing is saved.
    const QStringList files{"Work", "Play", "Zeta", "alpha", "A", "C"};
    const auto exists = [&](const QString& name) { return files.contains(name); };
    const struct {
        const char* what;
        QStringList names;
        QList<QStringList> tabs;
        QStringList saved;
        QStringList windows;
        QList<QStringList> groups;
        std::optional<QString> fallback;
        bool createDefault;
    } cases[] = {
        {"first launch", {}, {QStringList()}, {}, {}, {}, QStringLiteral("Default"), true},
        {"Zeta and alpha saved", {}, {}, {"alpha", "Zeta"}, {}, {}, QStringLiteral("alpha"), false},
        {"a missing name is skipped", {"Gone", "Work"}, {}, {"Work"}, {"Work"}, {}, {}, false},
        {"a group missing its middle",
         {},
         {{"A", "B", "C"}},
         {"A", "C"},
         {},
         {{"A", "C"}},
         {},
         false},
        {"only missing names",
         {"Gone"},
         {{"Lost"}},
         {"Play"},
         {},
         {},
         QStringLiteral("Play"),
         false},
    };
    for (const auto& c : cases) {
        const auto plan =
            VKLRestorePlan::make(c.names, c.tabs, exists, c.saved, QStringLiteral("Default"));
        EXPECT_EQ(plan.windows, c.windows) << c.what;
        EXPECT_EQ(plan.tabGroups, c.groups) << c.what;
        EXPECT_EQ(plan.fallback, c.fallback) << c.what;
        EXPECT_EQ(plan.createDefault, c.createDefault) << c.what;
    }
}

TEST_F(VKLAppStartTest, RestorePlanReadsTheSavedState)
{
    VKLDataCenter& center = VKLDataCenter::shared();
    makeDir(center.spacePath());
    ASSERT_TRUE(center.saveSpaceData({}, "Zeta"));
    ASSERT_TRUE(center.saveSpaceData({}, "alpha"));
    // Zeta was saved first and also sorts before alpha by character code (90 against 97), so
    // neither the order of saving nor a plain code sort would give this fallback.
    EXPECT_EQ(VKLRestorePlan::fromSavedState().fallback, QStringLiteral("alpha"));
    VKLConf::cachedOpenSpaceTabNames().set({{"Zeta", "gone", "alpha"}});
    const auto plan = VKLRestorePlan::fromSavedState();
    EXPECT_EQ(plan.tabGroups, (QList<QStringList>{{"Zeta", "alpha"}}));
    EXPECT_FALSE(plan.fallback);
}

TEST_F(VKLAppStartTest, TabGroupsAreWalkedFromTheEnd)
{
    // Each step names a tab and its neighbour to the right, which the walk has already passed by
    // then; the last tab has no such neighbour.
    EXPECT_EQ(tabGroupWalk({"A", "B", "C"}),
              (QList<VKLTabGroupStep>{{"C", std::nullopt}, {"B", "C"}, {"A", "B"}}));
    EXPECT_EQ(tabGroupWalk({"A"}), (QList<VKLTabGroupStep>{{"A", std::nullopt}}));
}

TEST_F(VKLAppStartTest, ReopenRule)
{
    // With the first flag false, the second decides between restoring and showing a window, and
    // the third picks the current window over another listed one.
    EXPECT_EQ(reopenAction(true, true, true), VKLReopenAction::Nothing);
    EXPECT_EQ(reopenAction(false, false, false), VKLReopenAction::Restore);
    EXPECT_EQ(reopenAction(false, true, true), VKLReopenAction::ShowCurrent);
    EXPECT_EQ(reopenAction(false, true, false), VKLReopenAction::ShowRegistered);
}

TEST_F(VKLAppStartTest, MenuItemsFollowTheHotkeys)
{
    using VKLAppMenus::keySequence;
    VKLHotkeyManager& manager = VKLHotkeyManager::shared();
    const auto copy = manager.hotkey(VKLActionType::Copy);
    EXPECT_EQ(keySequence(copy), QKeySequence(Qt::CTRL | Qt::Key_C));
    // ⌘ becomes Qt's CTRL and ⌃ becomes META; using all four modifiers at once shows that no two
    // of them fall on the same Qt flag.
    manager.setHotkey(VKLActionType::Copy, VKLHotkey(QStringLiteral("⇧⌥⌃⌘K")));
    EXPECT_EQ(keySequence(manager.hotkey(VKLActionType::Copy)),
              QKeySequence(Qt::SHIFT | Qt::ALT | Qt::META | Qt::CTRL | Qt::Key_K));
    EXPECT_EQ(keySequence(VKLHotkey(QStringLiteral("⌘↑"))), QKeySequence(Qt::CTRL | Qt::Key_Up));
    EXPECT_EQ(keySequence(VKLHotkey(QStringLiteral("⌘,"))), QKeySequence(Qt::CTRL | Qt::Key_Comma));
    EXPECT_TRUE(keySequence(std::nullopt).isEmpty());
    // Modifiers without a key give an empty sequence, the same as having no hotkey.
    EXPECT_TRUE(keySequence(VKLHotkey(QStringLiteral("⌘"))).isEmpty());
    EXPECT_EQ(keySequence(VKLHotkey(QStringLiteral("⇧F5"))), QKeySequence(Qt::SHIFT | Qt::Key_F5));
    EXPECT_EQ(VKLAppMenus::hotkeyRows().size(), 57);
}

TEST_F(VKLAppStartTest, WorkspaceAndDockMenus)
{
    const auto none = [](const QString&) { return std::optional<VKLHotkey>(); };
    const auto empty = VKLAppMenus::workspaceMenu({}, none, std::nullopt);
    QList<Kind> kinds;
    for (const auto& item : empty)
        kinds.append(item.kind);
    EXPECT_EQ(kinds, (QList<Kind>{Kind::Separator, Kind::DeleteWorkspace, Kind::Separator,
                                  Kind::NewWorkspace, Kind::NewWorkspaceTab}));

    const auto menu = VKLAppMenus::workspaceMenu(
        {"Play", "Work"},
        [](const QString& name) {
            return name == "Work" ? std::optional(VKLHotkey(QStringLiteral("⌃1"))) : std::nullopt;
        },
        QStringLiteral("Play"));
    EXPECT_TRUE(menu[0].checked);
    EXPECT_TRUE(menu[0].shortcut.isEmpty());
    EXPECT_FALSE(menu[1].checked);
    EXPECT_EQ(menu[1].shortcut, QKeySequence(Qt::META | Qt::Key_1));

    const auto dock =
        VKLAppMenus::dockMenu({"Play", "Work"}, [](const QString& name) { return name == "Play"; });
    ASSERT_EQ(dock.size(), 3);
    EXPECT_EQ(dock[0].title, QStringLiteral("Work"));
    EXPECT_EQ(dock[1].kind, Kind::Separator);
    // With no closed workspace to list, the separator goes too, so the new-workspace item stands
    // alone.
    const auto allOpen = VKLAppMenus::dockMenu({"Play"}, [](const QString&) { return true; });
    ASSERT_EQ(allOpen.size(), 1);
    EXPECT_EQ(allOpen[0].kind, Kind::NewWorkspace);
}

} // namespace
