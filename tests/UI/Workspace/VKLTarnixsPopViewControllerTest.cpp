/*
 * Runs the workspace list against saved files, the shortcut manager and open windows, both as the
 * list of a host window and as the status item's list. Which of the two it is depends on the
 * controller given to makeList(), or on the popover host in the later tests. The fixture puts
 * recording fakes in place of the shortcut monitor and the alerts before the shortcuts are loaded.
 * Tests save workspaces first, then open windows, then build the list, since the list reads the
 * names when it is loaded. Results are read back from the files, the registered shortcuts and the
 * controllers found by name.
 */
#include "UI/Workspace/VKLTarnixsPopViewController.h"

#include "App/VKLHotkeyManager.h"
#include "App/VKLShellHooks.h"
#include "Core/VKLConf.h"
#include "Core/VKLDataCenter.h"
#include "Support/InstallFake.h"
#include "Support/RecordingAlertPresenter.h"
#include "Support/RecordingShortcutMonitor.h"
#include "Support/TarnixTest.h"
#include "Support/WorkspaceWindowTest.h"
#include "UI/Basic/VKLPopover.h"
#include "UI/Basic/VKLTextField.h"
#include "UI/Workspace/VKLOpenWorkspaceWindows.h"
#include "UI/Workspace/VKLStatusWorkspacesPopover.h"
#include "UI/Workspace/VKLTabHostWindow.h"
#include "UI/Workspace/VKLTarnixViewController.h"
#include "UI/Workspace/VKLTarnixWindowController.h"
#include "UI/Workspace/VKLTarnixWorkspaceOpener.h"
#include "UI/Workspace/VKLTarnixsPopTableView.h"
#include "UI/Workspace/VKLToolbar.h"
#include "UI/Workspace/VKLWorkspaceNameToolbarItem.h"
#include "UI/Workspace/VKLWorkspacesPopover.h"
#include "Workspace/VKLToolbarIdentifiers.h"
#include "Workspace/VKLWorkspaceListModel.h"
#include "Workspace/VKLWorkspaceWindowRegistry.h"

#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

using namespace tarnix::test;
using Controller = VKLTarnixWindowController;
using Dot = VKLWorkspaceRow::Dot;

class VKLTarnixsPopViewControllerTest : public tarnix::test::WorkspaceWindowTest {
protected:
    void SetUp() override
    {
        TarnixTest::SetUp();
        startWorkspaces("a");
        // Both fakes go in before load() below, so that what the manager registers reaches the
        // recording monitor. The fixture keeps plain pointers to them and does not own them.
        monitor = &installFake<RecordingShortcutMonitor>();
        alerts = &installFake<RecordingAlertPresenter>();
        VKLWorkspaceOpener::setShared(std::make_unique<VKLTarnixWorkspaceOpener>());
        VKLHotkeyManager::shared().load();
    }
    void TearDown() override
    {
        // The list was built from a plain controller pointer, so it goes before the windows are
        // closed.
        list.reset();
        closeWorkspaceWindows();
        // The hook sits in a shared object and would otherwise stay set for the next test.
        VKLShellHooks::shared().updateActivationPolicy = {};
        TarnixTest::TearDown();
    }

