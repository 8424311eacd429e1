#include "VKLSpaceKeySteps.h"

#include "Core/VKLConf.h"
#include "Platform/Runtime/KeyCodes.h"
#include "Platform/Runtime/KeyEvent.h"
#include "SpaceView/VKLSpaceKeyTarget.h"
#include "SpaceView/VKLTypeAheadClock.h"

namespace VKLSpaceKeySteps {

namespace {

namespace Key = platform::KeyCode;
namespace Flag = platform::ModifierFlag;

bool escape(VKLSpaceKeyTarget& target)
{
    const bool deselects = VKLConf::escapeToDeselect().value();
    if (deselects && target.editingFilename()) {
        target.endRename();
        return true;
    }
    // An open preview closes alone: deselecting first would show the folder the selection
    // climbs to (the column browser's parent) in it.
    if (target.closePreviewPanel())
        return true;
    if (!deselects)
        return false;
    if (target.selectionCount() > 0) {
        target.deselectAll();
        return true;
    }
    return false;
}

void returnAction(VKLSpaceKeyTarget& target)
{
    if (VKLConf::pressEnterKey().value() == 1)
        target.openSelection();
    else
        target.renameSingleSelection();
}

// Return and Space, with or without Command; then the Command keys.
bool builtInKey(const platform::KeyEvent& event, VKLSpaceKeyTarget& target)
{
    const quint16 code = event.keyCode;
    if (code == Key::Return || code == Key::KeypadEnter) {
        returnAction(target);
        return true;
    }
    if (code == Key::Space) {
        target.toggleQuickLook();
        return true;
    }
    if (!event.holds(Flag::Command))
        return false;
    switch (code) {
    case Key::KeypadPlus:
        target.zoom(1);
        return true;
    case Key::KeypadMinus:
        target.zoom(-1);
        return true;
    case Key::ForwardDelete:
        target.trashSelection();
        return true;
    case Key::LeftArrow:
        target.goBack();
        return true;
    case Key::RightArrow:
        target.goForward();
        return true;
    case Key::DownArrow:
        target.openSelection();
        return true;
    default:
        return false;
    }
}

// A key that types part of a name: a character without Ctrl or Super (Shift and AltGr make
// capitals and the layout's other characters).
bool typesName(const platform::KeyEvent& event)
{
    if (event.holds(Flag::Command) || event.holds(Flag::Control) || event.characters.isEmpty())
        return false;
    const QChar first = event.characters.at(0);
    return first.isPrint() && !first.isSpace();
}

// Actions that leave the folder or show it another way: they work while its listing is still
// on its way, and on a folder that is gone or cannot be read, which the user must be able to
// leave by the keys that leave any other.
bool worksUnlisted(VKLActionType action)
{
    switch (action) {
    case VKLActionType::GoBack:
    case VKLActionType::GoForward:
    case VKLActionType::GoEnclosingFolder:
    case VKLActionType::GoToLocation:
    case VKLActionType::RefreshView:
    case VKLActionType::asIconsView:
    case VKLActionType::asListView:
    case VKLActionType::asColumnsView:
        return true;
    default:
        return false;
    }
}

bool steps(const platform::KeyEvent& event, VKLSpaceKeyTarget& target);

} // namespace

bool handleKeyDown(const platform::KeyEvent& event, VKLSpaceKeyTarget& target)
{
    VKLTypeAheadClock* typing = target.typeAhead();
    // A Space while a name is being typed belongs to the name: the view's type-to-select
    // takes it, as it takes the letters.
    const bool space = event.keyCode == Key::Space && event.modifierFlags == 0;
    if (typing && space && typing->isTyping(event.timestampMs)) {
        typing->typed(event.timestampMs);
        return false;
    }
    const bool taken = steps(event, target);
    if (typing) {
        if (!taken && typesName(event))
            typing->typed(event.timestampMs);
        else
            typing->interrupted();
    }
    return taken;
}

namespace {

bool steps(const platform::KeyEvent& event, VKLSpaceKeyTarget& target)
{
    if (target.windowHandleKeyDown(event))
        return true;
    // The keys between panes are hotkeys like any other; they work while a folder is still
    // being listed, or cannot be.
    const std::optional<VKLActionType> action = target.hotkeyAction(event);
    if (const auto step = action ? paneStepOf(*action) : std::nullopt) {
        target.focusPane(step->direction, step->swap);
        return true;
    }
    if (event.keyCode == Key::Escape && escape(target))
        return true;
    const bool listed = target.statusNormal();
    if (action && (listed || worksUnlisted(*action)) && target.performAction(*action))
        return true;
    // Saving the workspace and leaving full screen are the window's keys, not the folder's: a
    // folder still being listed (as in a window just opened), gone or unreadable keeps neither
    // from the user.
    if (!listed)
        return target.windowHandleSaveOrExitFullScreenKey(event);
    // Services keys: desktop actions carry no key equivalents, so none is served here.
    // Shift+Delete deletes at once, as in the other file managers of the desktop.
    constexpr quint64 chordKeys = Flag::Shift | Flag::Control | Flag::Option | Flag::Command;
    if (event.keyCode == Key::ForwardDelete && (event.modifierFlags & chordKeys) == Flag::Shift) {
        target.deleteImmediately();
        return true;
    }
    if (builtInKey(event, target))
        return true;
    return target.windowHandleSaveOrExitFullScreenKey(event);
}

} // namespace

} // namespace VKLSpaceKeySteps
