#pragma once

#include "VKLWorkspaceListRows.h"

#include <QAbstractListModel>
#include <vector>

// The saved workspaces as a list model, one row per workspace, for the pop-over and the
// chooser. A new list of rows is applied as ranged changes (rows removed, inserted, changed),
// so the selection of the rows that stay survives every refresh.
class VKLWorkspaceListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        DotRole = Qt::UserRole + 1, // int: VKLWorkspaceRow::Dot
        NewWindowButtonRole,        // bool
        NewTabButtonRole,           // bool
        ShortcutRole,               // QString: the registered global shortcut
        ChooserShortcutRole,        // QString: the chooser's Command-digit of the row
    };

    explicit VKLWorkspaceListModel(QObject* parent = nullptr);

    void setRows(std::vector<VKLWorkspaceRow> rows);
    const std::vector<VKLWorkspaceRow>& rows() const { return m_rows; }
    QStringList names() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    void replaceAll(std::vector<VKLWorkspaceRow> rows);

    std::vector<VKLWorkspaceRow> m_rows;
};
