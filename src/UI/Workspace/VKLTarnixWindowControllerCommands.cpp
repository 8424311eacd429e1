// The window controller's keys, window actions and the commands its toolbar sends to the
// active pane.

#include "App/VKLHotkeyManager.h"
#include "App/VKLShellHooks.h"
#include "Core/VKLDataCenter.h"
#include "Operations/VKLFileOperationUndoRedo.h"
#include "Platform/Runtime/KeyEvent.h"
#include "Services/VKLItemProperties.h"
#include "SpaceView/VKLContextMenuBuilder.h"
#include "Trash/VKLTrashEmptier.h"
#include "UI/Basic/VKLPopover.h"
#include "UI/Operations/VKLConflictDialogPresenter.h"
#include "UI/Operations/VKLTaskListPopViewController.h"
#include "UI/Sidebar/VKLTarnixSidebarView.h"
#include "UI/SpaceView/VKLSpaceSquareView.h"
#include "UI/SpaceView/VKLSpaceView.h"
#include "UI/Tools/VKLSearchController.h"
#include "UI/Vocabulary/VKLContextMenuMaker.h"
#include "UI/Workspace/VKLButtonToolbarItem.h"
#include "UI/Workspace/VKLLayoutsToolbarItem.h"
#include "UI/Workspace/VKLOpenWorkspaceWindows.h"
#include "UI/Workspace/VKLSquareToolbarPane.h"
#include "UI/Workspace/VKLTabHostWindow.h"
#include "UI/Workspace/VKLTarnixContainerView.h"
#include "UI/Workspace/VKLTarnixViewController.h"
#include "UI/Workspace/VKLToolbar.h"
#include "UI/Workspace/VKLToolbarItem.h"
#include "UI/Workspace/VKLWorkspaceNameToolbarItem.h"
#include "UI/Workspace/VKLWorkspacesPopover.h"
#include "VKLTarnixWindowController.h"
#include "Workspace/VKLToolbarIdentifiers.h"
#include "Workspace/VKLToolbarSync.h"
#include "Workspace/VKLWindowKeySteps.h"
#include "Workspace/VKLWindowPlacement.h"

#include <QMenu>
#include <QToolButton>

namespace ids = VKLToolbarIdentifiers;
namespace Steps = VKLWindowKeySteps;

// --- Keys ------------------------------------------------------------------------------------

bool VKLTarnixWindowController::handleKeyDown(const platform::KeyEvent& event)
{
    // Configured hotkeys come before the built-in keys. perform() returns false for an action
    // outside its switch, so such a hotkey is not swallowed here and the event still goes on to
    // keyStep(). The content view's Tab handler, set in the constructor, also enters here with a
    // Tab event it makes itself.
    if (const auto action = VKLHotkeyManager::shared().action(event);
        action && perform(*action, nullptr))
        return true;
    const Steps::Step step = Steps::keyStep(event);
    switch (step) {
    case Steps::Step::none:
        return false;
    case Steps::Step::toggleHiddenFiles:
        perform(VKLActionType::HiddenFiles, nullptr);
        return true;
    case Steps::Step::emptyTrash:
        emptyTrash();
        return true;
    case Steps::Step::cyclePanesForward:
    case Steps::Step::cyclePanesBackward:
        // Both cycling steps share the code below the switch; only the direction passed to
        // cycledPane() differs.
        break;
    }
    const std::vector<VKLSpaceSquareView*> panes = m_viewController->visiblePanes();
    std::optional<int> active;
    for (std::size_t i = 0; i < panes.size(); ++i)
        if (panes[i]->isActivated())
            active = int(i); // the last one, should several carry the flag
    // `active` stays empty while no visible pane is active, so cycledPane() has to choose a
    // starting pane itself. Its result indexes `panes` unchecked and must therefore lie below the
    // size passed in.
    const auto next =
        Steps::cycledPane(int(panes.size()), active, step == Steps::Step::cyclePanesBackward);
    if (next)
        m_viewController->activate(panes[std::size_t(*next)]);
    // The key counts as used even when there was no pane to go to.
    return true;
}

