#include "App/VKLHotkeyManager.h"
#include "App/VKLSingleInstance.h"
#include "Core/VKLAnalytics.h"
#include "Core/VKLAppearance.h"
#include "Core/VKLConf.h"
#include "Core/VKLDataCenter.h"
#include "Core/VKLSettingsChanges.h"
#include "Core/VKLSysConf.h"
#include "Core/VKLTerminalLookup.h"
#include "Launcher/VKLAppManager.h"
#include "Platform/Desktop/ActivationToken.h"
#include "Platform/Runtime/KeyCodes.h"
#include "Platform/Runtime/KeyEvent.h"
#include "Services/VKLItemProperties.h"
#include "Support/EventDrain.h"
#include "Support/Eventually.h"
#include "Support/InstallFake.h"
#include "Support/RecordingProcessRunner.h"
#include "Support/RecordingSystemDesktop.h"
#include "Support/SessionBus.h"
#include "Support/TarnixTest.h"
#include "Support/WorkspaceWindowTest.h"
#include "UI/App/VKLAppDelegate.h"
#include "UI/App/VKLAppMenuBar.h"
#include "UI/App/VKLAppStatusItem.h"
#include "UI/App/VKLItemsPreview.h"
#include "UI/App/VKLProgramServices.h"
#include "UI/App/VKLWorkspaceCommands.h"
#include "UI/Basic/VKLAppearanceApplier.h"
#include "UI/Preferences/VKLPreferencesWindowController.h"
#include "UI/Preferences/VKLQuickLauncherSettingsView.h"
#include "UI/Preview/VKLQuickLookPanelWindow.h"
#include "UI/SpaceView/VKLSpaceMessageView.h"
#include "UI/SpaceView/VKLSpaceSquareView.h"
#include "UI/SpaceView/VKLSpaceView.h"
#include "UI/Workspace/VKLStatusWorkspacesPopover.h"
#include "UI/Workspace/VKLTabHostWindow.h"
#include "UI/Workspace/VKLTarnixMainView.h"
#include "UI/Workspace/VKLTarnixViewController.h"
#include "UI/Workspace/VKLTarnixWindowController.h"
#include "UI/Workspace/VKLTarnixsPopViewController.h"
#include "UI/Workspace/VKLToolbar.h"
#include "UI/Workspace/VKLToolbarItem.h"
#include "UI/Workspace/VKLWorkspacesPopover.h"
#include "Vocabulary/VKLActionType.h"
#include "Workspace/VKLToolbarArrangement.h"
#include "Workspace/VKLToolbarIdentifiers.h"
#include "Workspace/VKLWorkspaceWindowRegistry.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QStringListModel>
#include <QStyle>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>
#include <atomic>
#include <csignal>
#include <functional>
#include <future>
#include <optional>

namespace {

using Controller = VKLTarnixWindowController;
using enum VKLActionType;

class VKLAppShellTest : public tarnix::test::WorkspaceWindowTest {
protected:
    void SetUp() override
    {
        TarnixTest::SetUp();
        startWorkspaces("home");
    }
    static void save(const QStringList& names)
    {
        for (const QString& name : names)
            ASSERT_TRUE(VKLDataCenter::shared().saveSpaceData({}, name));
    }
    static bool opened(const QString& name) { return Controller::opened(name) != nullptr; }
    // Opens a saved workspace's window; null unless it comes to be shown with an active pane.
    static Controller* openShown(const QString& name)
    {
        VKLWorkspaceCommands::openWorkspace(name);
        Controller* controller = Controller::opened(name);
        if (!controller || !QTest::qWaitForWindowExposed(controller->host()) ||
            !QTest::qWaitFor([&] { return controller->viewController()->activePane(); }))
            return nullptr;
        return controller;
    }
    static QMenu* menuNamed(QMenuBar& bar, const QString& title)
    {
        for (QAction* action : bar.actions()) {
            if (action->menu() && action->text().remove('&') == title)
                return action->menu();
        }
        return nullptr;
    }
    static QStringList texts(QMenu& menu)
    {
        QStringList list;
        for (QAction* action : menu.actions())
            list.append(action->isSeparator() ? QStringLiteral("-") : action->text());
        return list;
    }

    int quits = 0;
    bool tray = false;
};

TEST_F(VKLAppShellTest, FirstLaunchSavesAndOpensDefault)
{
    VKLConf::defaultLayout().set(3);
    // Nothing stored reads as one empty tab group, which is skipped.
    EXPECT_EQ(VKLConf::cachedOpenSpaceTabNames().value(), (QList<QStringList>{QStringList()}));
    VKLAppDelegate delegate([this] { ++quits; });
    delegate.restoreWindows();
    const auto record =
        VKLDataCenter::loadSpaceData(VKLDataCenter::shared().spacePath(QStringLiteral("Default")));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->layoutId, 3);
    EXPECT_EQ(record->sidebarWidth, 180.0);
    EXPECT_TRUE(QTest::qWaitFor([] { return opened("Default"); }, 5000));
    EXPECT_EQ(VKLDataCenter::shared().spaceNames(), QStringList{"Default"});
}

// Counts the paints that reach message overlays anywhere in the program.
class MessagePaints : public QObject {
public:
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && qobject_cast<VKLSpaceMessageView*>(watched))
            ++count;
        return false;
    }
};

// The first window's panes open the default folder: none of them draws its "choose a folder"
// message on the way, only the rows once they are in. The folder is big enough for the window
// to be drawn before its listing is done.
TEST_F(VKLAppShellTest, TheFirstWindowsPanesShowNoMessageWhileTheirFolderOpens)
{
    const QString folder = path("big");
    QDir().mkpath(folder);
    for (int i = 0; i < 20000; ++i)
        QFile(folder + QStringLiteral("/file %1.txt").arg(i)).open(QIODevice::WriteOnly);
    VKLConf::defaultDirectory().set(folder);
    MessagePaints paints;
    qApp->installEventFilter(&paints);
    VKLAppDelegate delegate([this] { ++quits; });
    delegate.restoreWindows();
    ASSERT_TRUE(QTest::qWaitFor([] { return opened("Default"); }, 5000));
    Controller* window = Controller::opened("Default");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window->host()));
    const auto panes = window->viewController()->squares();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return std::all_of(panes.begin(), panes.end(), [](VKLSpaceSquareView* pane) {
                return !pane->isVisible() || pane->contentView()->isVisible();
            });
        },
        5000));
    QCoreApplication::processEvents();
    qApp->removeEventFilter(&paints);
    EXPECT_EQ(paints.count, 0);
}

