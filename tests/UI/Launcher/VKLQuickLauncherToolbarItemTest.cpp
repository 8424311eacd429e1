/*
 * Tests the toolbar item that shows a button for each quick launcher and a menu of the named ones.
 * Launchers are put straight into the shared manager's list, the item is built from it, and a
 * recording process runner captures the launches. The active pane comes from a fake that a test
 * can change between launches.
 */
#include "UI/Launcher/VKLQuickLauncherToolbarItem.h"

#include "Launcher/VKLLauncherChanges.h"
#include "Launcher/VKLQuickLauncherManager.h"
#include "Support/InstallFake.h"
#include "Support/RecordingProcessRunner.h"
#include "Support/TarnixTest.h"

#include <QMenu>
#include <QSignalSpy>
#include <QToolButton>

using tarnix::test::installFake;
using tarnix::test::RecordingProcessRunner;
using tarnix::test::TarnixTest;

namespace {

class FakePanes : public VKLActivePaneSource {
public:
    std::optional<VKLActivePane> activePane() const override { return pane; }
    std::optional<VKLActivePane> pane;
};

// A launcher with two placeholder arguments, to show how each is expanded; a name of std::nullopt
// keeps it out of the menu.
VKLQuickLauncherPtr programLauncher(std::optional<QString> name)
{
    auto launcher = std::make_shared<VKLQuickLauncher>();
    launcher->cmd = QStringLiteral("/opt/tool/run");
    launcher->name = std::move(name);
    launcher->args = QStringList{"$workspace_root", "$selections"};
    return launcher;
}

} // namespace

class VKLQuickLauncherToolbarItemTest : public TarnixTest {
protected:
    void SetUp() override
    {
        TarnixTest::SetUp();
        m_runner = &installFake<RecordingProcessRunner>();
    }
    // This is the manager's own list, by reference. Changing it sends no signal, so a test fills
    // it before building the item or emits quickLaunchersChanged itself.
    std::vector<VKLQuickLauncherPtr>& launchers()
    {
        return VKLQuickLauncherManager::shared().appGroup().apps;
    }

    FakePanes m_panes;
    RecordingProcessRunner* m_runner = nullptr;
};

TEST_F(VKLQuickLauncherToolbarItemTest, OneButtonPerLauncherAndAMenuOfTheNamedOnes)
{
    launchers() = {programLauncher("One"), programLauncher(std::nullopt), programLauncher("Three")};
    VKLQuickLauncherToolbarItem item(&m_panes);
    EXPECT_EQ(item.label(), "Quick Launch");
    // Three buttons of 40 and two gaps of 6 make 132, which puts the buttons at 0, 46 and 92.
    EXPECT_EQ(item.size(), QSize(132, 25));
    QList<int> xs;
    for (QToolButton* button : item.buttons()) {
        xs.append(button->geometry().x());
        EXPECT_EQ(button->size(), QSize(40, 25));
    }
    EXPECT_EQ(xs, QList<int>({0, 46, 92}));
    EXPECT_EQ(item.buttons()[0]->toolTip(), "One");
    EXPECT_TRUE(item.buttons()[1]->toolTip().isEmpty());
    QList<int> tags;
    for (QAction* action : item.menu()->actions())
        tags.append(action->data().toInt());
    // The tag is the launcher's place in the full list, not in the menu: the nameless one is
    // skipped, yet "Three" keeps 2.
    EXPECT_EQ(tags, QList<int>({0, 2}));

    item.updateControlSize(false);
    EXPECT_EQ(item.buttons()[0]->iconSize(), QSize(16, 16));
    item.updateControlSize(true);
    EXPECT_EQ(item.buttons()[0]->iconSize(), QSize(20, 20));

    // The list changes: the item rebuilds on the signal.
    launchers().clear();
    Q_EMIT VKLLauncherChanges::shared().quickLaunchersChanged();
    EXPECT_EQ(item.size(), QSize(0, 0));
    EXPECT_TRUE(item.buttons().empty());
    EXPECT_TRUE(item.menu()->actions().isEmpty());
}

TEST_F(VKLQuickLauncherToolbarItemTest, AClickRunsTheLauncherOnTheActivePane)
{
    launchers() = {programLauncher("Run")};
    VKLQuickLauncherToolbarItem item(&m_panes);

    item.buttons()[0]->click();
    // The pane is changed after the item was built, so it has to be read at each launch.
    m_panes.pane = VKLActivePane{QStringLiteral("/w"), {}};
    item.menu()->actions()[0]->trigger();
    m_panes.pane = VKLActivePane{std::nullopt, {"/w/a", "/w/b"}};
    item.launchAt(0);
    item.launchAt(1); // no such launcher

    // Four launches were asked for, but index 1 is past the end and starts nothing.
    ASSERT_EQ(m_runner->detached.size(), 3u);
    // No active pane: the placeholders are passed as written.
    EXPECT_EQ(m_runner->detached[0].arguments, QStringList({"$workspace_root", "$selections"}));
    // An empty selection removes its argument altogether instead of passing an empty string.
    EXPECT_EQ(m_runner->detached[1].arguments, QStringList({"/w"}));
    // Without a workspace root that placeholder stays as written, while the selection becomes one
    // argument for each path.
    EXPECT_EQ(m_runner->detached[2].arguments, QStringList({"$workspace_root", "/w/a", "/w/b"}));
}
