#pragma once

class QAction;
class QWidget;

// The application's Quit offered by a window without the workspace's menu bar (a modal progress
// strip, the preferences): that menu bar and its Ctrl+Q cannot be reached from there, so the
// window carries the same command itself. The command asks first while work runs, as the
// menu's item does.
class VKLQuitAction {
public:
    // Adds the item to `window` (owned by it) as its key and in its context menu; returns it.
    static QAction* addTo(QWidget& window);
    // Adds the item to `window` (owned by it) as its key only, for a window whose own
    // widgets have context menus of their own; returns it.
    static QAction* addKeyTo(QWidget& window);
};
