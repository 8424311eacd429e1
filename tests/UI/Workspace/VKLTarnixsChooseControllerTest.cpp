/*
 * Shows the shared workspace chooser, presses keys on its table or calls the table directly, and
 * then looks at which workspace windows exist. The workspaces are saved before chooser() is
 * called, because the names are expected to be right as soon as the window shows. The chooser is
 * one shared object, so a test can hide it, show it again and keep using the reference it got
 * first.
 */
#include "UI/Workspace/VKLTarnixsChooseController.h"

#include "Core/VKLConf.h"
#include "Core/VKLDataCenter.h"
#include "Support/TarnixTest.h"
#include "Support/WorkspaceWindowTest.h"
#include "UI/Workspace/VKLSpacesChooseTableView.h"
#include "UI/Workspace/VKLTabHostWindow.h"
#include "UI/Workspace/VKLTarnixWindowController.h"
#include "Workspace/VKLWorkspaceListModel.h"

#include <QApplication>
#include <QFile>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using Controller = VKLTarnixWindowController;

class VKLTarnixsChooseControllerTest : public tarnix::test::WorkspaceWindowTest {
protected:
    void SetUp() override
    {
        // Goes straight to the set-up of TarnixTest, past any in WorkspaceWindowTest, so that
        // startWorkspaces runs here with this fixture's own argument.
        TarnixTest::SetUp();
        startWorkspaces("a");
    }
    static void saveWorkspaces(int count)
    {
        // The number is padded to two digits, giving W01 to W12, so that order by name is also
        // order by number and row 9 is W10. A failed save ends this helper only; the test body
        // goes on.
        for (int i = 1; i <= count; ++i)
            ASSERT_TRUE(VKLDataCenter::shared().saveSpaceData(
                {}, QString("W%1").arg(i, 2, 10, QChar('0'))));
    }
    static VKLTarnixsChooseController& chooser()
    {
        // The pointer from shared() is used unchecked, so the showing has to come first.
        VKLTarnixsChooseController::showShared();
        return *VKLTarnixsChooseController::shared();
    }
    static bool isShown() { return VKLTarnixsChooseController::shared()->window()->isVisible(); }
};

TEST_F(VKLTarnixsChooseControllerTest, EmptyListIsTwentyPointsHighAndOpensNothing)
{
    auto& shown = chooser();
    EXPECT_TRUE(shown.tableView()->names().isEmpty());
    EXPECT_EQ(shown.listHeight(), 20);
    QTest::keyClick(shown.tableView(), Qt::Key_1, Qt::ControlModifier);
    EXPECT_TRUE(isShown());
    EXPECT_TRUE(VKLWindowController::openWindowControllers().size() == 1);
}

TEST_F(VKLTarnixsChooseControllerTest, TwelveWorkspacesShowTenRowsAndCommandDigitsOpenThem)
{
    saveWorkspaces(12);
    auto& shown = chooser();
    auto* table = shown.tableView();
    ASSERT_EQ(table->names().size(), 12);
    // The empty list is 20 high, so 260 leaves 240 for ten rows of 24; rows eleven and twelve add
    // nothing.
    EXPECT_EQ(shown.listHeight(), 260);
    const auto shortcut = [&](int row) {
        return table->model()
            ->index(row, 0)
            .data(VKLWorkspaceListModel::ChooserShortcutRole)
            .toString();
    };
    EXPECT_EQ(shortcut(0), QStringLiteral("Ctrl+1"));
    EXPECT_EQ(shortcut(9), QStringLiteral("Ctrl+0"));
    EXPECT_EQ(shortcut(10), QString());

    // Keys that do nothing: a digit without Command, Return, arrows.
    for (int key : {int(Qt::Key_1), int(Qt::Key_Return), int(Qt::Key_Down)})
        QTest::keyClick(table, Qt::Key(key));
    EXPECT_TRUE(isShown());
    EXPECT_EQ(Controller::current(), nullptr);

    // Command-0 opens the tenth; the chooser is closed before the window shows.
    bool closedFirst = false;
    // Sampled while the signal is being emitted: no controller for W10 yet means the close came
    // first. The flag starts false, so a signal that is not sent fails the test too.
    QObject::connect(table, &VKLSpacesChooseTableView::closeRequested, table,
                     [&] { closedFirst = Controller::opened("W10") == nullptr; });
    // Shift is held as well, and the shortcut must still count.
    QTest::keyClick(table, Qt::Key_0, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(closedFirst);
    EXPECT_FALSE(isShown());
    ASSERT_TRUE(Controller::opened("W10"));
    EXPECT_EQ(Controller::current(), Controller::opened("W10"));
    // Rows 11 and 12 open only by click.
    table->openWorkspace(11);
    EXPECT_TRUE(Controller::opened("W12"));
}

TEST_F(VKLTarnixsChooseControllerTest, KeysBeyondTheListAndClosingKeysOrDeactivation)
{
    saveWorkspaces(5);
    auto& shown = chooser();
    // Digit 7 stands for row 6, past the last row, 4.
    QTest::keyClick(shown.tableView(), Qt::Key_7, Qt::ControlModifier);
    EXPECT_TRUE(isShown());
    EXPECT_EQ(Controller::opened("W05"), nullptr);
    shown.tableView()->openWorkspace(-1);
    EXPECT_TRUE(isShown());

    QTest::keyClick(shown.tableView(), Qt::Key_Escape);
    EXPECT_FALSE(isShown());
    chooser();
    QTest::keyClick(shown.tableView(), Qt::Key_W, Qt::ControlModifier);
    EXPECT_FALSE(isShown());

    // A workspace deleted while hidden is gone at the next showing; the same chooser serves.
    QFile::remove(VKLDataCenter::shared().spacePath("W05"));
    EXPECT_EQ(&chooser(), &shown);
    EXPECT_EQ(shown.tableView()->names().size(), 4);
    // The event is sent by hand, so the test doesn't depend on the desktop moving the focus. The
    // hiding may come on a later turn and is waited for.
    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(shown.window(), &deactivate);
    EXPECT_TRUE(QTest::qWaitFor([] { return !isShown(); }, 5000));
    const Qt::WindowFlags flags = shown.window()->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowStaysOnTopHint));
    // Window types share bits, so the whole masked value is compared; testing for the Tool bits
    // alone would also accept a splash screen.
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool);
}

} // namespace
