/*
 * Keeps one set of actions and puts those same actions into each menu bar it fills, so a title,
 * key or state set once holds in all the bars; the sort menu, the Recent item and the workspace
 * entries are made per bar. A triggered row goes to perform(), which tries the focused control,
 * then the commands that need no window, then the active pane or the window. validate() works out
 * the states as a menu opens and enableAll() lifts them as it hides. Since keys arrive with no
 * menu open, perform() tests again whatever it needs.
 */
#include "VKLAppMenuBar.h"

#include "App/VKLAppMenus.h"
#include "App/VKLHotkeyManager.h"
#include "App/VKLShellHooks.h"
#include "Core/VKLConf.h"
#include "Core/VKLDataCenter.h"
#include "Core/VKLNewFileTemplates.h"
#include "Core/VKLSettingsChanges.h"
#include "Extension/PathString.h"
#include "Operations/VKLFileOperationRecorder.h"
#include "Operations/VKLFileOperationUndoRedo.h"
#include "Platform/Desktop/RecentFilesFolder.h"
#include "Platform/Desktop/RecentFilesRecorder.h"
#include "Platform/Files/FilePath.h"
#include "Platform/Runtime/UserFolders.h"
#include "Sidebar/VKLSidebarIcons.h"
#include "SpaceView/VKLSpaceMenuValidation.h"
#include "UI/App/VKLFeedbackWindowController.h"
#include "UI/App/VKLSortMenu.h"
#include "UI/App/VKLWorkspaceCommands.h"
#include "UI/Preferences/VKLNewFileMenu.h"
#include "UI/Preferences/VKLPreferencesWindowController.h"
#include "UI/SpaceView/VKLSpaceSquareView.h"
#include "UI/SpaceView/VKLSpaceView.h"
#include "UI/Workspace/VKLTabHostWindow.h"
#include "UI/Workspace/VKLTarnixViewController.h"
#include "UI/Workspace/VKLTarnixWindowController.h"
#include "Vocabulary/VKLSpaceSquareViewMoveDirection.h"
#include "Workspace/VKLWindowMenuValidation.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

namespace {

using enum VKLActionType;
using C = VKLSpacePaneCommand;
namespace Titles = VKLWindowMenuValidation;

// The table also sorts the actions: validate() and perform() look here before their pane-step and
// window branches, so an action entered here is left wholly to the active pane and no longer
// reaches the switch that ends perform().
const std::map<VKLActionType, VKLSpacePaneCommand>& paneCommands()
{
    static const std::map<VKLActionType, VKLSpacePaneCommand> commands{
        {NewFolder, C::fileNewFolder},
        {NewFolderWithSelection, C::fileNewFolderWithSelections},
        {Open, C::fileOpen},
        {OpenInTerminal, C::fileOpenInTerminal},
        {OpenInEditor, C::fileOpenInEditor},
        {Print, C::printDocument},
        {GetInfo, C::fileGetInfo},
        {Rename, C::fileRename},
        {Compress, C::fileCompress},
        {Duplicate, C::fileDuplicate},
        {QuickLook, C::fileQuickLook},
        {Trash, C::fileMoveToTrash},
        {PutBack, C::filePutBack},
        {RefreshView, C::viewRefresh},
        {asIconsView, C::viewAsIcons},
        {asListView, C::viewAsList},
        {asColumnsView, C::viewAsColumns},
        {GoBack, C::goBack},
        {GoForward, C::goForward},
        {GoEnclosingFolder, C::goUpfolder},
        {GoDocuments, C::goDocuments},
        {GoDesktop, C::goDesktop},
        {GoDownloads, C::goDownloads},
        {GoHome, C::goHome},
        {GoTrash, C::goTrash},
        {GoiCloudDrive, C::goiCloudDrive},
        {GoApplications, C::goApplications},
        {GoUtilities, C::goUtilities},
        {GoToLocation, C::gotoLocation},
    };
    return commands;
}

// performInFocusedControl() relies on this list holding just these six: it has cases for five and
// treats whatever remains as Select All, so an action added here needs a case there too.
bool isEditAction(VKLActionType action)
{
    return action == Undo || action == Redo || action == Cut || action == Copy || action == Paste ||
           action == SelectAll;
}

// Edit commands go to a focused text field (Select All also to a focused list) before the
// window; true when one took it.
bool performInFocusedControl(VKLActionType action)
{
    // Line edits and both text edits name the six commands alike.
    const auto edit = [action](auto* field) {
        switch (action) {
        case Undo:
            field->undo();
            break;
        case Redo:
            field->redo();
            break;
        case Cut:
            field->cut();
            break;
        case Copy:
            field->copy();
            break;
        case Paste:
            field->paste();
            break;
        default:
            field->selectAll();
            break;
        }
        // Counts as taken even if the field had nothing to undo or paste, so an Undo typed in a
        // text field does not go on to undo a file operation.
        return true;
    };
    // May be null; qobject_cast then gives null each time and the function ends with false.
    QWidget* focus = QApplication::focusWidget();
    if (auto* line = qobject_cast<QLineEdit*>(focus))
        return edit(line);
    if (auto* text = qobject_cast<QTextEdit*>(focus))
        return edit(text);
    if (auto* text = qobject_cast<QPlainTextEdit*>(focus))
        return edit(text);
    // The panes' lists, icons and columns select their own rows: there is no file command for
    // it, and the menu's key reaches the window before the focused view sees it.
    if (auto* view = qobject_cast<QAbstractItemView*>(focus); view && action == SelectAll) {
        view->selectAll();
        return true;
    }
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(focus)) {
        if (action == SelectAll)
            spin->selectAll();
        // The other five actions end here as well, without effect, so a key pressed in a number
        // field does not act on the files of the pane.
        return true;
    }
    return false;
}

