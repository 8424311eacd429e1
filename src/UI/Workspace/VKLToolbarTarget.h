#pragma once

#include "Core/VKLSpaceViewType.h"
#include "Core/VKLTarnixLayoutId.h"

#include <QString>

class QMenu;
class QWidget;
class VKLActivePaneSource;
class VKLToolbarPane;

// What the items of a workspace window's toolbar send their clicks to and read their starting
// state from: the window controller.
class VKLToolbarTarget {
public:
    virtual ~VKLToolbarTarget() = default;

    // A button item was clicked (sidebar, terminal, editor, search, quicklook, the toggles, ...);
    // `anchor` is its button, where a pop-over it opens stands (none from the overflow menu).
    virtual void toolbarItemClicked(const QString& identifier, QWidget* anchor) = 0;
    virtual void navigateBack() = 0;
    virtual void navigateForward() = 0;
    virtual void viewTypeChosen(VKLSpaceViewType type) = 0;
    virtual void layoutChosen(VKLTarnixLayoutId layout) = 0;
    virtual void newFileChosen(int tag) = 0;
    virtual void workspaceNameClicked(QWidget* anchor) = 0;
    virtual void taskStatusClicked(QWidget* anchor) = 0;
    // Fills a pull-down (1 actions, 3 share) from the active pane just before it opens; false
    // when no pane is active (the menu stays empty).
    virtual bool fillPullDown(int tag, QMenu& menu) = 0;

    // The active pane; none while no pane is active.
    virtual const VKLToolbarPane* activeToolbarPane() const = 0;
    virtual bool isPinnedOnTop() const = 0;
    virtual QString workspaceTitle() const = 0;
    // The panes the quick launchers act on.
    virtual VKLActivePaneSource* quickLaunchPanes() = 0;
};
