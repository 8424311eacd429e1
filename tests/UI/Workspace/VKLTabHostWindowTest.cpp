#include "UI/Workspace/VKLTabHostWindow.h"

#include "Core/VKLConf.h"
#include "Core/VKLDataCenter.h"
#include "SpaceView/VKLSpaceListModel.h"
#include "Support/EventDrain.h"
#include "Support/TarnixTest.h"
#include "Support/WorkspaceWindowTest.h"
#include "UI/SpaceView/VKLSpaceListView.h"
#include "UI/Workspace/VKLTarnixViewController.h"
#include "UI/Workspace/VKLTarnixWindowController.h"
#include "UI/Workspace/VKLToolbar.h"
#include "Workspace/VKLWorkspaceWindowRegistry.h"

#include <QApplication>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

using Controller = VKLTarnixWindowController;

class VKLTabHostWindowTest : public tarnix::test::WorkspaceWindowTest {
protected:
    void SetUp() override
    {
        TarnixTest::SetUp();
        startWorkspaces("home");
        VKLWorkspaceWindowRegistry::shared().setClock([this] { return now; });
        for (const char* name : {"A", "B", "C", "D"})
            EXPECT_TRUE(VKLDataCenter::shared().saveSpaceData({}, name));
    }
    static std::shared_ptr<Controller> show(const QString& name)
    {
        auto controller = Controller::openWorkspaceWindow(name);
        controller->showWindow();
        return controller;
    }
    static QStringList entries(QMenu& menu)
    {
        QStringList texts;
        for (QAction* action : menu.actions())
            texts.append(action->isSeparator() ? QStringLiteral("-") : action->text());
        return texts;
    }
    static QString menuTitle(VKLTabHostWindow& host, const QString& prefixOne,
                             const QString& prefixTwo)
    {
        host.validateMenus();
        for (QAction* menu : host.menuBar()->actions())
            for (QAction* action : menu->menu()->actions())
                if (action->text().startsWith(prefixOne) || action->text().startsWith(prefixTwo))
                    return action->text();
        return {};
    }

    qint64 now = 1000;
};

TEST_F(VKLTabHostWindowTest, PlusMenuOffersTheSavedWorkspacesNotInTheGroup)
{
    auto a = show("A");
    VKLTabHostWindow& host = *a->host();
    std::unique_ptr<QMenu> menu(host.makePlusMenu(nullptr));
    EXPECT_EQ(entries(*menu), (QStringList{"B", "C", "D", "-", "New Workspace"}));

    host.addWorkspaceTab("B");
    EXPECT_TRUE(host.isTabbed());
    EXPECT_EQ(host.titles(), (QStringList{"A", "B"}));
    EXPECT_TRUE(host.tabBar()->isVisibleTo(&host));
    EXPECT_EQ(host.windowTitle(), "B");
    EXPECT_EQ(Controller::opened("B")->host(), &host);
    menu.reset(host.makePlusMenu(nullptr));
    EXPECT_EQ(entries(*menu), (QStringList{"C", "D", "-", "New Workspace"}));

    host.addWorkspaceTab(QString()); // a new workspace, saved and shown as a tab
    EXPECT_EQ(host.pageCount(), 3);
    EXPECT_EQ(VKLDataCenter::shared().spaceNames().size(), 5);
}

TEST_F(VKLTabHostWindowTest, OnlyTheOwnWorkspaceSavedLeavesNewWorkspaceAlone)
{
    for (const char* name : {"B", "C", "D"})
        VKLDataCenter::shared().deleteSpace(name);
    auto a = show("A");
    std::unique_ptr<QMenu> menu(a->host()->makePlusMenu(nullptr));
    EXPECT_EQ(entries(*menu), QStringList{"New Workspace"});
}