    static VKLDataCenter& center() { return VKLDataCenter::shared(); }
    static VKLHotkeyManager& hotkeys() { return VKLHotkeyManager::shared(); }
    void save(const QString& name, const VKLTarnixData& data = {})
    {
        ASSERT_TRUE(center().saveSpaceData(data, name));
    }
    static bool fileExists(const QString& name) { return QFile::exists(center().spacePath(name)); }
    // Reads the file anew at each call, so it shows what has been stored and not what a window
    // holds in memory. The result is empty when nothing could be loaded; callers that use it
    // directly need the file to be there.
    static std::optional<VKLTarnixData> stored(const QString& name)
    {
        return VKLDataCenter::loadSpaceData(center().spacePath(name));
    }
    // The caller shares ownership of the controller, so the object can still be examined after its
    // window has closed.
    std::shared_ptr<Controller> open(const QString& name)
    {
        auto controller = Controller::openWorkspaceWindow(name);
        controller->showWindow();
        return controller;
    }
    // A list shown as a window of its own, for `current` (none: the status item's list).
    VKLTarnixsPopViewController& makeList(Controller* current = nullptr)
    {
        // The one pointer settles both the set of windows and the kind of list: with a controller,
        // multiTypeShow is on; with null, it is off. A second call replaces the list made before.
        list = std::make_unique<VKLTarnixsPopViewController>(
            std::make_shared<VKLOpenWorkspaceWindows>(current));
        list->setMultiTypeShow(current != nullptr);
        list->show();
        // The names are read here. A file removed afterwards keeps its row until the next reload,
        // which the test for missing files relies on.
        list->reloadNames();
        return *list;
    }
    // Clears first and then adds row by row; the true passed to selectRow extends the selection
    // instead of replacing it.
    void select(const QList<int>& rows)
    {
        list->listView()->clearSelection();
        for (int row : rows)
            list->selectRow(row, true);
    }
    QVariant rowData(int row, int role) const { return list->model()->index(row).data(role); }
    // Gives null unless the row holds a text field at the moment, so a non-null result means that
    // the row is being edited.
    VKLTextField* editor(int row) const
    {
        return qobject_cast<VKLTextField*>(
            list->listView()->indexWidget(list->model()->index(row)));
    }
    // Ends an edit of the row's name with `typed`, as the row's field reports it.
    void typeName(const QString& name, const QString& typed, VKLTextField& field)
    {
        // The field carries the workspace's present name in vklUserData, and that is how the
        // controller learns which workspace to rename. The field therefore needn't sit in a row of
        // the list.
        field.vklUserData = name;
        field.setText(typed);
        list->controlTextDidEndEditing(field);
    }

    RecordingShortcutMonitor* monitor = nullptr;
    RecordingAlertPresenter* alerts = nullptr;
    std::unique_ptr<VKLTarnixsPopViewController> list;
};

TEST_F(VKLTarnixsPopViewControllerTest, AnOpenWindowStoresItsWholeRecordWithTheShortcut)
{
    VKLTarnixData data;
    data.layoutId = 2;
    save("Work", data);
    auto window = open("Work");
    // The file still says layout 2 while the window is at 5, and nothing here asks for a save.
    // When 5 turns up in the file below, registering the shortcut has stored the window's whole
    // record and not just the shortcut.
    window->applyLayout(VKLTarnixLayoutId::layout_5);
    // The argument is not what counts: the shortcut registered now is stored.
    ASSERT_TRUE(hotkeys().registerWorkspaceShortcut("Work", "⌃4", true));
    EXPECT_EQ(stored("Work")->hotkey, QStringLiteral("⌃4"));
    EXPECT_EQ(stored("Work")->layoutId, 5);
    hotkeys().unregisterWorkspaceShortcut("Work");
    // Unregistering stores the record once more: the shortcut becomes absent, not an empty text,
    // and layout 5 stays.
    EXPECT_FALSE(stored("Work")->hotkey);
    EXPECT_EQ(stored("Work")->layoutId, 5);
}

TEST_F(VKLTarnixsPopViewControllerTest, DeletingRemovesEveryFileAndShortcutBeforeAWindowCloses)
{
    for (const char* name : {"A", "B", "C", "Keep"})
        save(name);
    ASSERT_TRUE(hotkeys().registerWorkspaceShortcut("A", "⌃1", true));
    ASSERT_TRUE(hotkeys().registerWorkspaceShortcut("C", "⌃3", true));
    // C gets no window, so three names lead to two closings. B has a window but no shortcut, and
    // its file is removed below, so only the closing is left to do for it.
    auto a = open("A");
    auto b = open("B");
    QFile::remove(center().spacePath("B")); // gone already: still closes
    // Every window closing passes the shell's activation hook; record what is left then.
    QStringList leftAtEachClose;
    // Writes down, at each closing, which of the three names still have a file or a shortcut. If
    // names were deleted one after the other, each with its window, the closing of A would record
    // "C", as B has neither left by then.
    VKLShellHooks::shared().updateActivationPolicy = [&] {
        QStringList left;
        for (const char* name : {"A", "B", "C"})
            if (fileExists(name) || hotkeys().workspaceHotkey(name))
                left << name;
        leftAtEachClose << (left.isEmpty() ? QStringLiteral("none") : left.join(','));
    };

    // An empty list of names must close nothing, so the hook is not reached.
    Controller::deleteWorkspaces({});
    EXPECT_TRUE(leftAtEachClose.isEmpty());
    Controller::deleteWorkspaces({"A", "B", "C"});
    EXPECT_EQ(leftAtEachClose, (QStringList{"none", "none"}));
    EXPECT_EQ(Controller::opened("A"), nullptr);
    EXPECT_EQ(Controller::opened("B"), nullptr);
    // The shortcut that remains belongs to none of the workspaces saved here.
    EXPECT_EQ(monitor->hotkeys(), QStringList{"⌥⌘W"});
    EXPECT_FALSE(monitor->press("⌃1"));
    // Gives anything the closings have put off a turn to run, so that a late save would show up in
    // the names below.
    QApplication::processEvents();
    // The windows closed without saving: nothing came back.
    EXPECT_EQ(center().spaceNames(), QStringList{"Keep"});
}

