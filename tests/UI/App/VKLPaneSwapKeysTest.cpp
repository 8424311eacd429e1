// The keys that swap panes, pressed one right after another as a practised hand presses them:
// each key finds its neighbour where the window lays the panes out after the last swap, not
// where they stood before it, though nothing has been drawn in between.

#include "Core/VKLDataCenter.h"
#include "Core/VKLTarnixData.h"
#include "Support/Eventually.h"
#include "Support/WorkspaceWindowTest.h"
#include "UI/App/VKLAppDelegate.h"
#include "UI/App/VKLWorkspaceCommands.h"
#include "UI/SpaceView/VKLSpaceSquareView.h"
#include "UI/SpaceView/VKLSpaceView.h"
#include "UI/Workspace/VKLTabHostWindow.h"
#include "UI/Workspace/VKLTarnixContainerView.h"
#include "UI/Workspace/VKLTarnixViewController.h"
#include "UI/Workspace/VKLTarnixWindowController.h"

#include <QApplication>
#include <QDir>
#include <QTest>
#include <algorithm>

namespace {

using Controller = VKLTarnixWindowController;

class VKLPaneSwapKeysTest : public tarnix::test::WorkspaceWindowTest {
protected:
    void SetUp() override
    {
        TarnixTest::SetUp();
        startWorkspaces("home");
    }
};

// The four places of the grid: 0 top left, 1 top right, 2 bottom left, 3 bottom right.
constexpr int kPlaces = 4;

// The place a swap key trades the active place with; the same place when it has no neighbour
// that way.
int neighbour(int place, Qt::Key key)
{
    const int row = place / 2;
    const int column = place % 2;
    switch (key) {
    case Qt::Key_H:
        return column > 0 ? place - 1 : place;
    case Qt::Key_L:
        return column < 1 ? place + 1 : place;
    case Qt::Key_K:
        return row > 0 ? place - 2 : place;
    case Qt::Key_J:
        return row < 1 ? place + 2 : place;
    default:
        return place;
    }
}

// A workspace of four panes, each on its own folder. Rounds of Alt+Shift with H, J, K and L go
// to the active pane as fast as keys come, without a wait for the window in between; after each
// round every place of the grid shows the folder the keys sent there, and the pane that moved
// still holds the keyboard.
TEST_F(VKLPaneSwapKeysTest, QuickRoundsOfSwapsPutEachFolderWhereTheKeysSay)
{
    const QStringList folders{"north west", "north east", "south west", "south east"};
    VKLTarnixData data;
    data.layoutId = 0;
    for (int i = 0; i < kPlaces; ++i) {
        makeDir(path(folders[i]));
        VKLSpaceData pane;
        pane.root = path(folders[i]);
        data.panes[std::size_t(i)] = pane;
    }
    ASSERT_TRUE(VKLDataCenter::shared().saveSpaceData(data, "Grid"));
    VKLAppDelegate delegate;
    delegate.setUpShell([] { return false; });
    VKLWorkspaceCommands::openWorkspace("Grid");
    Controller* controller = Controller::opened("Grid");
    ASSERT_TRUE(controller);
    VKLTabHostWindow* host = controller->host();
    host->resize(1200, 900);
    QApplication::setActiveWindow(host);
    ASSERT_TRUE(QTest::qWaitForWindowActive(host));
    VKLTarnixViewController& view = *controller->viewController();
    ASSERT_EQ(view.visiblePanes().size(), std::size_t(kPlaces));
    const std::vector<VKLSpaceSquareView*> panes = view.squares();
    // A pane takes keys once its folder is shown.
    ASSERT_EVENTUALLY(std::all_of(panes.begin(), panes.end(), [](VKLSpaceSquareView* pane) {
        VKLSpaceView* content = pane->contentView();
        return content && content->isVisible() && content->spaceStatus() == VKLSpaceStatus::normal;
    }));
    view.activate(panes[0]);
    ASSERT_EVENTUALLY(QApplication::focusWidget() &&
                      panes[0]->isAncestorOf(QApplication::focusWidget()));

    // The folder the user sees at each place: the pane drawn at the middle of its quarter.
    VKLTarnixContainerView* container = view.contentView();
    const auto shownAt = [&](int place) -> QString {
        const QPoint middle(container->width() * (1 + 2 * (place % 2)) / 4,
                            container->height() * (1 + 2 * (place / 2)) / 4);
        for (QWidget* hit = container->childAt(middle); hit && hit != container;
             hit = hit->parentWidget()) {
            if (auto* pane = qobject_cast<VKLSpaceSquareView*>(hit))
                return pane->root() ? QDir(root()).relativeFilePath(pane->root()->path())
                                    : QString("(no folder)");
        }
        return QString("(no pane)");
    };
    const auto shown = [&] {
        QStringList names;
        for (int place = 0; place < kPlaces; ++place)
            names << shownAt(place);
        return names;
    };

    const std::vector<std::vector<Qt::Key>> rounds{
        {Qt::Key_L, Qt::Key_J, Qt::Key_H, Qt::Key_K},
        {Qt::Key_J, Qt::Key_L, Qt::Key_K, Qt::Key_H},
        {Qt::Key_L, Qt::Key_L, Qt::Key_J, Qt::Key_H, Qt::Key_J},
        {Qt::Key_K, Qt::Key_L, Qt::Key_J, Qt::Key_K, Qt::Key_H, Qt::Key_J, Qt::Key_L},
    };
    QStringList expected = folders;
    int active = 0;
    for (std::size_t round = 0; round < rounds.size(); ++round) {
        SCOPED_TRACE(round);
        for (const Qt::Key key : rounds[round]) {
            // Where a hand's next key lands: with the pane that holds the keyboard.
            QWidget* keyboard = QApplication::focusWidget();
            ASSERT_TRUE(keyboard && view.activePane() && view.activePane()->isAncestorOf(keyboard));
            QTest::keyClick(keyboard, key, Qt::AltModifier | Qt::ShiftModifier);
            const int there = neighbour(active, key);
            expected.swapItemsAt(active, there);
            active = there;
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return shown() == expected; }))
            << "shown " << shown().join(", ").toStdString() << "; keys said "
            << expected.join(", ").toStdString();
        EXPECT_EQ(shownAt(active), expected[active]);
        EXPECT_EQ(view.activePane()->root()->path(), path(expected[active]));
    }
}

} // namespace
