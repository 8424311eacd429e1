#pragma once

#include <QItemSelectionModel>
#include <QModelIndex>
#include <optional>

class QAbstractItemView;
class QKeyEvent;

// Where an arrow key starts when nothing is selected.
namespace VKLArrowStart {

// The current item, when a plain arrow key is typed with nothing selected and that item is
// shown: the key selects it rather than the item past it. Qt makes the first item current,
// unselected, when a view takes the keyboard after its items came in, and a deselected item
// stays current; its own Down would then skip the first item, and in a folder of one item
// select nothing at all. `sideways` lets Left and Right start there too (a grid of icons).
QModelIndex currentToSelect(const QAbstractItemView& view, const QKeyEvent& event, bool sideways);

// Selects that item alone in place of the key's own move; whether it did. Views choose their
// selection command through `command` (returned by their selectionCommand() while set), which
// holds `select` while the current item is set.
bool selectCurrent(QAbstractItemView& view, const QKeyEvent& event, bool sideways,
                   std::optional<QItemSelectionModel::SelectionFlags>& command,
                   QItemSelectionModel::SelectionFlags select);

} // namespace VKLArrowStart