// Takes the main view's least size when a workspace window is first painted.
class FirstPaintOfWindow : public QObject {
public:
    std::optional<QSize> minimumAtPaint;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (minimumAtPaint || event->type() != QEvent::Paint || !widget)
            return false;
        Controller* window = Controller::opened(QStringLiteral("Default"));
        if (window && widget->window() == window->host())
            minimumAtPaint = window->viewController()->mainSplitView()->minimumSize();
        return false;
    }
};

// The first window settles with nothing left to wake the program a moment later: its panes'
// cycles of changes rest once their folders are in, as nothing waits for them, and the
// window's least size, which the panes' views set, holds from its first paint on.
TEST_F(VKLAppShellTest, TheFirstWindowSettlesWithNothingLeftToWakeIt)
{
    VKLConf::defaultLayout().set(3);
    FirstPaintOfWindow paint;
    qApp->installEventFilter(&paint);
    const auto filterGone = qScopeGuard([&] { qApp->removeEventFilter(&paint); });
    VKLAppDelegate delegate([this] { ++quits; });
    delegate.restoreWindows();
    ASSERT_TRUE(QTest::qWaitFor([] { return opened("Default"); }, 5000));
    Controller* window = Controller::opened("Default");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window->host()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return paint.minimumAtPaint.has_value(); }, 5000));
    const auto& panes = window->viewController()->squares();
    const auto shown = [&] {
        std::vector<VKLSpaceSquareView*> list;
        std::copy_if(panes.begin(), panes.end(), std::back_inserter(list),
                     [](VKLSpaceSquareView* pane) { return pane->isVisible(); });
        return list;
    };
    ASSERT_GT(shown().size(), 1U);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const auto list = shown();
            return std::all_of(list.begin(), list.end(), [](VKLSpaceSquareView* pane) {
                return pane->contentView() &&
                       pane->contentView()->spaceStatus() == VKLSpaceStatus::normal;
            });
        },
        5000));
    for (VKLSpaceSquareView* pane : shown())
        EXPECT_FALSE(pane->contentView()->drainCycleRunning());
    VKLTarnixMainView* main = window->viewController()->mainSplitView();
    EXPECT_EQ(*paint.minimumAtPaint, main->minimumSize());
    // The panes' views make it more than the sidebar and a divider.
    EXPECT_GT(main->minimumWidth(), int(VKLConf::sidebarMinWidth) + 1);
}

// The terminal chosen in the preferences' pop-up, by keys, is what the open window's tool bar
// follows: "none" takes its "Open in Terminal" button away, a terminal brings it back.
TEST_F(VKLAppShellTest, TheToolbarsTerminalButtonFollowsTheTerminalChosenInThePreferences)
{
    writeFile(path("bin/xterm"), "#!/bin/sh\n");
    QFile::setPermissions(path("bin/xterm"), QFile::ReadOwner | QFile::ExeOwner);
    VKLConf::terminalApp().set(path("bin/xterm"));
    VKLAppDelegate delegate([this] { ++quits; });
    delegate.restoreWindows();
    ASSERT_TRUE(QTest::qWaitFor([] { return opened("Default"); }, 5000));
    QWidget* window = Controller::opened("Default")->host();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    // Wide enough for the whole tool bar, none of it in its overflow menu.
    window->resize(1400, 800);
    const auto terminalButton = [window] {
        auto* button = window->findChild<QToolButton*>(VKLToolbarIdentifiers::openInTerminal());
        return button && button->isVisibleTo(window) ? button : nullptr;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return terminalButton() != nullptr; }, 5000));

    VKLPreferencesWindowController::show();
    auto* preferences = VKLPreferencesWindowController::instance();
    QAction* tab = nullptr;
    for (QAction* action : preferences->toolbar()->actions())
        if (action->data().toString() == QStringLiteral("zu_settings_quick_launch"))
            tab = action;
    ASSERT_TRUE(tab);
    QWidget* tabButton = preferences->toolbar()->widgetForAction(tab);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(tabButton->window()));
    QTest::mouseClick(tabButton, Qt::LeftButton);
    auto* page = qobject_cast<VKLQuickLauncherSettingsView*>(preferences->currentView());
    ASSERT_TRUE(page);
    QComboBox* terminals = page->openInTerminalButton;
    // The field takes a typed program, so an entry is picked from its opened list: the last
    // entry is "none".
    const auto pick = [terminals](Qt::Key key) {
        QTest::keyClick(terminals, Qt::Key_Down, Qt::AltModifier);
        ASSERT_TRUE(QTest::qWaitFor([&] { return terminals->view()->isVisible(); }, 5000));
        QTest::keyClick(terminals->view(), key);
        QTest::keyClick(terminals->view(), Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !terminals->view()->isVisible(); }, 5000));
    };
    pick(Qt::Key_End);
    EXPECT_EQ(terminals->currentData().toString(), QString());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !terminalButton(); }, 5000));
    pick(Qt::Key_Home);
    EXPECT_FALSE(terminals->currentData().toString().isEmpty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return terminalButton() != nullptr; }, 5000));
}

TEST_F(VKLAppShellTest, RestoresLoneWindowsAndTabGroupsOfTheLastRun)
{
    save({"A", "C", "Solo", "Zeta"});
    VKLConf::cachedOpenSpaceNames().set({"Gone", "Solo"});
    VKLConf::cachedOpenSpaceTabNames().set({{}, {"A", "B", "C"}, {"Lost"}});
    VKLAppDelegate delegate([this] { ++quits; });
    delegate.restoreWindows();
    ASSERT_TRUE(QTest::qWaitFor([] { return opened("Solo") && opened("A") && opened("C"); }, 5000));
    QApplication::processEvents();
    VKLTabHostWindow* group = Controller::opened("A")->host();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->titles(), (QStringList{"A", "C"}));
    EXPECT_EQ(group->currentController(), Controller::opened("A"));
    EXPECT_FALSE(Controller::opened("Solo")->host()->isTabbed());
    EXPECT_FALSE(opened("Zeta"));
    EXPECT_FALSE(VKLDataCenter::shared().spaceNames().contains("Default"));
}

