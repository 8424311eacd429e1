#pragma once

#include <QString>

// The global shortcuts of workspaces, as far as the workspace files need them: a renamed
// workspace keeps its shortcut under the new name, a deleted one loses it. The hotkey manager
// installs its own implementation in the data centre; this one knows no shortcuts and does
// nothing.
class VKLWorkspaceHotkeys {
public:
    virtual ~VKLWorkspaceHotkeys() = default;

    // When a shortcut is registered for `from`, it is registered under `to` instead.
    virtual void moveHotkey(const QString& from, const QString& to) {}
    // When a shortcut is registered for the workspace: it is unregistered, its global key
    // released, and the hotkey stored in the workspace's file cleared.
    virtual void removeHotkey(const QString& name) {}
};
