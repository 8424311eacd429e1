/*
 * Holds one pop-up's rows and answers a view's requests for them. setItems replaces the rows and
 * the current name together inside a model reset, so views drop what they had read before.
 */
#include "VKLPathSegmentPopModel.h"

VKLPathSegmentPopModel::VKLPathSegmentPopModel(QObject* parent)
    : QAbstractListModel(parent)
{}

void VKLPathSegmentPopModel::setItems(std::vector<VKLPathSegment> items,
                                      std::optional<QString> currentName)
{
    beginResetModel();
    m_items = std::move(items);
    m_currentName = std::move(currentName);
    endResetModel();
}

bool VKLPathSegmentPopModel::isSelectable(int row) const
{
    // The range test comes first, so an invalid index, whose row is -1, never reaches the vector.
    return row >= 0 && row < int(m_items.size()) && !m_items[size_t(row)].name.isEmpty();
}

int VKLPathSegmentPopModel::rowCount(const QModelIndex& parent) const
{
    // A flat list has children only under the invalid root index; a row itself has none.
    return parent.isValid() ? 0 : int(m_items.size());
}

QVariant VKLPathSegmentPopModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_items.size()))
        return {};
    const VKLPathSegment& item = m_items[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return item.name;
    case PathRole:
        return item.path;
    case SeparatorRole:
        return item.name.isEmpty();
    case CurrentRole:
        // Compared by name and not by path, so two rows of the same name would both be current.
        return m_currentName && !item.name.isEmpty() && *m_currentName == item.name;
    case FavoriteRole:
        return item.favorite;
    case StartPathRole:
        return item.isStartPath;
    case TagRole:
        return item.path.startsWith(QStringLiteral("tag:"));
    default:
        return {};
    }
}

Qt::ItemFlags VKLPathSegmentPopModel::flags(const QModelIndex& index) const
{
    if (!isSelectable(index.row()))
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}
