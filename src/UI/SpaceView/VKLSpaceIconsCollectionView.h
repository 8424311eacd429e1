#pragma once

#include "SpaceView/VKLClickRename.h"
#include "UI/SpaceView/VKLSpaceDragDrop.h"

#include <QListView>
#include <functional>
#include <optional>

class VKLFileEntry;
class VKLSpaceIconsItemDelegate;
namespace platform {
struct KeyEvent;
}

// The grid of the icons view: a list view in icon mode whose keys go to the pane first, where
// an arrow key with nothing selected selects the first or last item, the page keys scroll by
// the visible height less one item, and only an item's image and texts take clicks (the rest of
// a cell starts a rubber band or counts as empty space). It paints the 2-pixel drop border
// while a drop would go into the view's own folder.
class VKLSpaceIconsCollectionView : public QListView {
    Q_OBJECT
public:
    explicit VKLSpaceIconsCollectionView(QWidget* parent = nullptr);

    std::function<bool(const platform::KeyEvent& event)> paneKeyHandler;
    // An arrow key with nothing selected (true: a later item, false: an earlier one); true
    // when it selected something.
    std::function<bool(bool forward)> selectFromNothing;
    // The item height of the zoom level (h of the paging keys).
    std::function<double()> itemHeight;
    std::function<void()> focused;
    // A double click on no item.
    std::function<void()> blankDoubleClicked;
    std::function<void(const QModelIndex& index)> itemDoubleClicked;
    // The wait after a plain click on the name of the item that was selected before is over,
    // with nothing else done meanwhile; true when it started a rename.
    std::function<bool(const QModelIndex& index)> nameClicked;
    // Drags of the selection out and drops in, answered by the icons view.
    VKLSpaceDragDrop dragDrop;

    void forwardKey(const platform::KeyEvent& key, bool keyDown);
    // Only an item's image and texts count as the item.
    QModelIndex indexAt(const QPoint& point) const override;
    bool showsDropBorder() const { return m_dropBorder; }
    // Selects the item alone as type-to-select does: it becomes the anchor of a following
    // Shift-click or Shift-arrow.
    void keyboardSearch(const QString& search) override;
    // Makes the item current and the anchor, leaving the selection as it is.
    void setAnchor(const QModelIndex& index);
    // A rename a click on the selected name asked for is waiting to open.
    bool renameWaiting() const { return m_clickRename.pending(); }

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

private:
    bool handleKey(const platform::KeyEvent& key);
    bool judgeDrop(QDropEvent* event);
    void showDrop(const QModelIndex& item, bool border);
    VKLSpaceIconsItemDelegate* iconsDelegate() const;

    bool m_dropBorder = false;
    VKLClickRename m_clickRename;
    // The name of the sole selected item was pressed, and where.
    QPersistentModelIndex m_namePressed;
    QPoint m_pressPosition;
    // While set, what a change of the current item does to the selection (see the list's).
    std::optional<QItemSelectionModel::SelectionFlags> m_currentCommand;
    // A key with Shift is extending the selection.
    bool m_keyRange = false;
};