TEST_F(VKLAppShellTest, QuittingRemembersLoneWindowsAndGroupsAndSignalsQuit)
{
    save({"X", "Y", "A", "C"});
    VKLAppDelegate delegate([this] { ++quits; });
    delegate.setUpShell([this] { return tray; });
    for (const char* name : {"X", "Y", "A"})
        VKLWorkspaceCommands::openWorkspace(name);
    Controller::showWorkspace("C", *Controller::opened("A")->host());

    // A signal asks for the quit the ordinary way.
    std::raise(SIGTERM);
    EXPECT_TRUE(QTest::qWaitFor([this] { return quits == 1; }, 5000));
    std::raise(SIGHUP);
    EXPECT_TRUE(QTest::qWaitFor([this] { return quits == 2; }, 5000));
    std::raise(SIGINT);
    EXPECT_TRUE(QTest::qWaitFor([this] { return quits == 3; }, 5000));

    QEvent quit(QEvent::Quit);
    QCoreApplication::sendEvent(qApp, &quit);
    EXPECT_TRUE(delegate.isQuitting());
    EXPECT_EQ(VKLConf::cachedOpenSpaceNames().value(), (QStringList{"X", "Y"}));
    EXPECT_EQ(VKLConf::cachedOpenSpaceTabNames().value(), (QList<QStringList>{{"A", "C"}}));
    // The windows closing during the quit change nothing of that.
    closeWorkspaceWindows();
    delegate.lastWindowClosed();
    EXPECT_EQ(VKLConf::cachedOpenSpaceNames().value(), (QStringList{"X", "Y"}));
    EXPECT_EQ(VKLConf::cachedOpenSpaceTabNames().value(), (QList<QStringList>{{"A", "C"}}));
}

TEST_F(VKLAppShellTest, LastWindowClosedByHandQuitsUnlessTheStatusIconShows)
{
    save({"W"});
    for (const bool withTray : {false, true}) {
        tray = withTray;
        quits = 0;
        VKLAppDelegate delegate([this] { ++quits; });
        delegate.setUpShell([this] { return tray; });
        EXPECT_EQ(delegate.statusItem()->isShown(), withTray) << withTray;
        VKLWorkspaceCommands::openWorkspace("W");
        Controller::opened("W")->host()->close();
        QApplication::processEvents();
        delegate.lastWindowClosed();
        // On the next turn of the loop (the close may be deep in a call).
        QCoreApplication::processEvents();
        EXPECT_EQ(quits > 0, !withTray) << withTray;
        EXPECT_EQ(VKLConf::cachedOpenSpaceNames().value(), QStringList{"W"}) << withTray;
    }
}

// The look stored by the preferences is in force when the shell is set up, before anything
// changes it again.
TEST_F(VKLAppShellTest, TheStoredLookHoldsFromTheStart)
{
    VKLConf::appearance().set(2);
    {
        VKLAppDelegate delegate([this] { ++quits; });
        delegate.setUpShell([this] { return tray; });
        EXPECT_TRUE(VKLAppearance::isDark(QApplication::palette()));
    }
    VKLConf::appearance().set(1);
    VKLAppDelegate delegate([this] { ++quits; });
    delegate.setUpShell([this] { return tray; });
    EXPECT_FALSE(VKLAppearance::isDark(QApplication::palette()));
    VKLConf::appearance().reset();
    VKLAppearanceApplier::apply();
}

TEST_F(VKLAppShellTest, WorkspaceCommandsActOnlyOnAnOpenCurrentWindow)
{
    save({"W"});
    VKLWorkspaceCommands::openWorkspace("W");
    EXPECT_EQ(VKLWorkspaceCommands::openCurrent(), Controller::opened("W"));
    Controller::opened("W")->host()->close();
    QApplication::processEvents();
    EXPECT_EQ(VKLWorkspaceCommands::openCurrent(), nullptr);
    VKLWorkspaceCommands::deleteCurrentWorkspace();
    VKLWorkspaceCommands::newWorkspaceTab();
    EXPECT_EQ(VKLDataCenter::shared().spaceNames(), QStringList{"W"});

    VKLWorkspaceCommands::openWorkspace("W");
    VKLWorkspaceCommands::newWorkspaceTab();
    ASSERT_EQ(VKLDataCenter::shared().spaceNames().size(), 2);
    EXPECT_TRUE(Controller::opened("W")->host()->isTabbed());
    Controller::opened("W")->showWindow();
    VKLWorkspaceCommands::deleteCurrentWorkspace();
    EXPECT_FALSE(VKLDataCenter::shared().spaceNames().contains("W"));
    EXPECT_FALSE(opened("W"));
}

// A new workspace tab, from the Workspace menu or from the tab bar's plus menu, joins the window
// where the user left it: the window does not jump to the screen's centre.
TEST_F(VKLAppShellTest, ANewWorkspaceTabLeavesTheWindowWhereItIs)
{
    save({"W", "Saved"});
    VKLAppDelegate delegate([this] { ++quits; });
    delegate.setUpShell([this] { return tray; });
    Controller* controller = openShown("W");
    ASSERT_TRUE(controller);
    VKLTabHostWindow* host = controller->host();
    host->setTabBarWanted(true);
    host->move(host->pos() + QPoint(-37, 23));
    ASSERT_EVENTUALLY(host->windowHandle()->framePosition() == host->pos());
    const QRect placed = host->frameGeometry();

    const auto chooseFromPlusMenu = [host](const QString& entry) {
        QTest::mouseClick(host->plusButton(), Qt::LeftButton);
        QMenu* menu = nullptr;
        if (!QTest::qWaitFor([&] {
                menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                return menu && menu->isVisible();
            }))
            return false;
        for (QAction* action : menu->actions()) {
            if (action->text() == entry) {
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
                return true;
            }
        }
        return false;
    };
    const std::vector<std::pair<const char*, std::function<bool()>>> roads{
        {"Workspace menu",
         [&] { return delegate.menus()->action(NewWorkspaceTab)->trigger(), true; }},
        {"plus menu, a saved workspace", [&] { return chooseFromPlusMenu("Saved"); }},
        {"plus menu, New Workspace", [&] { return chooseFromPlusMenu("New Workspace"); }},
    };
    int pages = host->pageCount();
    for (const auto& [road, take] : roads) {
        SCOPED_TRACE(road);
        ASSERT_TRUE(take());
        ASSERT_EVENTUALLY(host->pageCount() == pages + 1);
        pages = host->pageCount();
        QCoreApplication::sendPostedEvents();
        QApplication::processEvents();
        EXPECT_EQ(host->frameGeometry(), placed);
        EXPECT_EQ(host->windowHandle()->framePosition(), placed.topLeft());
    }
}