bool VKLTarnixWindowController::handleSaveOrExitFullScreenKey(const platform::KeyEvent& event)
{
    // Without a host the flag is false. The full-screen case below uses m_host unchecked, so
    // saveOrExitStep() may answer exitFullScreen only when this flag is true.
    switch (Steps::saveOrExitStep(event, m_host && m_host->isFullScreen())) {
    case Steps::SaveOrExit::save:
        // The result can be dropped: saveWorkspace() has already shown an alert if the write
        // failed, and the key is used up either way.
        saveWorkspace();
        return true;
    case Steps::SaveOrExit::exitFullScreen:
        m_host->showNormal();
        return true;
    case Steps::SaveOrExit::none:
        break;
    }
    return false;
}

// --- Window actions --------------------------------------------------------------------------

bool VKLTarnixWindowController::perform(VKLActionType action, const std::vector<VKLFileEntryPtr>*)
{
    // Only actions of the window as a whole are handled, which is why the entries argument has no
    // name. False tells the caller that the action is not the window's: handleKeyDown() then tries
    // its built-in keys.
    switch (action) {
    case VKLActionType::HiddenFiles: {
        // The active pane decides the new state for all panes. If it hides hidden files while a
        // second pane shows them, both show them afterwards. With no active pane the action turns
        // them on.
        const VKLSpaceSquareView* active = activeSquare();
        setHiddenVisible(active ? !active->hiddenVisible() : true);
        return true;
    }
    case VKLActionType::PinTop:
        togglePinned();
        return true;
    case VKLActionType::Search:
        VKLSearchController::show(name());
        return true;
    case VKLActionType::Sidebar:
        toggleSidebar();
        return true;
    case VKLActionType::DeleteCurrentWorkspace:
        // This closes the window the call is running in. cleanup() passes the controller to
        // retireLater(), which keeps it alive until a later turn of the event loop, so returning
        // from here is still valid.
        deleteWorkspace(name());
        return true;
    default:
        return false;
    }
}

// Sets the state on each of the view controller's panes, then reads the button's state back from
// the active one. With no active pane the button ends up unchecked, even after a call with true.
void VKLTarnixWindowController::setHiddenVisible(bool visible)
{
    for (VKLSpaceSquareView* pane : m_viewController->squares())
        pane->setHiddenVisible(visible);
    const VKLSpaceSquareView* active = activeSquare();
    setButtonChecked(ids::hiddenFiles(), active && active->hiddenVisible());
}

void VKLTarnixWindowController::togglePinned()
{
    applyPinned(!m_pinned);
}

// The pin belongs to the workspace, while the host window shows the pin of its current tab. A tab
// in the background therefore only remembers the value and leaves the host alone. In the
// constructor there is no host yet; setHost() passes the remembered value on later.
void VKLTarnixWindowController::applyPinned(bool pinned)
{
    m_pinned = pinned;
    if (m_host && m_host->currentController() == this)
        m_host->setPinned(pinned);
    setButtonChecked(ids::pinTop(), pinned);
}

// Runs after the toolbar has been customised and its items made anew. Each state comes from the
// view controller, the active pane or m_pinned, not from the old items, which may be gone. An item
// the user has removed is skipped.
void VKLTarnixWindowController::restoreToolbarItemStates()
{
    if (const auto& layout = m_viewController->layout()) {
        if (auto* item = qobject_cast<VKLLayoutsToolbarItem*>(m_toolbar->item(ids::layouts())))
            item->selectLayout(layout->id);
    }
    if (auto* item =
            qobject_cast<VKLWorkspaceNameToolbarItem*>(m_toolbar->item(ids::workspaceName())))
        item->update(name());
    setButtonChecked(ids::pinTop(), m_pinned);
    const VKLSpaceSquareView* active = activeSquare();
    setButtonChecked(ids::hiddenFiles(), active && active->hiddenVisible());
}

// Does nothing when the toolbar lacks the item or the item is not a button, so callers need not
// check what the user has kept in the toolbar.
void VKLTarnixWindowController::setButtonChecked(const QString& identifier, bool checked)
{
    if (auto* item = qobject_cast<VKLButtonToolbarItem*>(m_toolbar->item(identifier)))
        item->button()->setChecked(checked);
}

