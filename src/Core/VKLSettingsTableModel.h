#pragma once

#include "VKLTableRowDrag.h"

#include <QAbstractListModel>
#include <functional>
#include <optional>

// What the settings tables have in common: one flat list of rows that are selected, dragged
// and moved by dragging them between rows (never onto one). A drag carries its rows with this
// table's token (VKLTableRowDrag), so only a drag that started in this very table reorders.
class VKLSettingsTableModel : public QAbstractListModel {
    Q_OBJECT
public:
    int rowCount(const QModelIndex& parent = {}) const override;
    // Rows: enabled, selectable, draggable and the table's own flags; the gaps take drops.
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    Qt::DropActions supportedDragActions() const override;
    Qt::DropActions supportedDropActions() const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;

protected:
    VKLSettingsTableModel(const QString& rowsMimeType, Qt::ItemFlags rowFlags, QObject* parent);

    virtual int count() const = 0;

    // A valid index of a row that exists.
    bool isRow(const QModelIndex& index) const;
    // A gap between rows, 0 to count(): a drop onto a row comes as row -1 with that row as parent.
    bool isGap(int row, const QModelIndex& parent) const;
    // The rows of a drag that started in this table; none for any other drag.
    std::optional<QList<int>> draggedRows(const QMimeData* data) const;
    // Runs `change` on the next turn of the event loop: the view is still inside its own
    // handling of the click or drop that asked for it, with the rows as they were.
    void afterViewHandling(std::function<void()> change);

private:
    VKLTableRowDrag m_drag;
    Qt::ItemFlags m_rowFlags;
};