// The Go menu names the desktop's user folders as they are called ("Dokumente"), with their
// images, and leaves out one that is missing or turned off (the home folder itself), looking
// again each time it opens. Utilities and iCloud Drive have nothing to go to here.
TEST_F(VKLAppShellTest, TheGoMenuNamesTheUsersOwnFolders)
{
    writeFile(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                  "/user-dirs.dirs",
              "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n"
              "XDG_DOWNLOAD_DIR=\"$HOME/\"\n"
              "XDG_DESKTOP_DIR=\"$HOME/R&D\"\n");
    makeDir(home() + "/Dokumente");
    makeDir(VKLConf::iCloudDrivePath());
    save({"Work"});
    VKLAppDelegate delegate([this] { ++quits; });
    delegate.setUpShell([this] { return tray; });
    Controller* controller = openShown("Work");
    ASSERT_NE(controller, nullptr);
    QMenuBar* bar = controller->host()->menuBar();
    QMenu* go = menuNamed(*bar, "Go");
    ASSERT_NE(go, nullptr);
    // Opens the menu with a click on its title: the items it then shows.
    const auto open = [&] {
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(go->menuAction()).center());
        EXPECT_TRUE(QTest::qWaitForWindowExposed(go));
        QStringList shown;
        for (QAction* item : go->actions()) {
            if (!item->isSeparator() && item->isVisible() && !go->actionGeometry(item).isEmpty())
                shown << item->text();
        }
        return shown;
    };
    const auto close = [&] {
        QTest::keyClick(go, Qt::Key_Escape);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !go->isVisible(); }));
    };
    QStringList shown = open();
    EXPECT_TRUE(shown.contains("Dokumente")) << shown.join(',').toStdString();
    EXPECT_TRUE(shown.contains("Home"));
    for (const char* left :
         {"Documents", "Downloads", "Desktop", "R&&D", "Utilities", "iCloud Drive"})
        EXPECT_FALSE(shown.contains(left)) << left;
    EXPECT_FALSE(delegate.menus()->action(GoDocuments)->icon().isNull());
    close();

    // The desktop folder comes to be: the menu shows it the next time, "&" and all.
    makeDir(home() + "/R&D");
    shown = open();
    EXPECT_TRUE(shown.contains("R&&D")) << shown.join(',').toStdString();
    // Chosen, it opens in the active pane.
    QAction* documents = delegate.menus()->action(GoDocuments);
    QTest::mouseClick(go, Qt::LeftButton, {}, go->actionGeometry(documents).center());
    VKLSpaceSquareView* pane = controller->viewController()->activePane();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return pane->root() && pane->root()->path() == home() + "/Dokumente"; }));
}

// The Go items' folder images are made as a menu first opens, not with the first window, which
// paints none of them: once the Go menu is open, Home and the user's Documents show theirs.
TEST_F(VKLAppShellTest, TheGoMenusFolderImagesComeAsAMenuFirstOpens)
{
    writeFile(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                  "/user-dirs.dirs",
              "XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n");
    makeDir(home() + "/Documents");
    save({"Work"});
    VKLAppDelegate delegate([this] { ++quits; });
    delegate.setUpShell([this] { return tray; });
    Controller* controller = openShown("Work");
    ASSERT_NE(controller, nullptr);
    QAction* home = delegate.menus()->action(GoHome);
    QAction* documents = delegate.menus()->action(GoDocuments);
    QAction* back = delegate.menus()->action(GoBack);
    EXPECT_TRUE(home->icon().isNull());
    EXPECT_TRUE(documents->icon().isNull());

    QMenuBar* bar = controller->host()->menuBar();
    QMenu* go = menuNamed(*bar, "Go");
    ASSERT_NE(go, nullptr);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(go->menuAction()).center());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(go));
    // Where an item's image goes: the start of its row, an image's width and a little more,
    // inside the menu's frame.
    const QImage shown = go->grab().toImage();
    const int imageWidth = go->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, go);
    const auto imageArea = [&](QAction* item) {
        const QRect row = go->actionGeometry(item);
        return QRect(row.left() + 2, row.top() + 2, imageWidth + 4, row.height() - 4);
    };
    const auto painted = [&](QAction* item) {
        const QRect area = imageArea(item);
        const QRgb background = shown.pixel(area.topLeft());
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                if (shown.pixel(x, y) != background)
                    return true;
            }
        }
        return false;
    };
    for (QAction* item : {home, documents}) {
        EXPECT_FALSE(item->icon().isNull()) << item->text().toStdString();
        EXPECT_TRUE(painted(item)) << item->text().toStdString();
    }
    // An item without an image leaves that square empty, so the check above sees images.
    EXPECT_FALSE(painted(back));
    QTest::keyClick(go, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !go->isVisible(); }));
}

// File › New File is offered where a file can be made: not in a tag folder, but again once
// the pane shows a folder.
TEST_F(VKLAppShellTest, NewFileIsOffOnlyWhereNoFileCanBeMade)
{
    makeDir(path("work"));
    VKLConf::defaultDirectory().set(path("work"));
    save({"W"});
    VKLAppDelegate delegate([this] { ++quits; });
    delegate.setUpShell([this] { return tray; });
    Controller* controller = openShown("W");
    ASSERT_NE(controller, nullptr);
    VKLSpaceSquareView* pane = controller->viewController()->activePane();
    QMenuBar* bar = controller->host()->menuBar();
    QMenu* file = menuNamed(*bar, "File");
    ASSERT_NE(file, nullptr);
    QAction* newFile = delegate.menus()->newFileAction();
    // Whether the menu, opened with a click on its title, offers the item.
    const auto offered = [&] {
        QTest::mouseClick(bar, Qt::LeftButton, {},
                          bar->actionGeometry(file->menuAction()).center());
        EXPECT_TRUE(QTest::qWaitForWindowExposed(file));
        const bool on = newFile->isEnabled() && !file->actionGeometry(newFile).isEmpty();
        QTest::keyClick(file, Qt::Key_Escape);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !file->isVisible(); }));
        return on;
    };
    const auto shows = [&](const QString& where) {
        pane->go(where);
        return QTest::qWaitFor([&] {
            return pane->contentView()->root() && pane->contentView()->root()->path() == where;
        });
    };
    ASSERT_TRUE(shows(path("work")));
    EXPECT_TRUE(offered());
    ASSERT_TRUE(shows("tag:Red"));
    EXPECT_FALSE(offered());
    ASSERT_TRUE(shows(path("work")));
    EXPECT_TRUE(offered());
}

