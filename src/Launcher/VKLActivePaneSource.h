#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The active pane of a window as a quick launcher sees it: the folder it shows (absent when it
// shows none) and its selected paths in selection order.
struct VKLActivePane {
    std::optional<QString> root;
    QStringList selections;
};

// Implemented by the workspace window for its quick-launcher toolbar item.
class VKLActivePaneSource {
public:
    virtual ~VKLActivePaneSource() = default;
    // Absent when no pane of the window is active or it has no content view.
    virtual std::optional<VKLActivePane> activePane() const = 0;
};
