#include "UI/Workspace/VKLTarnixWindowController.h"

#include "App/VKLHotkeyManager.h"
#include "Core/VKLConf.h"
#include "Core/VKLDataCenter.h"
#include "Operations/VKLFileOperationUndoRedo.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/Trash.h"
#include "Platform/Runtime/KeyCodes.h"
#include "Platform/Runtime/KeyEvent.h"
#include "Support/EventDrain.h"
#include "Support/InstallFake.h"
#include "Support/PaintCount.h"
#include "Support/RecordingAlertPresenter.h"
#include "Support/RecordingProcessRunner.h"
#include "Support/RecordingShortcutMonitor.h"
#include "Support/SlowDesktopTerminal.h"
#include "Support/TarnixTest.h"
#include "Support/WorkerGate.h"
#include "Support/WorkspaceWindowTest.h"
#include "UI/App/VKLWorkspaceCommands.h"
#include "UI/Basic/VKLPopover.h"
#include "UI/SpaceView/VKLSpaceSquareView.h"
#include "UI/SpaceView/VKLSpaceView.h"
#include "UI/Tools/VKLSearchController.h"
#include "UI/Workspace/VKLButtonToolbarItem.h"
#include "UI/Workspace/VKLTabHostWindow.h"
#include "UI/Workspace/VKLTarnixContainerView.h"
#include "UI/Workspace/VKLTarnixViewController.h"
#include "UI/Workspace/VKLToolbar.h"
#include "UI/Workspace/VKLToolbarItem.h"
#include "UI/Workspace/VKLWorkspaceNameToolbarItem.h"
#include "UI/Workspace/VKLWorkspaceStatusItem.h"
#include "Workspace/VKLToolbarArrangement.h"
#include "Workspace/VKLToolbarIdentifiers.h"
#include "Workspace/VKLWindowPlacement.h"
#include "Workspace/VKLWorkspaceWindowRegistry.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QScopeGuard>
#include <QScreen>
#include <QSplitter>
#include <QStandardPaths>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

namespace Key = platform::KeyCode;
namespace Flag = platform::ModifierFlag;
using Id = VKLTarnixLayoutId;
using Controller = VKLTarnixWindowController;

platform::KeyEvent key(quint16 code, quint64 flags = 0)
{
    platform::KeyEvent event;
    event.keyCode = code;
    event.modifierFlags = flags;
    return event;
}

class VKLTarnixWindowControllerTest : public tarnix::test::WorkspaceWindowTest {
protected:
    void SetUp() override
    {
        TarnixTest::SetUp();
        startWorkspaces("a");
        for (const char* folder : {"b", "c", "d", "e"})
            makeDir(path(folder));
        writeFile(path("a/one.txt"), "1");
        writeFile(path("a/.hidden"), "h");
    }
    std::shared_ptr<Controller> open(const QString& name)
    {
        auto controller = Controller::openWorkspaceWindow(name);
        controller->showWindow();
        controller->host()->resize(1200, 900);
        // A moment after it appears, the window makes its first pane active.
        EXPECT_TRUE(QTest::qWaitFor([&] { return content(*controller).activePane(); }));
        return controller;
    }
    static VKLTarnixViewController& content(Controller& controller)
    {
        return *controller.viewController();
    }
    static QStringList roots(Controller& controller)
    {
        QStringList paths;
        for (VKLSpaceSquareView* pane : content(controller).squares())
            paths.append(pane->root() ? pane->root()->path() : QString());
        return paths;
    }
    static void save(const QString& name, const VKLTarnixData& data)
    {
        ASSERT_TRUE(VKLDataCenter::shared().saveSpaceData(data, name));
    }
    static VKLSpaceData paneAt(const QString& folder)
    {
        VKLSpaceData record;
        record.root = folder;
        return record;
    }
};

TEST_F(VKLTarnixWindowControllerTest, AMissingFileOpensTheDefaultsAndIsNotCreated)
{
    VKLConf::defaultLayout().set(8);
    auto controller = open("Nowhere");
    EXPECT_EQ(content(*controller).squares().size(), 4u);
    EXPECT_EQ(controller->layout(), Id::layout_8);
    EXPECT_TRUE(content(*controller).sidebarVisible());
    EXPECT_EQ(content(*controller).visiblePanes().size(), 3u);
    EXPECT_EQ(roots(*controller).mid(0, 3), QStringList(3, path("a")));
    EXPECT_FALSE(QFile::exists(VKLDataCenter::shared().spacePath("Nowhere")));
    const auto* nameItem = qobject_cast<VKLWorkspaceNameToolbarItem*>(
        controller->toolbar()->item(VKLToolbarIdentifiers::workspaceName()));
    ASSERT_TRUE(nameItem);
    EXPECT_EQ(nameItem->shownName(), "Nowhere");
    // Opening again gives the same window.
    EXPECT_EQ(Controller::openWorkspaceWindow("Nowhere").get(), controller.get());
}

