#include "UI/Preferences/VKLHotkeySettingsView.h"

#include "App/VKLHotkeyManager.h"
#include "App/VKLHotkeySettingsModel.h"
#include "Core/VKLConf.h"
#include "Core/VKLDataCenter.h"
#include "Support/Eventually.h"
#include "Support/InstallFake.h"
#include "Support/RecordingShortcutMonitor.h"
#include "Support/TarnixTest.h"
#include "UI/Preferences/VKLHotkeyRecorder.h"

#include <QAction>
#include <QApplication>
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

// A workspace's shortcut works while any other program has the keyboard: a key it refuses says
// why in the recorder, which stays open, and the Return pressed next to confirm is refused in
// turn instead of becoming a key the desktop loses.
TEST_F(VKLHotkeySettingsViewTest, ADesktopWideRowRefusesBareKeysAndSaysWhy)
{
    auto& monitor = tarnix::test::installFake<tarnix::test::RecordingShortcutMonitor>();
    VKLDataCenter::shared().start();
    ASSERT_TRUE(VKLDataCenter::shared().saveSpaceData({}, "Work"));
    VKLHotkeyManager::shared().load();
    const QStringList grabbed = monitor.hotkeys();
    VKLHotkeySettingsView page;
    page.reload();
    page.show();
    QApplication::setActiveWindow(&page);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
    auto* model = page.model();
    const QModelIndex work =
        model->index(0, VKLHotkeySettingsModel::HotkeyColumn, model->index(0, 0));
    ASSERT_EQ(model->index(0, 0, model->index(0, 0)).data(), "Work");
    QTest::mouseClick(page.listView->viewport(), Qt::LeftButton, {},
                      page.listView->visualRect(work).center());
    VKLHotkeyRecorder* recorder = nullptr;
    ASSERT_EVENTUALLY((recorder = page.listView->findChild<VKLHotkeyRecorder*>()) &&
                      recorder->isVisible());

    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* reason;
    } refused[] = {
        {Qt::Key_K, Qt::NoModifier, "Types text"},
        {Qt::Key_Return, Qt::NoModifier, "Desktop-wide"},
        {Qt::Key_Return, Qt::ShiftModifier, "Desktop-wide"},
        {Qt::Key_Tab, Qt::NoModifier, "Desktop-wide"},
        {Qt::Key_Delete, Qt::ControlModifier | Qt::AltModifier, "Kept by the desktop"},
    };
    for (const auto& r : refused) {
        // To the widget with the keyboard, as a keyboard's keys go, and the turn let run that
        // whatever the key set off (an editor's queued closing) has happened.
        QTest::keyClick(QApplication::focusWidget(), r.key, r.modifiers);
        QApplication::processEvents();
        ASSERT_EQ(page.listView->findChild<VKLHotkeyRecorder*>(), recorder) << r.reason;
        ASSERT_TRUE(recorder->isVisible()) << r.reason;
        EXPECT_EQ(QApplication::focusWidget(), recorder) << r.reason;
        EXPECT_TRUE(recorder->text().contains(QLatin1String(r.reason)))
            << recorder->text().toStdString();
    }
    EXPECT_EQ(monitor.hotkeys(), grabbed);
    EXPECT_FALSE(VKLHotkeyManager::shared().workspaceHotkey("Work"));
    EXPECT_FALSE(VKLDataCenter::loadSpaceData(VKLDataCenter::shared().spacePath("Work"))->hotkey);

    // A function key alone suits the whole desktop.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9);
    ASSERT_EVENTUALLY(!page.listView->findChild<VKLHotkeyRecorder*>());
    EXPECT_EQ(monitor.hotkeys(), grabbed + QStringList{"F9"});
    EXPECT_EQ(work.data(), "F9");
}

// Copy given Cut's key in the recorder: Cut's row says who has its key now, with a mark, and its
// revert waits until Copy lets the key go; reverting Copy gives Cut its key back. There is no
// Tab Overview command here, so no row offers it a key; the keys between panes have rows.
TEST_F(VKLHotkeySettingsViewTest, AKeyTakenFromAnotherActionsDefaultShowsItsHolder)
{
    VKLHotkeySettingsView page;
    page.reload();
    page.resize(600, 700);
    page.show();
    QApplication::setActiveWindow(&page);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
    auto* model = page.model();
    const auto cell = [&](const QString& name, int column) {
        for (int g = 0; g < model->rowCount(); ++g) {
            const QModelIndex group = model->index(g, 0);
            for (int r = 0; r < model->rowCount(group); ++r)
                if (model->index(r, 0, group).data().toString() == name)
                    return model->index(r, column, group);
        }
        return QModelIndex();
    };
    EXPECT_FALSE(cell("Tab Overview", 0).isValid());
    EXPECT_EQ(cell("Swap with the Pane Below", VKLHotkeySettingsModel::HotkeyColumn).data(),
              "Alt+Shift+J");
    const auto click = [&](const QModelIndex& index) {
        page.listView->scrollTo(index);
        QTest::mouseClick(page.listView->viewport(), Qt::LeftButton, {},
                          page.listView->visualRect(index).center());
    };
    using M = VKLHotkeySettingsModel;
    click(cell("Copy", M::HotkeyColumn));
    VKLHotkeyRecorder* recorder = nullptr;
    ASSERT_EVENTUALLY((recorder = page.listView->findChild<VKLHotkeyRecorder*>()) &&
                      recorder->isVisible());
    QTest::keyClick(recorder, Qt::Key_X, Qt::ControlModifier);
    ASSERT_EVENTUALLY(!page.listView->findChild<VKLHotkeyRecorder*>());

    const QModelIndex cut = cell("Cut", M::HotkeyColumn);
    EXPECT_EQ(cell("Copy", M::HotkeyColumn).data().toString(), "Ctrl+X");
    EXPECT_EQ(cut.data().toString(), "Taken by Copy");
    EXPECT_EQ(cut.data(M::TakenByRole).toString(), "Copy");
    EXPECT_TRUE(cut.data(Qt::ToolTipRole).toString().contains("Copy"));
    const QModelIndex cutRevert = cell("Cut", M::RevertColumn);
    EXPECT_EQ(cutRevert.data().toString(), "Ctrl+X");
    EXPECT_FALSE(cutRevert.flags() & Qt::ItemIsEnabled);
    click(cutRevert);
    EXPECT_EQ(cell("Cut", M::HotkeyColumn).data().toString(), "Taken by Copy");

    click(cell("Copy", M::RevertColumn));
    ASSERT_EVENTUALLY(cell("Copy", M::HotkeyColumn).data().toString() == "Ctrl+C");
    EXPECT_EQ(cell("Cut", M::HotkeyColumn).data().toString(), "Ctrl+X");
    EXPECT_TRUE(cell("Cut", M::HotkeyColumn).data(M::TakenByRole).toString().isEmpty());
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