TEST_F(VKLAppShellTest, MenuBarOfEveryWindowFollowsTheHotkeys)
{
    save({"Play", "Work"});
    VKLAppDelegate delegate([this] { ++quits; });
    delegate.setUpShell([this] { return tray; });
    VKLAppMenuBar& menus = *delegate.menus();
    VKLWorkspaceCommands::openWorkspace("Play");
    VKLWorkspaceCommands::openWorkspace("Work");
    QMenuBar* bar = Controller::opened("Play")->host()->menuBar();
    QMenuBar* other = Controller::opened("Work")->host()->menuBar();
    ASSERT_NE(menuNamed(*bar, "Edit"), nullptr);
    // One shared action in every window's menu.
    EXPECT_TRUE(menuNamed(*bar, "Edit")->actions().contains(menus.action(Copy)));
    EXPECT_TRUE(menuNamed(*other, "Edit")->actions().contains(menus.action(Copy)));
    EXPECT_TRUE(menuNamed(*bar, "File")->actions().contains(menus.preferencesAction()));

    EXPECT_EQ(menus.action(Copy)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_C));
    VKLHotkeyManager::shared().setHotkey(Copy, VKLHotkey(QStringLiteral("⌥⌘K")));
    Q_EMIT VKLSettingsChanges::shared().customHotkeysChanged();
    EXPECT_EQ(menus.action(Copy)->shortcut(), QKeySequence(Qt::ALT | Qt::CTRL | Qt::Key_K));
    // An action without any hotkey has no shortcut.
    EXPECT_TRUE(menus.action(ZoomWindow)->shortcut().isEmpty());

    QMenu* workspaces = menuNamed(*bar, "Workspaces");
    ASSERT_NE(workspaces, nullptr);
    Q_EMIT workspaces->aboutToShow();
    EXPECT_EQ(texts(*workspaces), (QStringList{"Play", "Work", "-", "Delete Workspace", "-",
                                               "New Workspace", "New Workspace Tab"}));
    EXPECT_TRUE(workspaces->actions()[1]->isChecked()); // "Work" is current
    EXPECT_FALSE(workspaces->actions()[0]->isChecked());
    Q_EMIT workspaces->aboutToHide();

    menus.preferencesAction()->trigger();
    ASSERT_NE(VKLPreferencesWindowController::instance(), nullptr);
    VKLPreferencesWindowController::instance()->window()->close();
}

TEST_F(VKLAppShellTest, AUsersHotkeyTakesTheKeyFromAnotherItemsDefault)
{
    save({"Play"});
    VKLAppDelegate delegate([this] { ++quits; });
    delegate.setUpShell([this] { return tray; });
    VKLAppMenuBar& menus = *delegate.menus();
    VKLWorkspaceCommands::openWorkspace("Play");
    VKLTabHostWindow* host = Controller::opened("Play")->host();
    QApplication::setActiveWindow(host);
    ASSERT_TRUE(QTest::qWaitForWindowActive(host));

    VKLHotkeyManager& hotkeys = VKLHotkeyManager::shared();
    hotkeys.setHotkey(Copy, VKLHotkey(QStringLiteral("cmd+v")));
    EXPECT_EQ(menus.action(Copy)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_V));
    EXPECT_TRUE(menus.action(Paste)->shortcut().isEmpty());
    QSignalSpy copies(menus.action(Copy), &QAction::triggered);
    QSignalSpy pastes(menus.action(Paste), &QAction::triggered);
    QTest::keyClick(host, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(copies.count(), 1); // not an ambiguous key that runs nothing
    EXPECT_EQ(pastes.count(), 0);

    // An action without a menu item takes a menu item's default the same way.
    ASSERT_EQ(menus.action(InstantSlideShow), nullptr);
    hotkeys.setHotkey(InstantSlideShow, VKLHotkey(QStringLiteral("cmd+x")));
    EXPECT_TRUE(menus.action(Cut)->shortcut().isEmpty());

    // Let go, the keys go back to their defaults.
    hotkeys.resetAllHotkeys();
    EXPECT_EQ(menus.action(Paste)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_V));
    EXPECT_EQ(menus.action(Cut)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_X));
    EXPECT_EQ(menus.action(Copy)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_C));
}

TEST_F(VKLAppShellTest, MenuCommandsGoToTheActiveWindowAndTextFieldsFirst)
{
    save({"W"});
    VKLAppDelegate delegate([this] { ++quits; });
    delegate.setUpShell([this] { return tray; });
    VKLAppMenuBar& menus = *delegate.menus();

    // Without a window the pane and window commands are off while a menu shows.
    menus.validate();
    EXPECT_FALSE(menus.action(asListView)->isEnabled());
    EXPECT_FALSE(menus.action(Sidebar)->isEnabled());
    EXPECT_TRUE(menus.action(NewWorkspace)->isEnabled());

    VKLWorkspaceCommands::openWorkspace("W");
    Controller* controller = Controller::opened("W");
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller->viewController()->activePane(); }, 5000));
    VKLSpaceSquareView* pane = controller->viewController()->activePane();
    menus.validate();
    EXPECT_TRUE(menus.action(asListView)->isEnabled());
    EXPECT_EQ(menus.action(Sidebar)->text(), controller->viewController()->sidebarVisible()
                                                 ? QStringLiteral("Hide Sidebar")
                                                 : QStringLiteral("Show Sidebar"));
    const VKLSpaceViewType target = pane->viewType() == VKLSpaceViewType::list
                                        ? VKLSpaceViewType::icons
                                        : VKLSpaceViewType::list;
    menus.action(target == VKLSpaceViewType::list ? asListView : asIconsView)->trigger();
    EXPECT_EQ(controller->viewController()->activePane()->viewType(), target);

    const bool sidebar = controller->viewController()->sidebarVisible();
    menus.action(Sidebar)->trigger();
    EXPECT_NE(controller->viewController()->sidebarVisible(), sidebar);

    // Select All goes to the focused text field, not the pane.
    QWidget window;
    auto* field = new QLineEdit(QStringLiteral("some text"), &window);
    window.show();
    QApplication::setActiveWindow(&window);
    field->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == field; }, 5000));
    field->deselect();
    menus.action(SelectAll)->trigger();
    EXPECT_EQ(field->selectedText(), QStringLiteral("some text"));

    // A focused list selects all its rows: the menu's key reaches it before the list does.
    QStringListModel rows(QStringList{"a", "b", "c"});
    auto* list = new QListView(&window);
    list->setModel(&rows);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->show();
    list->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == list; }, 5000));
    menus.action(SelectAll)->trigger();
    EXPECT_EQ(list->selectionModel()->selectedRows().size(), 3);
}

