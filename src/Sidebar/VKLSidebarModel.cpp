/*
 * Presents the sidebar's places to Qt's views as a two-level tree without storing any rows itself.
 * Lookups read the visible groups afresh, and an index carries just a row and a group position, so
 * it holds good only until the next reset. The places announce a change through two hooks, which
 * become the start and end of a model reset. Drags leave as file URLs and tag strings, while drops
 * are turned into a target and handed on to be judged and carried out.
 */
#include "VKLSidebarModel.h"

#include "Platform/Desktop/VKLPasteboardType.h"
#include "Platform/Files/FileName.h"
#include "VKLSidebarPlaces.h"

#include <QMimeData>

// A group row has the internal id 0; an entry row its group's position plus one.

VKLSidebarModel::VKLSidebarModel(VKLSidebarPlaces& places, VKLSidebarDrops& drops, QObject* parent)
    : QAbstractItemModel(parent)
    , m_places(places)
    , m_drops(drops)
{
    // The places keep a single pair of hooks, so one model at a time can follow them; a second
    // would take them over.
    m_places.setChangeHooks([this] { beginResetModel(); }, [this] { endResetModel(); });
}

VKLSidebarModel::~VKLSidebarModel()
{
    // The hooks hold this model's address and must be gone before it is, so the places have to
    // outlive the model.
    m_places.setChangeHooks({}, {});
}

const VKLTarnixSidebarGroup* VKLSidebarModel::groupAt(const QModelIndex& index) const
{
    if (!index.isValid() || index.internalId() != 0)
        return nullptr;
    // Rows count the visible groups, not the kinds: without a start path or bookmarks, row 0 is
    // the next group that has entries.
    const auto& groups = m_places.groups();
    return index.row() < int(groups.size()) ? groups[size_t(index.row())] : nullptr;
}

VKLTarnixSidebarEntryPtr VKLSidebarModel::entryAt(const QModelIndex& index) const
{
    if (!index.isValid() || index.internalId() == 0)
        return nullptr;
    const auto& groups = m_places.groups();
    const size_t group = size_t(index.internalId() - 1);
    if (group >= groups.size() || index.row() >= int(groups[group]->entries.size()))
        return nullptr;
    return groups[group]->entries[size_t(index.row())];
}

// Compares pointers, so an entry kept from before a rebuild gives an invalid index even if its
// folder is still listed.
QModelIndex VKLSidebarModel::indexOf(const VKLTarnixSidebarEntryPtr& entry) const
{
    const auto& groups = m_places.groups();
    for (size_t group = 0; group < groups.size(); ++group) {
        const auto& entries = groups[group]->entries;
        const auto found = std::find(entries.begin(), entries.end(), entry);
        if (found != entries.end())
            return createIndex(int(found - entries.begin()), 0, quintptr(group + 1));
    }
    return {};
}

std::optional<VKLTarnixSidebarEntryType> VKLSidebarModel::typeAt(const QModelIndex& index) const
{
    if (const auto* group = groupAt(index))
        return group->type;
    if (const auto entry = entryAt(index))
        return entry->type;
    return std::nullopt;
}

QModelIndex VKLSidebarModel::index(int row, int column, const QModelIndex& parent) const
{
    if (row < 0 || column != 0 || row >= rowCount(parent))
        return {};
    if (!parent.isValid())
        return createIndex(row, 0, quintptr(0));
    // Entry rows report no children, so a parent that gets this far is a group. The third entry of
    // the second visible group gets row 2 and id 2, from which parent() makes row 1 with id 0.
    return createIndex(row, 0, quintptr(parent.row() + 1));
}

QModelIndex VKLSidebarModel::parent(const QModelIndex& child) const
{
    if (!child.isValid() || child.internalId() == 0)
        return {};
    return createIndex(int(child.internalId() - 1), 0, quintptr(0));
}

int VKLSidebarModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return int(m_places.groups().size());
    // By Qt's convention only column 0 has children.
    if (parent.column() != 0)
        return 0;
    const auto* group = groupAt(parent);
    return group ? int(group->entries.size()) : 0;
}

int VKLSidebarModel::columnCount(const QModelIndex&) const
{
    return 1;
}

