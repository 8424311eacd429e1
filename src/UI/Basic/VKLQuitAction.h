#pragma once

class QAction;
class QWidget;

// The application's Quit offered by a window that blocks its workspace window (a modal progress
// strip): the workspace's menu bar and its Ctrl+Q cannot be reached while it is up, so the
// window carries the same command itself, as its key and in its context menu. The command asks
// first while work runs, as the menu's item does.
class VKLQuitAction {
public:
    // Adds the item to `window` (owned by it); returns it.
    static QAction* addTo(QWidget& window);
};