// Names the same controls as performInFocusedControl() except the item view, which takes only
// Select All. validate() uses it to keep the edit items on, so the two lists have to change
// together.
bool textFieldFocused()
{
    QWidget* focus = QApplication::focusWidget();
    return qobject_cast<QLineEdit*>(focus) || qobject_cast<QTextEdit*>(focus) ||
           qobject_cast<QPlainTextEdit*>(focus) || qobject_cast<QAbstractSpinBox*>(focus);
}

// Passes a null controller through as a null pane, so callers can hand over the result of
// openCurrent() untested and check only the pane.
VKLSpaceSquareView* activePane(VKLTarnixWindowController* controller)
{
    return controller ? controller->viewController()->activePane() : nullptr;
}

// The "Recent" place in the active pane, its links made anew with what every program added.
void goToRecentFiles()
{
    VKLSpaceSquareView* pane = activePane(VKLWorkspaceCommands::openCurrent());
    if (!pane)
        return;
    const QString folder = platform::RecentFilesFolder::path();
    // Creates the folder with any missing parents before it is refreshed and shown; where it
    // already exists, mkpath() simply succeeds.
    QDir().mkpath(folder);
    platform::RecentFilesRecorder::shared().refreshFolder();
    pane->go(folder);
}

// The Go items of the desktop's user folders, with the sidebar's image of each.
struct UserFolderItem {
    VKLActionType action;
    platform::UserFolder folder;
    const char* image;
};

// The home folder is not in this table: its item keeps the action's own title, and
// showFolderImages() gives it its image.
constexpr UserFolderItem userFolderItems[] = {
    {GoDocuments, platform::UserFolder::Documents, "SidebarDocumentsFolder.icns"},
    {GoDesktop, platform::UserFolder::Desktop, "SidebarDesktopFolder.icns"},
    {GoDownloads, platform::UserFolder::Downloads, "SidebarDownloadsFolder.icns"},
};

// The option is written before the signal goes out, so a listener that reads it back gets the new
// value.
void toggleStatusBar()
{
    const auto& option = VKLConf::spaceBottomStatusbarVisible();
    option.set(!option.value());
    Q_EMIT VKLSettingsChanges::shared().spaceBottomStatusbarVisibleChanged();
}

} // namespace