TEST_F(VKLTabHostWindowTest, ClosingAHostClosesItsPagesAsOneGroup)
{
    auto a = show("A");
    VKLTabHostWindow* host = a->host();
    host->addWorkspaceTab("B");
    host->addWorkspaceTab("C");
    host->close();
    QApplication::processEvents();
    EXPECT_EQ(Controller::opened("A"), nullptr);
    EXPECT_EQ(Controller::opened("C"), nullptr);
    const VKLCloseTabAction* action = VKLWorkspaceWindowRegistry::shared().closeTabAction();
    ASSERT_TRUE(action);
    VKLWorkspaceWindowRegistry::shared().saveCloseTabAction();
    EXPECT_EQ(VKLConf::cachedOpenSpaceTabNames().value(), (QList<QStringList>{{"A", "B", "C"}}));
    EXPECT_EQ(VKLConf::cachedOpenSpaceNames().value(), QStringList());
}

TEST_F(VKLTabHostWindowTest, TabsClosedOneByOneRememberTheLastOnly)
{
    auto a = show("A");
    VKLTabHostWindow* host = a->host();
    host->addWorkspaceTab("B");
    Controller::opened("A")->performClose();
    now += 2000;
    Controller::opened("B")->performClose();
    QApplication::processEvents();
    VKLWorkspaceWindowRegistry::shared().saveCloseTabAction();
    EXPECT_EQ(VKLConf::cachedOpenSpaceNames().value(), QStringList{"B"});
    EXPECT_EQ(VKLConf::cachedOpenSpaceTabNames().value(), VKLConf::cachedOpenSpaceTabNames().def());
}

TEST_F(VKLTabHostWindowTest, MoveTabToNewWindowAndQuitRemembersGroupsAndLoneWindows)
{
    auto a = show("A");
    VKLTabHostWindow* host = a->host();
    host->addWorkspaceTab("B");
    host->addWorkspaceTab("C");
    Controller* c = Controller::opened("C");
    host->moveTabToNewWindow(*c);
    QApplication::processEvents();
    ASSERT_TRUE(c->host());
    EXPECT_NE(c->host(), host);
    EXPECT_EQ(host->titles(), (QStringList{"A", "B"}));
    show("D");

    Controller::saveOpenWindows();
    QStringList lone = VKLConf::cachedOpenSpaceNames().value();
    lone.sort();
    EXPECT_EQ(lone, (QStringList{"C", "D"}));
    EXPECT_EQ(VKLConf::cachedOpenSpaceTabNames().value(), (QList<QStringList>{{"A", "B"}}));
}

TEST_F(VKLTabHostWindowTest, MenuTitlesFollowTheWindow)
{
    auto a = show("A");
    VKLTabHostWindow& host = *a->host();
    EXPECT_FALSE(host.tabBar()->isVisibleTo(&host));
    EXPECT_EQ(menuTitle(host, "Show Tab", "Hide Tab"), "Show Tab Bar");
    host.setTabBarWanted(true);
    EXPECT_TRUE(host.tabBar()->isVisibleTo(&host));
    EXPECT_EQ(menuTitle(host, "Show Tab", "Hide Tab"), "Hide Tab Bar");
    EXPECT_EQ(menuTitle(host, "Show Side", "Hide Side"), "Show Sidebar"); // none saved
    a->toggleSidebar();
    EXPECT_EQ(menuTitle(host, "Show Side", "Hide Side"), "Hide Sidebar");
    EXPECT_EQ(menuTitle(host, "Enter Full", "Exit Full"), "Enter Full Screen");
}

// Counts the paints each widget gets while it is installed.
class PaintCounts : public QObject {
public:
    PaintCounts() { qApp->installEventFilter(this); }
    ~PaintCounts() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints[object];
        return false;
    }
    QMap<QObject*, int> paints;
};

