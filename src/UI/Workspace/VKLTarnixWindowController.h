#pragma once

#include "Core/VKLTarnixData.h"
#include "Core/VKLWorkspaceWindow.h"
#include "Launcher/VKLActivePaneSource.h"
#include "UI/Basic/VKLWindowController.h"
#include "UI/SpaceView/VKLSpaceSquareViewDelegate.h"
#include "UI/Workspace/VKLToolbarTarget.h"

#include <QPointer>
#include <QRectF>
#include <map>
#include <memory>
#include <vector>

class QMenu;
class VKLConflictDialogPresenter;
class VKLPopover;
class VKLSquareToolbarPane;
class VKLTabHostWindow;
class VKLTarnixViewController;
class VKLToolbar;
class VKLTrashEmptier;
class VKLWorkspaceStatusItem;
class VKLWorkspacesPopover;

// The controller of one workspace window: its page (the toolbar above the workspace's content)
// shown in a tab host, the workspace record applied at making and saved at closing, the
// window's keys and actions, the toolbar's commands on the active pane, and the delegate of
// every pane. The open windows are kept by workspace name; a name has at most one window.
// Main thread.
class VKLTarnixWindowController : public VKLWindowController,
                                  public VKLSpaceSquareViewDelegate,
                                  public VKLToolbarTarget,
                                  public VKLWorkspaceWindow,
                                  public VKLActivePaneSource {
    Q_OBJECT
public:
    // Use openWorkspaceWindow(); public for std::make_shared.
    VKLTarnixWindowController(const QString& name, const VKLTarnixData& data, bool skipFullScreen);
    ~VKLTarnixWindowController() override;

    // --- The open windows ----------------------------------------------------------------------
    // The open window of the workspace, else a new one built from its file (the defaults when
    // there is none) and registered; shown by the caller. `cascade` places a new window 20
    // right of and below the current one.
    static std::shared_ptr<VKLTarnixWindowController>
    openWorkspaceWindow(const QString& name, bool skipFullScreen = false, bool cascade = false);
    static VKLTarnixWindowController* opened(const QString& name);
    // The window shown or made main last; null when it has closed.
    static VKLTarnixWindowController* current();
    // Opens the workspace and shows it as a tab of the host.
    static void showWorkspace(const QString& name, VKLTabHostWindow& host);
    // Removes the workspace's file and shortcut; its open window closes without saving.
    static void deleteWorkspace(const QString& name);
    // Deletes the workspaces in two passes: first every file and shortcut, then the open
    // windows, closed without saving, so no window writes back a file already deleted.
    static void deleteWorkspaces(const QStringList& names);
    // After the workspace's file was renamed: its open window is kept, retitled, under the
    // new name.
    static void renameOpenWorkspace(const QString& from, const QString& to);
    // At quit: the lone windows and tab groups now open, for the next launch.
    static void saveOpenWindows();

    VKLTarnixViewController* viewController() const { return m_viewController; }
    VKLToolbar* toolbar() const { return m_toolbar; }
    // The toolbar above the content; a tab host shows it as one of its pages.
    QWidget* page() const { return m_page; }
    VKLTabHostWindow* host() const;
    void setHost(VKLTabHostWindow* host);
    QString name() const;
    bool autoSave() const { return m_autoSave; }
    void setAutoSave(bool autoSave) { m_autoSave = autoSave; }
    VKLWorkspaceStatusItem* statusItem() const { return m_statusItem.get(); }

    // Shows the window (in a host of its own unless it is a tab already) and makes it current.
    void showWindow() override;
    // The window became the main one (its tab selected, its host activated).
    void windowDidBecomeMain();
    // The workspace list the workspace-name item shows; made on its first click.
    VKLWorkspacesPopover* workspacesPopover() const { return m_workspacesPopover.get(); }

    // Closing: the tab bookkeeping, then cleanup(). Always allowed.
    void performClose();
    // Once: saves (when autoSave), leaves the registry, leaves its host.
    void cleanup();
    bool isCleanedUp() const { return m_cleanedUp; }
    // Writes the workspace file now; false (after an alert with the reason) when it failed.
    bool saveWorkspace();
    // The record of the whole window: the content's, the frame, full screen and pin.
    VKLTarnixData collectSpaceData() const;

    // --- Keys and window actions ---------------------------------------------------------------
    bool handleKeyDown(const platform::KeyEvent& event) override;
    bool handleSaveOrExitFullScreenKey(const platform::KeyEvent& event) override;
    bool perform(VKLActionType action, const std::vector<VKLFileEntryPtr>* entries) override;
    void setHiddenVisible(bool visible);
    void focusPane(VKLSpaceSquareView* from, VKLSpaceSquareViewMoveDirection direction,
                   bool swap) override;
    void activate(VKLSpaceSquareView* pane, bool focus) override;
    void emptyTrash();
    void togglePinned();
    bool isPinned() const override { return m_pinned; }
    bool isFullScreen() const;
    void toggleSidebar();
    void undo();
    void redo();

    // --- VKLSpaceSquareViewDelegate (the rest) --------------------------------------------------
    void syncSelectionItems(VKLSpaceSquareView* pane) override;
    void syncToolbar(VKLSpaceSquareView* pane) override;
    void setSidebarStartPath(const std::optional<QString>& path) override;
    int layoutId() const override;
    void movePane(VKLSpaceSquareView* pane, VKLSpaceSquareViewMoveDirection direction) override;

    // --- VKLToolbarTarget ------------------------------------------------------------------------
    void toolbarItemClicked(const QString& identifier, QWidget* anchor = nullptr) override;
    void navigateBack() override;
    void navigateForward() override;
    void viewTypeChosen(VKLSpaceViewType type) override;
    void layoutChosen(VKLTarnixLayoutId layout) override;
    void newFileChosen(int tag) override;
    void workspaceNameClicked(QWidget* anchor) override;
    void taskStatusClicked(QWidget* anchor) override;
    bool fillPullDown(int tag, QMenu& menu) override;
    const VKLToolbarPane* activeToolbarPane() const override;
    bool isPinnedOnTop() const override { return m_pinned; }
    QString workspaceTitle() const override { return name(); }
    VKLActivePaneSource* quickLaunchPanes() override { return this; }
    std::optional<VKLActivePane> activePane() const override;

    // --- VKLWorkspaceWindow ----------------------------------------------------------------------
    std::optional<VKLTarnixLayoutId> layout() const override;
    void applyLayout(VKLTarnixLayoutId layout) override;
    void openPanes(const QList<VKLSpaceParams>& requests, bool adjustLayout) override;
    QString workspaceName() const override { return name(); }
    QStringList shownRootPaths() const override;
    bool saveWithHotkey(const std::optional<QString>& hotkeyText) override;

    // The panes the layout shows, top row first, then left to right.
    std::vector<VKLSpaceSquareView*> panesByPosition() const;
    // The frame a new host of this window takes, and whether it is centred at first.
    const QRectF& initialFrame() const { return m_initialFrame; }

private:
    void buildPage();
    void chooseFrame(const VKLTarnixData& data, bool skipFullScreen);
    void applyPinned(bool pinned);
    void observeSettings();
    void stopObservingSettings();
    void setButtonChecked(const QString& identifier, bool checked);
    // Layout, name, pin and hidden-files items shown as the window stands.
    void restoreToolbarItemStates();
    VKLSpaceSquareView* activeOrFirstShownPane(const std::vector<VKLSpaceSquareView*>& shown);
    void popoverClosed();
    void saveFailed(const QString& reason) const;
    VKLSpaceSquareView* activeSquare() const;
    void updateStatusItem();

    VKLTarnixViewController* m_viewController = nullptr;
    VKLToolbar* m_toolbar = nullptr;
    QPointer<QWidget> m_page;
    QPointer<VKLTabHostWindow> m_host;
    QPointer<VKLPopover> m_popover;
    VKLTrashEmptier* m_trashEmptier = nullptr;
    std::shared_ptr<VKLConflictDialogPresenter> m_conflicts;
    std::unique_ptr<VKLWorkspaceStatusItem> m_statusItem;
    std::unique_ptr<VKLWorkspacesPopover> m_workspacesPopover;
    mutable std::unique_ptr<VKLSquareToolbarPane> m_toolbarPane;
    std::vector<QMetaObject::Connection> m_observers;
    QRectF m_initialFrame;
    // Where the record placed the window, kept where the compositor places it instead.
    QPointF m_storedPlace;
    bool m_enterFullScreen = false;
    bool m_autoSave = true;
    bool m_cleanedUp = false;
    bool m_pinned = false;
};