// The rows are made first, because showUserFolders() and applyMenuItemHotkeys() work on what
// m_actions holds. The user folders are shown already here, without images, since a hidden
// action's key does nothing and the keys must be right before a menu was ever opened.
VKLAppMenuBar::VKLAppMenuBar(QObject* parent)
    : QObject(parent)
    , m_newFileMenu(std::make_unique<QMenu>())
{
    for (const VKLAppMenus::HotkeyRow& row : VKLAppMenus::hotkeyRows()) {
        // There is no overview of all tabs here.
        if (row.action != TabOverview)
            addRow(row.action);
    }
    m_newFile = addCommand(tr("New File"), [this] {
        // While the item carries the template submenu, the choice is made there and this handler
        // stays out. Otherwise the pane is asked again, as the item may be on only because no menu
        // is open.
        VKLSpaceSquareView* pane = activePane(VKLWorkspaceCommands::openCurrent());
        if (pane && !m_newFile->menu() && pane->validate(C::fileNew).enabled)
            pane->runCommand(C::fileNew);
    });
    m_emptyTrash = addCommand(tr("Empty Trash…"), [] {
        if (VKLTarnixWindowController* controller = VKLWorkspaceCommands::openCurrent())
            controller->emptyTrash();
    });
    m_moveTab = addCommand(tr("Move Tab to New Window"), [] {
        if (VKLTarnixWindowController* controller = VKLWorkspaceCommands::openCurrent())
            controller->host()->moveTabToNewWindow(*controller);
    });
    m_preferences = addCommand(tr("Preferences…"), [] { VKLPreferencesWindowController::show(); });
    m_preferences->setMenuRole(QAction::PreferencesRole);
    m_feedback = addCommand(tr("User Feedback…"), [] {
        if (VKLFeedbackWindowController::hasChannels())
            VKLFeedbackWindowController::show();
    });
    m_feedback->setVisible(VKLFeedbackWindowController::hasChannels());
    m_quit = addCommand(tr("Quit"), [] { VKLShellHooks::shared().runQuit(); });
    m_quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    m_quit->setMenuRole(QAction::QuitRole);
    connect(m_newFileMenu.get(), &QMenu::aboutToShow, this, [this] {
        // Filled anew at each opening, for the window current at that moment; without one the menu
        // stays empty.
        m_newFileMenu->clear();
        VKLTarnixWindowController* controller = VKLWorkspaceCommands::openCurrent();
        if (!controller)
            return;
        // The window may go while the menu is open: the QPointer turns null once it is deleted,
        // and isCleanedUp() covers the time when it is closed down but the object still lives.
        VKLNewFileMenu::fill(*m_newFileMenu, [controller = QPointer(controller)](int tag) {
            if (controller && !controller->isCleanedUp())
                controller->newFileChosen(tag);
        });
    });
    // validate() uses this row without a null test, so it has to be there.
    addRow(HiddenFiles);
    showUserFolders();
    applyMenuItemHotkeys();
    connect(&VKLSettingsChanges::shared(), &VKLSettingsChanges::customHotkeysChanged, this,
            &VKLAppMenuBar::applyMenuItemHotkeys);
}

// Defined here, where QMenu is a complete type, as deleting the New File menu through its
// unique_ptr requires.
VKLAppMenuBar::~VKLAppMenuBar() = default;

// The title falls back to the action's identifier when it has none. The item belongs to this
// object and not to a menu, so several bars can show it and clearing one menu does not delete it.
QAction* VKLAppMenuBar::addRow(VKLActionType action)
{
    auto* item =
        new QAction(VKLAction::title(action).value_or(VKLAction::identifier(action)), this);
    connect(item, &QAction::triggered, this, [this, action] { perform(action); });
    // Hidden, its key does nothing either.
    item->setVisible(VKLAction::isOffered(action));
    // One item per action: a second row for the same action would replace the first here, and the
    // first would then get neither keys nor states.
    m_actions[action] = item;
    return item;
}

// These items are not entered in m_actions, so the loops over the rows pass them by: a caller that
// wants to change a title, key or state later has to keep the pointer returned.
QAction* VKLAppMenuBar::addCommand(const QString& title, std::function<void()> run)
{
    auto* item = new QAction(title, this);
    connect(item, &QAction::triggered, this, [run = std::move(run)] { run(); });
    return item;
}

// Gives null for an action that got no row; fill() skips such an action, so its lists may name
// one.
QAction* VKLAppMenuBar::action(VKLActionType action) const
{
    const auto it = m_actions.find(action);
    return it == m_actions.end() ? nullptr : it->second;
}

