#pragma once

#include "VKLPathSegment.h"

#include <QAbstractListModel>
#include <optional>
#include <vector>

// The rows of a breadcrumb pop-up: folders (or tags) to go to and separators between groups.
// The row named like the segment on the shown path is the current one (drawn bold).
class VKLPathSegmentPopModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        PathRole = Qt::UserRole + 1,
        SeparatorRole,
        CurrentRole,
        FavoriteRole,
        StartPathRole,
        TagRole, // a "tag:" row
    };

    explicit VKLPathSegmentPopModel(QObject* parent = nullptr);

    // A new list for a new opening of the pop-up.
    void setItems(std::vector<VKLPathSegment> items, std::optional<QString> currentName);
    const std::vector<VKLPathSegment>& items() const { return m_items; }
    const std::optional<QString>& currentName() const { return m_currentName; }
    // Whether the row is a folder that can be chosen (no separator, in range).
    bool isSelectable(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    std::vector<VKLPathSegment> m_items;
    std::optional<QString> m_currentName;
};