void VKLTarnixWindowController::toggleSidebar()
{
    m_viewController->setSidebarVisible(!m_viewController->sidebarVisible());
}

// Emptying the trash, undo and redo share the one conflict presenter that buildPage() made on this
// window's page.
void VKLTarnixWindowController::emptyTrash()
{
    m_trashEmptier->emptyTrash(m_conflicts);
}

void VKLTarnixWindowController::undo()
{
    VKLFileOperationUndoRedo::shared().undo(m_conflicts);
}

void VKLTarnixWindowController::redo()
{
    VKLFileOperationUndoRedo::shared().redo(m_conflicts);
}

// --- Panes -----------------------------------------------------------------------------------

VKLSpaceSquareView* VKLTarnixWindowController::activeSquare() const
{
    // Can be null: showWindow() activates the first pane only from a queued call, so a new window
    // may get commands before it has an active pane. Callers must check.
    return m_viewController->activePane();
}

// Finds the neighbour by geometry rather than by layout: a probe point is computed from the pane's
// frame and the direction, and the pane under that point is the target. `swap` exchanges the two
// panes instead of activating the target.
void VKLTarnixWindowController::focusPane(VKLSpaceSquareView* from,
                                          VKLSpaceSquareViewMoveDirection direction, bool swap)
{
    VKLTarnixContainerView* container = m_viewController->contentView();
    if (!from || !container->isShown(from))
        return;
    // The frame is mapped into the container's coordinates because the probe is tested against the
    // container's rectangle and its children.
    const QRect frame(from->mapTo(container, QPoint(0, 0)), from->size());
    const QPoint probe = Steps::probePoint(direction, frame, container->size());
    // A probe outside the container means there is no neighbour on that side, as for the leftmost
    // pane when moving left; nothing changes then.
    if (!container->rect().contains(probe))
        return;
    // childAt() returns the deepest widget at the point, usually something inside a pane, so the
    // loop climbs the parents until it meets the pane itself. If the point lies on something that
    // belongs to no pane, the climb ends at the container and nothing happens.
    for (QWidget* hit = container->childAt(probe); hit && hit != container;
         hit = hit->parentWidget()) {
        if (auto* target = qobject_cast<VKLSpaceSquareView*>(hit)) {
            if (swap)
                m_viewController->swapPanes(from, target);
            else
                m_viewController->activate(target);
            return;
        }
    }
}

// A pane moves by trading places with its neighbour, so at the container's edge it stays where it
// is.
void VKLTarnixWindowController::movePane(VKLSpaceSquareView* pane,
                                         VKLSpaceSquareViewMoveDirection direction)
{
    focusPane(pane, direction, true);
}

void VKLTarnixWindowController::activate(VKLSpaceSquareView* pane, bool focus)
{
    // The other panes are cleared before this one is set, so two panes are not flagged active at
    // once when the toolbar and sidebar read the state. A null pane clears them all and leaves the
    // toolbar as it was.
    for (VKLSpaceSquareView* each : m_viewController->squares())
        if (each != pane)
            each->setActivated(false);
    // `focus` only says whether the pane's content takes the keyboard focus, which the pane
    // sees to itself: the pane is the active one either way.
    Q_UNUSED(focus);
    if (pane) {
        pane->setActivated(true);
        syncToolbar(pane);
    }
    // Read back after the flags have changed. With no active pane the sidebar's start path is
    // cleared.
    const VKLSpaceSquareView* active = activeSquare();
    m_viewController->sidebarView()->setStartPath(active ? active->startPath() : std::nullopt);
}

void VKLTarnixWindowController::setSidebarStartPath(const std::optional<QString>& path)
{
    m_viewController->sidebarView()->setStartPath(path);
}

// Gives 0 while there is no layout. Code that must tell that case apart can use layout(), which
// returns an empty optional.
int VKLTarnixWindowController::layoutId() const
{
    const auto& layout = m_viewController->layout();
    return layout ? int(layout->id) : 0;
}

// --- Toolbar state ---------------------------------------------------------------------------

