#pragma once

#include <QItemSelection>
#include <QModelIndex>
#include <vector>

class QTreeView;

// Rows of a tree view handled together: the list's selection set by the program and the rows
// it scrolls to.
namespace VKLOutlineRows {

// Orders rows by folder, then by row, so each folder's rows stand as one run.
void sortByFolder(std::vector<QModelIndex>& rows);

// Contiguous rows of one folder as one range each, across all the columns.
QItemSelection ranges(const std::vector<QModelIndex>& rowsByFolder, int lastColumn);

// Scrolls so the rows (ordered by folder) are in view, the last one shown.
void reveal(QTreeView& view, const std::vector<QModelIndex>& rowsByFolder);

} // namespace VKLOutlineRows