TEST_F(VKLTarnixsPopViewControllerTest, TheRowsShowDotsButtonsAndShortcutsByHost)
{
    for (const char* name : {"Here", "Other", "Closed"})
        save(name);
    ASSERT_TRUE(hotkeys().registerWorkspaceShortcut("Other", "⌃2", true));
    auto here = open("Here");
    auto other = open("Other");
    using M = VKLWorkspaceListModel;

    // A window's list: the names in order, its own row green without open buttons.
    makeList(here.get());
    ASSERT_EQ(list->names(), (QStringList{"Closed", "Here", "Other"}));
    // One row for each state a workspace can have in a window's list: closed, the host itself, and
    // open elsewhere. The rows are in order of name, not in the order of saving. The shortcut ⌃2
    // is expected in Qt's spelling, Meta+2.
    const struct {
        int row;
        Dot dot;
        bool newWindow;
        bool newTab;
        const char* shortcut;
    } window[] = {{0, Dot::none, true, true, ""},
                  {1, Dot::current, false, false, ""},
                  {2, Dot::open, true, true, "Meta+2"}};
    for (const auto& c : window) {
        EXPECT_EQ(rowData(c.row, M::DotRole).toInt(), int(c.dot)) << c.row;
        EXPECT_EQ(rowData(c.row, M::NewWindowButtonRole).toBool(), c.newWindow) << c.row;
        EXPECT_EQ(rowData(c.row, M::NewTabButtonRole).toBool(), c.newTab) << c.row;
        EXPECT_EQ(rowData(c.row, M::ShortcutRole).toString(), QString::fromUtf8(c.shortcut));
    }
    // Freshly built rows show no buttons.
    EXPECT_EQ(list->listView()->buttonOpacity(list->model()->index(0)), 0.0);

    // The status item's list: every open workspace yellow, no new-tab buttons.
    makeList(nullptr);
    // With no host there is no row of its own: "Here", green in the list before, is now open like
    // "Other", and only row 0 is without a dot.
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(rowData(row, M::DotRole).toInt(), int(row == 0 ? Dot::none : Dot::open));
        EXPECT_TRUE(rowData(row, M::NewWindowButtonRole).toBool());
        EXPECT_FALSE(rowData(row, M::NewTabButtonRole).toBool());
    }
}

