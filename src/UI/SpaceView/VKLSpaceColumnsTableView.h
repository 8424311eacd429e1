#pragma once

#include "VKLNameEditingView.h"
#include "VKLSpaceDragDrop.h"

#include <QListView>
#include <QPersistentModelIndex>
#include <functional>
#include <optional>

class VKLSpaceColumnsEntryTableView;
class VKLSpaceColumnsEntryTableDelegate;
class VKLSpaceViewDelegate;

// The list of one column: Left and Right Arrow move between columns, other keys go to the
// pane's handler first, Home/End/Page Up/Page Down move the selection in the column (Shift
// extends it), a mostly sideways wheel goes on to the strip of columns, and taking the focus
// activates the pane.
// Drops are judged and carried out by the column; the list frames the folder row or the whole
// column the drop would go into.
class VKLSpaceColumnsTableView : public VKLNameEditingView<QListView> {
    Q_OBJECT
public:
    explicit VKLSpaceColumnsTableView(VKLSpaceColumnsEntryTableView& column);

    void setColumnDelegate(VKLSpaceColumnsEntryTableDelegate* delegate)
    {
        m_columnDelegate = delegate;
    }
    void setSpaceViewDelegate(VKLSpaceViewDelegate* delegate) { m_spaceViewDelegate = delegate; }
    VKLSpaceViewDelegate* spaceViewDelegate() const { return m_spaceViewDelegate; }
    // Where a mostly sideways wheel event goes.
    void setSidewaysWheel(std::function<void(QWheelEvent*)> handler)
    {
        m_sideways = std::move(handler);
    }

    // The mouse is down on the list (a drag over rows may be changing the selection).
    bool mouseSelecting() const { return m_mouseSelecting; }

    using QListView::edit;
    using QListView::selectedIndexes;

    // Selects the row alone as type-to-select does: it becomes the anchor of a following
    // Shift-click or Shift-arrow.
    void keyboardSearch(const QString& search) override;
    // Makes the row current and the anchor, leaving the selection as it is.
    void setAnchor(const QModelIndex& row);

    // Where drops go; `fromSelf` covers a drag from any column of the same browser.
    VKLSpaceDragDrop dragDrop;
    // The folder row a drop would go into, or the whole column; none when no drop hovers.
    QModelIndex dropRow() const { return m_dropRow; }
    bool dropOnColumn() const { return m_dropOnColumn; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void focusInEvent(QFocusEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void judgeDrop(QDropEvent* event);
    void showDrop(const QModelIndex& row, bool wholeColumn);
    const QObject* dragOwner() const;

    VKLSpaceColumnsEntryTableView& m_column;
    VKLSpaceColumnsEntryTableDelegate* m_columnDelegate = nullptr;
    VKLSpaceViewDelegate* m_spaceViewDelegate = nullptr;
    std::function<void(QWheelEvent*)> m_sideways;
    bool m_mouseSelecting = false;
    // A left press whose gesture (sweep or drag) is not decided yet, and where it began.
    bool m_pressUndecided = false;
    bool m_pressWasSelected = false;
    QPoint m_pressPosition;
    QPersistentModelIndex m_dropRow;
    bool m_dropOnColumn = false;
    // While set, what a change of the current row does to the selection (see the list's).
    std::optional<QItemSelectionModel::SelectionFlags> m_currentCommand;
};
