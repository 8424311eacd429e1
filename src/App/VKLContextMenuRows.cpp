/*
 * Turns a stored list of identifiers into rows, and each edit of those rows back into a new list.
 * The constructor ties checked rows to positions in m_stored; toggled, withSeparatorAt and
 * droppedAt edit a copy through those positions. Nothing changes after construction, so the rows
 * go on describing the old list until a new object is built from the result.
 */
#include "VKLContextMenuRows.h"

#include "Core/VKLStringListUniqued.h"

#include <algorithm>
#include <set>

VKLContextMenuRows::VKLContextMenuRows(QStringList stored)
    : m_stored(std::move(stored))
{
    const auto& configurable = VKLAction::contextMenuAllActions();
    std::vector<VKLActionType> rest(configurable.begin(), configurable.end());
    for (int position = 0; position < m_stored.size(); ++position) {
        const auto action = VKLAction::fromIdentifier(m_stored.at(position));
        if (!action ||
            std::find(configurable.begin(), configurable.end(), *action) == configurable.end())
            continue;
        m_rows.push_back({*action, position});
        // A repeated entry finds its action already gone from rest, yet has its own row.
        if (auto it = std::find(rest.begin(), rest.end(), *action); it != rest.end())
            rest.erase(it);
    }
    // Taken before the unchecked rows follow: every row below this count has a storedPosition,
    // which the later dereferences rely on.
    m_checkedCount = static_cast<int>(m_rows.size());
    for (VKLActionType action : rest)
        m_rows.push_back({action, std::nullopt});
}

std::optional<int> VKLContextMenuRows::rowOfPosition(int position) const
{
    for (int row = 0; row < m_checkedCount; ++row) {
        if (m_rows[row].storedPosition == position)
            return row;
    }
    return std::nullopt;
}

QStringList VKLContextMenuRows::toggled(int row) const
{
    QStringList list = m_stored;
    if (row < 0 || row >= static_cast<int>(m_rows.size()))
        return list;
    // Removal goes by position, not by value, so of several separators only the clicked one
    // leaves.
    if (const auto position = m_rows[row].storedPosition)
        list.removeAt(*position);
    else
        list.append(VKLAction::identifier(m_rows[row].action));
    return list;
}

int VKLContextMenuRows::separatorPosition(const std::vector<int>& selectedRows) const
{
    int position = static_cast<int>(m_stored.size());
    for (int row : selectedRows) {
        // With three entries stored and the rows of positions 0 and 2 selected, the result goes
        // from 3 to 1 and stays there.
        if (row >= 0 && row < m_checkedCount)
            position = std::min(position, *m_rows[row].storedPosition + 1);
    }
    return position;
}

QStringList VKLContextMenuRows::withSeparatorAt(int position) const
{
    QStringList list = m_stored;
    list.insert(std::clamp(position, 0, static_cast<int>(list.size())),
                VKLAction::identifier(VKLActionType::Separator));
    return list;
}

bool VKLContextMenuRows::canDrop(const std::vector<int>& draggedRows, int dropRow) const
{
    if (dropRow < 0 || dropRow > m_checkedCount)
        return false;
    return std::all_of(draggedRows.begin(), draggedRows.end(),
                       [this](int row) { return row >= 0 && row < m_checkedCount; });
}

int VKLContextMenuRows::positionOfGap(int dropRow) const
{
    return dropRow < m_checkedCount ? *m_rows[dropRow].storedPosition
                                    : static_cast<int>(m_stored.size());
}

QStringList VKLContextMenuRows::droppedAt(const std::vector<int>& draggedRows, int dropRow) const
{
    if (!canDrop(draggedRows, dropRow))
        return m_stored;
    // The set brings the dragged entries into stored order whatever the order of the selection,
    // and drops a row named twice.
    std::set<int> positions;
    for (int row : draggedRows)
        positions.insert(*m_rows[row].storedPosition);
    QStringList moved;
    for (int position : positions)
        moved.append(m_stored.at(position));
    const int gap = positionOfGap(dropRow);
    QStringList list;
    // Positions are those of the old list, so leaving entries out shifts nothing; the step past
    // the last entry reaches the gap at the end. Moving position 0 of A, B, C to gap 3 gives B, C,
    // A.
    for (int position = 0; position <= m_stored.size(); ++position) {
        if (position == gap)
            list.append(moved);
        if (position < m_stored.size() && !positions.contains(position))
            list.append(m_stored.at(position));
    }
    return uniqued(list, {VKLAction::identifier(VKLActionType::Separator)});
}