TEST_F(VKLTarnixsPopViewControllerTest, RenameChecksPutTheOldNameBackAndSayWhy)
{
    save("Work");
    save("Taken");
    // The name exists only in a window, so the check for duplicates has to look at the open
    // windows as well as at the files.
    auto nameless = open("Open Only"); // a window holds its name without a file
    makeList();
    VKLTextField field;
    // The typed name is trimmed before it is judged. "  Work  " comes out as the old name, so
    // there is nothing to rename and the field is left as typed; " \n" comes out empty and is
    // refused. In the refused cases the field goes back to the name it started with.
    const struct {
        const char* from;
        const char* typed;
        const char* shown; // the field afterwards
        const char* alert; // none: ""
    } cases[] = {
        {"Work", "Work", "Work", ""},
        {"Work", "  Work  ", "  Work  ", ""}, // nothing happens, the field is not reset
        {"Work", " \n", "Work", "Workspace name can’t be empty!"},
        {"Work", "Taken", "Work", "Workspace name already exists!"},
        {"Work", "Open Only", "Work", "Workspace name already exists!"},
        // The data centre refuses (the file went): its reason is shown, the old name put back.
        {"Gone", "Elsewhere", "Gone", "There is no workspace named “Gone”."},
    };
    for (const auto& c : cases) {
        // Emptied for each case, so that the count of one below belongs to this case alone.
        alerts->messages.clear();
        typeName(c.from, QString::fromUtf8(c.typed), field);
        EXPECT_EQ(field.text(), QString::fromUtf8(c.shown)) << c.typed;
        // An empty expected text has a zero first character, which stands for no alert at all.
        if (*c.alert) {
            ASSERT_EQ(alerts->messages.size(), 1u) << c.typed;
            EXPECT_EQ(alerts->messages[0].text, QString::fromUtf8(c.alert));
            EXPECT_EQ(alerts->messages[0].style, platform::AlertStyle::Informational);
        } else {
            EXPECT_TRUE(alerts->messages.empty()) << c.typed;
        }
    }
    // No case, refused or without effect, may have moved a file.
    EXPECT_EQ(center().spaceNames(), (QStringList{"Taken", "Work"}));
    EXPECT_FALSE(fileExists("Elsewhere"));
}

TEST_F(VKLTarnixsPopViewControllerTest, RenamingAnOpenWorkspaceKeepsItsWindowUnderTheNewName)
{
    save("Alpha");
    save("Work");
    ASSERT_TRUE(hotkeys().registerWorkspaceShortcut("Work", "⌃5", true));
    auto window = open("Work");
    makeList();
    select({0}); // Alpha
    VKLTextField field;
    // The spaces around the name are dropped, so the workspace becomes "Job". It sorts after
    // "Alpha" and so takes row 1.
    typeName("Work", " Job ", field);

    EXPECT_TRUE(alerts->messages.empty());
    EXPECT_EQ(list->names(), (QStringList{"Alpha", "Job"}));
    EXPECT_EQ(list->selectedRows(), (QList<int>{0, 1})); // added to the selection
    // The name is looked up through the controllers, the window registry and the opening call.
    // Each has to give the same object, and a rename that missed one of them would leave the
    // window known there by its old name.
    EXPECT_EQ(Controller::opened("Job"), window.get());
    EXPECT_EQ(Controller::opened("Work"), nullptr);
    EXPECT_EQ(VKLWorkspaceWindowRegistry::shared().find("Job"), window.get());
    EXPECT_EQ(Controller::openWorkspaceWindow("Job"), window);
    EXPECT_EQ(window->name(), QStringLiteral("Job"));
    EXPECT_EQ(window->host()->windowTitle(), QStringLiteral("Job"));
    EXPECT_EQ(hotkeys().workspaceHotkey("Job")->displayString(), QStringLiteral("⌃5"));

    // Closing saves under the new name only.
    window->performClose();
    EXPECT_TRUE(fileExists("Job"));
    EXPECT_FALSE(fileExists("Work"));
}