TEST_F(VKLTarnixWindowControllerTest, LayoutIdsOutsideTheTwelveOpenLayoutZero)
{
    VKLConf::defaultLayout().set(1);
    const struct {
        std::optional<qint64> id;
        Id expected;
    } cases[] = {
        {12, Id::layout_0}, {-1, Id::layout_0}, {std::nullopt, Id::layout_1}, {5, Id::layout_5}};
    int n = 0;
    for (const auto& c : cases) {
        VKLTarnixData data;
        data.layoutId = c.id;
        const QString name = QString("W%1").arg(n++);
        save(name, data);
        auto controller = Controller::openWorkspaceWindow(name);
        EXPECT_EQ(controller->layout(), c.expected) << name.toStdString();
        EXPECT_FALSE(content(*controller).sidebarVisible()); // no width saved
        controller->performClose();
    }
}

TEST_F(VKLTarnixWindowControllerTest, CollectedRecordLoadsBackTheSameWindow)
{
    VKLTarnixData data;
    data.layoutId = 2;
    data.layoutFactors = QList<double>{0.3, 0.6, 0.4};
    data.sidebarWidth = 0;
    data.panes[1] = paneAt(path("b")); // vd2 alone goes into pane 0
    data.panes[3] = paneAt(path("c"));
    save("Round", data);
    auto controller = open("Round");
    EXPECT_EQ(roots(*controller).mid(0, 3), (QStringList{path("b"), path("c"), path("a")}));
    const VKLTarnixData collected = controller->collectSpaceData();
    EXPECT_EQ(collected.layoutId, 2);
    EXPECT_EQ(collected.sidebarWidth, 0.0);
    ASSERT_TRUE(collected.layoutFactors);
    ASSERT_EQ(collected.layoutFactors->size(), 3);
    EXPECT_NEAR(collected.layoutFactors->at(0), 0.3, 0.01);
    EXPECT_NEAR(collected.layoutFactors->at(1), 0.6, 0.01);

    controller->performClose();
    QApplication::processEvents();
    EXPECT_EQ(Controller::opened("Round"), nullptr);
    auto again = open("Round");
    EXPECT_NE(again.get(), controller.get());
    EXPECT_EQ(again->layout(), Id::layout_2);
    EXPECT_FALSE(content(*again).sidebarVisible());
    EXPECT_EQ(roots(*again).mid(0, 2), (QStringList{path("b"), path("c")}));
}

// The first pane shows no list yet (here a message, as while its folder loads) when the window
// comes forward: the keyboard stays with it and it stays the active pane, where Qt would hand
// the window's keyboard to the next pane's list, which would make itself the active one.
TEST_F(VKLTarnixWindowControllerTest, AWindowComingForwardKeepsTheActivePaneWhoseListIsHidden)
{
    VKLTarnixData data;
    data.layoutId = 1;
    data.panes[0] = paneAt(path("missing"));
    data.panes[1] = paneAt(path("b"));
    save("Forward", data);
    auto controller = open("Forward");
    auto& view = content(*controller);
    VKLSpaceSquareView* first = view.squares().front();
    ASSERT_EQ(view.activePane(), first);
    ASSERT_TRUE(QTest::qWaitForWindowActive(controller->host()));
    // The activation's focus hand-over and the window's queued first steps have had their turn.
    ASSERT_TRUE(tarnix::test::drainPostedEvents());
    EXPECT_EQ(view.activePane(), first);
    QWidget* focused = QApplication::focusWidget();
    EXPECT_TRUE(focused && (focused == first || first->isAncestorOf(focused)));
}

TEST_F(VKLTarnixWindowControllerTest, SwitchingLayoutsKeepsTheActivePaneVisible)
{
    VKLTarnixData data;
    data.layoutId = 9;
    save("Four", data);
    auto controller = open("Four");
    auto& view = content(*controller);
    const auto panes = view.squares();
    view.activate(panes[3]);
    ASSERT_EQ(view.activePane(), panes[3]);
    controller->applyLayout(Id::layout_1);
    const std::vector<VKLSpaceSquareView*> expected{panes[0], panes[3], panes[1], panes[2]};
    EXPECT_EQ(view.squares(), expected);
    EXPECT_EQ(view.activePane(), panes[0]);
    EXPECT_FALSE(panes[1]->root());
    EXPECT_FALSE(panes[2]->root());
    EXPECT_TRUE(panes[3]->root());
    // Back to four panes: the hidden ones open the default folder again.
    controller->applyLayout(Id::layout_0);
    EXPECT_EQ(roots(*controller), QStringList(4, path("a")));
}

