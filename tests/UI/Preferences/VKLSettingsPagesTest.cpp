/*
 * Works the General, Habit, Sidebar and Context Menu settings pages and the new-file menu, all on
 * one fixture that resets the shell hooks after a case. The usual path is to seed VKLConf, call
 * reload() so that the widgets take up the stored values, operate the controls, and check what
 * reached VKLConf and which change signals went out. Some cases call handlers or emit signals
 * directly, while others show the widgets and send them real mouse and drag events. The includes
 * come in groups ahead of the cases that need them, and the unnamed namespace is reopened after
 * each group, which keeps the fixture and the using declarations in reach.
 */
#include "App/VKLShellHooks.h"
#include "Core/VKLConf.h"
#include "Core/VKLDataCenter.h"
#include "Core/VKLFileChanges.h"
#include "Platform/Runtime/StandardLocations.h"
#include "PreferencesTestSupport.h"
#include "Support/TarnixTest.h"
#include "UI/Preferences/VKLGeneralSettingsView.h"
#include "UI/Preferences/VKLHabitSettingsView.h"
#include "UI/SpaceView/SpaceSquareFixture.h"
#include "UI/SpaceView/VKLSpaceSquareView.h"

#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStyleOptionButton>

namespace {

using tarnix::test::choose;
using tarnix::test::SettingsRecorder;
using S = VKLSettingsChanges;
using tarnix::test::storeHas;

class VKLSettingsPagesTest : public tarnix::test::TarnixTest {
protected:
    // The hooks are shared by the whole process, and a case may store a lambda that holds its own
    // locals by reference. Left in place, it could be called after those locals are gone.
    void TearDown() override
    {
        VKLShellHooks::shared() = {};
        TarnixTest::TearDown();
    }
};

TEST_F(VKLSettingsPagesTest, GeneralPageShowsDefaultsWithoutWriting)
{
    VKLGeneralSettingsView page;
    page.reload();
    // Checked after reload(), so filling the controls with fallback values must not store them.
    EXPECT_TRUE(platform::SettingsStore::shared().keys().isEmpty());
    EXPECT_EQ(page.appearanceButton->currentData(), 0);
    EXPECT_EQ(page.textsizeButton->currentData(), 12);
    EXPECT_EQ(page.iconPreviewSizeButton->currentData(), 32);
    EXPECT_TRUE(page.alwaysPreviewImageVideoFilesButton->isChecked());
    EXPECT_TRUE(page.currentViewBorderButton->isChecked());
    EXPECT_FALSE(page.itemBriefInfoButton->isChecked());
    EXPECT_FALSE(page.bottomStatusbarButton->isChecked());
    EXPECT_EQ(page.columnsViewExtraButton->currentData(), 0);
    EXPECT_EQ(page.layoutButton->currentData(), 0);
    EXPECT_EQ(page.viewButton->currentData(), 2);
    EXPECT_EQ(page.sortButton->currentData(), "Date Modified");
    EXPECT_EQ(page.sortDirectionButton->currentIndex(), 1);
    EXPECT_FALSE(page.sortFoldersOnTop->isChecked());
    // With no folder stored, the button names the home folder.
    EXPECT_EQ(page.directoryButton->text(), platform::realHomeDirectory());
}

TEST_F(VKLSettingsPagesTest, GeneralControlsStoreAndAnnounce)
{
    VKLGeneralSettingsView page;
    page.reload();
    // The order matters: it is the order in which the controls are worked below, and the recorded
    // signals are compared as a sequence. The same list serves for listening and for the expected
    // result.
    const auto announced = {&S::filenameFontsizeChanged,
                            &S::showIconThumbMinSizeChanged,
                            &S::showIconThumbMediaAlwaysChanged,
                            &S::calculateAllSizesChanged,
                            &S::spaceBottomStatusbarVisibleChanged,
                            &S::columnExtraInfoTypeChanged,
                            &S::defaultViewChanged};
    SettingsRecorder recorder(announced);
    choose(*page.textsizeButton, 14);
    EXPECT_EQ(VKLConf::filenameFontsize().value(), 14.0);
    choose(*page.iconPreviewSizeButton, 64);
    EXPECT_EQ(VKLConf::showIconThumbMinSize().value(), 64.0);
    // This box starts checked, so a click turns the setting off; the two boxes clicked below start
    // clear and turn theirs on.
    page.alwaysPreviewImageVideoFilesButton->click();
    EXPECT_FALSE(VKLConf::showIconThumbMediaAlways().value());
    page.calculateAllSizeButton->click();
    EXPECT_TRUE(VKLConf::calculateAllSizes().value());
    page.bottomStatusbarButton->click();
    EXPECT_TRUE(VKLConf::spaceBottomStatusbarVisible().value());
    choose(*page.columnsViewExtraButton, 2);
    EXPECT_EQ(VKLConf::columnExtraInfoType().value(), 2);
    choose(*page.viewButton, 3);
    EXPECT_EQ(VKLConf::defaultView().value(), 3);
    EXPECT_EQ(recorder.emitted, SettingsRecorder::namesOf(announced));

    // These are read where they are used: stored, never announced.
    recorder.emitted.clear();
    choose(*page.layoutButton, 7);
    choose(*page.sortButton, QStringLiteral("Size"));
    choose(*page.sortDirectionButton, 0);
    page.sortFoldersOnTop->click();
    EXPECT_EQ(VKLConf::defaultLayout().value(), 7);
    EXPECT_EQ(VKLConf::defaultSortColumn().value(), "Size");
    EXPECT_TRUE(VKLConf::defaultSortAscend().value());
    EXPECT_TRUE(VKLConf::defaultSortFoldersOntop().value());
    EXPECT_TRUE(recorder.emitted.isEmpty());

    // Called directly with a path, so no folder panel has to open. The full path is expected in
    // the tool tip as well as in the setting.
    page.directoryChosen(path("elsewhere"));
    EXPECT_EQ(VKLConf::defaultDirectory().value(), path("elsewhere"));
    EXPECT_EQ(page.directoryButton->toolTip(), path("elsewhere"));
}

TEST_F(VKLSettingsPagesTest, GeneralPageFollowsTheStatusBarAndUnknownSortColumns)
{
    VKLGeneralSettingsView page;
    page.reload();
    VKLConf::spaceBottomStatusbarVisible().set(true);
    // The signal is emitted by hand after the setting is written, and the page must follow it with
    // no reload().
    Q_EMIT VKLSettingsChanges::shared().spaceBottomStatusbarVisibleChanged();
    EXPECT_TRUE(page.bottomStatusbarButton->isChecked());
    choose(*page.sortButton, QStringLiteral("Kind"));
    // A stored column that the pop-up does not offer leaves the selection where it was: "Kind"
    // stays chosen although the setting now says something else.
    VKLConf::defaultSortColumn().set(QStringLiteral("No Such Column"));
    page.reload();
    EXPECT_EQ(page.sortButton->currentData(), "Kind");
}

// A click on the General page's status bar box reaches a pane that is open in a window: its
// bottom bar comes, and goes with the next click.
TEST_F(VKLSettingsPagesTest, TheStatusBarBoxShowsAndHidesTheBarOfAnOpenPane)
{
    makeDir(path("shown"));
    // Declared before the pane, so it is destroyed after it and the pane's delegate pointer stays
    // valid for the pane's whole life.
    tarnix::test::RecordingWindow window;
    VKLSpaceSquareView pane(path("shown"), false);
    pane.setSquareDelegate(&window);
    pane.resize(600, 400);
    pane.switchViewType(VKLSpaceViewType::list);
    pane.show();
    // The list view gets its folder through the event loop. The case goes on once the view shows
    // the pane's own root in the normal state, so the bar is not judged on a view that is still
    // loading.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return pane.contentView()->root() == pane.root() &&
               pane.contentView()->spaceStatus() == VKLSpaceStatus::normal;
    }));
    // The starting state has to be hidden, or the first click would prove nothing.
    ASSERT_FALSE(pane.contentView()->bottomStatusVisible());

    VKLGeneralSettingsView page;
    page.reload();
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    QCheckBox* box = page.bottomStatusbarButton;
    // A check box takes clicks on its indicator and label, not on the whole widget, so the middle
    // of a wide box could miss. The style is asked where the indicator lies and its centre is
    // clicked.
    QStyleOptionButton option;
    option.initFrom(box);
    const QPoint indicator =
        box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box).center();
    QTest::mouseClick(box, Qt::LeftButton, {}, indicator);
    // Waiting rather than checking at once leaves the pane time to react to the setting through
    // the event loop.
    EXPECT_TRUE(QTest::qWaitFor([&] { return pane.contentView()->bottomStatusVisible(); }));
    QTest::mouseClick(box, Qt::LeftButton, {}, indicator);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !pane.contentView()->bottomStatusVisible(); }));
}

