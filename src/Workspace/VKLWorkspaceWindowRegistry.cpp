/*
 * Tracks open workspace windows by name, in the order they were added, and writes to VKLConf what
 * was open. While windows are listed, saveOpenWindows stores them, grouped by tabs. Once the list
 * is empty, saveCloseTabAction stores what was closed last, from the name windowClosed recorded
 * and the action noteClosingTab gathered. The two savers return early in opposite cases, so they
 * do not overwrite each other's result.
 */
#include "VKLWorkspaceWindowRegistry.h"

#include "Core/VKLConf.h"
#include "Platform/Runtime/SharedInstance.h"

#include <QSet>
#include <algorithm>

VKLWorkspaceWindowRegistry& VKLWorkspaceWindowRegistry::shared()
{
    static platform::SharedInstance<VKLWorkspaceWindowRegistry> instance;
    return instance.get();
}

void VKLWorkspaceWindowRegistry::add(const QString& name, VKLWorkspaceWindow* window)
{
    for (auto& [listed, open] : m_windows) {
        if (listed == name) {
            // A known name keeps its place and only gets the new window, so the order of names and
            // of the saved lists does not change.
            open = window;
            return;
        }
    }
    m_windows.emplace_back(name, window);
}

VKLWorkspaceWindow* VKLWorkspaceWindowRegistry::find(const QString& name) const
{
    for (const auto& [listed, window] : m_windows) {
        if (listed == name)
            return window;
    }
    return nullptr;
}

void VKLWorkspaceWindowRegistry::rename(const QString& from, const QString& to)
{
    for (auto& entry : m_windows) {
        if (entry.first == from) {
            entry.first = to;
            return;
        }
    }
}

QStringList VKLWorkspaceWindowRegistry::names() const
{
    QStringList list;
    for (const auto& entry : m_windows)
        list << entry.first;
    return list;
}

void VKLWorkspaceWindowRegistry::windowClosed(const QString& name)
{
    const auto found = std::find_if(m_windows.begin(), m_windows.end(),
                                    [&](const auto& entry) { return entry.first == name; });
    if (found != m_windows.end()) {
        // Compared before the erase, which invalidates the iterator; otherwise m_current would go
        // on pointing to the closed window.
        if (m_current == found->second)
            m_current = nullptr;
        m_windows.erase(found);
    }
    // Recorded even when the name was not listed, since saveCloseTabAction relies on it.
    m_lastClosed = name;
}

void VKLWorkspaceWindowRegistry::noteClosingTab(const QString& title,
                                                const std::optional<QStringList>& tabTitles)
{
    // Offers the title to the running action first; one that accepts it is kept, whether or not
    // tab titles were given.
    const bool absorbed = m_closeTabAction && m_closeTabAction->validate(title);
    if (!tabTitles) {
        if (!absorbed)
            m_closeTabAction.reset();
        return;
    }
    // A title the running action did not accept starts a new action from the current tabs,
    // replacing the old one.
    if (!absorbed)
        m_closeTabAction = std::make_unique<VKLCloseTabAction>(*tabTitles, m_clock);
}

void VKLWorkspaceWindowRegistry::saveOpenWindows(const TabTitles& tabTitlesOf) const
{
    if (m_windows.empty())
        return;
    QStringList names;
    QList<QStringList> groups;
    QSet<QString> seen;
    for (const auto& [name, window] : m_windows) {
        // Titles of a group already stored are skipped. With A and B as tabs of one window and C
        // without a group, the groups become [[A, B]] and the names [C].
        if (seen.contains(name))
            continue;
        const auto group = window ? tabTitlesOf(*window) : std::nullopt;
        if (!group || group->isEmpty()) {
            names << name;
            seen.insert(name);
            continue;
        }
        groups << *group;
        for (const QString& title : *group)
            seen.insert(title);
    }
    // Both lists are written even when one is empty, so that no older value is left beside the new
    // one.
    VKLConf::cachedOpenSpaceTabNames().set(groups);
    VKLConf::cachedOpenSpaceNames().set(names);
}

void VKLWorkspaceWindowRegistry::saveCloseTabAction() const
{
    if (!m_windows.empty())
        return;
    // Both are cleared first, as at most one of them is written below.
    VKLConf::cachedOpenSpaceNames().reset();
    VKLConf::cachedOpenSpaceTabNames().reset();
    const VKLCloseTabAction* action = m_closeTabAction.get();
    // The tab group counts only if the last closed workspace belongs to it: after tabs A and B,
    // closing C last stores just C.
    if (action && !action->tabs().isEmpty() && action->isValidated() &&
        (!m_lastClosed || action->tabs().contains(*m_lastClosed))) {
        VKLConf::cachedOpenSpaceTabNames().set({action->tabs()});
        return;
    }
    if (m_lastClosed)
        VKLConf::cachedOpenSpaceNames().set({*m_lastClosed});
}

QStringList VKLWorkspaceWindowRegistry::workspacesToAdd(const QStringList& saved,
                                                        const QStringList& openTitles)
{
    // Keeps the order of the saved names.
    QStringList offered;
    for (const QString& name : saved) {
        if (!openTitles.contains(name))
            offered << name;
    }
    return offered;
}
