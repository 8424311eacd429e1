#include "VKLOutlineRows.h"

#include <QTreeView>
#include <algorithm>

namespace VKLOutlineRows {

void sortByFolder(std::vector<QModelIndex>& rows)
{
    std::sort(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) {
        return a.internalPointer() == b.internalPointer() ? false
               : a.parent() == b.parent()                 ? a.row() < b.row()
                                                          : a.parent() < b.parent();
    });
}

QItemSelection ranges(const std::vector<QModelIndex>& rowsByFolder, int lastColumn)
{
    QItemSelection selection;
    const std::vector<QModelIndex>& rows = rowsByFolder;
    for (size_t i = 0; i < rows.size();) {
        size_t j = i;
        while (j + 1 < rows.size() && rows[j + 1].parent() == rows[i].parent() &&
               rows[j + 1].row() == rows[j].row() + 1)
            ++j;
        selection.select(rows[i], rows[j].siblingAtColumn(lastColumn));
        i = j + 1;
    }
    return selection;
}

// Scrolling to each row from the top down ends where scrolling to the first and then to the
// last does, and the first and last shown lie at the ends of their folders' runs, so only those
// are placed: with thousands selected, placing each row (a walk of the shown rows in Qt's tree
// view) stalled every refresh of the folder for most of a second.
void reveal(QTreeView& view, const std::vector<QModelIndex>& rowsByFolder)
{
    QModelIndex first;
    QModelIndex last;
    int firstTop = 0;
    int lastTop = 0;
    const auto consider = [&](const QModelIndex& row) {
        const int top = view.visualRect(row).top();
        if (!first.isValid() || top < firstTop) {
            first = row;
            firstTop = top;
        }
        if (!last.isValid() || top > lastTop) {
            last = row;
            lastTop = top;
        }
    };
    for (size_t i = 0; i < rowsByFolder.size(); ++i) {
        const bool runStarts = i == 0 || rowsByFolder[i - 1].parent() != rowsByFolder[i].parent();
        const bool runEnds = i + 1 == rowsByFolder.size() ||
                             rowsByFolder[i + 1].parent() != rowsByFolder[i].parent();
        if (runStarts || runEnds)
            consider(rowsByFolder[i]);
    }
    view.scrollTo(first);
    view.scrollTo(last);
}

} // namespace VKLOutlineRows