TEST_F(VKLTarnixWindowControllerTest, DividersASwapStoredComeBackWithTheirLayout)
{
    VKLTarnixData data;
    data.layoutId = 7;
    save("Swap", data);
    auto controller = open("Swap");
    auto& view = content(*controller);
    controller->applyLayout(Id::layout_1);
    const auto panes = view.squares();
    auto* split = qobject_cast<QSplitter*>(panes[0]->parentWidget());
    ASSERT_NE(split, nullptr);
    split->setSizes({300, 900});
    QApplication::processEvents();
    controller->focusPane(panes[0], VKLSpaceSquareViewMoveDirection::right, true);
    ASSERT_EQ(view.squares()[1], panes[0]);

    controller->applyLayout(Id::layout_7);
    controller->applyLayout(Id::layout_1);
    QApplication::processEvents();
    const auto factors = view.currentFactors();
    ASSERT_TRUE(factors);
    EXPECT_NEAR(factors->at(0), 0.25, 0.02);
}

TEST_F(VKLTarnixWindowControllerTest, WindowKeysHiddenFilesTabAndHotkeys)
{
    VKLTarnixData data;
    data.layoutId = 8;
    save("Keys", data);
    auto controller = open("Keys");
    auto& view = content(*controller);
    const auto panes = view.squares();
    controller->toolbar()->insertItem(0, VKLToolbarIdentifiers::hiddenFiles());

    EXPECT_TRUE(controller->handleKeyDown(key(Key::Period, Flag::Command | Flag::Shift)));
    for (VKLSpaceSquareView* pane : panes) // also the pane the layout does not show
        EXPECT_TRUE(pane->hiddenVisible());
    auto* hidden = qobject_cast<VKLButtonToolbarItem*>(
        controller->toolbar()->item(VKLToolbarIdentifiers::hiddenFiles()));
    ASSERT_TRUE(hidden);
    EXPECT_TRUE(hidden->button()->isChecked());
    EXPECT_TRUE(controller->handleKeyDown(key(Key::Period, Flag::Command | Flag::Shift)));
    EXPECT_FALSE(panes[3]->hiddenVisible());
    EXPECT_FALSE(hidden->button()->isChecked());

    view.activate(panes[2]);
    EXPECT_TRUE(controller->handleKeyDown(key(Key::Tab)));
    EXPECT_EQ(view.activePane(), panes[0]);
    EXPECT_TRUE(controller->handleKeyDown(key(Key::Tab, Flag::Command | Flag::Shift)));
    EXPECT_EQ(view.activePane(), panes[2]);

    // A Search hotkey on the same key wins over the hidden-files key.
    VKLHotkeyManager::shared().setHotkey(VKLActionType::Search, VKLHotkey("shift+cmd+."));
    platform::KeyEvent period = key(Key::Period, Flag::Command | Flag::Shift);
    period.characters = period.unshiftedKey = ".";
    EXPECT_TRUE(controller->handleKeyDown(period));
    EXPECT_FALSE(panes[0]->hiddenVisible());
    EXPECT_TRUE(VKLSearchController::shared()) << "the search window opened";

    EXPECT_FALSE(controller->perform(VKLActionType::AirDrop, nullptr));
    EXPECT_FALSE(controller->handleSaveOrExitFullScreenKey(key(Key::Escape)));
}

TEST_F(VKLTarnixWindowControllerTest, TabInAPaneCyclesThePanes)
{
    VKLTarnixData data;
    data.layoutId = 1;
    save("Tabs", data);
    auto controller = open("Tabs");
    auto& view = content(*controller);
    const auto panes = view.squares();
    view.activate(panes[0]);
    QApplication::processEvents();
    QTest::keyClick(panes[0]->contentView(), Qt::Key_Tab);
    EXPECT_EQ(view.activePane(), panes[1]);
    // The keyboard moves with it at once: a key typed right after Tab comes in before any timer
    // and must reach the chosen pane.
    const QWidget* keyboard = panes[1]->window()->focusWidget();
    EXPECT_TRUE(keyboard && (keyboard == panes[1] || panes[1]->isAncestorOf(keyboard)));
}

TEST_F(VKLTarnixWindowControllerTest, NeighbouringPanesByDirection)
{
    VKLTarnixData data;
    data.layoutId = 0;
    data.sidebarWidth = 180;
    save("Grid", data);
    auto controller = open("Grid");
    auto& view = content(*controller);
    const auto panes = view.squares();
    using Dir = VKLSpaceSquareViewMoveDirection;
    controller->focusPane(panes[3], Dir::rightUp, false);
    EXPECT_EQ(view.activePane(), panes[1]);
    controller->focusPane(panes[1], Dir::right, false); // nothing to the right
    EXPECT_EQ(view.activePane(), panes[1]);
    controller->focusPane(panes[1], Dir::leftDown, false);
    EXPECT_EQ(view.activePane(), panes[2]);
    // With swap the two exchange places and the moved pane stays active.
    controller->focusPane(panes[2], Dir::up, true);
    EXPECT_EQ(view.squares()[0], panes[2]);
    EXPECT_EQ(view.squares()[2], panes[0]);
    EXPECT_EQ(view.activePane(), panes[2]);
}