TEST_F(VKLSettingsPagesTest, HabitPageShowsDefaultsWithoutWriting)
{
    VKLHabitSettingsView page;
    page.reload();
    EXPECT_TRUE(platform::SettingsStore::shared().keys().isEmpty());
    EXPECT_TRUE(page.enterRenameButton->isChecked());
    EXPECT_FALSE(page.enterOpenButton->isChecked());
    EXPECT_EQ(page.hoverToExpandPathButton->currentData(), 1);
    EXPECT_EQ(page.actionTargetButton->currentData(), 1);
    // The label is streamed into the failure message, since a bare check in a loop would not say
    // which box was off.
    for (QCheckBox* on :
         {page.markCuttingFilesButton, page.escDeselectButton, page.soundEffectButton,
          page.statusbarWorkspaceButton, page.statusbarAppButton, page.showWorkspaceHereButton})
        EXPECT_TRUE(on->isChecked()) << on->text().toStdString();
    EXPECT_FALSE(page.keepHiddenVisibleButton->isChecked());
    EXPECT_FALSE(page.doubleClickBlankButton->isChecked());
}

TEST_F(VKLSettingsPagesTest, HabitControlsStoreAndTriggerTheirFollowUps)
{
    int reviews = 0;
    // Counts calls through a reference to a local, which is why TearDown has to reset the hooks.
    VKLShellHooks::shared().checkUpdateAndRequestReview = [&] { ++reviews; };
    // A stored value that belongs to neither radio button must leave both clear, not fall back to
    // one of them.
    VKLConf::pressEnterKey().set(5);
    VKLHabitSettingsView page;
    page.reload();
    EXPECT_FALSE(page.enterRenameButton->isChecked());
    EXPECT_FALSE(page.enterOpenButton->isChecked());
    // Two clicks in a row: the second cannot uncheck a radio button but still counts as a click.
    // The setting ends at 1, the button stays checked and the hook has run twice.
    page.enterOpenButton->click();
    page.enterOpenButton->click();
    EXPECT_EQ(VKLConf::pressEnterKey().value(), 1);
    EXPECT_TRUE(page.enterOpenButton->isChecked());
    EXPECT_EQ(reviews, 2);

    // Listens to the two status bar signals alone. The click on the hidden files box is checked
    // through its setting, and it must not set off either of these.
    SettingsRecorder recorder({&S::workspaceStatusbarEntryChanged, &S::appStatusbarEntryChanged});
    page.statusbarWorkspaceButton->click();
    page.statusbarAppButton->click();
    page.keepHiddenVisibleButton->click();
    EXPECT_EQ(recorder.emitted, SettingsRecorder::namesOf({&S::workspaceStatusbarEntryChanged,
                                                           &S::appStatusbarEntryChanged}));
    EXPECT_FALSE(VKLConf::workspaceStatusbarEntry().value());
    EXPECT_TRUE(VKLConf::keepHiddenVisible().value());

    page.doubleClickBlankButton->click();
    // Read from the raw store to pin the stored type as well as the value: the checked box is kept
    // as the 64-bit integer 1, an action number and not a boolean.
    EXPECT_EQ(platform::SettingsStore::shared().object(VKLConf::doubleClickBlankAction().key()),
              QVariant(qlonglong(1)));
    choose(*page.actionTargetButton, 0);
    EXPECT_EQ(VKLConf::actionTarget().value(), 0);
}

