/*
 * Shows the stored list of context-menu items as a table with check boxes and drag sorting. An
 * edit does not change m_rows in place: m_rows works out a new list, the list goes to VKLConf, and
 * m_rows is rebuilt from the setting under a model reset. The setting is therefore the authority
 * and m_rows a snapshot that needs a reload after each write. The button methods reload at once,
 * while check-box clicks and drops leave the reload to afterViewHandling.
 */
#include "VKLContextMenuModel.h"

#include "Core/VKLConf.h"

#include <QMimeData>

const QString VKLContextMenuModel::rowsMimeType =
    QStringLiteral("application/x-tarnix-context-menu-rows");

namespace {

const QString plainText = QStringLiteral("text/plain");

} // namespace

VKLContextMenuModel::VKLContextMenuModel(QObject* parent)
    : VKLSettingsTableModel(rowsMimeType, Qt::ItemIsUserCheckable, parent)
    , m_rows(VKLConf::enabledContextMenuItems().value())
{}

void VKLContextMenuModel::reloadItems()
{
    // The number of rows may change, so this is a full reset; views drop their indexes and
    // selection.
    beginResetModel();
    m_rows = VKLContextMenuRows(VKLConf::enabledContextMenuItems().value());
    endResetModel();
}

void VKLContextMenuModel::store(const QStringList& list)
{
    VKLConf::enabledContextMenuItems().set(list);
    reloadItems();
}

void VKLContextMenuModel::toggleItem(int row)
{
    store(m_rows.toggled(row));
}

int VKLContextMenuModel::addSeparator(const std::vector<int>& selectedRows)
{
    const int position = m_rows.separatorPosition(selectedRows);
    store(m_rows.withSeparatorAt(position));
    // The position counts entries of the stored list, not table rows. store has reloaded m_rows by
    // now, so the lookup sees the new separator; -1 means that no row has that position.
    return m_rows.rowOfPosition(position).value_or(-1);
}

void VKLContextMenuModel::clearItems()
{
    // Stores an empty list, whereas restoreDefault resets the setting itself.
    store({});
}

void VKLContextMenuModel::restoreDefault()
{
    VKLConf::enabledContextMenuItems().reset();
    reloadItems();
}

void VKLContextMenuModel::applyFinderStyle()
{
    // The order of the default actions becomes the order of the stored list.
    QStringList list;
    for (VKLActionType action : VKLAction::contextMenuDefaultActions())
        list.append(VKLAction::identifier(action));
    store(list);
}

QVariant VKLContextMenuModel::data(const QModelIndex& index, int role) const
{
    if (!isRow(index))
        return {};
    const auto& row = m_rows.rows()[index.row()];
    switch (role) {
    case Qt::DisplayRole:
        return VKLAction::title(row.action).value_or(QString());
    case Qt::CheckStateRole:
        // Being in the stored list is what checks a row; there is no separate flag.
        return row.storedPosition ? Qt::Checked : Qt::Unchecked;
    case IdentifierRole:
        return VKLAction::identifier(row.action);
    case SeparatorRole:
        return row.action == VKLActionType::Separator;
    default:
        return {};
    }
}

bool VKLContextMenuModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::CheckStateRole || !index.isValid())
        return false;
    const int row = index.row();
    // toggleItem resets the model, which would invalidate the view's index in the middle of its
    // own call, so it is put off. The lambda keeps the row number because the index may not
    // outlive this call.
    afterViewHandling([this, row] { toggleItem(row); });
    return true;
}

QStringList VKLContextMenuModel::mimeTypes() const
{
    return {rowsMimeType, plainText};
}

QMimeData* VKLContextMenuModel::mimeData(const QModelIndexList& indexes) const
{
    QMimeData* data = VKLSettingsTableModel::mimeData(indexes);
    QStringList identifiers;
    // Reads the rows back from the data the base class has just filled, so the text lists the same
    // rows in the same order as the private type.
    const QList<int> rows = draggedRows(data).value_or(QList<int>());
    for (int row : rows)
        identifiers.append(VKLAction::identifier(m_rows.rows()[row].action));
    data->setData(plainText, identifiers.join(QLatin1Char('\n')).toUtf8());
    return data;
}

std::optional<std::vector<int>> VKLContextMenuModel::draggedRowList(const QMimeData* data) const
{
    const auto rows = draggedRows(data);
    if (!rows)
        return std::nullopt;
    return std::vector<int>(rows->begin(), rows->end());
}

bool VKLContextMenuModel::canDropMimeData(const QMimeData* data, Qt::DropAction action, int row,
                                          int column, const QModelIndex& parent) const
{
    // Only between rows: a drop onto a row arrives with row -1 and that row as parent.
    if (action != Qt::MoveAction || !isGap(row, parent))
        return false;
    const auto rows = draggedRowList(data);
    return rows && m_rows.canDrop(*rows, row);
}

bool VKLContextMenuModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row,
                                       int column, const QModelIndex& parent)
{
    // Besides refusing a bad drop, this check guarantees that draggedRowList has a value to
    // dereference below.
    if (!canDropMimeData(data, action, row, column, parent))
        return false;
    // The setting changes at once, but m_rows keeps the old order until the deferred reload.
    VKLConf::enabledContextMenuItems().set(m_rows.droppedAt(*draggedRowList(data), row));
    afterViewHandling([this] { reloadItems(); });
    return true;
}
