/*
 * Maps a key press to a search-results command in two passes: first the keys that work with
 * whatever modifiers are held, then those that need Control.
 */
#include "VKLSearchKeys.h"

VKLSearchKeyCommand searchKeyCommand(int key, Qt::KeyboardModifiers modifiers)
{
    const bool command = modifiers.testFlag(Qt::ControlModifier);
    switch (key) {
    case Qt::Key_Space:
        return VKLSearchKeyCommand::quickLook;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return VKLSearchKeyCommand::open;
    case Qt::Key_Escape:
        return VKLSearchKeyCommand::close;
    default:
        break;
    }
    // Without Control, a letter or Down yields none, which leaves plain typing and arrow movement
    // to the list.
    if (!command)
        return VKLSearchKeyCommand::none;
    switch (key) {
    case Qt::Key_F:
        return VKLSearchKeyCommand::focusField;
    case Qt::Key_W:
        return VKLSearchKeyCommand::close;
    case Qt::Key_R:
        return VKLSearchKeyCommand::search;
    case Qt::Key_O:
    case Qt::Key_Down:
        return VKLSearchKeyCommand::open;
    case Qt::Key_C:
        return VKLSearchKeyCommand::copy;
    case Qt::Key_X:
        return VKLSearchKeyCommand::cut;
    default:
        return VKLSearchKeyCommand::none;
    }
}
