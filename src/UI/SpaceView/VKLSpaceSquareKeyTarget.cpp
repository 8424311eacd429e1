/*
 * Turns the questions and orders of the key handling into calls on the pane, its window delegate
 * and its content view. Rename state, selection count and status are read from the content view at
 * each call, so they hold only for that moment. Calls meant for the window do nothing or answer
 * false while the pane has no delegate. The content view is used without such a check and must
 * exist before keys arrive.
 */
#include "VKLSpaceSquareKeyTarget.h"

#include "App/VKLHotkeyManager.h"
#include "SpaceView/VKLSpaceCommands.h"
#include "UI/Preview/VKLQuickLookPanelWindow.h"
#include "UI/SpaceView/VKLSpaceSquareView.h"
#include "UI/SpaceView/VKLSpaceSquareViewDelegate.h"
#include "UI/SpaceView/VKLSpaceView.h"

VKLSpaceSquareKeyTarget::VKLSpaceSquareKeyTarget(VKLSpaceSquareView& pane,
                                                 VKLTypeAheadClock& typeAhead)
    : m_pane(pane)
    , m_typeAhead(typeAhead)
{}

bool VKLSpaceSquareKeyTarget::windowHandleKeyDown(const platform::KeyEvent& event)
{
    return m_pane.squareDelegate() && m_pane.squareDelegate()->handleKeyDown(event);
}

void VKLSpaceSquareKeyTarget::focusPane(VKLSpaceSquareViewMoveDirection direction, bool swap)
{
    if (m_pane.squareDelegate())
        m_pane.squareDelegate()->focusPane(&m_pane, direction, swap);
}

bool VKLSpaceSquareKeyTarget::editingFilename() const
{
    return m_pane.contentView()->editingFilename();
}

// Ends the rename by moving the keyboard to the content's table, away from the name editor.
void VKLSpaceSquareKeyTarget::endRename()
{
    m_pane.contentView()->makeTableFirstResponder();
}

int VKLSpaceSquareKeyTarget::selectionCount() const
{
    return int(m_pane.contentView()->selectedItems().size());
}

void VKLSpaceSquareKeyTarget::deselectAll()
{
    m_pane.contentView()->deselectAll();
}

bool VKLSpaceSquareKeyTarget::statusNormal() const
{
    return m_pane.contentView()->spaceStatus() == VKLSpaceStatus::normal;
}

std::optional<VKLActionType>
VKLSpaceSquareKeyTarget::hotkeyAction(const platform::KeyEvent& event) const
{
    return VKLHotkeyManager::shared().action(event);
}

// Items remembered for a menu are cleared first, so that an action started by a key does not work
// on them instead of the current selection.
bool VKLSpaceSquareKeyTarget::performAction(VKLActionType action)
{
    m_pane.contentView()->menuSelectedItems.reset();
    return m_pane.performOnContent(action);
}

void VKLSpaceSquareKeyTarget::deleteImmediately()
{
    if (VKLSpaceCommands* commands = m_pane.contentCommands())
        commands->deleteImmediately(m_pane.contentView()->selectedItems());
}

void VKLSpaceSquareKeyTarget::openSelection()
{
    m_pane.open(m_pane.contentView()->selectedItems());
}

// With none or several selected, nothing happens.
void VKLSpaceSquareKeyTarget::renameSingleSelection()
{
    if (selectionCount() == 1)
        m_pane.renameSelection();
}

void VKLSpaceSquareKeyTarget::toggleQuickLook()
{
    if (VKLSpaceCommands* commands = m_pane.contentCommands())
        commands->toggleQuickLook();
}

// Answers true only if a visible panel was closed. With no panel, or a hidden one, false lets the
// caller give the key another meaning.
bool VKLSpaceSquareKeyTarget::closePreviewPanel()
{
    VKLQuickLookPanelWindow* panel = VKLQuickLookPanelWindow::existing();
    if (!panel || !panel->isVisible())
        return false;
    panel->close();
    return true;
}

// The step is relative: at level 3, a step of -1 asks for level 2. No limit is applied here before
// setLod.
void VKLSpaceSquareKeyTarget::zoom(int step)
{
    VKLSpaceView* view = m_pane.contentView();
    view->setLod(view->lod() + step);
}

void VKLSpaceSquareKeyTarget::trashSelection()
{
    m_pane.trashSelection();
}

void VKLSpaceSquareKeyTarget::goBack()
{
    m_pane.goBack();
}

void VKLSpaceSquareKeyTarget::goForward()
{
    m_pane.goForward();
}

bool VKLSpaceSquareKeyTarget::windowHandleSaveOrExitFullScreenKey(const platform::KeyEvent& event)
{
    return m_pane.squareDelegate() && m_pane.squareDelegate()->handleSaveOrExitFullScreenKey(event);
}
