#include "UI/Preferences/VKLHotkeySettingsView.h"

#include "App/VKLHotkeyManager.h"
#include "App/VKLHotkeySettingsModel.h"
#include "Core/VKLConf.h"
#include "Core/VKLDataCenter.h"
#include "Support/TarnixTest.h"
#include "UI/Preferences/VKLHotkeyRecorder.h"

#include <QAction>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

namespace {

using VKLHotkeySettingsViewTest = tarnix::test::TarnixTest;

TEST_F(VKLHotkeySettingsViewTest, RecorderTakesAnyKeyTheDesktopLeavesFree)
{
    VKLHotkeyRecorder recorder;
    recorder.show();
    QSignalSpy recorded(&recorder, &VKLHotkeyRecorder::recorded);
    const auto last = [&] {
        const auto hotkey = recorded.takeLast().front().value<std::optional<VKLHotkey>>();
        return hotkey ? hotkey->displayString() : QStringLiteral("(none)");
    };
    // A letter alone types; Super and Ctrl+Alt+Delete are the desktop's.
    QTest::keyClick(&recorder, Qt::Key_K);
    QTest::keyClick(&recorder, Qt::Key_K, Qt::ShiftModifier);
    QTest::keyClick(&recorder, Qt::Key_K, Qt::MetaModifier);
    QTest::keyClick(&recorder, Qt::Key_Delete, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(recorded.size(), 0);
    QTest::keyClick(&recorder, Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(recorded.size(), 1);
    EXPECT_EQ(last(), "⇧⌘K");
    EXPECT_EQ(recorder.text(), "Ctrl+Shift+K"); // as the menus write it; stored as "⇧⌘K"
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* stored;
        const char* shown;
    } keys[] = {
        {Qt::Key_Delete, Qt::NoModifier, "⌦", "Del"},
        {Qt::Key_Backspace, Qt::AltModifier, "⌥⌫", "Alt+Backspace"},
        {Qt::Key_F5, Qt::NoModifier, "F5", "F5"},
        {Qt::Key_F2, Qt::ShiftModifier, "⇧F2", "Shift+F2"},
        {Qt::Key_Left, Qt::AltModifier, "⌥←", "Alt+Left"},
        {Qt::Key_K, Qt::AltModifier | Qt::ShiftModifier, "⇧⌥K", "Alt+Shift+K"},
    };
    for (const auto& k : keys) {
        QTest::keyClick(&recorder, k.key, k.modifiers);
        ASSERT_EQ(recorded.size(), 1) << k.stored;
        EXPECT_EQ(last(), QString::fromUtf8(k.stored));
        EXPECT_EQ(recorder.text(), QString::fromUtf8(k.shown));
    }
    // Clearing is the field's own button, not a key.
    auto* clear = recorder.findChild<QAction*>(QStringLiteral("clearHotkey"));
    ASSERT_TRUE(clear);
    QToolButton* button = nullptr;
    for (QToolButton* each : recorder.findChildren<QToolButton*>())
        if (each->defaultAction() == clear)
            button = each;
    ASSERT_TRUE(button);
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_EQ(recorded.size(), 1);
    EXPECT_EQ(last(), "(none)");
    EXPECT_TRUE(recorder.text().isEmpty());
}

TEST_F(VKLHotkeySettingsViewTest, PageShowsExpandedGroupsAndRestoresAll)
{
    VKLDataCenter::shared().start();
    ASSERT_TRUE(VKLDataCenter::shared().saveSpaceData({}, "Work"));
    VKLHotkeySettingsView page;
    page.reload();
    auto* model = page.model();
    const QModelIndex workspace = model->index(0, 0);
    EXPECT_TRUE(page.listView->isExpanded(workspace));
    EXPECT_EQ(model->index(0, 0, workspace).data(), "Work");

    VKLHotkeyManager::shared().setHotkey(VKLActionType::Cut, VKLHotkey("cmd+k"));
    page.restoreDefaultsButton->click();
    EXPECT_TRUE(VKLHotkeyManager::shared().customHotkeys().empty());
}

// The Go menu's rows leave out Utilities and iCloud Drive, which have nothing to go to here, as
// the menu does; a cloud folder that happens to exist changes nothing.
TEST_F(VKLHotkeySettingsViewTest, GoRowsLeaveOutUtilitiesAndTheCloudDrive)
{
    VKLHotkeySettingsView page;
    const auto goRows = [&] {
        page.reload();
        auto* model = page.model();
        QStringList rows;
        for (int g = 0; g < model->rowCount(); ++g) {
            const QModelIndex group = model->index(g, 0);
            if (group.data().toString() != "Go Menu")
                continue;
            for (int r = 0; r < model->rowCount(group); ++r)
                rows << model->index(r, 0, group).data().toString();
        }
        return rows;
    };
    makeDir(VKLConf::iCloudDrivePath());
    const QStringList rows = goRows();
    EXPECT_TRUE(rows.contains("Home")) << rows.join(',').toStdString();
    EXPECT_FALSE(rows.contains("iCloud Drive")) << rows.join(',').toStdString();
    EXPECT_FALSE(rows.contains("Utilities")) << rows.join(',').toStdString();
}

} // namespace
