#pragma once

#include "Core/VKLSpaceData.h"
#include "Core/VKLSpaceViewType.h"
#include "SpaceView/VKLSpaceFolderChooser.h"
#include "SpaceView/VKLSpaceMenuValidation.h"
#include "SpaceView/VKLSpaceNavigator.h"
#include "SpaceView/VKLSpaceViewDelegate.h"
#include "SpaceView/VKLTypeAheadClock.h"
#include "UI/SpaceView/VKLSpacePathBarController.h"
#include "UI/SpaceView/VKLSpacePathDropTarget.h"
#include "UI/SpaceView/VKLSpaceSquareContentViews.h"
#include "UI/SpaceView/VKLSpaceSquareTitleBar.h"

#include <QWidget>
#include <map>
#include <memory>
#include <optional>

class QToolButton;
class VKLView;
class VKLSpaceMessageView;
class VKLSpaceSquareViewDelegate;
class VKLSpaceView;
class VKLSpaceSquarePathView;
class VKLSpaceCommands;
class VKLBorderOverlay;
class VKLPaneFilterBar;
class VKLFileEntryDelegate;
class VKLSpacePaneCommandDispatcher;

// One pane of a workspace window: a title bar (back, forward, path bar, action button) above
// the content view of the pane's view type, or a message when its folder cannot be shown. It
// shows where its navigator stands (root, history, hidden-files switch) and knows whether it
// is the window's active pane. It keeps one content view per view type, made on first use and
// then only shown and hidden, and is their delegate. Its path bar has a controller of its own,
// its commands a dispatcher. Main thread only.
class VKLSpaceSquareView : public QWidget, public VKLSpaceViewDelegate {
    Q_OBJECT
public:
    using Entries = std::vector<VKLFileEntryPtr>;
    static constexpr int titleBarHeight = 32;

    // `path` none: the pane shows nothing until it is restored, reset or navigated.
    VKLSpaceSquareView(const std::optional<QString>& path, bool hiddenVisible,
                       QWidget* parent = nullptr);
    ~VKLSpaceSquareView() override;

    VKLSpaceSquareViewDelegate* squareDelegate() const { return m_delegate; }
    void setSquareDelegate(VKLSpaceSquareViewDelegate* delegate) { m_delegate = delegate; }

    // --- State -------------------------------------------------------------------------------
    const VKLFileEntryPtr& root() const { return m_navigator.root(); }
    const VKLSpaceHistory& history() const { return m_navigator.history(); }
    const VKLSpaceNavigator& navigator() const { return m_navigator; }
    VKLSpaceViewType viewType() const { return m_viewType; }
    VKLSpaceView* contentView() const { return m_contentView; }
    // The content view kept for a type; none before the type was first shown.
    VKLSpaceView* contentViewOf(VKLSpaceViewType type) const;
    VKLSpaceMessageView* messageView() const { return m_messageView; }
    VKLView* titleBar() const { return m_titleBar; }
    QToolButton* backButton() const { return m_titleBar->backButton(); }
    QToolButton* forwardButton() const { return m_titleBar->forwardButton(); }
    QToolButton* actionButton() const { return m_titleBar->actionButton(); }
    bool hiddenVisible() const { return m_navigator.hiddenVisible(); }
    void setHiddenVisible(bool visible);
    bool isActivated() const { return m_isActivated; }
    // The user activates the pane: focus, the window's active pane, the active look.
    void setIsActivated(bool activated);
    // The active or inactive look only.
    void setActivated(bool activated);
    void setCanMoveDirs(std::vector<VKLSpaceSquareViewMoveDirection> directions);
    // The shown folder is a real folder that exists (never a tag folder).
    bool isRootAvailable() const;
    void updateBorder();

    // --- Saved state ---------------------------------------------------------------------------
    std::optional<VKLSpaceData> currentSpaceData() const;
    void restore(const VKLSpaceData& record);
    void resetToDefaults();

    // --- Navigation ----------------------------------------------------------------------------
    // Installs a new root, carrying the sort of the one before (or the default sort).
    void setRoot(const VKLFileEntryPtr& entry);
    // A layout hides the pane: its folder tree goes, the content view shows none (no reload).
    void releaseRoot();
    // Shows whatever the root now is and records it in the history.
    void loadRoot();
    // Gives the keyboard to the content view, or to the pane while the view is hidden.
    void focusContent();
    // The name filter's field over the rows, focused.
    void openFilter();
    void goBack();
    void goForward();
    void goEnclosingFolder();
    void enter(const VKLFileEntryPtr& entry, bool force);
    void go(const QString& path);
    void reveal(const QStringList& paths);
    void revealOriginal(const QString& path);
    void open(const Entries& entries) override;
    void print(const Entries& entries);
    void viewRefresh();
    void switchViewType(VKLSpaceViewType type);