TEST_F(VKLTarnixWindowControllerTest, OpeningPathsInThePanes)
{
    VKLTarnixData data;
    data.layoutId = 7;
    save("Paths", data);
    auto controller = open("Paths");
    QList<VKLSpaceParams> requests{{path("b"), std::nullopt, false},
                                   {path("c"), std::nullopt, false},
                                   {path("d"), std::nullopt, true}};
    controller->openPanes(requests, true);
    QApplication::processEvents();
    EXPECT_EQ(controller->layout(), Id::layout_2);
    // Top-left, right, bottom-left.
    const auto byPosition = controller->panesByPosition();
    ASSERT_EQ(byPosition.size(), 3u);
    EXPECT_EQ(byPosition[0]->root()->path(), path("b"));
    EXPECT_EQ(byPosition[1]->root()->path(), path("c"));
    EXPECT_EQ(byPosition[2]->root()->path(), path("d"));
    for (VKLSpaceSquareView* pane : content(*controller).squares())
        EXPECT_TRUE(pane->hiddenVisible());

    // Five paths in a two-pane window: four panes in slot order, the fifth dropped.
    controller->applyLayout(Id::layout_1);
    content(*controller).open({path("a"), path("b"), path("c"), path("d"), path("e")}, true);
    EXPECT_EQ(controller->layout(), Id::layout_0);
    EXPECT_EQ(roots(*controller), (QStringList{path("a"), path("b"), path("c"), path("d")}));
    // Two requests without adjusting in a one-pane window: only the first is shown.
    controller->applyLayout(Id::layout_7);
    controller->openPanes({{path("e"), std::nullopt, false}, {path("d"), std::nullopt, false}},
                          false);
    EXPECT_EQ(content(*controller).visiblePanes().front()->root()->path(), path("e"));
}

// A folder from the command line arrives before the window has made a pane active (a pane
// whose folder is still coming shows the inactive look): it goes to the first shown pane.
TEST_F(VKLTarnixWindowControllerTest, OnePathBeforeAnyPaneIsActiveGoesToTheFirstPane)
{
    auto controller = open("Early");
    for (VKLSpaceSquareView* pane : content(*controller).squares())
        pane->setActivated(false);
    ASSERT_EQ(content(*controller).activePane(), nullptr);
    makeDir(path("early"));
    controller->openPanes({{path("early"), std::nullopt, false}}, false);
    const auto byPosition = controller->panesByPosition();
    EXPECT_EQ(byPosition.front()->root()->path(), path("early"));
    EXPECT_EQ(content(*controller).activePane(), byPosition.front());
    // The folder is listed on a worker; once it is in, the toolbar's folder items follow.
    VKLToolbarItem* viewTypes = controller->toolbar()->item(VKLToolbarIdentifiers::viewTypes());
    ASSERT_TRUE(viewTypes);
    EXPECT_TRUE(QTest::qWaitFor([&] { return viewTypes->isItemEnabled(); }, 5000));
}

// The toolbar's New File pull-down makes the chosen template in the active pane's folder.
TEST_F(VKLTarnixWindowControllerTest, NewFileFromTheToolbarLandsInTheActivePane)
{
    makeDir(path("made"));
    VKLConf::newfileTemplates().set({"first.txt", "second.md"});
    VKLFileOperationUndoRedo::shared().setNewFileMaker(
        [](const QString& name, const QString& folder) {
            return VKLDataCenter::shared().expandNewfileName(name, folder);
        });
    auto controller = open("Made");
    controller->openPanes({{path("made"), std::nullopt, false}}, false);
    VKLSpaceSquareView* pane = content(*controller).activePane();
    ASSERT_TRUE(pane);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return pane->contentView()->spaceStatus() == VKLSpaceStatus::normal; }, 5000));
    controller->newFileChosen(1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(path("made/second.md")); }, 5000));
}

// The shown pop-overs of a window.
std::vector<VKLPopover*> shownPopovers(QWidget& window)
{
    std::vector<VKLPopover*> shown;
    for (VKLPopover* popover : window.findChildren<VKLPopover*>()) {
        if (popover->isVisible())
            shown.push_back(popover);
    }
    return shown;
}