// Qt ignores the key of a disabled action, so a state worked out for one opening must not outlast
// it. If Paste were turned off in the Trash and left so, its key would stay dead after the pane
// moved on to an ordinary folder.
void VKLAppMenuBar::watchMenu(QMenu& menu)
{
    connect(&menu, &QMenu::aboutToShow, this, &VKLAppMenuBar::validate);
    connect(&menu, &QMenu::aboutToHide, this, &VKLAppMenuBar::enableAll);
}

void VKLAppMenuBar::fill(QMenuBar& bar)
{
    const auto add = [this](QMenu& menu, std::initializer_list<VKLActionType> actions) {
        for (VKLActionType each : actions) {
            if (QAction* item = action(each))
                menu.addAction(item);
        }
    };
    QMenu* file = bar.addMenu(tr("&File"));
    file->addAction(m_newFile);
    add(*file, {NewFolder, NewFolderWithSelection, Open, OpenInTerminal, OpenInEditor});
    file->addSeparator();
    add(*file, {Save, Print});
    file->addSeparator();
    add(*file, {Close});
    file->addSeparator();
    add(*file, {GetInfo, Rename, Compress, Duplicate, QuickLook});
    file->addSeparator();
    add(*file, {Trash, PutBack});
    file->addAction(m_emptyTrash);
    file->addSeparator();
    file->addAction(m_preferences);
    file->addSeparator();
    file->addAction(m_quit);

    QMenu* edit = bar.addMenu(tr("&Edit"));
    add(*edit, {Undo, Redo});
    edit->addSeparator();
    add(*edit, {Cut, Copy, Paste, SelectAll});

    QMenu* view = bar.addMenu(tr("&View"));
    add(*view, {asIconsView, asListView, asColumnsView});
    view->addSeparator();
    // Takes a function instead of a pane, because the active pane changes during the life of the
    // bar.
    view->addMenu(
        new VKLSortMenu([] { return activePane(VKLWorkspaceCommands::openCurrent()); }, view));
    add(*view, {HiddenFiles, FilterView});
    view->addSeparator();
    add(*view, {Sidebar, TabBar, StatusBar});
    view->addSeparator();
    add(*view, {RefreshView, FullScreen});

    QMenu* go = bar.addMenu(tr("&Go"));
    add(*go, {GoBack, GoForward, GoEnclosingFolder});
    go->addSeparator();
    add(*go,
        {GoDocuments, GoDesktop, GoDownloads, GoHome, GoiCloudDrive, GoApplications, GoUtilities});
    add(*go, {GoTrash});
    go->addAction(addCommand(tr("Recent"), [] { goToRecentFiles(); }));
    go->addSeparator();
    add(*go, {GoToLocation});

    QMenu* workspaces = bar.addMenu(tr("Work&spaces"));
    workspaces->setObjectName(QStringLiteral("workspaceMenu"));
    // Filled now too: the shortcuts of its commands work before it was first opened.
    fillWorkspaceMenu(*workspaces);
    // The menu is itself the sender, so the captured pointer is valid whenever this runs. It is
    // connected ahead of watchMenu(), so the entries are rebuilt before validate() runs.
    connect(workspaces, &QMenu::aboutToShow, this,
            [this, workspaces] { fillWorkspaceMenu(*workspaces); });

    QMenu* window = bar.addMenu(tr("&Window"));
    add(*window, {MinimizeWindow, ZoomWindow});
    window->addSeparator();
    window->addAction(m_moveTab);
    window->addSeparator();
    add(*window, {BringAllToFront});
    window->addSeparator();
    add(*window, {FocusPaneLeft, FocusPaneRight, FocusPaneUp, FocusPaneDown});
    window->addSeparator();
    add(*window, {SwapPaneLeft, SwapPaneRight, SwapPaneUp, SwapPaneDown});

    QMenu* help = bar.addMenu(tr("&Help"));
    help->addAction(m_feedback);
    // Its only item leads to the feedback window, which has nothing to show without a channel.
    help->menuAction()->setVisible(VKLFeedbackWindowController::hasChannels());

    for (QMenu* menu : {file, edit, view, go, workspaces, window, help})
        watchMenu(*menu);
    // Qt calls slots in the order they were connected: validate() sets the state of the New File
    // item first, then its submenu is put on or taken off.
    connect(file, &QMenu::aboutToShow, this, &VKLAppMenuBar::buildNewFileMenu);
}

