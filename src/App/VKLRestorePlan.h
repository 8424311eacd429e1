#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// What a start (or a reopen without windows) opens: the lone windows and tab groups open at the
// last exit whose workspace files still exist, in stored order; else the first saved
// workspace; else a new "Default" workspace made first.
struct VKLRestorePlan {
    QStringList windows;
    QList<QStringList> tabGroups; // each with at least one name, in tab order
    std::optional<QString> fallback;
    // The fallback is the new default workspace, which must be saved before it opens.
    bool createDefault = false;

    // `exists` answers whether a workspace's file exists; `savedNames` are the saved
    // workspaces in name order.
    static VKLRestorePlan make(const QStringList& cachedNames,
                               const QList<QStringList>& cachedTabNames,
                               const std::function<bool(const QString&)>& exists,
                               const QStringList& savedNames, const QString& defaultName);
    // From the settings and the data centre.
    static VKLRestorePlan fromSavedState();
};

// One step of opening a tab group: open (or take the open window of) `name`, show it, and when
// `before` is set, put it into that window's tab group as the tab just before it. The steps
// run from the last name to the first, so the tabs end in stored order; one name is a plain
// window.
struct VKLTabGroupStep {
    QString name;
    std::optional<QString> before;

    bool operator==(const VKLTabGroupStep&) const = default;
};
QList<VKLTabGroupStep> tabGroupWalk(const QStringList& names);

// What a launch without paths (the stand-in for a click on the dock icon) does.
enum class VKLReopenAction {
    Nothing,       // a window that can be brought forward is on screen already
    Restore,       // no workspace window is registered: restore the last ones
    ShowCurrent,   // the current workspace window is shown
    ShowRegistered // some registered workspace window is shown
};
VKLReopenAction reopenAction(bool anyWindowCanBecomeMain, bool anyWorkspaceRegistered,
                             bool hasCurrentWindow);
