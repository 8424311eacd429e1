/*
 * Shows a tree of file entries to Qt and turns each change report into the matching model signal.
 * Indexes carry a raw pointer to their entry, and rows and parents are looked up in the live tree
 * each time, so the only state besides the root is the list of persistent indexes kept during a
 * reorder. The root entry has no index of its own: the invalid index stands for it, and entryOf
 * and indexOf translate in the two directions. Reports come in pairs, the first before the
 * children change and the second after it.
 */
#pragma once

// A small item model over an entry tree, fed only by the change reports of a reload, as the
// content views' models will be: rows are the loaded children, the display text the name.

#include "Model/VKLEntryChangeListener.h"
#include "Model/VKLFileEntry.h"

#include <QAbstractItemModel>
#include <algorithm>

namespace tarnix::test {

class EntryTreeTestModel : public QAbstractItemModel, public VKLEntryChangeListener {
public:
    explicit EntryTreeTestModel(VKLFileEntryPtr root)
        : m_root(std::move(root))
    {}

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override
    {
        const VKLFileEntry& folder = entryOf(parent);
        // The negative row is ruled out first, since the cast would turn it into a huge number.
        if (row < 0 || column != 0 || size_t(row) >= folder.children().size())
            return {};
        // The pointer does not keep the entry alive, so an index may be used only as long as its
        // entry exists.
        return createIndex(row, column, folder.children()[size_t(row)].get());
    }

    QModelIndex parent(const QModelIndex& child) const override
    {
        if (!child.isValid())
            return {};
        const VKLFileEntryPtr folder = entryOf(child).parent();
        // Children of the root are top-level rows and get the invalid index as their parent.
        return folder && folder != m_root ? indexOf(*folder) : QModelIndex();
    }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        // By Qt's convention only the first column has children.
        if (parent.column() > 0)
            return 0;
        return int(entryOf(parent).children().size());
    }

    int columnCount(const QModelIndex& = {}) const override { return 1; }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || role != Qt::DisplayRole)
            return {};
        return entryOf(index).name;
    }

    // VKLEntryChangeListener.
    void childrenAboutToBeRemoved(const VKLFileEntry& parent, qsizetype first,
                                  qsizetype last) override
    {
        // Must be called while the rows are still there, because views may read them during this
        // call. The last row is included in the range, as in the reports.
        beginRemoveRows(indexOf(parent), int(first), int(last));
    }
    void childrenRemoved(const VKLFileEntry&) override { endRemoveRows(); }
    void childrenAboutToBeInserted(const VKLFileEntry& parent, qsizetype first,
                                   qsizetype last) override
    {
        beginInsertRows(indexOf(parent), int(first), int(last));
    }
    void childrenInserted(const VKLFileEntry&) override { endInsertRows(); }
    void childrenAboutToBeMoved(const VKLFileEntry& parent, qsizetype first, qsizetype last,
                                qsizetype destination) override
    {
        const QModelIndex folder = indexOf(parent);
        // The destination is counted before the move and names the row the block will stand in
        // front of: moving rows 0 and 1 behind row 3 gives 4. Qt refuses a destination inside the
        // moved block.
        beginMoveRows(folder, int(first), int(last), folder, int(destination));
    }
    void childrenMoved(const VKLFileEntry&) override { endMoveRows(); }
    void childrenAboutToBeReordered(const VKLFileEntry& parent) override
    {
        const QModelIndex folder = indexOf(parent);
        // An empty list tells Qt that the whole model may change; it is used for the root, which
        // has no index to name.
        Q_EMIT layoutAboutToBeChanged(folder.isValid() ? QList{QPersistentModelIndex(folder)}
                                                       : QList<QPersistentModelIndex>{},
                                      VerticalSortHint);
        // Read after the signal, because receivers may create persistent indexes in answer to it,
        // and those have to be carried over as well.
        m_kept = persistentIndexList();
    }
    void childrenReordered(const VKLFileEntry& parent) override
    {
        // The same entries stand in new rows: each kept index follows its entry.
        for (const QModelIndex& old : std::as_const(m_kept)) {
            // Only the pointer of the old index still holds true; its row is the one from before
            // the reorder.
            const auto* entry = static_cast<const VKLFileEntry*>(old.internalPointer());
            changePersistentIndex(old, indexOf(*entry));
        }
        m_kept.clear();
        // The persistent indexes have to be corrected before layoutChanged goes out, since views
        // use them as soon as they receive it.
        const QModelIndex folder = indexOf(parent);
        Q_EMIT layoutChanged(folder.isValid() ? QList{QPersistentModelIndex(folder)}
                                              : QList<QPersistentModelIndex>{},
                             VerticalSortHint);
    }
    void childrenChanged(const VKLFileEntry& parent, qsizetype first, qsizetype last) override
    {
        const QModelIndex folder = indexOf(parent);
        Q_EMIT dataChanged(index(int(first), 0, folder), index(int(last), 0, folder));
    }

    // Finds the row by searching the parent's children for the same address, so the cost grows
    // with the folder. The result is invalid for the root, for an entry without a parent and for
    // one its parent no longer lists.
    QModelIndex indexOf(const VKLFileEntry& entry) const
    {
        const VKLFileEntryPtr folder = entry.parent();
        if (&entry == m_root.get() || !folder)
            return {};
        const auto& siblings = folder->children();
        const auto found =
            std::find_if(siblings.begin(), siblings.end(),
                         [&](const VKLFileEntryPtr& e) { return e.get() == &entry; });
        if (found == siblings.end())
            return {};
        return createIndex(int(found - siblings.begin()), 0, found->get());
    }

private:
    const VKLFileEntry& entryOf(const QModelIndex& index) const
    {
        return index.isValid() ? *static_cast<const VKLFileEntry*>(index.internalPointer())
                               : *m_root;
    }

    VKLFileEntryPtr m_root;
    // Filled only between childrenAboutToBeReordered and childrenReordered.
    QModelIndexList m_kept;
};

} // namespace tarnix::test