TEST_F(VKLSettingsPagesTest, CutMarkSwitchAnnouncesTheCutFiles)
{
    VKLDataCenter::shared().updateCuttingFiles({path("a")});
    // Created after the cut list is filled, so signals from that step are not counted. One cut
    // file then means one announcement.
    QSignalSpy announced(&VKLFileChanges::shared(), &VKLFileChanges::entryChanged);
    VKLHabitSettingsView page;
    page.reload();
    page.markCuttingFilesButton->click();
    EXPECT_FALSE(VKLConf::markCuttingFiles().value());
    EXPECT_EQ(announced.count(), 1);
}

} // namespace

#include "Core/VKLNewFileTemplates.h"
#include "UI/Preferences/VKLNewFileMenu.h"

#include <QMenu>
#include <QSignalSpy>

namespace {

TEST_F(VKLSettingsPagesTest, NewFileMenuIsRebuiltWhenItOpens)
{
    VKLNewFileToolbarItem item;
    QSignalSpy chosen(&item, &VKLNewFileToolbarItem::templateChosen);
    VKLNewFileTemplates::storeTemplates({"a.txt", "R&D $date(yyyy).md"});
    // Emitting the signal by hand fills the menu without opening a pop-up, which would need a user
    // to close it.
    Q_EMIT item.menu()->aboutToShow();
    ASSERT_EQ(item.menu()->actions().size(), 2);
    // Qt menus read a single ampersand as the mark of a shortcut letter, so it is doubled to show
    // as one. The date placeholder stays unexpanded in the menu.
    EXPECT_EQ(item.menu()->actions().at(1)->text(), "R&&D $date(yyyy).md");
    item.menu()->actions().at(1)->trigger();
    ASSERT_EQ(chosen.size(), 1);
    // The signal carries the template's position in the stored list, not its text: the second
    // action gives 1.
    EXPECT_EQ(chosen.front().front().toInt(), 1);
    // Opening the menu with no templates must drop the two old actions, not just add nothing.
    VKLNewFileTemplates::storeTemplates({});
    Q_EMIT item.menu()->aboutToShow();
    EXPECT_TRUE(item.menu()->actions().isEmpty());
}

} // namespace

