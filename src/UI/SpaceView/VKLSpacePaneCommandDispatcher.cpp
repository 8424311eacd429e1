/*
 * Routes a pane's commands to their handlers from two entry points: perform takes the actions that
 * content views pass up, runCommand the commands of the main menu. Both end in calls on the pane
 * but differ in the entries they work on: perform falls back to the selection or the root, while
 * runCommand mostly passes the bare selection, which may be empty. For the menu's enabled states,
 * validate has menuState take a fresh snapshot of the pane and leaves the decision to
 * VKLSpaceMenuValidation. The object holds nothing but a reference to the pane, which must outlive
 * it.
 */
#include "VKLSpacePaneCommandDispatcher.h"

#include "Core/VKLConf.h"
#include "SpaceView/VKLSpaceNavigator.h"
#include "Trash/VKLTrashEntry.h"
#include "UI/SpaceView/VKLSpaceSquareView.h"
#include "UI/SpaceView/VKLSpaceSquareViewDelegate.h"
#include "UI/SpaceView/VKLSpaceView.h"

namespace {

using Type = VKLSpaceViewType;

} // namespace

VKLSpacePaneCommandDispatcher::VKLSpacePaneCommandDispatcher(VKLSpaceSquareView& pane)
    : m_pane(pane)
{}

bool VKLSpacePaneCommandDispatcher::perform(VKLActionType action, const Entries* given)
{
    // The delegate gets `given` as it came, null included. If it answers true the pane's own
    // handler is skipped, so an action does not run twice.
    if (m_pane.squareDelegate() && m_pane.squareDelegate()->perform(action, given))
        return true;
    // Only a null `given` falls back to the selection or root. An empty list stays empty, so Open
    // with an empty list calls open with no entries.
    const Entries entries = given ? *given : m_pane.selectionOrRoot();
    // Guards the actions that read front(), which is undefined on an empty vector. They need an
    // entry that was passed in and do not use the fallback.
    const bool hasGiven = given && !given->empty();
    switch (action) {
    case VKLActionType::Open:
        m_pane.open(entries);
        return true;
    case VKLActionType::ShowOriginal:
        if (hasGiven)
            showOriginal(given);
        // Without an entry nothing happens, yet the action still counts as handled.
        return true;
    case VKLActionType::OpenInEditor:
        m_pane.openSelectionInEditor(entries);
        return true;
    case VKLActionType::OpenInTerminal:
        m_pane.openSelectionInTerminal(entries);
        return true;
    case VKLActionType::ShowPackageContents:
        if (hasGiven)
            m_pane.enter(given->front(), true);
        return true;
    case VKLActionType::GoBack:
        m_pane.goBack();
        return true;
    case VKLActionType::GoForward:
        m_pane.goForward();
        return true;
    case VKLActionType::GoEnclosingFolder:
        m_pane.goEnclosingFolder();
        return true;
    case VKLActionType::asListView:
        m_pane.switchViewType(Type::list);
        return true;
    case VKLActionType::asIconsView:
        m_pane.switchViewType(Type::icons);
        return true;
    case VKLActionType::asColumnsView:
        m_pane.switchViewType(Type::columns);
        return true;
    // False swaps the breadcrumb for the path field, so that a path can be typed.
    case VKLActionType::GoToLocation:
        m_pane.setPathSegmentsVisible(false);
        return true;
    // The menu item's own key comes as the item's shortcut; F5, the desktop's, reaches the
    // pane as a key and is served here.
    case VKLActionType::RefreshView:
        m_pane.viewRefresh();
        return true;
    case VKLActionType::FilterView:
        m_pane.openFilter();
        return true;
    // An action without a case is reported as not run, which leaves the caller free to deal with
    // it.
    default:
        return false;
    }
}

// Needs a non-null, non-empty list, which perform checks beforehand. Only the first entry counts,
// however many were given.
void VKLSpacePaneCommandDispatcher::showOriginal(const Entries* given)
{
    const VKLFileEntryPtr& first = given->front();
    if (first->link())
        m_pane.revealOriginal(first->link()->path());
    else
        m_pane.contentView()->openBrokenAlias(first);
}