// Tags… from the toolbar opens the tag editor at once, no context menu needed first, and
// under the button.
TEST_F(VKLTarnixWindowControllerTest, TheToolbarsTagsButtonOpensTheEditorUnderItself)
{
    // Short enough that no item goes into the overflow menu.
    VKLToolbarArrangement::save(
        {VKLToolbarIdentifiers::editTag(), VKLToolbarIdentifiers::taskStatus()});
    auto controller = open("Tags");
    controller->openPanes({{path("a"), std::nullopt, false}}, false);
    VKLSpaceSquareView* pane = content(*controller).activePane();
    ASSERT_TRUE(pane);
    VKLSpaceView* view = pane->contentView();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return view->spaceStatus() == VKLSpaceStatus::normal && view->root() &&
                   view->root()->childNamed("one.txt");
        },
        5000));
    view->setSelectedItems({view->root()->childNamed("one.txt")});
    auto* item = qobject_cast<VKLButtonToolbarItem*>(
        controller->toolbar()->item(VKLToolbarIdentifiers::editTag()));
    ASSERT_TRUE(item);
    QToolButton* button = item->button();
    // The toolbar follows the selection on a later turn, later still on a busy machine.
    ASSERT_TRUE(QTest::qWaitFor([&] { return button->isEnabled() && button->isVisible(); }, 15000));
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shownPopovers(*controller->host()).empty(); }));
    VKLPopover* popover = shownPopovers(*controller->host()).front();
    EXPECT_EQ(popover->anchor(), button);
    const QRect under = popover->placedFrame();
    const QRect at(button->mapToGlobal(QPoint()), button->size());
    EXPECT_GE(under.top(), at.bottom());
    EXPECT_LT(under.top(), at.bottom() + 20);
    popover->close();
}

// Where the desktop's terminal is may take asking its settings through a program; a window
// opening never waits for that: the Open in Terminal button shows the generic application image
// (or its name, where no theme has one) meanwhile. A settings tool that records being run and never
// answers stands in for GNOME's.
TEST_F(VKLTarnixWindowControllerTest, AWindowOpensWithoutAskingTheDesktopForItsTerminal)
{
    const QString tools = path("tools");
    makeDir(tools);
    const QString asked = path("asked");
    writeFile(tools + "/gsettings", ("#!/bin/sh\ntouch '" + asked + "'\nexec sleep 30\n").toUtf8());
    ASSERT_TRUE(QFile::setPermissions(tools + "/gsettings",
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", tools.toUtf8() + ':' + oldPath);
    const auto restorePath = qScopeGuard([&] { qputenv("PATH", oldPath); });
    VKLToolbarArrangement::save({VKLToolbarIdentifiers::openInTerminal()});

    auto controller = open("Terminal");
    auto* item = qobject_cast<VKLButtonToolbarItem*>(
        controller->toolbar()->item(VKLToolbarIdentifiers::openInTerminal()));
    ASSERT_TRUE(item);
    EXPECT_FALSE(QFileInfo::exists(asked)) << "the window waited for the desktop's settings";
}

// Open in Terminal clicked before the desktop has said where its terminal is waits for the answer
// without holding the window: it paints meanwhile, and a second click opens no second terminal.
// A settings tool that answers only when the case lets it stands in for GNOME's, in a GNOME
// session where nothing asked before it names a terminal: only the tools are on the path.
TEST_F(VKLTarnixWindowControllerTest, OpenInTerminalClickedBeforeTheLookUpWaitsWithoutBlocking)
{
    auto& runner = tarnix::test::installFake<tarnix::test::RecordingProcessRunner>();
    const tarnix::test::SlowDesktopTerminal desktop(path("desktop"));
    ASSERT_EQ(desktop.error(), QString());
    VKLToolbarArrangement::save({VKLToolbarIdentifiers::openInTerminal()});
    ASSERT_FALSE(VKLConf::systemTerminalPathKnown());

    auto controller = open("Terminal");
    auto* item = controller->toolbar()->item(VKLToolbarIdentifiers::openInTerminal());
    ASSERT_TRUE(item);
    QToolButton* button = item->findChild<QToolButton*>();
    ASSERT_TRUE(button);
    ASSERT_TRUE(QTest::qWaitFor([&] { return button->isVisible() && button->isEnabled(); }));
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return desktop.asked(); }));
    EXPECT_TRUE(runner.detached.empty()) << "the click waited for the desktop's settings";

    {
        const tarnix::test::PaintCount painted(*button);
        button->update();
        EXPECT_TRUE(QTest::qWaitFor([&] { return painted.paints() > 0; }));
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_TRUE(runner.detached.empty());
    }

    desktop.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !runner.detached.empty(); }, 10000));
    ASSERT_TRUE(tarnix::test::drainPostedEvents());
    ASSERT_EQ(runner.detached.size(), 1u);
    EXPECT_EQ(runner.detached.front().program, desktop.terminal());

    // Known now: a click opens at once.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(runner.detached.size(), 2u);
}