void VKLTarnixWindowController::syncToolbar(VKLSpaceSquareView* pane)
{
    if (!pane)
        return;
    // The adapter is a temporary that ends with this statement, so the state must not refer back
    // to it.
    const VKLToolbarState state = VKLToolbarSync::forPane(VKLSquareToolbarPane(*pane));
    m_toolbar->apply(state);
    // A state that names no entry leaves the sidebar's highlight as it is.
    if (state.sidebarHighlight)
        m_viewController->sidebarView()->highlightEntry(*state.sidebarHighlight);
}

void VKLTarnixWindowController::syncSelectionItems(VKLSpaceSquareView* pane)
{
    if (!pane)
        return;
    // The lighter counterpart of syncToolbar(): it changes only whether the selection-dependent
    // items are enabled. Items missing from a customised toolbar are skipped.
    for (const auto& [identifier, enabled] :
         VKLToolbarSync::selectionItems(VKLSquareToolbarPane(*pane)))
        if (VKLToolbarItem* item = m_toolbar->item(identifier))
            item->setItemEnabled(enabled);
}

const VKLToolbarPane* VKLTarnixWindowController::activeToolbarPane() const
{
    const VKLSpaceSquareView* pane = activeSquare();
    if (!pane)
        return nullptr;
    // The controller owns the adapter, and the next call replaces it. The returned pointer is
    // therefore good for immediate use only and must not be stored.
    m_toolbarPane = std::make_unique<VKLSquareToolbarPane>(*pane);
    return m_toolbarPane.get();
}

std::optional<VKLActivePane> VKLTarnixWindowController::activePane() const
{
    const VKLSpaceSquareView* pane = activeSquare();
    if (!pane || !pane->contentView())
        return std::nullopt;
    // The root is left unset when the pane has no folder yet, so a returned value does not imply a
    // root.
    VKLActivePane active;
    if (const auto& root = pane->contentView()->root())
        active.root = root->path();
    for (const auto& entry : pane->contentView()->selectedItems())
        active.selections.append(entry->path());
    return active;
}

// --- Toolbar commands ------------------------------------------------------------------------

void VKLTarnixWindowController::toolbarItemClicked(const QString& identifier, QWidget* anchor)
{
    // Both may be null. The sidebar and search items work without a pane; the pane commands below
    // return quietly instead of falling through to the action lookup at the end.
    VKLSpaceSquareView* pane = activeSquare();
    VKLSpaceView* content = pane ? pane->contentView() : nullptr;
    if (identifier == ids::sidebar())
        return toggleSidebar();
    if (identifier == ids::search())
        return void(perform(VKLActionType::Search, nullptr));
    if (identifier == ids::openInTerminal() || identifier == ids::openInEditor()) {
        if (!pane)
            return;
        if (identifier == ids::openInTerminal())
            pane->openSelectionInTerminal(pane->selectionOrRoot());
        else
            pane->openSelectionInEditor(pane->selectionOrRoot());
        return;
    }
    if (identifier == ids::getInfo()) {
        if (!content)
            return;
        // With nothing selected, the folder itself is described: two selected files give two
        // paths, an empty selection gives the root's single path. The list stays empty only when
        // there is no root either.
        auto entries = content->selectedItems();
        if (entries.empty() && content->root())
            entries.push_back(content->root());
        QStringList paths;
        for (const auto& entry : entries)
            paths.append(entry->path());
        if (!paths.isEmpty())
            showItemProperties(paths);
        return;
    }
    if (identifier == ids::newFolder()) {
        if (content) {
            if (const VKLFileEntryPtr folder = content->pasteTargetFolder())
                content->newFolder(folder);
        }
        return;
    }
    if (identifier == ids::trash()) {
        if (pane)
            pane->trashSelection();
        return;
    }
    // The last branch inside has no test of its own and stands for shareAirDrop, so an identifier
    // added to this condition needs its own branch before it.
    if (identifier == ids::fileHash() || identifier == ids::quickLook() ||
        identifier == ids::instantSlideShow() || identifier == ids::shareAirDrop()) {
        if (!content)
            return;
        if (identifier == ids::fileHash())
            content->showFileHash(content->selectedItems());
        else if (identifier == ids::quickLook())
            content->toggleQuickLook();
        else if (identifier == ids::instantSlideShow())
            content->instantSlideShow();
        else
            content->shareViaAirDrop(content->selectedItems());
        return;
    }
    // Everything else by its action: through the pane (which asks the window first), or
    // straight to the window while no pane is active.
    const auto action = VKLAction::fromIdentifier(identifier);
    if (!action)
        return;
    if (pane) {
        // What the action opens (the tag editor) stands under the button; from the overflow
        // menu, under the toolbar.
        if (content)
            content->setMenuAnchor(anchor ? anchor : static_cast<QWidget*>(m_toolbar));
        pane->performOnContent(*action);
    } else {
        // The result is ignored: without a pane, an action that perform() does not know has no
        // effect.
        perform(*action, nullptr);
    }
}