// Reads the content view without a null check, so the pane must have one by the time a menu is
// validated.
VKLSpaceMenuState VKLSpacePaneCommandDispatcher::menuState() const
{
    const Entries selection = m_pane.contentView()->selectedItems();
    VKLSpaceMenuState state;
    state.rootAvailable = m_pane.isRootAvailable();
    state.selectionCount = int(selection.size());
    state.selectionHasFile = VKLSpaceMenuValidation::hasFile(selection);
    state.terminalSet = VKLConf::terminalApp().hasProgram();
    state.editorSet = !VKLConf::editorApp().value().isEmpty();
    state.viewType = m_pane.viewType();
    state.canGoBack = m_pane.history().canGoBack();
    state.canGoForward = m_pane.history().canGoForward();
    state.canGoUp = m_pane.navigator().canGoUp();
    // Tests the root's type, not its path. The cast of a null root gives null, so a pane without a
    // root counts as not showing the trash.
    state.trashShown = dynamic_cast<const VKLTrashEntry*>(m_pane.root().get()) != nullptr;
    return state;
}

VKLSpaceMenuItemState VKLSpacePaneCommandDispatcher::validate(VKLSpacePaneCommand command) const
{
    return VKLSpaceMenuValidation::validate(command, menuState());
}

void VKLSpacePaneCommandDispatcher::runCommand(VKLSpacePaneCommand command)
{
    using C = VKLSpacePaneCommand;
    // View types and fixed folders are looked up first and return early; that is why those
    // commands have no case in the switch below.
    if (const auto type = VKLSpaceMenuValidation::viewTypeOf(command))
        return m_pane.switchViewType(*type);
    if (const auto folder = VKLSpaceMenuValidation::goFolder(command))
        return m_pane.go(*folder);
    // No fallback to the root here: with nothing selected, fileOpen passes on an empty list, while
    // the terminal and editor cases ask for selectionOrRoot themselves.
    const Entries selection = m_pane.contentView()->selectedItems();
    switch (command) {
    case C::fileNew:
        m_pane.performOnContent(VKLActionType::NewFile);
        break;
    case C::fileNewFolder:
        m_pane.createNewFolder();
        break;
    case C::fileNewFolderWithSelections:
        m_pane.performOnContent(VKLActionType::NewFolderWithSelection, selection);
        break;
    case C::fileOpen:
        m_pane.open(selection);
        break;
    case C::printDocument:
        m_pane.print(selection);
        break;
    case C::fileOpenInTerminal:
        m_pane.openSelectionInTerminal(m_pane.selectionOrRoot());
        break;
    case C::fileOpenInEditor:
        m_pane.openSelectionInEditor(m_pane.selectionOrRoot());
        break;
    case C::viewRefresh:
        m_pane.viewRefresh();
        break;
    case C::fileGetInfo:
        m_pane.performOnContent(VKLActionType::GetInfo);
        break;
    case C::fileRename:
        m_pane.renameSelection();
        break;
    case C::fileCompress:
        m_pane.performOnContent(VKLActionType::Compress, selection);
        break;
    case C::fileDuplicate:
        m_pane.performOnContent(VKLActionType::Duplicate, selection);
        break;
    case C::fileQuickLook:
        m_pane.performOnContent(VKLActionType::QuickLook);
        break;
    case C::fileMoveToTrash:
        m_pane.trashSelection();
        break;
    case C::filePutBack:
        m_pane.performOnContent(VKLActionType::PutBack, selection);
        break;
    case C::goBack:
        m_pane.goBack();
        break;
    case C::goForward:
        m_pane.goForward();
        break;
    case C::goUpfolder:
        m_pane.goEnclosingFolder();
        break;
    case C::gotoLocation:
        m_pane.setPathSegmentsVisible(false);
        break;
    default:
        break;
    }
}
