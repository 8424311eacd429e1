#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

// One row of the workspace list: what it shows of a saved workspace. The remove button is on
// every row; the others depend on the host the list belongs to.
struct VKLWorkspaceRow {
    // The open-state dot: none without an open window, green for the host window's own
    // workspace, yellow for any other open one.
    enum class Dot { none, current, open };

    QString name;
    Dot dot = Dot::none;
    bool showsNewWindowButton = true;
    bool showsNewTabButton = true;
    // The menu-style text of the workspace's registered global shortcut; empty without one.
    QString shortcut;

    bool operator==(const VKLWorkspaceRow& other) const = default;
};

// What the rows are built from: the host, the open windows and the registered shortcuts.
struct VKLWorkspaceRowFacts {
    // Whether the list belongs to a workspace window (false: the status item's list).
    bool hasHostWindow = false;
    // The workspace the host window shows; none without a host window or while it has no name.
    std::optional<QString> hostName;
    std::function<bool(const QString& name)> isOpen;
    std::function<QString(const QString& name)> shortcutText;
};

namespace VKLWorkspaceListRows {

VKLWorkspaceRow make(const QString& name, const VKLWorkspaceRowFacts& facts);
std::vector<VKLWorkspaceRow> make(const QStringList& names, const VKLWorkspaceRowFacts& facts);

} // namespace VKLWorkspaceListRows
