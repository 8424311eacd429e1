#pragma once

#include "Vocabulary/VKLActionType.h"

#include <QStringList>
#include <optional>
#include <vector>

// The rows of the context-menu settings over the stored list of action identifiers: first the
// stored entries the page can show, checked, in stored order, then every configurable action
// not stored, unchecked, in the fixed order (one separator among them only when none is
// stored). A checked row keeps the position of its entry in the stored list, so an identifier
// the page does not show (an action of a later version, a typo) never shifts a toggle, a new
// separator or a drop; it stays in the list untouched. Plain values, no widgets.
class VKLContextMenuRows {
public:
    struct Row {
        VKLActionType action;
        std::optional<int> storedPosition; // set exactly on checked rows
    };

    explicit VKLContextMenuRows(QStringList stored);

    const QStringList& stored() const { return m_stored; }
    const std::vector<Row>& rows() const { return m_rows; }
    int checkedCount() const { return m_checkedCount; }
    // The row showing the stored entry at a position; none for a hidden one.
    std::optional<int> rowOfPosition(int position) const;

    // The list after a click in the row's check box: a checked row's own entry goes, an
    // unchecked row's action is appended.
    QStringList toggled(int row) const;
    // Where a new separator goes: right after the first selected checked row, else after the
    // last entry.
    int separatorPosition(const std::vector<int>& selectedRows) const;
    QStringList withSeparatorAt(int position) const;
    // Whether checked rows may be dropped in the gap above `dropRow` (the row count of the
    // checked part included).
    bool canDrop(const std::vector<int>& draggedRows, int dropRow) const;
    // The list with the dragged checked rows moved, in their order, to the gap above `dropRow`;
    // repeated actions keep their first occurrence, separators all stay.
    QStringList droppedAt(const std::vector<int>& draggedRows, int dropRow) const;

private:
    int positionOfGap(int dropRow) const;

    QStringList m_stored;
    std::vector<Row> m_rows;
    int m_checkedCount = 0;
};
