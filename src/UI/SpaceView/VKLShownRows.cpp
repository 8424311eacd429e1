/*
 * Walks the list from the wanted end and stops at the first row both shown and enabled; with
 * `last` set, five rows are tried as 4, 3, 2, 1, 0.
 */
#include "VKLShownRows.h"

#include <QListView>

namespace VKLShownRows {

QModelIndex edge(const QListView& view, bool last)
{
    const QAbstractItemModel* model = view.model();
    if (!model)
        return {};
    const QModelIndex root = view.rootIndex();
    const int rows = model->rowCount(root);
    for (int step = 0; step < rows; ++step) {
        const int row = last ? rows - 1 - step : step;
        const QModelIndex index = model->index(row, view.modelColumn(), root);
        if (!view.isRowHidden(row) && model->flags(index).testFlag(Qt::ItemIsEnabled))
            return index;
    }
    return {};
}

} // namespace VKLShownRows
