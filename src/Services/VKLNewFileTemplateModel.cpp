#include "VKLNewFileTemplateModel.h"

#include "Core/VKLConf.h"
#include "Core/VKLDataCenter.h"
#include "Core/VKLNewFileTemplates.h"

#include <QIcon>
#include <QMimeDatabase>
#include <QUrl>

const QString VKLNewFileTemplateModel::rowsMimeType =
    QStringLiteral("application/x-tarnix-newfile-rows");

VKLNewFileTemplateModel::VKLNewFileTemplateModel(QObject* parent)
    : VKLSettingsTableModel(rowsMimeType, Qt::ItemIsEditable, parent)
{}

void VKLNewFileTemplateModel::reload()
{
    beginResetModel();
    m_items = VKLNewFileTemplates::templates();
    endResetModel();
}

void VKLNewFileTemplateModel::store()
{
    VKLNewFileTemplates::storeTemplates(m_items);
}

int VKLNewFileTemplateModel::addTemplate()
{
    const int row = static_cast<int>(m_items.size());
    beginInsertRows({}, row, row);
    m_items.append(VKLConf::untitledFileName());
    endInsertRows();
    store();
    return row;
}

void VKLNewFileTemplateModel::removeTemplates(const QList<int>& rows)
{
    QStringList kept;
    for (int i = 0; i < m_items.size(); ++i) {
        if (rows.contains(i))
            VKLNewFileTemplates::removeTemplateFile(m_items.at(i));
        else
            kept.append(m_items.at(i));
    }
    beginResetModel();
    m_items = kept;
    endResetModel();
    store();
}

void VKLNewFileTemplateModel::chooseTemplateFile(int row, const QString& path)
{
    if (row < 0 || row >= m_items.size() || path.isEmpty())
        return;
    VKLDataCenter::shared().replaceTemplate(m_items.at(row), path);
}

QStringList VKLNewFileTemplateModel::reordered(const QStringList& items, const QList<int>& rows,
                                               int dropRow)
{
    return VKLTableRowDrag::moved(items, rows, dropRow);
}

QVariant VKLNewFileTemplateModel::data(const QModelIndex& index, int role) const
{
    if (!isRow(index))
        return {};
    const QString& name = m_items.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return name;
    case Qt::DecorationRole: {
        const QMimeType type =
            QMimeDatabase().mimeTypeForName(VKLNewFileTemplates::mimeTypeForName(name));
        return QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName()));
    }
    default:
        return {};
    }
}

bool VKLNewFileTemplateModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !isRow(index))
        return false;
    const QString name = value.toString().trimmed();
    const QString old = m_items.at(index.row());
    m_items[index.row()] = name;
    VKLNewFileTemplates::moveTemplateFile(old, name);
    store();
    Q_EMIT dataChanged(index, index);
    return true;
}

bool VKLNewFileTemplateModel::canDropMimeData(const QMimeData* data, Qt::DropAction action, int row,
                                              int column, const QModelIndex& parent) const
{
    return action == Qt::MoveAction && isGap(row, parent) && draggedRows(data).has_value();
}

bool VKLNewFileTemplateModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row,
                                           int column, const QModelIndex& parent)
{
    if (!canDropMimeData(data, action, row, column, parent))
        return false;
    m_items = reordered(m_items, *draggedRows(data), row);
    store();
    afterViewHandling([this] { reload(); });
    return true;
}