// The task list's button opens its list and, clicked again, closes it: the press outside the
// list must not close it only for the click to open a new one.
TEST_F(VKLTarnixWindowControllerTest, TheTaskStatusButtonOpensAndClosesItsList)
{
    VKLToolbarArrangement::save(
        {VKLToolbarIdentifiers::editTag(), VKLToolbarIdentifiers::taskStatus()});
    auto controller = open("Tasks");
    auto* status = controller->toolbar()->item(VKLToolbarIdentifiers::taskStatus());
    ASSERT_TRUE(status);
    QToolButton* button = status->findChild<QToolButton*>();
    ASSERT_TRUE(button);
    ASSERT_TRUE(QTest::qWaitFor([&] { return button->isVisible(); }));
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownPopovers(*controller->host()).size() == 1; }));
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownPopovers(*controller->host()).empty(); }));
    // And it stays closed: nothing the click queued opens a new one.
    ASSERT_TRUE(tarnix::test::drainPostedEvents());
    EXPECT_TRUE(shownPopovers(*controller->host()).empty());
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return shownPopovers(*controller->host()).size() == 1; }));
}

TEST_F(VKLTarnixWindowControllerTest, CleanupClearsTheCurrentWindow)
{
    auto first = open("One");
    auto second = open("Two");
    EXPECT_EQ(Controller::current(), second.get());
    second->performClose();
    EXPECT_EQ(Controller::current(), nullptr);
    EXPECT_EQ(VKLWorkspaceWindowRegistry::shared().lastClosedWorkspaceName(), "Two");
    second->performClose(); // once only
    EXPECT_TRUE(QFile::exists(VKLDataCenter::shared().spacePath("Two")));
}

TEST_F(VKLTarnixWindowControllerTest, AFailedSaveKeyShowsTheReasonAndAFailedCloseOnlyPrints)
{
    auto& alerts = tarnix::test::installFake<tarnix::test::RecordingAlertPresenter>();
    const QString tooLong(300, QChar('x'));
    auto controller = open(tooLong);
    EXPECT_TRUE(controller->handleSaveOrExitFullScreenKey(key(Key::S, Flag::Command)));
    ASSERT_EQ(alerts.messages.size(), 1u);
    EXPECT_FALSE(alerts.messages.front().informativeText.isEmpty());
    controller->performClose();
    EXPECT_EQ(alerts.messages.size(), 1u);
}

// A workspace file kept elsewhere (with the user's other settings) and linked into the
// workspaces folder: Ctrl-S in the window writes the file the link names, and the link stays.
TEST_F(VKLTarnixWindowControllerTest, SavingAWorkspaceWhoseFileIsALinkWritesTheLinkedFile)
{
    save("Linked", {});
    const QString link = VKLDataCenter::shared().spacePath("Linked");
    makeDir(path("dotfiles"));
    const QString kept = path("dotfiles/linked.tn");
    ASSERT_TRUE(QFile::rename(link, kept));
    const QString relative = QDir(QFileInfo(link).absolutePath()).relativeFilePath(kept);
    ASSERT_TRUE(QFile::link(relative, link));
    auto controller = open("Linked");
    ASSERT_NE(VKLDataCenter::loadSpaceData(kept), controller->collectSpaceData());

    QApplication::setActiveWindow(controller->host());
    ASSERT_TRUE(QTest::qWaitForWindowActive(controller->host()));
    ASSERT_TRUE(QApplication::focusWidget());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);

    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), kept);
    EXPECT_EQ(VKLDataCenter::loadSpaceData(kept), controller->collectSpaceData());
    EXPECT_EQ(QDir(QFileInfo(link).absolutePath()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

// Saving and leaving full screen are the window's keys, not the folder's: they work while the
// active pane has no list to show, its folder still being read (a slow disk, or a window just
// opened) or missing.
TEST_F(VKLTarnixWindowControllerTest, CtrlSAndEscapeWorkWhileTheActivePaneShowsNoList)
{
    using platform::FileSystem;
    const QString slow = path("slow");
    makeDir(slow);
    // Shared with the hook: a worker may still be leaving it after the test let go.
    const auto gate = std::make_shared<tarnix::test::WorkerGate>();
    FileSystem::shared().setFaultHook([gate, slow](FileSystem::Step step, const QString& folder) {
        if (step == FileSystem::Step::list && folder == slow)
            gate->block();
        return 0;
    });
    const auto release = qScopeGuard([gate] {
        gate->open();
        FileSystem::shared().setFaultHook({});
    });
    const struct {
        const char* name;
        QString folder;
    } cases[] = {{"Listing", slow}, {"Missing", path("missing")}};
    for (const auto& c : cases) {
        VKLTarnixData data;
        data.panes[0] = paneAt(c.folder);
        save(c.name, data);
        auto controller = open(c.name);
        VKLSpaceSquareView* pane = content(*controller).activePane();
        ASSERT_EQ(pane, content(*controller).squares().front()) << c.name;
        if (c.folder == slow)
            ASSERT_TRUE(gate->waitUntilReached());
        else
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return pane->contentView()->spaceStatus() == VKLSpaceStatus::notfound; }));
        ASSERT_TRUE(QTest::qWaitForWindowActive(controller->host())) << c.name;
        ASSERT_TRUE(tarnix::test::drainPostedEvents());
        // The window hands the pane the keyboard once it is active, later under a compositor.
        QWidget* keyboard = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] {
            keyboard = QApplication::focusWidget();
            return keyboard && (keyboard == pane || pane->isAncestorOf(keyboard));
        })) << c.name;
        ASSERT_NE(pane->contentView()->spaceStatus(), VKLSpaceStatus::normal) << c.name;
        const QString file = VKLDataCenter::shared().spacePath(c.name);
        ASSERT_NE(VKLDataCenter::loadSpaceData(file), controller->collectSpaceData()) << c.name;

        QTest::keyClick(keyboard, Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(VKLDataCenter::loadSpaceData(file), controller->collectSpaceData()) << c.name;

        controller->host()->showFullScreen();
        ASSERT_TRUE(QTest::qWaitFor([&] { return controller->host()->isFullScreen(); }));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_FALSE(controller->host()->isFullScreen()) << c.name;

        gate->open();
        controller->performClose();
    }
}