TEST_F(VKLTarnixsPopViewControllerTest, NewCreatesNumberedWorkspacesAndEditsTheNewRow)
{
    save("Zed");
    makeList();
    list->addWorkspace();
    // The new row goes to its place by name, above "Zed" and not at the end, so the edited row is
    // 0 here and 1 after the second call.
    EXPECT_EQ(list->names(), (QStringList{"My Workspace 1", "Zed"}));
    ASSERT_TRUE(editor(0));
    EXPECT_EQ(editor(0)->text(), QStringLiteral("My Workspace 1"));
    list->addWorkspace();
    EXPECT_EQ(list->names(), (QStringList{"My Workspace 1", "My Workspace 2", "Zed"}));
    ASSERT_TRUE(editor(1));
    // The field carries the name it was made with, which is what the controller reads as the old
    // name when the edit ends.
    EXPECT_EQ(editor(1)->vklUserData.toString(), QStringLiteral("My Workspace 2"));
    EXPECT_TRUE(center().spaceNames().contains("My Workspace 2"));

    // Typing a name and Return renames it; Escape in another edit changes nothing.
    VKLTextField* field = editor(1);
    field->setFocus();
    // The suggested name is already in the field; with all of it selected, typing replaces it
    // instead of adding to it.
    field->selectAll();
    QTest::keyClicks(field, "Project");
    QTest::keyClick(field, Qt::Key_Return);
    // Ending the edit may finish on a later turn, so the events are run before the files are read.
    QApplication::processEvents();
    EXPECT_EQ(center().spaceNames(), (QStringList{"My Workspace 1", "Project", "Zed"}));
    list->editNameAt(0);
    ASSERT_TRUE(editor(0));
    editor(0)->setText(QStringLiteral("Changed"));
    QTest::keyClick(editor(0), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(center().spaceNames(), (QStringList{"My Workspace 1", "Project", "Zed"}));
}

TEST_F(VKLTarnixsPopViewControllerTest, OpeningReusesOpenWindowsAndUsesDefaultsForMissingFiles)
{
    save("A");
    VKLTarnixData data;
    // Layout 0 and a sidebar width of 0 differ from what is expected below. Layout 8 and a visible
    // sidebar therefore show that the defaults were used and not this earlier record.
    data.layoutId = 0;
    data.sidebarWidth = 0;
    save("B", data);
    auto a = open("A");
    makeList();
    QFile::remove(center().spacePath("B")); // after the list was read
    // Set before opening, as the default layout has to be in place when a workspace without a file
    // is opened.
    VKLConf::defaultLayout().set(8);
    select({0, 1});
    list->openSelected();
    // "A" was selected too; its existing controller is kept, so the count below is two and not
    // three.
    EXPECT_EQ(Controller::opened("A"), a.get());
    Controller* b = Controller::opened("B");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->layout(), VKLTarnixLayoutId::layout_8);
    EXPECT_TRUE(b->viewController()->sidebarVisible());
    EXPECT_EQ(VKLWindowController::openWindowControllers().size(), 2);

    // Nothing selected: nothing opens.
    list->listView()->clearSelection();
    list->openSelected();
    list->deleteSelected();
    // deleteSelected() with no selection leaves "A" alone. "B" is missing only because its file
    // was removed above: opening it with defaults has not written a new one.
    EXPECT_EQ(center().spaceNames(), QStringList{"A"});
}

TEST_F(VKLTarnixsPopViewControllerTest, ShowInWindowMovesATabOutOnlyFromAWindowsList)
{
    for (const char* name : {"Host", "Tab"})
        save(name);
    auto host = open("Host");
    // Shows the workspace in the host's window, so that two controllers share one tab window. The
    // moves below are told by comparing host(), and the same controller is followed through all of
    // them.
    Controller::showWorkspace("Tab", *host->host());
    Controller* tab = Controller::opened("Tab");
    ASSERT_EQ(tab->host(), host->host());

    // From the status item: shown, still a tab.
    makeList(nullptr);
    select({1});
    list->openSelectedInNewWindow();
    EXPECT_EQ(tab->host(), host->host());

    // From the host window's list: a window of its own.
    makeList(host.get());
    select({1});
    list->openSelectedInNewWindow();
    EXPECT_NE(tab->host(), host->host());
    // Two pages before the move, one after: the page has left the old window and was not copied.
    EXPECT_EQ(host->host()->pageCount(), 1);

    // Show in Tab brings it back as a tab of the host window.
    select({1});
    list->menuItemChosen(0);
    EXPECT_EQ(tab->host(), host->host());
    EXPECT_EQ(host->host()->titles(), (QStringList{"Host", "Tab"}));
}

