/*
 * Holds the workspace rows and turns each new list into the smallest changes it can announce to
 * views. setRows first drops names that are gone, then checks the order of those left, then walks
 * the new list to update or insert rows. When names repeat or the kept rows changed order, it
 * falls back to replaceAll. Views read everything through data, which also derives the chooser
 * shortcut from a row's position.
 */
#include "VKLWorkspaceListModel.h"

#include "VKLWorkspaceChooserRules.h"

#include <QHash>

VKLWorkspaceListModel::VKLWorkspaceListModel(QObject* parent)
    : QAbstractListModel(parent)
{}

QStringList VKLWorkspaceListModel::names() const
{
    QStringList list;
    for (const VKLWorkspaceRow& row : m_rows)
        list.append(row.name);
    return list;
}

void VKLWorkspaceListModel::setRows(std::vector<VKLWorkspaceRow> rows)
{
    // Maps each name to its place in the new list; a repeated name overwrites its entry, so the
    // map ends up smaller than the list.
    QHash<QString, int> position;
    for (int i = 0; i < int(rows.size()); ++i)
        position.insert(rows[std::size_t(i)].name, i);
    if (position.size() != int(rows.size())) {
        replaceAll(std::move(rows)); // names repeat: rows cannot be told apart by name
        return;
    }
    const std::size_t oldCount = m_rows.size();
    // Goes backwards so that erasing a row does not shift the ones still to be visited.
    for (int i = int(m_rows.size()) - 1; i >= 0; --i) {
        if (position.contains(m_rows[std::size_t(i)].name))
            continue;
        beginRemoveRows({}, i, i);
        m_rows.erase(m_rows.begin() + i);
        endRemoveRows();
    }
    // The rows that stay keep their order in the new list (one sort order for both), so the
    // new ones only need inserting; anything else is rebuilt whole.
    for (std::size_t i = 1; i < m_rows.size(); ++i) {
        // Comparing neighbours is enough to find a changed order. For [A, B, C] becoming [C, A], B
        // is removed first, then A (1) stands before C (0) and the list is rebuilt.
        if (position.value(m_rows[i - 1].name) > position.value(m_rows[i].name)) {
            replaceAll(std::move(rows));
            return;
        }
    }
    // Must be worked out before the insertions below, which change the row count. Comparing with
    // the old count as well catches one row removed and another added, where the totals match.
    const bool structural = oldCount != m_rows.size() || m_rows.size() != rows.size();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // For [A, C] becoming [A, B, C], step 1 finds C where B belongs and inserts B; step 2 then
        // meets C at its new place.
        if (i < m_rows.size() && m_rows[i].name == rows[i].name) {
            if (m_rows[i] == rows[i])
                continue;
            m_rows[i] = rows[i];
            const QModelIndex changed = index(int(i));
            // Without a list of roles, views take every role of the row as changed.
            Q_EMIT dataChanged(changed, changed);
            continue;
        }
        beginInsertRows({}, int(i), int(i));
        m_rows.insert(m_rows.begin() + std::ptrdiff_t(i), rows[i]);
        endInsertRows();
    }
    // A row's chooser shortcut follows its position.
    if (structural && !m_rows.empty())
        Q_EMIT dataChanged(index(0), index(int(m_rows.size()) - 1), {ChooserShortcutRole});
}

void VKLWorkspaceListModel::replaceAll(std::vector<VKLWorkspaceRow> rows)
{
    // A reset invalidates persistent indexes, so a view's selection does not survive it.
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

int VKLWorkspaceListModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant VKLWorkspaceListModel::data(const QModelIndex& index, int role) const
{
    // Also rejects an index of another model or past the last row, so the access below stays in
    // range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const VKLWorkspaceRow& row = m_rows[std::size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
    case Qt::ToolTipRole:
        return row.name;
    case DotRole:
        return int(row.dot);
    case NewWindowButtonRole:
        return row.showsNewWindowButton;
    case NewTabButtonRole:
        return row.showsNewTabButton;
    case ShortcutRole:
        return row.shortcut;
    case ChooserShortcutRole:
        // Not stored in the row, which is why setRows announces this role separately when
        // positions shift.
        return VKLWorkspaceChooserRules::shortcutText(index.row());
    default:
        return {};
    }
}

Qt::ItemFlags VKLWorkspaceListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Names are edited in place to rename; rows are never dragged.
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable | Qt::ItemNeverHasChildren;
}