TEST_F(VKLAppShellTest, StatusIconMenusAndClick)
{
    save({"Play", "Work"});
    tray = true;
    VKLAppDelegate delegate([this] { ++quits; });
    delegate.setUpShell([this] { return tray; });
    VKLWorkspaceCommands::openWorkspace("Play");
    VKLAppStatusItem& item = *delegate.statusItem();
    EXPECT_TRUE(item.isShown());
    item.fillMenu();
    EXPECT_EQ(texts(*item.menu()), (QStringList{"Work", "-", "New Workspace", "-", "Quit"}));
    item.menu()->actions()[0]->trigger();
    EXPECT_TRUE(opened("Work"));
    // With nothing running, the quit comes on the next turn of the loop.
    item.menu()->actions().constLast()->trigger();
    EXPECT_TRUE(QTest::qWaitFor([this] { return quits == 1; }, 5000));

    // A click shows the workspace list without a host window, a second one closes it.
    delegate.statusItemClicked(QPoint(10, 10));
    VKLWorkspacesPopover& list = delegate.workspacesPopover()->popover();
    EXPECT_TRUE(list.isShown());
    EXPECT_EQ(list.controller().names(), (QStringList{"Play", "Work"}));
    list.close();
    EXPECT_FALSE(list.isShown());
}

// Get Info while we serve the desktop's file-browser name opens our preview on the items.
// Notes, at the first paint of any widget, whether something had already begun: a start's
// deferred work must wait for that paint.
class FirstPaintProbe : public QObject {
public:
    explicit FirstPaintProbe(std::function<bool()> begun)
        : m_begun(std::move(begun))
    {
        qApp->installEventFilter(this);
    }
    ~FirstPaintProbe() override { qApp->removeEventFilter(this); }
    // Empty until the first paint; then whether the work had begun before it.
    std::optional<bool> begunBefore;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType() && !begunBefore)
            begunBefore = m_begun();
        return false;
    }

private:
    std::function<bool()> m_begun;
};

class RecordingPanel : public VKLQuickLookPanel {
public:
    bool isVisible() const override { return shown; }
    void showFor(VKLQuickLookSource& from) override
    {
        source = &from;
        shown = true;
    }
    void releaseSource(VKLQuickLookSource&) override {}
    void reloadItems() override { ++reloads; }
    void close() override { shown = false; }
    bool showFullScreenFor(VKLQuickLookSource&) override { return false; }

    VKLQuickLookSource* source = nullptr;
    bool shown = false;
    int reloads = 0;
};

TEST_F(VKLAppShellTest, GetInfoGoesToOurOwnPreviewWhenNoFileBrowserAnswers)
{
    auto& desktop = tarnix::test::installFake<tarnix::test::RecordingSystemDesktop>();
    QStringList taken;
    setOwnItemPropertiesHandler([&](const QStringList& paths) { taken = paths; });
    desktop.fileBrowserAnswers = false;
    showItemProperties({"/x/a.txt", "/x/b.txt"});
    EXPECT_EQ(taken, (QStringList{"/x/a.txt", "/x/b.txt"}));
    EXPECT_EQ(desktop.propertiesShown.size(), 1u);
    taken.clear();
    desktop.fileBrowserAnswers = true;
    showItemProperties({"/x/a.txt"});
    EXPECT_EQ(desktop.propertiesShown.size(), 2u);
    EXPECT_TRUE(taken.isEmpty());
    setOwnItemPropertiesHandler({});

    RecordingPanel panel;
    VKLItemsPreview preview(panel, nullptr);
    preview.show({"/x/a.txt", "/x/b.txt"});
    EXPECT_EQ(panel.source, &preview);
    EXPECT_EQ(panel.reloads, 1);
    EXPECT_EQ(preview.previewItemCount(), 2);
    EXPECT_EQ(preview.previewItemPath(1), QStringLiteral("/x/b.txt"));
    EXPECT_FALSE(preview.previewItemPath(2));
    platform::KeyEvent escape;
    escape.keyCode = platform::KeyCode::Escape;
    preview.previewKeyEvent(escape, true);
    EXPECT_FALSE(panel.shown);

    // The shell's own window is the shared preview panel, shown when the desktop is silent.
    VKLAppDelegate delegate([this] { ++quits; });
    delegate.setUpShell([this] { return tray; });
    showItemProperties({"/x/c.txt"});
    EXPECT_EQ(desktop.propertiesShown.size(), 3u);
    EXPECT_FALSE(VKLQuickLookPanelWindow::shared().isVisible());
    writeFile(path("c.txt"), "c");
    desktop.fileBrowserAnswers = false;
    showItemProperties({path("c.txt")});
    EXPECT_TRUE(VKLQuickLookPanelWindow::shared().isVisible());
    EXPECT_EQ(VKLQuickLookPanelWindow::shared().shownPath(), path("c.txt"));
    VKLQuickLookPanelWindow::closeShared();
}

TEST_F(VKLAppShellTest, StartUpSendsNothingByDefault)
{
    VKLAppDelegate delegate([this] { ++quits; });
    delegate.startUp({});
    EXPECT_EQ(VKLAnalytics::shared().reporter(), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([] { return opened("Default"); }, 5000));
    EXPECT_NE(menuNamed(*Controller::opened("Default")->host()->menuBar(), "Go"), nullptr);
}

