#include "VKLNewFileTemplateModel.h"

#include "Core/VKLConf.h"
#include "Core/VKLDataCenter.h"
#include "Core/VKLNewFileTemplates.h"
#include "Core/VKLTableRowDrag.h"
#include "Model/VKLSecurityScopedCache.h"

#include <QIcon>
#include <QMimeData>
#include <QMimeDatabase>
#include <QTimer>
#include <QUrl>
#include <algorithm>

const QString VKLNewFileTemplateModel::rowsMimeType =
    QStringLiteral("application/x-tarnix-newfile-rows");

VKLNewFileTemplateModel::VKLNewFileTemplateModel(QObject* parent)
    : QAbstractListModel(parent)
    , m_drag(rowsMimeType)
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
    VKLSecurityScopedCache::shared().addURLs({QUrl::fromLocalFile(path)});
    VKLDataCenter::shared().replaceTemplate(m_items.at(row), path);
}

QStringList VKLNewFileTemplateModel::reordered(const QStringList& items, const QList<int>& rows,
                                               int dropRow)
{
    return VKLTableRowDrag::moved(items, rows, dropRow);
}

int VKLNewFileTemplateModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_items.size());
}

QVariant VKLNewFileTemplateModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_items.size())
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
    if (role != Qt::EditRole || !index.isValid() || index.row() >= m_items.size())
        return false;
    const QString name = value.toString().trimmed();
    const QString old = m_items.at(index.row());
    m_items[index.row()] = name;
    VKLNewFileTemplates::moveTemplateFile(old, name);
    store();
    Q_EMIT dataChanged(index, index);
    return true;
}

Qt::ItemFlags VKLNewFileTemplateModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsDragEnabled;
}

Qt::DropActions VKLNewFileTemplateModel::supportedDragActions() const
{
    return Qt::MoveAction;
}

Qt::DropActions VKLNewFileTemplateModel::supportedDropActions() const
{
    return Qt::MoveAction;
}

QStringList VKLNewFileTemplateModel::mimeTypes() const
{
    return {m_drag.mimeType()};
}

QMimeData* VKLNewFileTemplateModel::mimeData(const QModelIndexList& indexes) const
{
    return m_drag.mimeData(indexes);
}

bool VKLNewFileTemplateModel::canDropMimeData(const QMimeData* data, Qt::DropAction action, int row,
                                              int column, const QModelIndex& parent) const
{
    if (action != Qt::MoveAction || parent.isValid() || row < 0 || row > m_items.size())
        return false;
    return m_drag.rows(data, rowCount()).has_value();
}

bool VKLNewFileTemplateModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row,
                                           int column, const QModelIndex& parent)
{
    if (!canDropMimeData(data, action, row, column, parent))
        return false;
    m_items = reordered(m_items, *m_drag.rows(data, rowCount()), row);
    store();
    // The view finishes its drop handling with the old rows; they are replaced afterwards.
    QTimer::singleShot(0, this, &VKLNewFileTemplateModel::reload);
    return true;
}
