// Open With › Other… in a real workspace window: the chooser of installed applications, its
// search, its "always" box, and what the choice changes afterwards.

#include "UI/SpaceView/VKLApplicationChooserWindow.h"

#include "Core/VKLConf.h"
#include "Launcher/VKLAppIndexCatalog.h"
#include "Launcher/VKLAppManager.h"
#include "Launcher/VKLLauncherChanges.h"
#include "SpaceView/VKLSpaceListModel.h"
#include "Support/InstallFake.h"
#include "Support/RecordingProcessRunner.h"
#include "Support/WorkspaceWindowTest.h"
#include "UI/SpaceView/ListPaneWindow.h"
#include "UI/SpaceView/VKLApplicationChooserPresenter.h"
#include "UI/SpaceView/VKLSpaceListOutlineView.h"
#include "UI/SpaceView/VKLSpaceListView.h"
#include "UI/SpaceView/VKLSpaceSquareView.h"
#include "UI/Workspace/VKLTarnixViewController.h"
#include "UI/Workspace/VKLTarnixWindowController.h"

#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>

namespace {

// Starts each test with three made-up applications, of which Viewer alone declares text/plain and
// is its default, and with a list pane showing notes.txt. Launches end up in m_runner, so a choice
// is checked by its recorded arguments, while the default type is asked of the real xdg-mime.
class VKLApplicationChooserWindowTest : public tarnix::test::WorkspaceWindowTest {
protected:
    void SetUp() override
    {
        TarnixTest::SetUp();
        startWorkspaces("a");
        writeFile(path("a/notes.txt"), "x");
        const QString apps = home() + "/.local/share/applications/";
        // Exec names a program xdg-mime finds; the argument tells the runs apart.
        const auto entry = [](const QByteArray& name, const QByteArray& extra) {
            // For Viewer this gives "Exec=true viewer %F", so opening notes.txt with it is
            // recorded with the arguments "viewer" and the file's path.
            return "[Desktop Entry]\nType=Application\nName=TarnixTest " + name + "\nExec=true " +
                   name.toLower() + " %F\n" + extra;
        };
        writeFile(apps + "tarnixtest-viewer.desktop",
                  entry("Viewer", "MimeType=text/plain;\nCategories=Office;\n"));
        writeFile(apps + "tarnixtest-paint.desktop", entry("Paint", "Categories=Graphics;\n"));
        writeFile(apps + "tarnixtest-chess.desktop",
                  entry("Chess", "Categories=Game;BoardGame;\n"));
        writeFile(home() + "/.config/mimeapps.list",
                  "[Default Applications]\ntext/plain=tarnixtest-viewer.desktop;\n");
        // The spy has to exist before load() starts the scan, or a scan that ends quickly would go
        // unnoticed and the wait would run into its 20 seconds.
        QSignalSpy scans(&VKLLauncherChanges::shared(), &VKLLauncherChanges::appIndexUpdated);
        VKLAppManager::shared().load();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !scans.isEmpty(); }, 20000));
        // Built once the scan is in, so the catalog starts from an index that already knows the
        // three applications.
        VKLApplicationCatalog::setShared(
            std::make_unique<VKLAppIndexCatalog>(VKLAppManager::shared()));
        VKLApplicationChooser::setShared(std::make_unique<VKLApplicationChooserPresenter>());
        // In place before the window opens, so that what is launched from there lands in the
        // fake's detached list.
        m_runner = &tarnix::test::installFake<tarnix::test::RecordingProcessRunner>();

        ASSERT_TRUE(m_window.open("Chooser", "notes.txt"));
    }
    void TearDown() override
    {
        // A test that stops at a failed assertion leaves its chooser open, so leftovers are closed
        // before the base class tears down. topLevelWidgets() returns a list of its own, which
        // lets windows close while the loop runs.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (qobject_cast<VKLApplicationChooserWindow*>(widget))
                widget->close();
        WorkspaceWindowTest::TearDown();
    }

    VKLSpaceListView* list() const { return m_window.list(); }
    QPoint notesRow() const { return m_window.row("notes.txt"); }
    // The titles of Open With for notes.txt, from a secondary click on its row; with `other`,
    // "Other..." is chosen.
    QStringList openWith(bool other = false)
    {
        QWidget* viewport = list()->outlineView()->viewport();
        // The event goes to the viewport, not the outline view, because the row's centre is in
        // viewport coordinates.
        QContextMenuEvent event(QContextMenuEvent::Mouse, notesRow(),
                                viewport->mapToGlobal(notesRow()));
        QApplication::sendEvent(viewport, &event);
        QMenu* menu = nullptr;
        // The lambda stores the popup it finds in menu, so after a successful wait the pointer is
        // set. Without a menu the odd title returned makes the caller's comparison fail with a
        // readable text.
        if (!QTest::qWaitFor(
                [&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())); }))
            return {"(no menu)"};
        QStringList titles;
        for (QAction* action : menu->actions()) {
            if (action->text() != "Open With" || !action->menu())
                continue;
            for (QAction* item : action->menu()->actions()) {
                titles << item->text();
                // trigger() runs the connected slots at once, while the context menu is still up;
                // the menu is closed only after its titles are collected.
                if (other && item->text() == "Other...")
                    item->trigger();
            }
        }
        menu->close();
        return titles;
    }
    // Finds the chooser on screen, or null when there is none. Hidden ones are passed over, since
    // a closed window can stay in the list until it is deleted.
    static VKLApplicationChooserWindow* chooser()
    {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* window = qobject_cast<VKLApplicationChooserWindow*>(widget);
                window && window->isVisible())
                return window;
        return nullptr;
    }
    // Runs xdg-mime as a process of its own, so the test sees what other programs would be told
    // and not the application's own idea of the default. If it can't be started the result is an
    // empty string.
    static QString queriedDefault(const QString& type)
    {
        QProcess process;
        process.start("xdg-mime", {"query", "default", type});
        process.waitForFinished(20000);
        return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    }

    tarnix::test::ListPaneWindow m_window;
    tarnix::test::RecordingProcessRunner* m_runner = nullptr;
};