void VKLTarnixWindowController::navigateBack()
{
    if (VKLSpaceSquareView* pane = activeSquare())
        pane->goBack();
}

void VKLTarnixWindowController::navigateForward()
{
    if (VKLSpaceSquareView* pane = activeSquare())
        pane->goForward();
}

void VKLTarnixWindowController::viewTypeChosen(VKLSpaceViewType type)
{
    if (VKLSpaceSquareView* pane = activeSquare())
        pane->switchViewType(type);
}

// Does what applyLayout() does and then runs the shell hook. openPanes() goes through
// applyLayout(), so a layout changed to fit opened paths does not run the hook.
void VKLTarnixWindowController::layoutChosen(VKLTarnixLayoutId layout)
{
    m_viewController->apply(m_viewController->layoutRecord(layout));
    VKLShellHooks::shared().runCheckUpdateAndRequestReview();
}

void VKLTarnixWindowController::newFileChosen(int tag)
{
    // The same step as the context menu's New File entries: into the pane's command target.
    VKLSpaceSquareView* pane = activeSquare();
    if (VKLSpaceView* content = pane ? pane->contentView() : nullptr) {
        // Not the entry a context menu was last opened on: the toolbar works on the folder.
        content->menuSelectTarget = nullptr;
        content->menuBuilder().newFileMenuItemClicked(tag);
    }
}

void VKLTarnixWindowController::workspaceNameClicked(QWidget* anchor)
{
    // Made on the first click and then kept, open or closed. It holds a window list built on this
    // controller, and the destructor resets it before deleting the page.
    if (!m_workspacesPopover)
        m_workspacesPopover = std::make_unique<VKLWorkspacesPopover>(
            std::make_shared<VKLOpenWorkspaceWindows>(this), true);
    if (anchor)
        m_workspacesPopover->toggle(*anchor, {});
    else
        m_workspacesPopover->close();
}

void VKLTarnixWindowController::taskStatusClicked(QWidget* anchor)
{
    // A click while the popover exists closes it instead of opening a second one. m_popover is a
    // QPointer, so it also reads as null once the popover has been destroyed.
    if (m_popover) {
        m_popover->close();
        return;
    }
    if (!anchor)
        return;
    m_popover = new VKLPopover(*anchor);
    m_popover->setContent(new VKLTaskListPopViewController);
    m_popover->setAnchorToggles(true);
    m_popover->open();
    connect(m_popover, &VKLPopover::closed, this, &VKLTarnixWindowController::popoverClosed);
}

// Gives the keyboard back to the active pane and forgets the popover, so that the next click on
// the item makes a new one. Clearing the QPointer does not delete the object.
void VKLTarnixWindowController::popoverClosed()
{
    if (VKLSpaceSquareView* pane = activeSquare(); pane && pane->contentView())
        pane->contentView()->focus();
    m_popover.clear();
}