#include "Support/InstallFake.h"
#include "Support/RecordingOpenPanel.h"
#include "UI/Preferences/VKLSidebarSettingsView.h"

#include <QApplication>
#include <QDropEvent>
#include <QListView>
#include <QMimeData>
#include <QTabWidget>

namespace {

TEST_F(VKLSettingsPagesTest, SidebarLocationsBoxAndInnerTabs)
{
    VKLConf::sidebarShowLocations().set(true);
    // Locations are on but one of them is ignored, and that combination is what the mixed state
    // stands for.
    VKLConf::sidebarIgnoreLocations().set({"/media/x"});
    VKLSidebarSettingsView page;
    page.setup();
    page.reload();
    EXPECT_EQ(page.locationButton->checkState(), Qt::PartiallyChecked);
    SettingsRecorder recorder({&S::sidebarShowLocationsChanged});
    page.locationButton->click(); // a tri-state box goes from mixed to on
    EXPECT_TRUE(VKLConf::sidebarShowLocations().value());
    // Switching the box fully on also empties the ignore list. A path left there would turn the
    // box back to mixed at the next reload().
    EXPECT_TRUE(VKLConf::sidebarIgnoreLocations().value().isEmpty());
    EXPECT_EQ(page.locationButton->checkState(), Qt::Checked);
    page.locationButton->click();
    EXPECT_FALSE(VKLConf::sidebarShowLocations().value());
    EXPECT_EQ(recorder.emitted.size(), 2);

    // Position 3 is valid and 5 is past the end, which falls back to the first tab.
    page.selectTab(3);
    EXPECT_EQ(page.tabView->currentIndex(), 3);
    page.selectTab(5);
    EXPECT_EQ(page.tabView->currentIndex(), 0);
    page.selectTab(1);
    EXPECT_EQ(page.tabView->currentIndex(), 1);
    // The third tab is hidden, not removed, so it keeps its position and the tab after it is still
    // number 3.
    EXPECT_FALSE(page.tabView->isTabVisible(2));
}

TEST_F(VKLSettingsPagesTest, PlusAddsTheChosenFoldersAsBookmarksWithTheirPaths)
{
    // Installed before the click, because the button opens the panel right away and the request
    // has to land in the fake.
    auto& panel = tarnix::test::installFake<tarnix::test::RecordingOpenPanel>();
    makeDir(path("one/Work"));
    makeDir(path("two/Work"));
    VKLSidebarSettingsView page;
    page.setup();
    page.reload();
    page.resize(532, 480);
    page.show();
    QTest::mouseClick(page.addBookmarkButton, Qt::LeftButton);
    ASSERT_EQ(panel.requests.size(), 1u);
    // The panel is asked for folders and not for files.
    EXPECT_TRUE(panel.requests.front().chooseFolders);
    EXPECT_FALSE(panel.requests.front().chooseFiles);
    // Two folders with the same last name, so the bookmarks can be told apart by path alone.
    panel.answer(QStringList{path("one/Work"), path("two/Work")});
    page.reload();

    QAbstractItemModel* rows = page.bookmarkTableView->model();
    ASSERT_EQ(rows->rowCount(), 2);
    // Both rows read "Work"; the line under the name tells them apart.
    const int lineHeight = page.bookmarkTableView->fontMetrics().height();
    for (int row = 0; row < 2; ++row) {
        const QModelIndex index = rows->index(row, 0);
        EXPECT_EQ(index.data().toString(), QStringLiteral("Work"));
        // A row must be at least one and a half lines high to leave room for the second line. With
        // a line height of 16 that is 16 * 3 / 2 = 24 pixels.
        EXPECT_GE(page.bookmarkTableView->visualRect(index).height(), lineHeight * 3 / 2);
    }
    EXPECT_NE(rows->index(0, 0).data(VKLSidebarSettingsModel::SubTextRole),
              rows->index(1, 0).data(VKLSidebarSettingsModel::SubTextRole));
}

// A folder dragged from a file manager onto the Bookmarks table lands at the end of the list
// when it is dropped on the empty list or on the space below the last row.
TEST_F(VKLSettingsPagesTest, AFolderDroppedBelowTheRowsOfTheBookmarksIsAddedAtTheEnd)
{
    makeDir(path("Work"));
    makeDir(path("Music"));
    makeDir(path("Photos"));
    // Starts from a stored empty list, so the first drop meets a table without rows and the final
    // order holds just the three folders.
    VKLConf::cachedFavoriteUrls().set({});
    VKLSidebarSettingsView page;
    page.setup();
    page.reload();
    page.resize(532, 480);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    QListView* table = page.bookmarkTableView;
    // In a Qt scroll area the viewport receives the drag events, and positions are in its
    // coordinates.
    QWidget* rows = table->viewport();
    // Reads the model afresh at each call, so it can be polled while the list is still being
    // updated.
    const auto shownNames = [&] {
        QStringList names;
        for (int row = 0; row < table->model()->rowCount(); ++row)
            names << table->model()->index(row, 0).data().toString();
        return names;
    };
    // Dropped at `at` in the viewport as a file manager drops a folder; whether it was taken.
    const auto dropFolder = [&](const QString& folder, QPoint at) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(folder)});
        const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
        // The events follow the order of a real drag: enter, move, then either leave or drop. The
        // mime data is a local that outlives them all, since the events hold just a pointer to it.
        QDragEnterEvent enter(at, offered, &data, Qt::LeftButton, {});
        QApplication::sendEvent(rows, &enter);
        QDragMoveEvent move(at, offered, &data, Qt::LeftButton, {});
        QApplication::sendEvent(rows, &move);
        // A refused move ends in a leave event and never in a drop, as in a real drag, and the
        // caller gets false.
        if (!move.isAccepted()) {
            QDragLeaveEvent leave;
            QApplication::sendEvent(rows, &leave);
            return false;
        }
        QDropEvent drop(at, offered, &data, Qt::LeftButton, {});
        // The drop carries the action the table settled on during the move, not the event's own
        // first guess.
        drop.setDropAction(move.dropAction());
        QApplication::sendEvent(rows, &drop);
        return drop.isAccepted();
    };
    // Ten pixels above the bottom edge, in the middle of the width, which is inside the table both
    // when it is empty and below a short list.
    const QPoint low(rows->width() / 2, rows->height() - 10);

    EXPECT_TRUE(dropFolder(path("Work"), low)) << "the empty list refused the folder";
    EXPECT_TRUE(QTest::qWaitFor([&] { return shownNames() == QStringList{"Work"}; }))
        << shownNames().join('|').toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return table->model()->rowCount() == 1; }));
    const QRect last = table->visualRect(table->model()->index(0, 0));
    // Makes sure that the point really is below the row, with more than 20 pixels to spare. A
    // taller row would turn the next drop into one on or near the row itself.
    ASSERT_LT(last.bottom() + 20, low.y());
    EXPECT_TRUE(dropFolder(path("Music"), low)) << "the space below the rows refused the folder";
    EXPECT_TRUE(QTest::qWaitFor([&] { return shownNames() == QStringList({"Work", "Music"}); }))
        << shownNames().join('|').toStdString();
    EXPECT_TRUE(dropFolder(path("Photos"), QPoint(low.x(), last.bottom() + 12)));
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return shownNames() == QStringList({"Work", "Music", "Photos"});
    })) << shownNames().join('|').toStdString();
    // The setting holds the folders in URL form and in the order of the drops, so both the
    // conversion and the order are checked.
    EXPECT_EQ(VKLConf::cachedFavoriteUrls().value(),
              QStringList({VKLConf::folderUrlString(path("Work")),
                           VKLConf::folderUrlString(path("Music")),
                           VKLConf::folderUrlString(path("Photos"))}));
}

} // namespace