// Runs at construction and after each change of the custom hotkeys; as the bars share the items,
// they all follow at once. The Quit item is not in the map and keeps its Ctrl+Q.
void VKLAppMenuBar::applyMenuItemHotkeys()
{
    const VKLHotkeyManager& hotkeys = VKLHotkeyManager::shared();
    for (const auto& [action, item] : m_actions)
        item->setShortcut(VKLAppMenus::keySequence(hotkeys.hotkey(action)));
}

void VKLAppMenuBar::fillWorkspaceMenu(QMenu& menu)
{
    using Kind = VKLAppMenus::Item::Kind;
    // Deletes the workspace entries, which the menu owns, but only takes out the shared rows,
    // which belong to this object and are added again below.
    menu.clear();
    VKLTarnixWindowController* current = VKLWorkspaceCommands::openCurrent();
    // With no window open no current name is passed.
    const auto items = VKLAppMenus::workspaceMenu(
        VKLDataCenter::shared().spaceNames(),
        [](const QString& name) { return VKLHotkeyManager::shared().workspaceHotkey(name); },
        current ? std::optional(current->name()) : std::nullopt);
    for (const VKLAppMenus::Item& item : items) {
        switch (item.kind) {
        case Kind::Separator:
            menu.addSeparator();
            break;
        case Kind::DeleteWorkspace:
            menu.addAction(action(DeleteCurrentWorkspace));
            break;
        case Kind::NewWorkspace:
            menu.addAction(action(NewWorkspace));
            break;
        case Kind::NewWorkspaceTab:
            menu.addAction(action(NewWorkspaceTab));
            break;
        case Kind::OpenWorkspace: {
            QAction* open = menu.addAction(item.title);
            // The shortcut is the desktop-wide one; here it is only shown.
            open->setShortcut(item.shortcut);
            // With this context the key counts only while the menu has the focus, so it does not
            // compete with the desktop-wide one.
            open->setShortcutContext(Qt::WidgetShortcut);
            // Only a marked entry is checkable, so choosing another one does not put a mark on it
            // before the menu is built again.
            open->setCheckable(item.checked);
            open->setChecked(item.checked);
            // The name is copied, since the list it comes from is gone when the entry is chosen.
            connect(open, &QAction::triggered, this,
                    [name = item.title] { VKLWorkspaceCommands::openWorkspace(name); });
            break;
        }
        }
    }
}

void VKLAppMenuBar::buildNewFileMenu()
{
    m_newFile->setText(tr("New File"));
    // A submenu needs at least two entries to choose from: with one, New File stays a plain
    // command; with two, it opens the submenu if there is also a pane.
    const bool templates = VKLNewFileTemplates::menuItems().size() >= 2;
    const bool pane = activePane(VKLWorkspaceCommands::openCurrent()) != nullptr;
    // setMenu() does not take ownership, so the one menu can be taken off and put on again. Null
    // makes the item a plain command, run by the handler set in the constructor.
    m_newFile->setMenu(templates && pane ? m_newFileMenu.get() : nullptr);
}

// Called at construction and again from each validate(), so a folder renamed, moved or turned off
// meanwhile shows at the next opening of a menu.
void VKLAppMenuBar::showUserFolders()
{
    for (const UserFolderItem& each : userFolderItems) {
        QAction* item = action(each.action);
        if (!item)
            continue;
        // Named as the folder itself is ("Dokumente"); a folder turned off or missing has no
        // item, nor does its key go there.
        const std::optional<QString> folder = platform::userFolderPath(each.folder);
        // Replaces the visibility that validate() took from isOffered(), so in validate() this has
        // to come after the loop over the rows.
        item->setVisible(folder.has_value());
        if (!folder)
            continue;
        QString title = platform::nameOfPath(*folder);
        // Qt takes a single & in a title as the mark of a key letter: a folder named "R&D" is set
        // as "R&&D" and reads "R&D" in the menu.
        item->setText(title.replace(QLatin1Char('&'), QStringLiteral("&&")));
        if (m_folderImagesShown)
            item->setIcon(systemIconNamed(QLatin1String(each.image)));
    }
}

