/*
 * Supplies the row handling and drag reordering that concrete settings tables build on; a subclass
 * provides the row count. Drags are packed and recognised by the row-drag helper, while the index
 * checks tell existing rows from the gaps between them. A change asked for during a click or drop
 * is put off until the view has finished with it.
 */
#include "VKLSettingsTableModel.h"

#include <QTimer>

VKLSettingsTableModel::VKLSettingsTableModel(const QString& rowsMimeType, Qt::ItemFlags rowFlags,
                                             QObject* parent)
    : QAbstractListModel(parent)
    , m_drag(rowsMimeType)
    , m_rowFlags(rowFlags)
{}

int VKLSettingsTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : count();
}

Qt::ItemFlags VKLSettingsTableModel::flags(const QModelIndex& index) const
{
    // The invalid index stands for the space between rows; rows themselves get no drop flag here.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | m_rowFlags;
}

Qt::DropActions VKLSettingsTableModel::supportedDragActions() const
{
    return Qt::MoveAction;
}

Qt::DropActions VKLSettingsTableModel::supportedDropActions() const
{
    return Qt::MoveAction;
}

QStringList VKLSettingsTableModel::mimeTypes() const
{
    return {m_drag.mimeType()};
}

QMimeData* VKLSettingsTableModel::mimeData(const QModelIndexList& indexes) const
{
    return m_drag.mimeData(indexes);
}

bool VKLSettingsTableModel::isRow(const QModelIndex& index) const
{
    return index.isValid() && index.row() < count();
}

bool VKLSettingsTableModel::isGap(int row, const QModelIndex& parent) const
{
    // With 3 rows the gaps are 0 to 3, where 3 lies after the last row; -1 is refused.
    return !parent.isValid() && row >= 0 && row <= count();
}

std::optional<QList<int>> VKLSettingsTableModel::draggedRows(const QMimeData* data) const
{
    return m_drag.rows(data, count());
}

void VKLSettingsTableModel::afterViewHandling(std::function<void()> change)
{
    // With the model as context, a pending change is dropped if the model is destroyed first.
    QTimer::singleShot(0, this, std::move(change));
}