bool VKLTarnixWindowController::fillPullDown(int tag, QMenu& menu)
{
    VKLSpaceSquareView* pane = activeSquare();
    VKLSpaceView* content = pane ? pane->contentView() : nullptr;
    // Tag 1 is the context menu in its button form, tag 3 the share menu. False means that the
    // menu was not filled.
    if (!content || (tag != 1 && tag != 3))
        return false;
    // Stored before the builder runs, so that the menu is not built on a selection left from an
    // earlier one.
    content->menuSelectedItems = content->selectedItems();
    const auto description =
        tag == 1 ? content->menuBuilder().buildContextMenu(VKLContextMenuBuilder::Request::button)
                 : content->menuBuilder().shareServicesMenu().buildShareMenu();
    if (!description)
        return false;
    VKLContextMenuMaker::fill(menu, *description);
    return true;
}

// --- Opening paths ---------------------------------------------------------------------------

std::optional<VKLTarnixLayoutId> VKLTarnixWindowController::layout() const
{
    const auto& layout = m_viewController->layout();
    return layout ? std::optional(layout->id) : std::nullopt;
}

void VKLTarnixWindowController::applyLayout(VKLTarnixLayoutId layout)
{
    m_viewController->apply(m_viewController->layoutRecord(layout));
}

std::vector<VKLSpaceSquareView*> VKLTarnixWindowController::panesByPosition() const
{
    std::vector<VKLSpaceSquareView*> panes = m_viewController->visiblePanes();
    // Positions are compared in the page's coordinates, since a position relative to each pane's
    // own parent could not be compared across parents. mapTo() requires the page to be an ancestor
    // of the panes.
    QWidget* top = m_page;
    VKLWindowPlacement::sortByPosition(
        panes, [top](const VKLSpaceSquareView* pane) { return pane->mapTo(top, QPoint(0, 0)); });
    return panes;
}

void VKLTarnixWindowController::openPanes(const QList<VKLSpaceParams>& requests, bool adjustLayout)
{
    // One request that wants hidden files turns them on in all of the window's panes, before any
    // folder is opened. Nothing here turns them off again.
    if (std::any_of(requests.begin(), requests.end(), [](const auto& r) { return r.showHidden; }))
        setHiddenVisible(true);
    std::vector<VKLSpaceSquareView*> panes = panesByPosition();
    if (const auto id =
            Steps::layoutForEntries(int(requests.size()), int(panes.size()), adjustLayout)) {
        applyLayout(*id);
        // The list has to be read again: a new layout can change which panes are shown and where
        // they stand.
        panes = panesByPosition();
    }
    // A request with selections reveals those and its folder is not used; otherwise the pane goes
    // to the folder.
    const auto give = [](VKLSpaceSquareView& pane, const VKLSpaceParams& request) {
        if (request.selections && !request.selections->isEmpty())
            pane.reveal(*request.selections);
        else
            pane.go(request.folder);
    };
    // A single request goes to the active pane, wherever it stands, and not to the first by
    // position.
    if (requests.size() == 1) {
        if (VKLSpaceSquareView* pane = activeOrFirstShownPane(panes))
            give(*pane, requests.front());
        return;
    }
    // Requests and panes are paired by position, and the shorter list ends the loop. Four requests
    // with two panes open the first two; two requests with three panes leave the third pane as it
    // was.
    for (std::size_t i = 0; i < panes.size() && i < std::size_t(requests.size()); ++i)
        give(*panes[i], requests[qsizetype(i)]);
}

// A request that comes before the window has made a pane active (the first one is activated
// once the window is on screen) still finds its pane.
VKLSpaceSquareView*
VKLTarnixWindowController::activeOrFirstShownPane(const std::vector<VKLSpaceSquareView*>& shown)
{
    if (VKLSpaceSquareView* pane = activeSquare())
        return pane;
    if (shown.empty())
        return nullptr;
    // Activating the pane here also settles the queued step in showWindow(), which activates the
    // first pane only if none is active by then.
    shown.front()->setIsActivated(true);
    return shown.front();
}

QStringList VKLTarnixWindowController::shownRootPaths() const
{
    QStringList paths;
    // Panes without a root are left out, so an index in the result need not match a pane's index.
    // Two panes on the same folder list its path twice.
    for (const VKLSpaceSquareView* pane : m_viewController->visiblePanes())
        if (pane->root())
            paths.append(pane->root()->path());
    return paths;
}