// A window whose parts change their size after a paint was asked for (a pane's listing
// arriving, tool bar items appearing) is painted once, in its settled layout, not first as it
// stood and then again.
TEST_F(VKLTabHostWindowTest, APaintWaitsForTheLayoutsAskedForBeforeIt)
{
    auto a = show("A");
    VKLTabHostWindow& host = *a->host();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    // These cases count paints: the opening's paints are over once what it queued has had its
    // turn, and no second paint follows the one counted once what that paint queued has had
    // its turn (Qt posts repaints, and the layouts before them, as events).
    ASSERT_TRUE(tarnix::test::drainPostedEvents(3));
    auto* toolbar = host.findChild<VKLToolbar*>();
    ASSERT_TRUE(toolbar);
    const PaintCounts counts;
    // As at start: the paint is asked for first and the layout request waits behind it.
    host.update();
    QCoreApplication::postEvent(toolbar->parentWidget(), new QEvent(QEvent::LayoutRequest),
                                Qt::LowEventPriority);
    toolbar->setMinimumHeight(toolbar->height() + 20);
    ASSERT_TRUE(QTest::qWaitFor([&] { return counts.paints.value(toolbar) > 0; }));
    ASSERT_TRUE(tarnix::test::drainPostedEvents(3));
    EXPECT_EQ(toolbar->height(), toolbar->minimumHeight());
    EXPECT_EQ(counts.paints.value(toolbar), 1);
}

// Runs an action when its event is delivered: a turn of the event loop placed by priority.
class TurnAction : public QObject {
public:
    explicit TurnAction(std::function<void()> action)
        : m_action(std::move(action))
    {}
    bool event(QEvent* event) override
    {
        if (event->type() != QEvent::User)
            return QObject::event(event);
        m_action();
        return true;
    }

private:
    std::function<void()> m_action;
};

// The platform's exposure of a window paints it at once, not through an update request. A
// turn that ran just before it (a pane's listing come in on a busy machine) changed a size and
// showed a list: the exposure's paint waits for both, not painting them as they stood.
TEST_F(VKLTabHostWindowTest, APaintOnExposureWaitsForTheChangesOfTheTurnBeforeIt)
{
    writeFile(path("home/a.txt"), "x");
    auto a = show("A");
    VKLTabHostWindow& host = *a->host();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    auto* toolbar = host.findChild<VKLToolbar*>();
    ASSERT_TRUE(toolbar);
    auto* list = host.findChild<VKLSpaceListView*>();
    ASSERT_TRUE(list);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->model()->rowCount() == 1; }));
    host.hide();
    list->hide();
    ASSERT_TRUE(tarnix::test::drainPostedEvents(3));
    const PaintCounts counts;
    // Posted behind the update request the showing posts, so it runs in the turn the exposure
    // follows and what it asks for waits for the next one.
    host.show();
    TurnAction change([&] {
        toolbar->setMinimumHeight(toolbar->height() + 20);
        list->show();
    });
    QCoreApplication::postEvent(&change, new QEvent(QEvent::User), Qt::LowEventPriority);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return counts.paints.value(toolbar) > 0 && counts.paints.value(list) > 0; }));
    ASSERT_TRUE(tarnix::test::drainPostedEvents(3));
    EXPECT_EQ(toolbar->height(), toolbar->minimumHeight());
    EXPECT_EQ(counts.paints.value(toolbar), 1);
    EXPECT_EQ(counts.paints.value(list), 1);
}

// Opening a window, as the start does, fills its panes with their folders' listings after
// the window asked for its first paint: the window settles their layouts first and paints each
// pane once, not once empty and again listed.
TEST_F(VKLTabHostWindowTest, OpeningAWindowPaintsEachPaneOnce)
{
    for (const char* name : {"home/a.txt", "home/b.txt"})
        writeFile(path(name), "x");
    const PaintCounts counts;
    auto a = Controller::openWorkspaceWindow("A");
    a->showWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(a->host()));
    const auto lists = a->host()->findChildren<VKLSpaceListView*>();
    ASSERT_FALSE(lists.isEmpty());
    // As above: the listings are in and painted, and no second paint follows.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return std::all_of(lists.begin(), lists.end(), [&](VKLSpaceListView* list) {
            return !list->isVisible() ||
                   (list->model()->rowCount() == 2 && counts.paints.value(list) > 0);
        });
    }));
    ASSERT_TRUE(tarnix::test::drainPostedEvents(3));
    for (VKLSpaceListView* list : lists) {
        if (list->isVisible()) {
            EXPECT_EQ(counts.paints.value(list), 1);
        }
    }
}

} // namespace
