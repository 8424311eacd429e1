#pragma once

class VKLSpaceKeyTarget;
namespace platform {
struct KeyEvent;
}

// A pane's key handling: the window first, then pane switching, Escape, the user's hotkeys,
// Return, Space, zoom, Delete, Back and Forward, and the window's last say. Answers whether
// the key was taken; a key not taken goes on to the view's own control.
namespace VKLSpaceKeySteps {

bool handleKeyDown(const platform::KeyEvent& event, VKLSpaceKeyTarget& target);

} // namespace VKLSpaceKeySteps
