#include "VKLNewFileTemplateModel.h"

#include "Core/VKLConf.h"
#include "Core/VKLDataCenter.h"
#include "Core/VKLNewFileTemplates.h"
#include "Model/VKLSecurityScopedCache.h"

#include <QIcon>
#include <QMimeData>
#include <QMimeDatabase>
#include <QTimer>
#include <QUrl>
#include <QUuid>
#include <algorithm>

const QString VKLNewFileTemplateModel::rowsMimeType =
    QStringLiteral("application/x-tarnix-newfile-rows");

VKLNewFileTemplateModel::VKLNewFileTemplateModel(QObject* parent)
    : QAbstractListModel(parent)
    , m_token(QUuid::createUuid().toString(QUuid::Id128))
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
    QStringList moved;
    QStringList rest;
    int insertion = dropRow;
    for (int i = 0; i < items.size(); ++i) {
        if (rows.contains(i)) {
            moved.append(items.at(i));
            if (i < dropRow)
                --insertion;
        } else {
            rest.append(items.at(i));
        }
    }
    for (qsizetype i = 0; i < moved.size(); ++i)
        rest.insert(insertion + i, moved.at(i));
    return rest;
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
    return {rowsMimeType};
}

QMimeData* VKLNewFileTemplateModel::mimeData(const QModelIndexList& indexes) const
{
    QStringList parts{m_token};
    QList<int> rows;
    for (const QModelIndex& index : indexes)
        rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    for (int row : rows)
        parts.append(QString::number(row));
    auto* data = new QMimeData;
    data->setData(rowsMimeType, parts.join(QLatin1Char(' ')).toUtf8());
    return data;
}

std::optional<QList<int>> VKLNewFileTemplateModel::draggedRows(const QMimeData* data) const
{
    if (!data || !data->hasFormat(rowsMimeType))
        return std::nullopt;
    const QStringList parts =
        QString::fromUtf8(data->data(rowsMimeType)).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.isEmpty() || parts.front() != m_token)
        return std::nullopt;
    QList<int> rows;
    for (qsizetype i = 1; i < parts.size(); ++i) {
        bool ok = false;
        const int row = parts.at(i).toInt(&ok);
        if (ok)
            rows.append(row);
    }
    return rows;
}

bool VKLNewFileTemplateModel::canDropMimeData(const QMimeData* data, Qt::DropAction action, int row,
                                              int column, const QModelIndex& parent) const
{
    if (action != Qt::MoveAction || parent.isValid() || row < 0 || row > m_items.size())
        return false;
    const auto rows = draggedRows(data);
    return rows && std::all_of(rows->begin(), rows->end(), [this](int dragged) {
               return dragged >= 0 && dragged < m_items.size();
           });
}

bool VKLNewFileTemplateModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row,
                                           int column, const QModelIndex& parent)
{
    if (!canDropMimeData(data, action, row, column, parent))
        return false;
    m_items = reordered(m_items, *draggedRows(data), row);
    store();
    // The view finishes its drop handling with the old rows; they are replaced afterwards.
    QTimer::singleShot(0, this, &VKLNewFileTemplateModel::reload);
    return true;
}