TEST_F(VKLTarnixWindowControllerTest, DeletingTheWorkspaceClosesWithoutWriting)
{
    auto controller = open("Gone");
    ASSERT_TRUE(controller->saveWorkspace());
    EXPECT_TRUE(controller->perform(VKLActionType::DeleteCurrentWorkspace, nullptr));
    EXPECT_EQ(Controller::opened("Gone"), nullptr);
    EXPECT_FALSE(QFile::exists(VKLDataCenter::shared().spacePath("Gone")));
}

TEST_F(VKLTarnixWindowControllerTest, PinningTogglesTheButtonAndTheRecord)
{
    auto controller = open("Pin");
    const QRectF frame = controller->collectSpaceData().frame;
    controller->perform(VKLActionType::PinTop, nullptr);
    EXPECT_TRUE(controller->host()->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(controller->collectSpaceData().pinTop.value_or(false));
    controller->perform(VKLActionType::PinTop, nullptr);
    EXPECT_FALSE(controller->host()->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(controller->collectSpaceData().pinTop.value_or(true));
    // The window made anew for the flag stays where it was.
    EXPECT_EQ(controller->collectSpaceData().frame, frame);
}

TEST_F(VKLTarnixWindowControllerTest, WindowsOpenInsideTheScreensAvailableArea)
{
    const QRectF available = QGuiApplication::primaryScreen()->availableGeometry();
    // A widget's geometry may sit inside the few pixels of frame the platform draws around it.
    const auto inside = [&](const QRectF& frame) {
        return available.adjusted(-4, -4, 4, 4).contains(frame) &&
               frame.width() >= VKLWindowPlacement::minimumUsableSize.width();
    };
    // A saved frame whose title bar lay above the screen.
    VKLTarnixData high;
    high.frame = QRectF(available.left() + 10, available.top() - 25, available.width() - 40,
                        available.height() - 40);
    save("High", high);
    auto restored = Controller::openWorkspaceWindow("High");
    restored->showWindow();
    EXPECT_TRUE(inside(restored->host()->geometry())) << restored->host()->geometry().y();

    // Restored in full screen: what it leaves full screen for fits the screen too.
    VKLTarnixData full;
    full.fullscreen = true;
    save("Full", full);
    auto fullScreen = Controller::openWorkspaceWindow("Full");
    fullScreen->showWindow();
    ASSERT_TRUE(fullScreen->host()->isFullScreen());
    EXPECT_TRUE(inside(fullScreen->collectSpaceData().frame))
        << fullScreen->collectSpaceData().frame.width();

    // A new window (Ctrl+N) beside one as big as the screen.
    restored->host()->setGeometry(available.toRect());
    restored->showWindow();
    VKLWorkspaceCommands::newWorkspaceWindow();
    Controller* made = Controller::current();
    ASSERT_TRUE(made && made != restored.get() && made->host());
    EXPECT_TRUE(inside(made->host()->geometry()))
        << made->host()->geometry().x() << "," << made->host()->geometry().width();
}

// Full screen goes out with the window's first showing: the compositor's first answer, which
// shows the window, has it already, and the window never comes up as an ordinary one first.
TEST_F(VKLTarnixWindowControllerTest, AWorkspaceSavedInFullScreenComesUpInFullScreen)
{
    VKLTarnixData full;
    full.fullscreen = true;
    save("Full", full);
    auto controller = Controller::openWorkspaceWindow("Full");
    controller->showWindow();
    VKLTabHostWindow* host = controller->host();
    ASSERT_TRUE(host && host->windowHandle());
    std::vector<Qt::WindowState> states;
    QObject::connect(host->windowHandle(), &QWindow::windowStateChanged, host,
                     [&states](Qt::WindowState state) { states.push_back(state); });
    EXPECT_TRUE(host->isFullScreen());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(host));
    EXPECT_TRUE(host->isFullScreen());
    EXPECT_TRUE(controller->collectSpaceData().fullscreen.value_or(false));
    for (const Qt::WindowState state : states)
        EXPECT_EQ(state, Qt::WindowFullScreen);
}

// A saved frame brings back its size, and its place where the program places windows. On
// Wayland the compositor places them: the place is neither used nor lost, the record keeps it
// for a session where it counts.
TEST_F(VKLTarnixWindowControllerTest, ASavedFrameBringsBackItsSizeAndWherePossibleItsPlace)
{
    VKLTarnixData data;
    data.frame = QRectF(120, 90, 640, 420);
    save("Placed", data);
    auto controller = Controller::openWorkspaceWindow("Placed");
    controller->showWindow();
    VKLTabHostWindow* host = controller->host();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(host));
    EXPECT_TRUE(QTest::qWaitFor([host] { return host->size() == QSize(640, 420); }))
        << host->width() << "x" << host->height();
    if (VKLWindowPlacement::programPlacesWindows()) {
        EXPECT_EQ(host->geometry().topLeft(), QPoint(120, 90));
    }
    EXPECT_EQ(controller->collectSpaceData().frame, data.frame);
}