// Goes through the chooser twice, first cancelled and then confirmed with the box ticked, and then
// checks that the new default reaches the menu, the double click and the system.
TEST_F(VKLApplicationChooserWindowTest, OtherListsTheApplicationsSearchesAndOpensWithTheChoice)
{
    openWith(true);
    ASSERT_TRUE(QTest::qWaitFor([] { return chooser() != nullptr; }));
    // The QPointer turns null when the window is destroyed, which is how the test learns that it
    // closed and was deleted, not just hidden.
    QPointer<VKLApplicationChooserWindow> window = chooser();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->searchField()->hasFocus(); }));
    QTest::keyClicks(window->searchField(), "tarnixtest");
    // Viewer is listed under the recommended ones because it declares text/plain; the other two
    // fall under the headings of their categories.
    EXPECT_EQ(window->shownRows(),
              (QStringList{"Recommended Applications: TarnixTest Viewer", "Games: TarnixTest Chess",
                           "Graphics: TarnixTest Paint"}));
    EXPECT_TRUE(window->alwaysBox()->isVisible());

    // Escape closes it and opens nothing.
    QTest::keyClick(window->searchField(), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.isNull(); }));
    EXPECT_TRUE(m_runner->detached.empty());

    // Typed down to one, picked with Return from the field, made the type's default.
    openWith(true);
    ASSERT_TRUE(QTest::qWaitFor([] { return chooser() != nullptr; }));
    window = chooser();
    // Upper case finds the same names, and the added P leaves Paint as the single row, so Return
    // needs no arrow key first.
    QTest::keyClicks(window->searchField(), "TARNIXTEST P");
    EXPECT_EQ(window->shownRows(), QStringList{"Graphics: TarnixTest Paint"});
    // A check box reacts on its indicator and label, not on the empty space to their right, so the
    // click goes near the left edge instead of the centre.
    QTest::mouseClick(window->alwaysBox(), Qt::LeftButton, {},
                      QPoint(8, window->alwaysBox()->height() / 2));
    ASSERT_TRUE(window->alwaysBox()->isChecked());
    QTest::keyClick(window->searchField(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.isNull(); }));
    // One launch in total also proves that the cancelled round added none.
    ASSERT_EQ(m_runner->detached.size(), 1u);
    EXPECT_EQ(m_runner->detached[0].arguments, (QStringList{"paint", path("a/notes.txt")}));
    EXPECT_EQ(queriedDefault("text/plain"), "tarnixtest-paint.desktop");

    // The choice is kept: it leads Open With and a double click opens with it.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return openWith().value(0) == "TarnixTest Paint  (default)"; }, 20000))
        << openWith().join(" | ").toStdString();
    QTest::mouseDClick(list()->outlineView()->viewport(), Qt::LeftButton, {}, notesRow());
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_runner->detached.size() == 2; }));
    EXPECT_EQ(m_runner->detached[1].arguments, (QStringList{"paint", path("a/notes.txt")}));
}

// Down from the field and a double click on a row pick, as Return does; a heading is no choice.
TEST_F(VKLApplicationChooserWindowTest, ArrowsFromTheFieldAndADoubleClickPick)
{
    openWith(true);
    ASSERT_TRUE(QTest::qWaitFor([] { return chooser() != nullptr; }));
    QPointer<VKLApplicationChooserWindow> window = chooser();
    QTest::keyClicks(window->searchField(), "tarnixtest");
    QTreeView* tree = window->list();
    // Typing makes the first application current, not the heading above it.
    EXPECT_EQ(tree->currentIndex().data().toString(), "TarnixTest Viewer");
    QTest::keyClick(window->searchField(), Qt::Key_Down);
    // Down skips the "Games" heading between the two applications.
    EXPECT_EQ(tree->currentIndex().data().toString(), "TarnixTest Chess");
    // A double click is a click and then the second press.
    const auto doubleClick = [&](const QModelIndex& index) {
        const QPoint at = tree->visualRect(index).center();
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
    };
    // Kept before the heading is clicked, as a click may change the current index.
    const QModelIndex chess = tree->currentIndex();
    doubleClick(chess.parent());
    EXPECT_FALSE(window.isNull());
    doubleClick(chess);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.isNull(); }));
    ASSERT_EQ(m_runner->detached.size(), 1u);
    EXPECT_EQ(m_runner->detached[0].arguments, (QStringList{"chess", path("a/notes.txt")}));
    // The box was left unticked, so the choice counts for this one opening and the default stays
    // Viewer.
    EXPECT_EQ(queriedDefault("text/plain"), "tarnixtest-viewer.desktop");
}

} // namespace
