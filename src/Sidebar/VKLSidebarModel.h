#pragma once

#include "VKLSidebarDrops.h"
#include "VKLTarnixSidebarEntry.h"

#include <QAbstractItemModel>

class VKLSidebarPlaces;

// The sidebar's item model: the visible groups as top-level rows, their entries below. Entries
// are replaced on every rebuild, so every change of the places is one reset. Drops are judged
// and carried out by VKLSidebarDrops, Qt's (row, parent) turned into its drop target.
class VKLSidebarModel : public QAbstractItemModel {
    Q_OBJECT
public:
    enum Role {
        IsGroupRole = Qt::UserRole + 1,
        EntryTypeRole,   // the raw value of the group's or entry's kind
        IsCurrentRole,   // the entry holding the active pane's folder
        IsEjectableRole, // the row shows an eject button
        PathRole,
    };

    VKLSidebarModel(VKLSidebarPlaces& places, VKLSidebarDrops& drops, QObject* parent = nullptr);
    ~VKLSidebarModel() override;

    const VKLTarnixSidebarGroup* groupAt(const QModelIndex& index) const;
    VKLTarnixSidebarEntryPtr entryAt(const QModelIndex& index) const;
    QModelIndex indexOf(const VKLTarnixSidebarEntryPtr& entry) const;
    // The kind of the row's group or entry; none for no row.
    std::optional<VKLTarnixSidebarEntryType> typeAt(const QModelIndex& index) const;

    // The operations the source of the drag over the sidebar allows; the views set it from
    // their drag events, since Qt hands the model only the proposed action.
    void setDragSourceActions(Qt::DropActions actions) { m_sourceActions = actions; }
    // The operation a drop at (row, parent) would do; Qt::IgnoreAction for none.
    Qt::DropAction dropAction(const QMimeData* data, int row, const QModelIndex& parent) const;
    VKLSidebarDropTarget dropTarget(int row, const QModelIndex& parent) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    Qt::DropActions supportedDragActions() const override;
    Qt::DropActions supportedDropActions() const override;
    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                         const QModelIndex& parent) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;

private:
    VKLSidebarPlaces& m_places;
    VKLSidebarDrops& m_drops;
    Qt::DropActions m_sourceActions = Qt::CopyAction | Qt::MoveAction;
};
