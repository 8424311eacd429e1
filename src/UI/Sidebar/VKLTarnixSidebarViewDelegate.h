#pragma once

#include <QString>
#include <optional>

// What the sidebar asks of its workspace window: the window owns the panes, and the sidebar only
// ever acts on the active one.
class VKLTarnixSidebarViewDelegate {
public:
    virtual ~VKLTarnixSidebarViewDelegate() = default;

    // Shows the folder (or a "tag:" path) in the window's active pane.
    virtual void sidebarOpenPath(const QString& path) = 0;
    // The active pane's start path; none when no pane is active or it has none.
    virtual std::optional<QString> sidebarStartPath() const = 0;
    // Drops the active pane's start path.
    virtual void sidebarClearStartPath() = 0;
};
