#pragma once

#include "VKLSpaceParams.h"
#include "VKLTarnixLayoutId.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// What opening paths from outside needs of one workspace window: its layout, its panes and
// showing it. The window layer implements it for its window controllers.
class VKLWorkspaceWindow {
public:
    virtual ~VKLWorkspaceWindow();

    // The layout the window shows; none before the first layout is applied.
    virtual std::optional<VKLTarnixLayoutId> layout() const = 0;
    // Rebuilds the panes for the layout, each pane reset to its defaults (no saved record).
    virtual void applyLayout(VKLTarnixLayoutId layout) = 0;
    // One request to the active pane, several to the visible panes in their on-screen order
    // (those beyond the visible panes are dropped). Hidden files become visible first when a
    // request asks for them. With `adjustLayout`, more requests than panes first switch to a
    // layout with room for them.
    virtual void openPanes(const QList<VKLSpaceParams>& requests, bool adjustLayout) = 0;
    // Brings the window on screen.
    virtual void showWindow() = 0;
    // The name of the window's workspace; empty where the window layer does not tell it.
    virtual QString workspaceName() const;
    // The folders of the panes the current layout shows, in pane order (panes without a
    // folder left out); empty where the window layer does not tell them.
    virtual QStringList shownRootPaths() const;
    // Saves the window's whole current record with this workspace shortcut (glyph text; none
    // clears it) under its workspace name. False where the window layer does not do it; the
    // caller then writes the shortcut into the workspace file itself.
    virtual bool saveWithHotkey(const std::optional<QString>& hotkeyText);
};