// The Go items' images come with the first menu opened, not with the menus: the first window
// paints none of them, and each is a picture found, read and parsed on the main thread.
void VKLAppMenuBar::showFolderImages()
{
    if (m_folderImagesShown)
        return;
    // Only the home image is set here. The flag lets showUserFolders() set the other three, which
    // is why validate() calls this function first.
    m_folderImagesShown = true;
    if (QAction* home = action(GoHome))
        home->setIcon(systemIconNamed(QStringLiteral("SidebarHomeFolder.icns")));
}

// With everything on while no menu is open, a key reaches perform(), which judges by the pane and
// window of that moment and not by those of the last opening.
void VKLAppMenuBar::enableAll()
{
    for (const auto& [action, item] : m_actions)
        item->setEnabled(true);
    // Preferences and Quit are left out because validate() does not touch them.
    for (QAction* item : {m_newFile, m_emptyTrash, m_moveTab, m_feedback})
        item->setEnabled(true);
}

// The controller, the host and the pane can each be null here, and every state below has to allow
// for that. The loop gives each row a general state; the lines after it refine some of them and so
// must stay behind it.
void VKLAppMenuBar::validate()
{
    VKLTarnixWindowController* controller = VKLWorkspaceCommands::openCurrent();
    VKLTabHostWindow* host = controller ? controller->host() : nullptr;
    VKLSpaceSquareView* pane = activePane(controller);
    for (const auto& [command, item] : m_actions) {
        item->setVisible(VKLAction::isOffered(command));
        if (const auto it = paneCommands().find(command); it != paneCommands().end()) {
            // Without a pane the command is off and unmarked.
            const VKLSpaceMenuItemState state =
                pane ? pane->validate(it->second) : VKLSpaceMenuItemState{false, {}};
            item->setEnabled(state.enabled);
            // A state without a checked value takes the check box away, while one holding false
            // leaves an empty box.
            item->setCheckable(state.checked.has_value());
            item->setChecked(state.checked.value_or(false));
        } else if (isEditAction(command) && textFieldFocused()) {
            // Asks for no window, because perform() also lets the field take the command before it
            // looks for one.
            item->setEnabled(true);
        } else if (const auto step = paneStepOf(command)) {
            // Only toward a pane the layout has there.
            const auto directions =
                pane ? pane->canMoveDirs() : std::vector<VKLSpaceSquareViewMoveDirection>{};
            // Focus and swap toward the same side share one answer: if the pane can only move
            // right, FocusPaneRight and SwapPaneRight are on and the other six are off.
            item->setEnabled(std::find(directions.begin(), directions.end(), step->direction) !=
                             directions.end());
        } else {
            // Of the rows that reach this branch, these two stay on with no window open; the rest
            // need one.
            const bool newWorkspace = command == NewWorkspace || command == BringAllToFront;
            item->setEnabled(newWorkspace || controller);
        }
    }
    // The loop treated this row as an ordinary window command; its mark comes from the active pane
    // and is off without one.
    action(HiddenFiles)->setCheckable(true);
    action(HiddenFiles)->setChecked(pane && pane->hiddenVisible());
    showFolderImages();
    showUserFolders();
    const auto& recorder = VKLFileOperationRecorder::shared();
    const int groups = int(recorder.records.size());
    // For a focused text field the loop already turned the six edit items on, and the state of the
    // files must not turn them off again. Without such a field, Undo and Redo follow the recorded
    // file operations, and the other four need a pane.
    if (!textFieldFocused()) {
        action(Undo)->setEnabled(controller && VKLFileOperationUndoRedo::shared().canUndo());
        action(Redo)->setEnabled(controller && Titles::redoEnabled(groups, recorder.recordIndex));
        for (VKLActionType edit : {Cut, Copy, Paste, SelectAll})
            action(edit)->setEnabled(pane != nullptr);
        // A tag folder or the Trash is no place to paste into.
        const VKLSpaceView* content = pane ? pane->contentView() : nullptr;
        if (content && content->root() && isGatheredPlacePath(content->root()->path()))
            action(Paste)->setEnabled(false);
    }
    // These four titles depend on the current state, so they are set at each opening; a missing
    // window counts as not showing the part in question.
    action(TabBar)->setText(Titles::tabBarTitle(host && host->isTabBarShown()));
    action(Sidebar)->setText(
        Titles::sidebarTitle(controller && controller->viewController()->sidebarVisible()));
    action(StatusBar)->setText(
        Titles::statusBarTitle(VKLConf::spaceBottomStatusbarVisible().value()));
    action(FullScreen)->setText(Titles::fullScreenTitle(host && host->isFullScreen()));
    // Only a folder that exists takes a new file: a tag folder or a missing one does not.
    m_newFile->setEnabled(pane && pane->validate(C::fileNew).enabled);
    m_emptyTrash->setEnabled(controller != nullptr);
    // Moving a tab out makes sense only where the window is tabbed.
    m_moveTab->setEnabled(host && host->isTabbed());
    m_feedback->setVisible(VKLFeedbackWindowController::hasChannels());
}