TEST_F(VKLTarnixsPopViewControllerTest, RowButtonsRemoveAndOpenTheirRow)
{
    for (const char* name : {"A", "B", "C"})
        save(name);
    ASSERT_TRUE(hotkeys().registerWorkspaceShortcut("B", "⌃2", true));
    auto b = open("B");
    makeList(nullptr);
    select({0});
    // The button works on the row it is given and not on the selection, which is on "A" at this
    // point.
    list->removeWorkspaceAt(1);
    EXPECT_EQ(list->names(), (QStringList{"A", "C"}));
    EXPECT_FALSE(fileExists("B"));
    EXPECT_FALSE(monitor->press("⌃2"));
    // The test still shares ownership of B's controller, so null here means that it is no longer
    // listed as open, not merely that the object is gone.
    EXPECT_EQ(Controller::opened("B"), nullptr);
    EXPECT_EQ(list->selectedRows(), QList<int>{0}); // the kept row keeps its selection

    // The new-window button selects its row alone and opens it on the next turn.
    select({0});
    // Since the removal, row 1 is "C".
    list->openNewWindowAt(1);
    EXPECT_EQ(list->selectedRows(), QList<int>{1});
    // Checked before any event is handled: the opening must be put off and not happen inside the
    // call.
    EXPECT_EQ(Controller::opened("C"), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([] { return Controller::opened("C") != nullptr; }, 5000));
    // "A" was selected before the press. It stays closed because the button replaced the selection
    // before opening.
    EXPECT_EQ(Controller::opened("A"), nullptr);
}

TEST_F(VKLTarnixsPopViewControllerTest, TheContextMenuFollowsTheClickedRow)
{
    for (const char* name : {"A", "B", "C"})
        save(name);
    makeList(nullptr);
    // A height of 300 leaves an empty stretch below the three rows, which the clicks near the
    // bottom edge need.
    list->resize(320, 300);
    auto* view = list->listView();
    // Points are in the viewport's coordinates, the same as those of the clicks below the last
    // row.
    const auto centre = [&](int row) {
        return view->visualRect(list->model()->index(row)).center();
    };
    select({0, 1, 2});
    // A row of the selection keeps all three: no Rename.
    auto menu = view->menuDescription(centre(1));
    // Asking for the menu can itself change the selection, so the selection is checked after each
    // request.
    EXPECT_EQ(list->selectedRows(), (QList<int>{0, 1, 2}));
    // Renaming works on a single row, so the entry is missing while three are selected.
    EXPECT_FALSE(menu.item("Rename"));
    EXPECT_TRUE(menu.item("Show"));
    // Below the last row the selection stays too.
    menu = view->menuDescription(QPoint(10, view->viewport()->height() - 2));
    EXPECT_EQ(list->selectedRows(), (QList<int>{0, 1, 2}));
    // An unselected row becomes the selection alone.
    select({0, 1});
    menu = view->menuDescription(centre(2));
    EXPECT_EQ(list->selectedRows(), QList<int>{2});
    ASSERT_TRUE(menu.item("Rename"));
    // The entry's action is called from the description, without a menu on the screen.
    menu.item("Rename")->triggered();
    EXPECT_TRUE(editor(2));
    list->listView()->clearSelection();
    menu = view->menuDescription(QPoint(10, view->viewport()->height() - 2));
    EXPECT_EQ(menu.items.size(), 2u); // a separator and "New"
}

TEST_F(VKLTarnixsPopViewControllerTest, ButtonsFadeInWhileTheMouseIsOverTheRow)
{
    save("A");
    save("B");
    makeList(nullptr);
    list->resize(320, 300);
    auto* view = list->listView();
    const QModelIndex a = list->model()->index(0);
    const QPoint inA = view->visualRect(a).center();
    QApplication::processEvents(); // the rows are in place
    // The real pointer is put where the event below says it is, so that the two agree if the view
    // asks for either.
    QCursor::setPos(view->viewport()->mapToGlobal(inA));
    QMouseEvent move(QEvent::MouseMove, inA, view->viewport()->mapToGlobal(inA), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &move);
    EXPECT_EQ(view->hoveredRow(), a);
    // The buttons must not be fully there at once; only the wait below may find them at 1.0.
    EXPECT_LT(view->buttonOpacity(a), 1.0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return view->buttonOpacity(a) == 1.0; }, 5000));
    // The other row stays at 0, so the fade belongs to the row under the mouse.
    EXPECT_EQ(view->buttonOpacity(list->model()->index(1)), 0.0);
    // No event for the mouse leaving is sent: hiding the list has to be enough to take the buttons
    // away.
    list->hide();
    EXPECT_TRUE(QTest::qWaitFor([&] { return view->buttonOpacity(a) == 0.0; }, 5000));
}

