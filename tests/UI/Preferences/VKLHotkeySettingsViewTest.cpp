#include "UI/Preferences/VKLHotkeySettingsView.h"

#include "App/VKLHotkeyManager.h"
#include "App/VKLHotkeySettingsModel.h"
#include "Core/VKLConf.h"
#include "Core/VKLDataCenter.h"
#include "Support/TarnixTest.h"
#include "UI/Preferences/VKLHotkeyRecorder.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>

namespace {

using VKLHotkeySettingsViewTest = tarnix::test::TarnixTest;

TEST_F(VKLHotkeySettingsViewTest, RecorderTakesOneKeyWithCommandOrControl)
{
    VKLHotkeyRecorder recorder;
    QSignalSpy recorded(&recorder, &VKLHotkeyRecorder::recorded);
    QTest::keyClick(&recorder, Qt::Key_K, Qt::AltModifier | Qt::ShiftModifier);
    QTest::keyClick(&recorder, Qt::Key_K);
    EXPECT_EQ(recorded.size(), 0);
    QTest::keyClick(&recorder, Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(recorded.size(), 1);
    EXPECT_EQ(recorded.takeFirst().front().value<std::optional<VKLHotkey>>()->displayString(),
              "⇧⌘K");
    EXPECT_EQ(recorder.text(), "Ctrl+Shift+K"); // as the menus write it; stored as "⇧⌘K"
    QTest::keyClick(&recorder, Qt::Key_Backspace);
    ASSERT_EQ(recorded.size(), 1);
    EXPECT_FALSE(recorded.takeFirst().front().value<std::optional<VKLHotkey>>());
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
