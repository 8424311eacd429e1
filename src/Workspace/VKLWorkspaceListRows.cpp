#include "VKLWorkspaceListRows.h"

namespace VKLWorkspaceListRows {

VKLWorkspaceRow make(const QString& name, const VKLWorkspaceRowFacts& facts)
{
    VKLWorkspaceRow row;
    row.name = name;
    const bool isHost = facts.hasHostWindow && facts.hostName && *facts.hostName == name;
    if (facts.isOpen && facts.isOpen(name))
        row.dot = isHost ? VKLWorkspaceRow::Dot::current : VKLWorkspaceRow::Dot::open;
    // The host window's own workspace is on screen already; without a host window there is
    // no window to add a tab to.
    row.showsNewWindowButton = !isHost;
    row.showsNewTabButton = !isHost && facts.hasHostWindow;
    if (facts.shortcutText)
        row.shortcut = facts.shortcutText(name);
    return row;
}

std::vector<VKLWorkspaceRow> make(const QStringList& names, const VKLWorkspaceRowFacts& facts)
{
    std::vector<VKLWorkspaceRow> rows;
    rows.reserve(std::size_t(names.size()));
    for (const QString& name : names)
        rows.push_back(make(name, facts));
    return rows;
}

} // namespace VKLWorkspaceListRows
