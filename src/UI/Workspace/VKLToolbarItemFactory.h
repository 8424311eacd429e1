#pragma once

#include <QString>

class VKLToolbarItem;
class VKLToolbarTarget;

// Makes the toolbar item of an identifier, its controls sending to `target`, its starting state
// (enabled, on or off, the name shown) read from the target's active pane and window at that
// moment. The strip's two spaces and unknown identifiers give no item.
class VKLToolbarItemFactory {
public:
    VKLToolbarItemFactory() = delete;
    static VKLToolbarItem* make(const QString& identifier, VKLToolbarTarget& target);
};
