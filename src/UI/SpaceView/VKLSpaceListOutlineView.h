#pragma once

#include "SpaceView/VKLClickRename.h"
#include "SpaceView/VKLTypeSelect.h"
#include "UI/SpaceView/VKLNameEditingView.h"
#include "UI/SpaceView/VKLSpaceDragDrop.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTreeView>
#include <functional>
#include <optional>
#include <vector>

namespace platform {
struct KeyEvent;
}

// The outline of a list view: a tree view whose keys go to the pane first, that pages by the
// list's row height, hands the Right arrow to the list's rule, and starts a drag only when the
// gesture means one (a mostly vertical drag that starts on a row that was not selected selects
// by dragging instead). Drops are judged and carried out by the list view through the hooks.
class VKLSpaceListOutlineView : public VKLNameEditingView<QTreeView> {
    Q_OBJECT
public:
    explicit VKLSpaceListOutlineView(QWidget* parent = nullptr);

    // The pane's key handling; true when it took the key.
    std::function<bool(const platform::KeyEvent& event)> paneKeyHandler;
    // The list's Right-arrow rule; true when it took the key.
    std::function<bool()> rightArrow;
    // The row height of the list's size preset (R of the paging keys).
    std::function<double()> rowHeight;
    // Whether a click on the selected name may start a rename.
    std::function<bool()> canEditName;
    // The outline took the keyboard focus.
    std::function<void()> focused;
    // Told before (true) and after (false) each paint pass of the rows.
    std::function<void(bool painting)> painting;
    // Drags of the selection out and drops in, answered by the list view.
    VKLSpaceDragDrop dragDrop;
    // Why a folder row could not be opened, when it could not: its triangle gives way to a lock
    // that tells the reason as its tool tip.
    std::function<std::optional<QString>(const QModelIndex& row)> refusal;
    // A double click on a row, or on no row (an invalid index).
    std::function<void(const QModelIndex& index)> doubleClicked;
    std::function<bool(const QModelIndex& target, const QMimeData* data, Qt::DropAction action)>
        performDrop;

    // The top edge the paging keys scroll to (the key codes of the program's key events):
    // Home to -25, End to bounds - visible + 25, Page Up by visible - 2 rows, Page Down by
    // visible - 1 row. None for other keys.
    // A key handed on from elsewhere (the preview panel), taken as if typed here.
    void forwardKey(const platform::KeyEvent& key, bool keyDown);

    // Lays the rows out again before they are next painted or asked for, not now: a view not
    // yet shown (each pane's list at a start) would be laid out for nothing.
    void relayoutSoon() { scheduleDelayedItemsLayout(); }

    void setModel(QAbstractItemModel* model) override;
    // The header is handed a selection of its own, always empty: it asks its selection whether
    // each column is wholly selected, and with the view's, that walks every selected row at
    // every paint of the header (twenty thousand selected rows, some ten milliseconds). A list
    // selects rows, never columns, so the header shows no difference.
    void setSelectionModel(QItemSelectionModel* selection) override;
    // Selects the first row of the current row's level whose name does not sort before the
    // text typed so far (see VKLTypeSelect).
    void keyboardSearch(const QString& search) override;

    using QTreeView::edit;
    // The row a drop hovers (painted as the drop target); invalid for the list's own folder.
    QModelIndex dropRow() const { return m_dropRow; }

    // Makes the row current and the anchor of a following Shift-click or Shift-arrow, leaving
    // the selection as it is.
    void setAnchor(const QModelIndex& row);
    // A rename a click on the selected name asked for is waiting to open.
    bool renameWaiting() const { return m_clickRename.pending(); }
    // Ends an open rename with the typed name, as a click elsewhere does, and drops a rename
    // still waiting to open; false when none was open.
    bool finishEditing();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void drawBranches(QPainter* painter, const QRect& rect,
                      const QModelIndex& index) const override;
    bool viewportEvent(QEvent* event) override;

private:
    // The steps before Qt's own key handling; true when one took the key.
    bool handleKey(const platform::KeyEvent& key);
    bool judgeDrop(QDropEvent* event);
    // The dragged names as the rows show them; `hotSpot`: the press point in that picture.
    QPixmap namesPixmap(const QModelIndexList& names, QPoint* hotSpot);
    // Whether rows other than `row` are selected.
    bool othersSelected(const QModelIndex& row) const;
    void setDropRow(const QPersistentModelIndex& row, bool wholeList);
    // Selects the row alone and makes it the anchor.
    void selectAlone(const QModelIndex& row);
    // A click on the selected name: the rename opens after the wait, if nothing else happened.
    void armClickRename(const QModelIndex& row);

    QPoint m_pressPosition;
    bool m_pressWasSelected = false;
    bool m_pressing = false;
    // The press was a plain left press (no modifier keys).
    bool m_plainPress = false;
    // The press was on a selected row among others.
    bool m_pressAmongOthers = false;
    VKLTypeSelect m_typeSelect;
    std::vector<QMetaObject::Connection> m_typeSelectConnections;
    QPointer<QItemSelectionModel> m_headerSelection;
    QPersistentModelIndex m_typeLevel;
    quint64 m_keyTimestamp = 0;
    QElapsedTimer m_keyClock;
    QPersistentModelIndex m_dropRow;
    bool m_dropOnList = false;
    VKLClickRename m_clickRename;
    // While set, what a change of the current row does to the selection, whatever keys are
    // held (a capital typed for type-to-select holds Shift).
    std::optional<QItemSelectionModel::SelectionFlags> m_currentCommand;
};