    // --- Commands ------------------------------------------------------------------------------
    // Runs a File, View or Go command of the main menu.
    void runCommand(VKLSpacePaneCommand command);
    VKLSpaceMenuItemState validate(VKLSpacePaneCommand command) const;
    // The selection, else the root alone, else nothing.
    Entries selectionOrRoot() const;
    void openSelectionInTerminal(const Entries& entries);
    void openSelectionInEditor(const Entries& entries);
    void trashSelection();
    void createNewFolder();
    void renameSelection();
    // Turns the root's bookmark on or off; answers whether it is a bookmark now.
    bool toggleBookmark();
    bool isBookmarked() const;
    void updateFavoriteState();
    // True shows the breadcrumb (and the active look), false the path field for typing.
    void setPathSegmentsVisible(bool visible);
    bool isPathEditing() const { return m_pathBar->isEditing(); }
    VKLSpaceSquarePathView* pathView() const { return m_pathBar->pathView(); }
    void chooseDirectory(bool authorize);
    // Files dropped on the path bar: the first file URL's folder is shown. False when no item
    // carries a file URL.
    bool handleDrop(const QList<QUrl>& urls);
    // A path typed into the path field; empty goes to the default folder.
    void goToTypedPath(const QString& text);

    // The commands of the shown content view (clipboard, new items, delete, preview, ...).
    VKLSpaceCommands* contentCommands() const;
    // Runs an action as the content view's dispatcher does: pane and window first.
    bool performOnContent(VKLActionType action, const std::optional<Entries>& entries = {});

    // --- VKLSpaceViewDelegate ------------------------------------------------------------------
    void showPrepareError(VKLSpaceStatus status) override;
    void updateTouchBarItems() override;
    bool perform(VKLActionType action, const Entries* entries) override;
    std::optional<QString> startPath() const override { return m_startPath; }
    void updateStartPath(const std::optional<QString>& path) override;
    std::vector<VKLSpaceSquareViewMoveDirection> canMoveDirs() const override
    {
        return m_canMoveDirs;
    }
    void moveViewTo(VKLSpaceSquareViewMoveDirection direction) override;
    bool handleKeyDown(const platform::KeyEvent& event) override;
    void activatePane() override;
    void showPathEntry(const VKLFileEntryPtr& entry) override;
    void folderLoaded(const VKLFileEntryPtr& folder) override;
    void shownFolderRemoved(const QString& path) override;

    // --- Path bar (its controller answers the breadcrumb and the field) -------------------------
    void pathSegmentsNavigate(const QString& path) { m_pathBar->pathSegmentsNavigate(path); }
    void pathEntered() { m_pathBar->pathEntered(); }
    void pathFieldDidCancel() { m_pathBar->pathFieldDidCancel(); }
    void pathFieldDidBeginEditing() { m_pathBar->pathFieldDidBeginEditing(); }
    void pathFieldDidEndEditing() { m_pathBar->pathFieldDidEndEditing(); }
    // Drops on the breadcrumb and the path field: a copy while over it, a folder shown on drop.
    Qt::DropAction dropViewDraggingEntered(QWidget& view, const VKLDraggingInfo& info)
    {
        return pathDrops().dropViewDraggingEntered(view, info);
    }
    Qt::DropAction dropViewDraggingUpdated(QWidget& view, const VKLDraggingInfo& info)
    {
        return pathDrops().dropViewDraggingUpdated(view, info);
    }
    void dropViewDraggingExited(QWidget& view, const VKLDraggingInfo* info)
    {
        pathDrops().dropViewDraggingExited(view, info);
    }
    void dropViewDraggingEnded(QWidget& view, const VKLDraggingInfo* info)
    {
        pathDrops().dropViewDraggingEnded(view, info);
    }
    bool dropViewPerformDragOperation(QWidget& view, const VKLDraggingInfo& info)
    {
        return pathDrops().dropViewPerformDragOperation(view, info);
    }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    VKLSpacePathDropTarget& pathDrops() const { return m_pathBar->dropTarget(); }
    void setupViews();
    void observeSettings();
    void layoutContent();
    void applyDefaultViewType();
    void navigate(const VKLFileEntryPtr& entry);
    void selectInContent(const Entries& entries);
    void syncHistoryControls();
    void report(const QString& action) const;
    // The content view's menu for the selection (else the shown folder) below the action
    // button.
    void showActionMenu();
    void selectWhenLoaded(const QStringList& paths);
    void applyPendingSelection();
    // The active or inactive colours of the title bar, the path bar and the border.
    void applyLook(bool active);
    // The window's keyboard is with the pane or its content view, or with nothing.
    bool contentHoldsKeyboard() const;

    VKLSpaceSquareViewDelegate* m_delegate = nullptr;
    VKLSpaceSquareTitleBar* m_titleBar = nullptr;
    VKLSpacePathBarController* m_pathBar = nullptr;
    VKLSpaceView* m_contentView = nullptr;
    VKLSpaceSquareContentViews m_contentViews;
    VKLSpaceMessageView* m_messageView = nullptr;
    VKLSpaceNavigator m_navigator;
    VKLSpaceViewType m_viewType = VKLSpaceViewType::none;
    std::vector<VKLSpaceSquareViewMoveDirection> m_canMoveDirs;
    bool m_isActivated = false;
    std::optional<QString> m_startPath;
    VKLBorderOverlay* m_border = nullptr;
    VKLPaneFilterBar* m_filterBar = nullptr;
    VKLTypeAheadClock m_typeAhead;
    VKLSpaceFolderChooser m_chooser;
    std::shared_ptr<VKLFileEntryDelegate> m_entryDelegate;
    std::unique_ptr<VKLSpacePaneCommandDispatcher> m_commands;
};