// The order of the steps matters: the focused control comes before all else, then the commands
// that need no window, then the pane's commands and steps, and last those of the window. The
// parameter hides the member function action() in here.
void VKLAppMenuBar::perform(VKLActionType action)
{
    if (isEditAction(action) && performInFocusedControl(action))
        return;
    // These four run ahead of the test for a window, so they are called even when none is open.
    switch (action) {
    case DeleteCurrentWorkspace:
        return VKLWorkspaceCommands::deleteCurrentWorkspace();
    case NewWorkspace:
        return VKLWorkspaceCommands::newWorkspaceWindow();
    case NewWorkspaceTab:
        return VKLWorkspaceCommands::newWorkspaceTab();
    case BringAllToFront:
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            // Dialogs and other top-level widgets keep their place, and a host window that is
            // hidden is not raised.
            if (qobject_cast<VKLTabHostWindow*>(widget) && widget->isVisible())
                widget->raise();
        }
        return;
    default:
        break;
    }
    VKLTarnixWindowController* controller = VKLWorkspaceCommands::openCurrent();
    if (!controller)
        return;
    VKLTabHostWindow* host = controller->host();
    VKLSpaceSquareView* pane = activePane(controller);
    if (const auto it = paneCommands().find(action); it != paneCommands().end()) {
        // With no menu open the item is enabled whatever the pane's state, so the pane is asked
        // again before the command runs. The return below holds for a refusal too: these commands
        // have no other handler.
        if (pane && pane->validate(it->second).enabled)
            pane->runCommand(it->second);
        return;
    }
    // One call serves both families of commands: step->swap tells SwapPaneLeft from FocusPaneLeft,
    // which share a direction.
    if (const auto step = paneStepOf(action)) {
        if (pane)
            controller->focusPane(pane, step->direction, step->swap);
        return;
    }
    switch (action) {
    case Save:
        controller->saveWorkspace();
        break;
    case HiddenFiles:
        controller->perform(HiddenFiles, nullptr);
        break;
    case FilterView:
        if (pane)
            pane->perform(FilterView, nullptr);
        break;
    case Close:
        controller->performClose();
        break;
    // Undo and Redo get this far only when no text control took them, so here they go to the
    // window.
    case Undo:
        controller->undo();
        break;
    case Redo:
        controller->redo();
        break;
    case Sidebar:
        controller->toggleSidebar();
        break;
    case TabBar:
        // Asks for the opposite of what is shown now, the same test validate() uses for the item's
        // title.
        host->setTabBarWanted(!host->isTabBarShown());
        break;
    case StatusBar:
        toggleStatusBar();
        break;
    case FullScreen:
        host->isFullScreen() ? host->showNormal() : host->showFullScreen();
        break;
    case MinimizeWindow:
        host->showMinimized();
        break;
    case ZoomWindow:
        host->isMaximized() ? host->showNormal() : host->showMaximized();
        break;
    case Cut:
    case Copy:
    case Paste:
    case SelectAll:
        // Reached when the focused control did not take the action; it then goes to the content of
        // the active pane, and without a pane nothing happens.
        if (pane)
            pane->performOnContent(action);
        break;
    default:
        break;
    }
}
