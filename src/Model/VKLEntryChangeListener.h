#pragma once

#include <QtGlobal>

class VKLFileEntry;

// Told, step by step, how the children of an entry change, in the shape a Qt item model passes
// on: each "about to" call comes while the children still have their old rows, the matching
// call after the change, so a model can call beginInsertRows/endInsertRows,
// beginRemoveRows/endRemoveRows, beginMoveRows/endMoveRows, layoutAboutToBeChanged/
// layoutChanged and dataChanged straight from here. Rows are positions in the parent's
// children(); `parent` is the entry whose children change, at any depth of the tree that was
// reloaded. Contiguous rows come as one range.
//
// A reload reports removals first (from the last row back), then moves or one reorder, then
// insertions (from the first row on), then the rows whose facts changed. Main thread.
class VKLEntryChangeListener {
public:
    virtual ~VKLEntryChangeListener() = default;

    virtual void childrenAboutToBeRemoved(const VKLFileEntry& parent, qsizetype first,
                                          qsizetype last) = 0;
    virtual void childrenRemoved(const VKLFileEntry& parent) = 0;
    virtual void childrenAboutToBeInserted(const VKLFileEntry& parent, qsizetype first,
                                           qsizetype last) = 0;
    virtual void childrenInserted(const VKLFileEntry& parent) = 0;
    // Rows first..last go before the row that is `destination` now (as beginMoveRows counts).
    virtual void childrenAboutToBeMoved(const VKLFileEntry& parent, qsizetype first, qsizetype last,
                                        qsizetype destination) = 0;
    virtual void childrenMoved(const VKLFileEntry& parent) = 0;
    // The same children in another order (a re-sort): one layout change.
    virtual void childrenAboutToBeReordered(const VKLFileEntry& parent) = 0;
    virtual void childrenReordered(const VKLFileEntry& parent) = 0;
    // Rows whose facts changed (attributes re-read, media facts arrived).
    virtual void childrenChanged(const VKLFileEntry& parent, qsizetype first, qsizetype last) = 0;
};