// Where the desktop's terminal is takes a settings program of the desktop's own: the start never
// asks it, not even once its window has painted; the first Open in Terminal does, opens the
// terminal the desktop names, and the toolbar's button then shows that terminal's own image.
TEST_F(VKLAppShellTest, TheDesktopsTerminalIsAskedForOnlyByTheFirstOpenInTerminal)
{
    auto& runner = tarnix::test::installFake<tarnix::test::RecordingProcessRunner>();
    const QString tools = path("tools");
    makeDir(tools);
    const QString asked = path("asked");
    writeFile(tools + "/gsettings",
              ("#!/bin/sh\ntouch '" + asked + "'\necho \"'myterm'\"\n").toUtf8());
    writeFile(tools + "/myterm", "#!/bin/sh\n");
    for (const char* tool : {"/gsettings", "/myterm"})
        ASSERT_TRUE(QFile::setPermissions(tools + tool,
                                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QImage red(16, 16, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(path("myterm.png")));
    writeFile(home() + "/.local/share/applications/myterm.desktop",
              ("[Desktop Entry]\nType=Application\nName=My Term\nExec=myterm\nIcon=" +
               path("myterm.png") + "\n")
                  .toUtf8());
    // Only the tools and the shell's own programs: no other terminal is found first.
    const QByteArray oldPath = qgetenv("PATH");
    const QByteArray oldTerminal = qgetenv("TERMINAL");
    const QByteArray oldDesktop = qgetenv("XDG_CURRENT_DESKTOP");
    qputenv("PATH", QFile::encodeName(tools) + ":/bin");
    qunsetenv("TERMINAL");
    // GNOME's settings hold the desktop's terminal only in a GNOME session.
    qputenv("XDG_CURRENT_DESKTOP", "GNOME");
    const auto restore = qScopeGuard([&] {
        qputenv("PATH", oldPath);
        qputenv("TERMINAL", oldTerminal);
        qputenv("XDG_CURRENT_DESKTOP", oldDesktop);
    });
    VKLToolbarArrangement::save({VKLToolbarIdentifiers::openInTerminal()});
    FirstPaintProbe firstPaint([] { return false; });

    VKLAppDelegate delegate([this] { ++quits; });
    delegate.startUp({});
    ASSERT_EVENTUALLY(firstPaint.begunBefore.has_value());
    // What the start does once its window has painted is posted behind that paint.
    ASSERT_TRUE(tarnix::test::drainPostedEvents());
    EXPECT_FALSE(VKLTerminalLookup::shared().asking()) << "the start asked for the terminal";
    EXPECT_FALSE(VKLConf::systemTerminalPathKnown());
    EXPECT_FALSE(QFileInfo::exists(asked));

    Controller* controller = Controller::opened("Default");
    ASSERT_TRUE(controller);
    VKLToolbarItem* item = controller->toolbar()->item(VKLToolbarIdentifiers::openInTerminal());
    ASSERT_TRUE(item);
    QToolButton* button = item->findChild<QToolButton*>();
    ASSERT_TRUE(button);
    // The colour amid the button's image; none while it has none.
    const auto shown = [button] {
        const QImage image = button->icon().pixmap(QSize(16, 16)).toImage();
        return image.isNull() ? QColor() : image.pixelColor(image.rect().center());
    };
    ASSERT_EVENTUALLY(button->isVisible() && button->isEnabled());
    EXPECT_NE(shown(), QColor(Qt::red));
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_EVENTUALLY(!runner.detached.empty());
    EXPECT_TRUE(QFileInfo::exists(asked));
    EXPECT_EQ(runner.detached.front().program, tools + "/myterm");
    EXPECT_EVENTUALLY_EQ(shown(), QColor(Qt::red));
}

// The installed applications are read again on the index's worker while the first window is
// built, so the reading is not left for after its paint, where the start would reach idle only
// once it ended: an application installed since the last run is known soon after. Whether we
// are the desktop's folder viewer is taken from that reading, and the desktop's file-manager
// name is then ours on the session bus.
TEST_F(VKLAppShellTest,
       TheStartReadsTheApplicationsBesideItsFirstWindowAndThenTakesTheFileManagerName)
{
    SessionBus bus;
    ASSERT_EQ(bus.start(), QString());
    // Each test runs in its own process: the program's first connection goes to this bus.
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address().toUtf8());
    const QString applications = home() + "/.local/share/applications/";
    const QString ownEntry = VKLSysConf::shared().appIdentifier() + ".desktop";
    writeFile(applications + ownEntry,
              "[Desktop Entry]\nType=Application\nName=Tarnix\nExec=true %U\n"
              "MimeType=inode/directory;\n");
    writeFile(applications + "tarnixtest-new.desktop",
              "[Desktop Entry]\nType=Application\nName=TarnixTest New\nExec=true %F\n");
    writeFile(home() + "/.config/mimeapps.list",
              "[Default Applications]\ninode/directory=" + ownEntry.toUtf8() + "\n");
    // Shared: a scan still running when the case ends keeps the hook it started with.
    const auto scanned = std::make_shared<std::atomic<bool>>(false);
    VKLAppManager::shared().setScanHook([scanned] { *scanned = true; });
    const auto removeHook = qScopeGuard([] { VKLAppManager::shared().setScanHook({}); });
    FirstPaintProbe firstPaint(
        [scanned] { return *scanned || VKLAppManager::shared().isScanning(); });

    VKLAppDelegate delegate([this] { ++quits; });
    delegate.startUp({});
    ASSERT_EVENTUALLY(firstPaint.begunBefore.has_value());
    EXPECT_TRUE(*firstPaint.begunBefore) << "the applications were read only after the first paint";
    EXPECT_EVENTUALLY_EQ(VKLAppManager::shared().application("tarnixtest-new") != nullptr, true);
    QDBusConnection probe = QDBusConnection::connectToBus(bus.address(), "probe");
    ASSERT_TRUE(probe.isConnected());
    EXPECT_EVENTUALLY_EQ(
        probe.interface()->isServiceRegistered("org.freedesktop.FileManager1").value(), true);
}

// The launch's token leaves the environment at once (programs the instance starts must not
// inherit it); the first instance spends it on its first window, a second launch hands its own
// to the running instance, which puts it in place until the folder's window came forward.
TEST_F(VKLAppShellTest, ALaunchsActivationTokenGoesToTheWindowItBringsForward)
{
    qputenv("XDG_ACTIVATION_TOKEN", "launcher/first");
    qputenv("DESKTOP_STARTUP_ID", "launcher/first");
    VKLAppDelegate delegate([this] { ++quits; });
    ASSERT_FALSE(delegate.handOverToRunningInstance({}, platform::launchActivationToken()));
    EXPECT_FALSE(qEnvironmentVariableIsSet("DESKTOP_STARTUP_ID"));
    EXPECT_EQ(qgetenv("XDG_ACTIVATION_TOKEN"), QByteArray("launcher/first"));
    installProgramServices();
    delegate.startUp({});
    ASSERT_TRUE(QTest::qWaitFor([] { return opened("Default"); }, 5000));
    EXPECT_FALSE(qEnvironmentVariableIsSet("XDG_ACTIVATION_TOKEN"));

    const QString folder = path("second");
    makeDir(folder);
    auto handedOver = std::async(std::launch::async, [&] {
        VKLSingleInstance second;
        return second.start({folder}, QStringLiteral("launcher/second"));
    });
    EXPECT_TRUE(
        QTest::qWaitFor([] { return qgetenv("XDG_ACTIVATION_TOKEN") == "launcher/second"; }, 5000));
    const auto shows = [&] {
        const auto panes = Controller::opened("Default")->panesByPosition();
        return std::any_of(panes.begin(), panes.end(), [&](VKLSpaceSquareView* pane) {
            return pane->root() && pane->root()->path() == folder;
        });
    };
    EXPECT_TRUE(QTest::qWaitFor(shows, 5000));
    EXPECT_FALSE(qEnvironmentVariableIsSet("XDG_ACTIVATION_TOKEN"));
    EXPECT_EQ(handedOver.get(), VKLSingleInstance::Role::HandedOver);
}

} // namespace

