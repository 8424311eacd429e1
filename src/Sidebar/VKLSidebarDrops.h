#pragma once

#include "Core/VKLDraggingInfo.h"
#include "VKLTarnixSidebarEntry.h"

#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

class VKLSidebarPlaces;
class VKLFileOperationConflictPresenter;

// Where a drop lands, as the outline proposes it: onto a group (its title row when
// `childIndex` is -1, else the gap before its child `childIndex`), onto an entry, or into a gap
// between the top-level rows (neither set; `childIndex` the row below the gap, -1 for none).
struct VKLSidebarDropTarget {
    const VKLTarnixSidebarGroup* group = nullptr;
    VKLTarnixSidebarEntryPtr entry;
    int childIndex = -1;
};

// Drag and drop on the sidebar: entries dragged inside it reorder their own group's stored
// list; folders dropped on the Bookmarks group become bookmarks; files dropped on a folder or
// volume entry are copied or moved into it, and an item its source program saves itself (X's
// direct save) is saved there. A drag with nothing to put in a folder is refused. Main thread.
class VKLSidebarDrops {
public:
    using Type = VKLTarnixSidebarEntryType;

    explicit VKLSidebarDrops(VKLSidebarPlaces& places);

    // The entries of a drag that started in this sidebar, from its start to its end.
    void setDraggingItems(std::vector<VKLTarnixSidebarEntryPtr> items);
    const std::vector<VKLTarnixSidebarEntryPtr>& draggingItems() const { return m_draggingItems; }
    // Who answers the name-conflict questions of the copies and moves; none copies nothing.
    void setController(std::weak_ptr<VKLFileOperationConflictPresenter> controller);

    // The group a drop position refers to: a group proposed with a child index of 0 or more;
    // for a gap between top-level rows, the visible group above it.
    const VKLTarnixSidebarGroup* dropGroup(const VKLSidebarDropTarget& target) const;

    // The operation a drop there would do; Qt::IgnoreAction refuses it.
    Qt::DropAction validate(const VKLDraggingInfo& info, const VKLSidebarDropTarget& target) const;
    // Carries the drop out; false when it is refused.
    bool accept(const VKLDraggingInfo& info, const VKLSidebarDropTarget& target);

    // Copies or moves the paths into the folder as one undoable task, leaving out the folder
    // itself, folders it lies in and (for a move) items already in it.
    void dropFiles(const QStringList& paths, const QString& folder, bool copy) const;

private:
    bool isReorder() const { return !m_draggingItems.empty(); }
    static bool reorders(Type type);
    static bool canDropInto(const VKLDraggingInfo& info, const VKLTarnixSidebarEntry* entry);
    // The stored index a drop at the group's child `childIndex` means; the group's end for a
    // gap between top-level rows.
    static int storedDestination(const VKLTarnixSidebarGroup& group, const QStringList& list,
                                 std::optional<int> childIndex);
    bool reorder(const VKLSidebarDropTarget& target);
    bool addBookmarks(const VKLDraggingInfo& info, const VKLSidebarDropTarget& target);
    bool dropIntoEntry(const VKLDraggingInfo& info, const VKLTarnixSidebarEntry& entry);

    VKLSidebarPlaces& m_places;
    std::vector<VKLTarnixSidebarEntryPtr> m_draggingItems;
    std::weak_ptr<VKLFileOperationConflictPresenter> m_controller;
};
