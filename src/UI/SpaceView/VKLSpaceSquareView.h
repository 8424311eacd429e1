#pragma once

#include "Core/VKLSpaceData.h"
#include "Core/VKLSpaceViewType.h"
#include "Platform/Runtime/NotificationCenter.h"
#include "SpaceView/VKLSpaceHistory.h"
#include "SpaceView/VKLSpaceMenuValidation.h"
#include "SpaceView/VKLSpaceTouchBarModel.h"
#include "SpaceView/VKLSpaceViewDelegate.h"
#include "SpaceView/VKLTypeAheadClock.h"
#include "UI/Basic/VKLDropViewDelegate.h"
#include "UI/PathView/VKLPathSegmentsViewDelegate.h"
#include "UI/PathView/VKLPathTextFieldDelegate.h"

#include <QWidget>
#include <map>
#include <optional>

class QToolButton;
class VKLView;
class VKLSpaceMessageView;
class VKLSpaceSquareViewDelegate;
class VKLConflictDialogPresenter;
class VKLSpaceView;
class VKLSpaceSquarePathView;
class VKLSpaceCommands;
class VKLBorderOverlay;
class VKLPaneFilterBar;
class VKLFileEntryDelegate;

// One pane of a workspace window: a title bar (back, forward, path bar, action button) above
// the content view of the pane's view type, or a message when its folder cannot be shown. It
// owns where the pane stands: its root, its history, its hidden-files switch and whether it is
// the window's active pane. It keeps one content view per view type, made on first use and
// then only shown and hidden, and is their delegate. Main thread only.
class VKLSpaceSquareView : public QWidget,
                           public VKLSpaceViewDelegate,
                           public VKLPathSegmentsViewDelegate,
                           public VKLPathTextFieldDelegate,
                           public VKLDropViewDelegate {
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
    const VKLFileEntryPtr& root() const { return m_root; }
    const VKLSpaceHistory& history() const { return m_history; }
    VKLSpaceViewType viewType() const { return m_viewType; }
    VKLSpaceView* contentView() const { return m_contentView; }
    // The content view kept for a type; none before the type was first shown.
    VKLSpaceView* contentViewOf(VKLSpaceViewType type) const;
    VKLSpaceMessageView* messageView() const { return m_messageView; }
    VKLView* titleBar() const { return m_titleBar; }
    QToolButton* backButton() const { return m_backButton; }
    QToolButton* forwardButton() const { return m_forwardButton; }
    QToolButton* actionButton() const { return m_actionButton; }
    const VKLSpaceTouchBarModel& touchBar() const { return m_touchBar; }
    bool hiddenVisible() const { return m_hiddenVisible; }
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
    // A touch-bar button pressed: its action goes to the content view.
    void pressTouchBarItem(const QString& identifier);
    // Turns the root's bookmark on or off; answers whether it is a bookmark now.
    bool toggleBookmark();
    bool isBookmarked() const;
    void updateFavoriteState();
    // True shows the breadcrumb (and the active look), false the path field for typing.
    void setPathSegmentsVisible(bool visible) override;
    bool isPathEditing() const { return m_pathEditing; }
    VKLSpaceSquarePathView* pathView() const { return m_pathView; }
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

    // --- Path bar ------------------------------------------------------------------------------
    void pathSegmentsNavigate(const QString& path) override;
    void pathEntered() override;
    void pathFieldDidCancel() override;
    void pathFieldDidBeginEditing() override;
    void pathFieldDidEndEditing() override;
    // Drops on the breadcrumb and the path field: a copy while over it, a folder shown on drop.
    Qt::DropAction dropViewDraggingEntered(QWidget& view, const VKLDraggingInfo& info) override;
    Qt::DropAction dropViewDraggingUpdated(QWidget& view, const VKLDraggingInfo& info) override;
    void dropViewDraggingExited(QWidget& view, const VKLDraggingInfo* info) override;
    void dropViewDraggingEnded(QWidget& view, const VKLDraggingInfo* info) override;
    bool dropViewPerformDragOperation(QWidget& view, const VKLDraggingInfo& info) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setupViews();
    void observeSettings();
    void layoutContent();
    VKLSpaceView& makeContentView(VKLSpaceViewType type);
    void applyDefaultViewType();
    void securityScopedUpdated(const QVariantMap& info);
    void navigate(const VKLFileEntryPtr& entry);
    void selectInContent(const Entries& entries);
    void syncHistoryControls();
    void report(const QString& action) const;
    VKLSpaceMenuState menuState() const;
    // The content view's menu for the selection (else the shown folder) below the action
    // button.
    void showActionMenu();
    void selectWhenLoaded(const QStringList& paths);
    void applyPendingSelection();
    QString messageText(VKLSpaceStatus status) const;
    void setupPathView();
    void setPathBackdrop(bool active);
    // The active or inactive colours of the title bar, the path bar and the border.
    void applyLook(bool active);

    VKLSpaceSquareViewDelegate* m_delegate = nullptr;
    VKLView* m_titleBar = nullptr;
    QToolButton* m_backButton = nullptr;
    QToolButton* m_forwardButton = nullptr;
    QToolButton* m_actionButton = nullptr;
    VKLSpaceSquarePathView* m_pathView = nullptr;
    VKLSpaceView* m_contentView = nullptr;
    std::map<VKLSpaceViewType, VKLSpaceView*> m_contentViews;
    VKLSpaceMessageView* m_messageView = nullptr;
    VKLSpaceHistory m_history;
    VKLFileEntryPtr m_root;
    bool m_hiddenVisible = false;
    VKLSpaceViewType m_viewType = VKLSpaceViewType::none;
    std::vector<VKLSpaceSquareViewMoveDirection> m_canMoveDirs;
    bool m_isActivated = false;
    std::optional<QString> m_startPath;
    VKLSpaceTouchBarModel m_touchBar;
    VKLBorderOverlay* m_border = nullptr;
    VKLPaneFilterBar* m_filterBar = nullptr;
    bool m_pathEditing = false;
    VKLTypeAheadClock m_typeAhead;
    bool m_choosing = false;
    std::pair<VKLFileEntryPtr, QStringList> m_pendingSelection;
    std::shared_ptr<VKLFileEntryDelegate> m_entryDelegate;
    // Asks the conflict questions of the operations the content views start (paste, drops);
    // a task without a presenter is not started.
    std::shared_ptr<VKLConflictDialogPresenter> m_conflicts;
    std::vector<platform::ObserverToken> m_observers;
};