namespace {

// In a window of four panes the keys between panes reach every neighbour: Ctrl+Shift with an
// arrow goes there, Alt+Shift with H, J, K or L swaps the two; none is a key the window managers
// keep (Alt+Shift and Ctrl+Alt with the arrows are theirs), and the Window menu shows them.
TEST_F(VKLAppShellTest, TheKeysBetweenPanesReachEveryNeighbour)
{
    VKLTarnixData data;
    data.layoutId = 0;
    ASSERT_TRUE(VKLDataCenter::shared().saveSpaceData(data, "Grid"));
    VKLAppDelegate delegate([this] { ++quits; });
    delegate.setUpShell([this] { return tray; });
    VKLAppMenuBar& menus = *delegate.menus();
    Controller* controller = openShown("Grid");
    ASSERT_NE(controller, nullptr);
    VKLTabHostWindow* host = controller->host();
    host->resize(1200, 900);
    QApplication::setActiveWindow(host);
    ASSERT_TRUE(QTest::qWaitForWindowActive(host));
    VKLTarnixViewController& view = *controller->viewController();
    const auto panes = view.squares();
    ASSERT_EQ(view.visiblePanes().size(), 4u);
    // The keyboard where the active pane holds it, as a hand's key finds it.
    const auto press = [&](Qt::Key key, Qt::KeyboardModifiers modifiers) {
        QWidget* keyboard = QApplication::focusWidget();
        ASSERT_TRUE(keyboard && view.activePane()->isAncestorOf(keyboard));
        QTest::keyClick(keyboard, key, modifiers);
    };
    const Qt::KeyboardModifiers go = Qt::ControlModifier | Qt::ShiftModifier;
    const Qt::KeyboardModifiers swap = Qt::AltModifier | Qt::ShiftModifier;
    view.activate(panes[0]);
    ASSERT_EVENTUALLY(QApplication::focusWidget() &&
                      panes[0]->isAncestorOf(QApplication::focusWidget()));

    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int active;
    } moves[] = {
        {Qt::Key_Right, go, 1},
        {Qt::Key_Down, go, 3},
        {Qt::Key_Left, go, 2},
        {Qt::Key_Up, go, 0},
        {Qt::Key_Left, go, 0},              // nothing there
        {Qt::Key_Down, Qt::AltModifier, 2}, // the earlier key stays
    };
    for (const auto& m : moves) {
        ASSERT_NO_FATAL_FAILURE(press(m.key, m.modifiers));
        ASSERT_EVENTUALLY(view.activePane() == panes[m.active]);
        ASSERT_EVENTUALLY(QApplication::focusWidget() &&
                          panes[m.active]->isAncestorOf(QApplication::focusWidget()));
    }

    // Pane 2 (bottom left) trades places around the grid and stays the active one; each key
    // waits until the pane stands where it went, as a hand's next key would.
    const auto swapTo = [&](Qt::Key key, int place) {
        const QPoint there = view.squares()[place]->mapTo(host, QPoint());
        ASSERT_NO_FATAL_FAILURE(press(key, swap));
        ASSERT_EVENTUALLY(view.squares()[place] == panes[2]);
        // The next key probes from where the pane is drawn: its frame settles first.
        EXPECT_TRUE(QTest::qWaitFor([&] { return panes[2]->mapTo(host, QPoint()) == there; }))
            << place;
        EXPECT_EQ(view.activePane(), panes[2]);
    };
    ASSERT_NO_FATAL_FAILURE(swapTo(Qt::Key_L, 3));
    EXPECT_EQ(view.squares()[2], panes[3]);
    ASSERT_NO_FATAL_FAILURE(swapTo(Qt::Key_K, 1));
    ASSERT_NO_FATAL_FAILURE(swapTo(Qt::Key_H, 0));

    QMenu* window = menuNamed(*host->menuBar(), "Window");
    ASSERT_NE(window, nullptr);
    QStringList shown;
    for (QAction* item : window->actions())
        if (!item->isSeparator())
            shown << item->text() + " " + item->shortcut().toString(QKeySequence::NativeText);
    for (const char* expected :
         {"Go to the Pane on the Left Ctrl+Shift+Left", "Go to the Pane Below Ctrl+Shift+Down",
          "Swap with the Pane on the Right Alt+Shift+L", "Swap with the Pane Above Alt+Shift+K"})
        EXPECT_TRUE(shown.contains(expected))
            << expected << " in " << shown.join(", ").toStdString();
    // Only toward a pane that is there: the top left pane has none to its left or above.
    Q_EMIT window->aboutToShow();
    EXPECT_FALSE(menus.action(FocusPaneLeft)->isEnabled());
    EXPECT_FALSE(menus.action(SwapPaneUp)->isEnabled());
    EXPECT_TRUE(menus.action(FocusPaneDown)->isEnabled());
    Q_EMIT window->aboutToHide();
}

} // namespace