// Every way of showing a workspace (the Workspaces menu, the chooser, a second launch, the
// status item) ends in the controller's showWindow: a minimized window comes back.
TEST_F(VKLTarnixWindowControllerTest, AMinimizedWindowComesBackWhenShown)
{
    auto controller = open("Small");
    controller->host()->showMinimized();
    ASSERT_TRUE(controller->host()->isMinimized());
    VKLWorkspaceCommands::openWorkspace("Small");
    EXPECT_FALSE(controller->host()->isMinimized());
    EXPECT_TRUE(controller->host()->isVisible());
}

TEST_F(VKLTarnixWindowControllerTest, NoStatusItemWithoutATray)
{
    auto controller = open("Tray");
    // The status item is made in a call the window's showing queues.
    ASSERT_TRUE(tarnix::test::drainPostedEvents());
    EXPECT_EQ(controller->statusItem(), nullptr); // offscreen has no tray
    EXPECT_FALSE(VKLWorkspaceStatusItem::letterIcon("work").isNull());
}

TEST_F(VKLTarnixWindowControllerTest, CommandShiftDeleteAsksToEmptyTheTrash)
{
    auto& alerts = tarnix::test::installFake<tarnix::test::RecordingAlertPresenter>();
    VKLDataCenter::shared().setFileVolumes({});
    const QString trash = platform::Trash(platform::FileSystem::shared()).homeTrashFolder();
    writeFile(trash + "/files/old.txt", "x");
    writeFile(trash + "/info/old.txt.trashinfo", "[Trash Info]\n");
    auto controller = open("Trash");
    EXPECT_TRUE(controller->handleKeyDown(key(Key::Delete, Flag::Command | Flag::Shift)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !alerts.questions.empty(); }));
    ASSERT_TRUE(alerts.answer(false)); // Cancel erases nothing
    QApplication::processEvents();
    EXPECT_TRUE(QFile::exists(trash + "/files/old.txt"));
}

TEST_F(VKLTarnixWindowControllerTest, SavingKeepsAShortcutTheDesktopRefused)
{
    // Another program holds the key, or the desktop grabs none (Wayland): the record keeps it.
    auto& monitor = tarnix::test::installFake<tarnix::test::RecordingShortcutMonitor>();
    monitor.refused = QStringList{"⌃7"};
    VKLTarnixData data;
    data.hotkey = QStringLiteral("⌃7");
    save("Held", data);
    VKLHotkeyManager::shared().load();
    EXPECT_FALSE(VKLHotkeyManager::shared().workspaceHotkey("Held"));
    auto controller = open("Held");
    EXPECT_TRUE(controller->handleSaveOrExitFullScreenKey(key(Key::S, Flag::Command)));
    controller->performClose();
    EXPECT_EQ(VKLDataCenter::loadSpaceData(VKLDataCenter::shared().spacePath("Held"))->hotkey,
              QStringLiteral("⌃7"));
}

} // namespace