#include "App/VKLContextMenuModel.h"
#include "Platform/Runtime/StandardLocations.h"
#include "UI/Preferences/VKLContextMenuSettingsView.h"

#include <QListView>

namespace {

TEST_F(VKLSettingsPagesTest, AddSeparatorSelectsTheNewRow)
{
    VKLContextMenuSettingsView page;
    page.setup();
    page.reload();
    // Showing the default menu must not store it.
    EXPECT_TRUE(platform::SettingsStore::shared().keys().isEmpty());
    auto* selection = page.tableView->selectionModel();
    // The rows are picked out of order, 5 before 2. The separator is expected at 3, directly below
    // row 2, and not at 6 below the other one.
    selection->select(page.model()->index(5), QItemSelectionModel::Select);
    selection->select(page.model()->index(2), QItemSelectionModel::Select);
    page.addSeparatorButton->click();
    // Lets queued work run before the stored list and the selection are read.
    QCoreApplication::processEvents();
    EXPECT_EQ(VKLConf::enabledContextMenuItems().value().at(3),
              VKLAction::identifier(VKLActionType::Separator));
    const auto selected = page.tableView->selectionModel()->selectedIndexes();
    // The two rows picked earlier must have lost their selection, leaving the separator alone.
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.front().row(), 3);
}

} // namespace
