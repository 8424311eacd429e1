#pragma once

#include "SpaceView/VKLSpaceCommands.h"
#include "SpaceView/VKLSpaceContent.h"
#include "UI/Basic/VKLView.h"
#include "Vocabulary/VKLActionType.h"

#include <QPoint>
#include <QPointer>
#include <QRect>
#include <functional>
#include <memory>
#include <optional>

namespace platform {
struct KeyEvent;
}
struct VKLDraggingInfo;
class QMenu;
class VKLContextMenuBuilder;
struct VKLMenuDescription;
class VKLQuickLookSource;
class VKLSpaceActionDispatcher;
class VKLSpaceClipboardCommands;
class VKLSpaceDeleteImmediately;
class VKLSpaceDrop;
class VKLSpaceDuplicate;
class VKLSpaceNewItems;
class VKLSpaceQuickLookSource;
class VKLSpaceStatusBar;
class VKLSpaceToolCommands;
class VKLSpaceViewDelegate;
class VKLSpaceViewToolWindows;
class QAbstractItemView;
class VKLRowNameFilter;

// The content view of a pane as a widget: the shared content logic (VKLSpaceContent) on a view,
// with the commands every view type runs the same way (actions, drops, the context menu, the
// preview panel's source). The list, icons and columns views derive from it and override the
// slots that touch their control.
class VKLSpaceView : public VKLView, public VKLSpaceContent, public VKLSpaceCommands {
    Q_OBJECT
public:
    explicit VKLSpaceView(QWidget* parent = nullptr);
    ~VKLSpaceView() override;

    // Makes the view itself the focus of its window (nothing without a window).
    void focus() override;

    // A key event (down or up) handed on to the view's control; nothing here.
    virtual void forwardKeyEvent(const platform::KeyEvent& event, bool keyDown);
    // The entry under a point in window coordinates; none here.
    virtual VKLFileEntryPtr entryAtPoint(const QPoint& windowPosition) const;
    // Where the row or item that shows an entry lies, in this view's coordinates (anchors the
    // tag editor); empty when the entry is not shown.
    virtual QRect rowRect(const VKLFileEntryPtr& entry) const;

    // Runs an action: the pane is offered it first, then the view's command runs on the
    // entries (none given: the selection, else the shown folder). True when it was handled.
    bool performAction(VKLActionType action,
                       const std::optional<std::vector<VKLFileEntryPtr>>& entries = std::nullopt);
    // A drop onto the target folder; `dragged` are the entries of a drag from this view.
    bool performDrop(const VKLDraggingInfo& info, const std::vector<VKLFileEntryPtr>& dragged,
                     const VKLFileEntryPtr& target);
    // Opens the context menu for the point (window coordinates) at a global position: the
    // entry's menu on an entry, the folder's on empty space.
    void openContextMenu(const QPoint& windowPosition, const QPoint& globalPosition);
    // Opens the action button's menu (for menuSelectedItems, else the shown folder) with its
    // top right corner at a global position; none without a root.
    QMenu* openActionMenu(const QPoint& topRight);

    // The widget under which a command's pop-over opens (the tag editor): the toolbar sets its
    // button here; a context menu replaces it with the clicked row.
    void setMenuAnchor(QWidget* anchor);

    // Shows only the rows of the shown folder whose names hold `text` (empty: every row).
    virtual void setNameFilter(const QString& text);
    // An open rename ends at once as a click elsewhere ends it: with the typed name. Nothing
    // here.
    virtual void finishRename();

    VKLContextMenuBuilder& menuBuilder() { return *m_menuBuilder; }
    VKLQuickLookSource& quickLookSource();

    // VKLSpaceCommands.
    void copyEntries(const Entries& entries) override;
    void cutEntries(const Entries& entries) override;
    bool canPaste() const override;
    void paste(const VKLFileEntryPtr& folder, bool move) override;
    void newFolder(const VKLFileEntryPtr& folder) override;
    void newFile(const QString& templateName, const VKLFileEntryPtr& folder) override;
    void newFolderWithItems(const Entries& entries) override;
    void deleteImmediately(const Entries& entries) override;
    void duplicate(const Entries& entries) override;
    void compress(const Entries& entries) override;
    void shareViaAirDrop(const Entries& entries) override;
    void showFileHash(const Entries& entries) override;
    void toggleQuickLook() override;
    void instantSlideShow() override;
    using VKLSpaceContent::changeSort;
    void changeSort(VKLSpaceViewColumnId column, bool ascending, bool foldersOnTop) override;
    void editTags(const Entries& entries) override;

    // VKLSpaceContent: a reload waits while a name is edited or a drag runs. The bottom bar is
    // the status bar under the control (see setContentControl); a view without one overrides.
    void reloadUnlessBusy() override;
    bool bottomStatusVisible() const override;
    void setBottomStatusVisible(bool visible) override;
    void refreshStatusBar() override;

protected:
    // The number of items the status bar counts as shown: the folder's children the name
    // filter leaves here.
    virtual qsizetype shownItemCount() const;
    // Lays out the view's control (the outline, the icon grid) over a status bar.
    void setContentControl(QWidget* control);
    // Wires the view to its pane once: the keys the control is offered go to the pane first,
    // and its focus activates the pane.
    void connectPane(VKLSpaceViewDelegate* pane,
                     std::function<bool(const platform::KeyEvent& event)>& keyHandler,
                     std::function<void()>& focused);

    // Taken out of its pane, the view stops following changes, as when it is destroyed.
    bool event(QEvent* event) override;
    // Tells the preview panel; a selection made in this view while the panel shows another
    // view's makes the panel follow this one.
    void selectionAnnounced() override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    VKLSpaceToolCommands& tools();
    QMenu* popupMenu(const VKLMenuDescription& menu, const QPoint& globalPosition,
                     Qt::Alignment corner);

    std::unique_ptr<VKLSpaceClipboardCommands> m_clipboard;
    std::unique_ptr<VKLSpaceNewItems> m_newItems;
    std::unique_ptr<VKLSpaceDeleteImmediately> m_deleteImmediately;
    std::unique_ptr<VKLSpaceDuplicate> m_duplicate;
    std::unique_ptr<VKLSpaceDrop> m_drop;
    std::unique_ptr<VKLSpaceQuickLookSource> m_quickLookSource;
    VKLSpaceViewToolWindows* m_toolWindows = nullptr;
    VKLSpaceStatusBar* m_statusBar = nullptr;
    // The control the name filter hides rows of, and the filter once a text was set.
    QAbstractItemView* m_filterTarget = nullptr;
    VKLRowNameFilter* m_nameFilter = nullptr;
    // Made on first use: it takes the program's preview panel.
    std::unique_ptr<VKLSpaceToolCommands> m_tools;
    std::unique_ptr<VKLSpaceActionDispatcher> m_dispatcher;
    std::unique_ptr<VKLContextMenuBuilder> m_menuBuilder;
    // Where the last context menu was opened, in this view's coordinates: the tag editor's
    // anchor.
    std::optional<QPoint> m_menuPoint;
    QPointer<QWidget> m_menuAnchor;
};
