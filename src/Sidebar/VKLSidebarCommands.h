#pragma once

#include "Core/VKLSidebarListChanges.h"
#include "VKLTarnixSidebarEntry.h"
#include "Vocabulary/VKLMenuDescription.h"

#include <QString>
#include <functional>
#include <optional>

class VKLSidebarPlaces;
class VKLSidebarSettingsOpener;

// What the sidebar's commands need of the window: the active pane's start path and clearing
// it, and the bookmark-name editor, which only the widget can show.
struct VKLSidebarCommandHooks {
    std::function<std::optional<QString>()> startPath;
    std::function<void()> clearStartPath;
    std::function<void(const VKLTarnixSidebarEntryPtr&)> editDisplayName;
    VKLSidebarSettingsOpener* settings = nullptr;
};

// The sidebar's context menu and its commands. Removals only change the stored lists and emit
// their change signals; the sidebars rebuild from those. Main thread.
class VKLSidebarCommands {
public:
    using Type = VKLTarnixSidebarEntryType;

    VKLSidebarCommands(VKLSidebarPlaces& places, VKLSidebarCommandHooks hooks);

    // The menu of a row: `entry` is the row's entry (none for a group title or empty space),
    // `rowType` the kind of the row's entry or group (none below the last row).
    VKLMenuDescription menu(const VKLTarnixSidebarEntryPtr& entry,
                            std::optional<Type> rowType) const;

    // Each removes the first stored copy of the entry's url; nothing when the list lacks it.
    void removeBookmark(const VKLTarnixSidebarEntryPtr& entry) const;
    void removePinned(const VKLTarnixSidebarEntryPtr& entry) const; // home, iCloud or tag
    // Adds the volume's identifier to the ignored locations, unless it is there already.
    void removeLocation(const VKLTarnixSidebarEntryPtr& entry) const;
    // Clears the active pane's start path when it names the entry's folder; hides the group.
    void cancelStartPath(const VKLTarnixSidebarEntryPtr& entry) const;
    void getInfo(const VKLTarnixSidebarEntryPtr& entry) const;
    void showInFinder(const VKLTarnixSidebarEntryPtr& entry) const;
    void openSettings(std::optional<Type> rowType) const;

    // The inner tab of the sidebar page for a row of this kind: home 1, iCloud 2, tags 3,
    // bookmarks and locations 0; none for the start path and below the last row.
    static std::optional<int> settingsTab(std::optional<Type> rowType);
    // The stored list's change signal per kind; none for the start path.
    static VKLSidebarListChanges::Signal changeSignal(Type type);
    // Writes a group's stored list (bookmarks without repeats when `deduplicate`) and emits
    // its change signal.
    static void writeList(Type type, const QStringList& list, bool deduplicate = true);

private:
    VKLSidebarPlaces& m_places;
    VKLSidebarCommandHooks m_hooks;
};
