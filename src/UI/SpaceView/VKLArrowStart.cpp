/*
 * Makes an arrow key land on the current but unselected item. currentToSelect() only decides,
 * returning an invalid index when the key should take its usual course; selectCurrent() acts on
 * that answer and tells the view whether the key was used up.
 */
#include "VKLArrowStart.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QScopedValueRollback>

namespace VKLArrowStart {

QModelIndex currentToSelect(const QAbstractItemView& view, const QKeyEvent& event, bool sideways)
{
    const int key = event.key();
    const bool vertical = key == Qt::Key_Up || key == Qt::Key_Down;
    const bool horizontal = sideways && (key == Qt::Key_Left || key == Qt::Key_Right);
    // Arrows on the keypad carry KeypadModifier and still count as plain; Shift+Down does not.
    if ((!vertical && !horizontal) || (event.modifiers() & ~Qt::KeypadModifier) != 0)
        return {};
    const QItemSelectionModel* selection = view.selectionModel();
    const QModelIndex current = view.currentIndex();
    if (!selection || selection->hasSelection() || !current.isValid())
        return {};
    // A row the name filter hides has no place on the screen; Qt's own move leaves it.
    if (!view.visualRect(current).isValid() || !(current.flags() & Qt::ItemIsSelectable))
        return {};
    return current;
}

bool selectCurrent(QAbstractItemView& view, const QKeyEvent& event, bool sideways,
                   std::optional<QItemSelectionModel::SelectionFlags>& command,
                   QItemSelectionModel::SelectionFlags select)
{
    const QModelIndex current = currentToSelect(view, event, sideways);
    if (!current.isValid())
        return false;
    // Set before setCurrentIndex(), which asks the view for its selection command; the earlier
    // value returns when the scope ends.
    const QScopedValueRollback<std::optional<QItemSelectionModel::SelectionFlags>> held(command,
                                                                                        select);
    view.setCurrentIndex(current);
    return true;
}

} // namespace VKLArrowStart
