#pragma once

#include "App/VKLContextMenuRows.h"
#include "Core/VKLSettingsTableModel.h"

#include <QStringList>

// The table of the context-menu settings: one row per VKLContextMenuRows row, a check box
// (Qt::CheckStateRole) that stores at once, and drags that reorder the checked rows. A drag
// carries the identifiers as plain text and the rows with this model's token under a private
// type, so only a drag that started in this table may drop. Every change writes
// VKLConf::enabledContextMenuItems; nothing is posted (menus read the list when they open).
class VKLContextMenuModel : public VKLSettingsTableModel {
    Q_OBJECT
public:
    enum Role { IdentifierRole = Qt::UserRole + 1, SeparatorRole };
    static const QString rowsMimeType;

    explicit VKLContextMenuModel(QObject* parent = nullptr);

    // Reads the stored list again.
    void reloadItems();
    const VKLContextMenuRows& rows() const { return m_rows; }

    // A click in the row's check box.
    void toggleItem(int row);
    // The page's buttons. addSeparator answers the row of the new separator.
    int addSeparator(const std::vector<int>& selectedRows);
    void clearItems();
    void restoreDefault();
    void applyFinderStyle();

    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                         const QModelIndex& parent) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;

protected:
    int count() const override { return static_cast<int>(m_rows.rows().size()); }

private:
    void store(const QStringList& list);
    std::optional<std::vector<int>> draggedRowList(const QMimeData* data) const;

    VKLContextMenuRows m_rows;
};