QVariant VKLSidebarModel::data(const QModelIndex& index, int role) const
{
    if (const auto* group = groupAt(index)) {
        switch (role) {
        case Qt::DisplayRole:
            return group->name;
        case IsGroupRole:
            return true;
        case EntryTypeRole:
            return int(group->type);
        default:
            return {};
        }
    }
    const auto entry = entryAt(index);
    if (!entry)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return entry->name;
    case Qt::DecorationRole:
        // An invalid variant tells the view that there is no decoration, where a null icon would
        // still count as one.
        return entry->icon.isNull() ? QVariant() : QVariant(entry->icon);
    case Qt::ToolTipRole:
    case PathRole:
        return entry->path();
    case IsGroupRole:
        return false;
    case EntryTypeRole:
        return int(entry->type);
    case IsCurrentRole:
        // The same object is meant, not the same path: of two rows for one folder, only the marked
        // one answers true.
        return entry == m_places.currentEntry();
    case IsEjectableRole:
        return entry->isEjectable;
    default:
        return {};
    }
}

Qt::ItemFlags VKLSidebarModel::flags(const QModelIndex& index) const
{
    // While the sidebar's own entries are dragged, rows take no drops onto themselves, so the
    // outline offers the gaps between them, where a reorder can land.
    const Qt::ItemFlags dropOnto =
        m_drops.draggingItems().empty() ? Qt::ItemIsDropEnabled : Qt::ItemFlags();
    if (groupAt(index))
        return Qt::ItemIsEnabled | dropOnto;
    if (entryAt(index))
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | dropOnto |
               Qt::ItemNeverHasChildren;
    return Qt::ItemIsDropEnabled;
}

QStringList VKLSidebarModel::mimeTypes() const
{
    return {VKLPasteboardType::fileURLCompat, VKLPasteboardType::fileTag};
}

QMimeData* VKLSidebarModel::mimeData(const QModelIndexList& indexes) const
{
    QList<QUrl> urls;
    QStringList tags;
    for (const QModelIndex& index : indexes) {
        const auto entry = entryAt(index);
        // Group rows have no entry and add nothing to the drag.
        if (!entry)
            continue;
        if (entry->url.startsWith(QStringLiteral("tag:")))
            tags.append(entry->url);
        else
            urls.append(platform::fileUrlFromPath(entry->path()));
    }
    // With null, Qt's views start no drag.
    if (urls.isEmpty() && tags.isEmpty())
        return nullptr;
    // The caller takes ownership. A mixed selection fills both formats, the tags as UTF-8 strings
    // one to a line.
    auto* data = new QMimeData;
    if (!urls.isEmpty())
        data->setUrls(urls);
    if (!tags.isEmpty())
        data->setData(VKLPasteboardType::fileTag, tags.join(u'\n').toUtf8());
    return data;
}

Qt::DropActions VKLSidebarModel::supportedDragActions() const
{
    return Qt::CopyAction | Qt::MoveAction;
}

Qt::DropActions VKLSidebarModel::supportedDropActions() const
{
    return Qt::CopyAction | Qt::MoveAction;
}

// Qt gives row -1 for a drop on an item itself, else the row before which to insert. A drop before
// the third entry of a group gives that group with childIndex 2, counted in shown rows. On an
// entry the row has no meaning and is left out.
VKLSidebarDropTarget VKLSidebarModel::dropTarget(int row, const QModelIndex& parent) const
{
    VKLSidebarDropTarget target;
    if (!parent.isValid()) {
        target.childIndex = row;
    } else if (const auto* group = groupAt(parent)) {
        target.group = group;
        target.childIndex = row;
    } else {
        target.entry = entryAt(parent);
    }
    return target;
}

Qt::DropAction VKLSidebarModel::dropAction(const QMimeData* data, int row,
                                           const QModelIndex& parent) const
{
    // The proposed action is ignored in favour of what the source allows, so the view must call
    // setDragSourceActions first; otherwise the value of an earlier drag, or the copy and move
    // default, is used.
    return m_drops.validate({data, m_sourceActions}, dropTarget(row, parent));
}

bool VKLSidebarModel::canDropMimeData(const QMimeData* data, Qt::DropAction, int row, int,
                                      const QModelIndex& parent) const
{
    return dropAction(data, row, parent) != Qt::IgnoreAction;
}

bool VKLSidebarModel::dropMimeData(const QMimeData* data, Qt::DropAction, int row, int,
                                   const QModelIndex& parent)
{
    // The drop may rebuild the places (and so reset this model) on the way.
    const VKLSidebarDropTarget target = dropTarget(row, parent);
    return m_drops.accept({data, m_sourceActions}, target);
}
