#pragma once

#include "VKLCloseTabAction.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class VKLWorkspaceWindow;

// The open workspace windows by workspace name, the one shown or made main last, and what the
// application remembers of them for the next launch: the lone windows and tab groups open at
// quit, or, when the last window was closed by hand, the group closed at once or else the last
// workspace closed. Main thread only. The window layer owns the windows; a window is listed
// from its making until its close.
class VKLWorkspaceWindowRegistry {
public:
    // The titles of the tab group a window belongs to, in tab order; none for a lone window.
    using TabTitles = std::function<std::optional<QStringList>(VKLWorkspaceWindow&)>;

    static VKLWorkspaceWindowRegistry& shared();

    void setClock(VKLCloseTabAction::Clock clock) { m_clock = std::move(clock); }

    void add(const QString& name, VKLWorkspaceWindow* window);
    VKLWorkspaceWindow* find(const QString& name) const;
    // A renamed workspace's window stays listed, in its place, under the new name.
    void rename(const QString& from, const QString& to);
    bool isEmpty() const { return m_windows.empty(); }
    QStringList names() const;

    // A window closed: it leaves the list and becomes the last closed workspace. When it was the
    // current one, there is no current window any more.
    void windowClosed(const QString& name);

    VKLWorkspaceWindow* current() const { return m_current; }
    void setCurrent(VKLWorkspaceWindow* window) { m_current = window; }
    const std::optional<QString>& lastClosedWorkspaceName() const { return m_lastClosed; }

    // Every closing window passes here first, with its group's titles when it is a tab.
    void noteClosingTab(const QString& title, const std::optional<QStringList>& tabTitles);
    const VKLCloseTabAction* closeTabAction() const { return m_closeTabAction.get(); }
    // Restoring at launch forgets a pending group.
    void clearCloseTabAction() { m_closeTabAction.reset(); }

    // At quit: the lone windows and the tab groups now open, each group once; nothing is
    // written while no window is open.
    void saveOpenWindows(const TabTitles& tabTitlesOf) const;
    // After the last window closed: the group closed at once, else the workspace closed last.
    void saveCloseTabAction() const;

    // The saved workspaces the tab bar's plus menu offers: those not open in the group.
    static QStringList workspacesToAdd(const QStringList& saved, const QStringList& openTitles);

private:
    std::vector<std::pair<QString, VKLWorkspaceWindow*>> m_windows;
    VKLWorkspaceWindow* m_current = nullptr;
    std::optional<QString> m_lastClosed;
    std::unique_ptr<VKLCloseTabAction> m_closeTabAction;
    VKLCloseTabAction::Clock m_clock;
};