TEST_F(VKLTarnixsPopViewControllerTest, TheHostsToggleTheirOnePopover)
{
    save("W");
    auto window = open("W");
    QWidget* anchor = window->toolbar();
    window->workspaceNameClicked(anchor);
    VKLWorkspacesPopover* hosted = window->workspacesPopover();
    ASSERT_TRUE(hosted && hosted->isShown());
    // Kept to compare with the controller after the popover has been closed and shown again; its
    // names and selection hang on that one object.
    VKLTarnixsPopViewController* shown = &hosted->controller();
    EXPECT_EQ(shown->windows().hostName(), QString("W"));
    EXPECT_TRUE(shown->multiTypeShow());
    EXPECT_EQ(shown->names(), QStringList{"W"});
    EXPECT_EQ(shown->popover(), hosted->popover());
    window->workspaceNameClicked(anchor);
    EXPECT_FALSE(hosted->isShown());
    // The next click is to come on a later turn than the close, since a click belonging to the
    // press that closed the popover does not show it again.
    QApplication::processEvents();
    window->workspaceNameClicked(anchor);
    EXPECT_EQ(&hosted->controller(), shown); // one controller per host
    // Opening closes the pop-over before the window comes.
    shown->selectRow(0, false);
    // "W" is open already, so this brings up an existing window, and the popover has to close in
    // that case as well.
    shown->openSelected();
    EXPECT_FALSE(hosted->isShown());

    VKLStatusWorkspacesPopover status;
    // The status popover is placed by a point on the screen and not by a widget. It has no host,
    // so hostName() is empty rather than an empty text.
    status.toggle(QPoint(200, 10));
    ASSERT_TRUE(status.popover().isShown());
    EXPECT_EQ(status.popover().controller().windows().hostName(), std::nullopt);
    EXPECT_FALSE(status.popover().controller().multiTypeShow());
    EXPECT_TRUE(status.popover().popover()->isVisible());
    status.toggle(QPoint(200, 10));
    EXPECT_FALSE(status.popover().isShown());
}

TEST_F(VKLTarnixsPopViewControllerTest, RemovingTheHostWindowsOwnWorkspaceFromItsList)
{
    save("W");
    save("X");
    auto window = open("W");
    window->workspaceNameClicked(window->toolbar());
    VKLTarnixsPopViewController& shown = window->workspacesPopover()->controller();
    ASSERT_EQ(shown.names(), (QStringList{"W", "X"}));
    // Row 0 is the host's own workspace, so the list closes the window it hangs on. The reference
    // to the list is used again below; the test's share in the controller keeps it alive until the
    // reset.
    shown.removeWorkspaceAt(0);
    EXPECT_EQ(shown.names(), QStringList{"X"});
    EXPECT_EQ(Controller::opened("W"), nullptr);
    EXPECT_FALSE(window->workspacesPopover()->isShown());
    window.reset();
    QApplication::processEvents();
    // Objects given to deleteLater() may not go during processEvents() when no event loop is
    // running, so their deletion is forced here. A file for "W" written while they are taken down
    // would then show up in the names.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(center().spaceNames(), QStringList{"X"});
}

TEST_F(VKLTarnixsPopViewControllerTest, ClickingTheNameItemTogglesThePopover)
{
    save("W");
    auto window = open("W");
    // Wide enough for the name item to stay in the strip, where it can be clicked, instead of
    // moving to the overflow menu.
    window->host()->resize(1500, 800);
    auto* item = window->toolbar()->findChild<VKLWorkspaceNameToolbarItem*>();
    ASSERT_TRUE(item);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window->host()));
    QTest::mouseClick(item->button(), Qt::LeftButton);
    ASSERT_TRUE(window->workspacesPopover());
    EXPECT_TRUE(window->workspacesPopover()->isShown());
    // The press closes it; the click it belongs to does not show it again.
    QTest::mouseClick(item->button(), Qt::LeftButton);
    EXPECT_FALSE(window->workspacesPopover()->isShown());
    QApplication::processEvents();
    // The 600 is a delay in milliseconds before the press, which sets this click apart from the
    // one that closed the popover.
    QTest::mouseClick(item->button(), Qt::LeftButton, {}, {}, 600);
    EXPECT_TRUE(window->workspacesPopover()->isShown());
}

} // namespace
