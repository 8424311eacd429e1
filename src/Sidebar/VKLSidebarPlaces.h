#pragma once

#include "VKLTarnixSidebarEntry.h"

#include <QHash>
#include <QIcon>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

template <class T> class VKLBackgroundAnswers;
class VKLVolume;

// A known home folder: the Home group shows only these, with their icons.
struct VKLTarnixSidebarHomeEntry {
    QString name;
    QIcon icon;
    QString iconName;
    QString path;
};

// What the sidebar lists, without a widget: the six groups filled from the settings and the
// volumes, the visible ones in order, the lists last read (which the commands and drops edit
// and write back), and the current entry, the one that holds the active pane's folder.
//
// Every change of the groups or the current entry is wrapped in the change hooks, outermost
// only, so a model resets exactly once around it. Main thread.
class VKLSidebarPlaces {
public:
    using Type = VKLTarnixSidebarEntryType;
    using EntryPtr = VKLTarnixSidebarEntryPtr;

    VKLSidebarPlaces();
    ~VKLSidebarPlaces();

    // Told before and after every change of what is shown.
    void setChangeHooks(std::function<void()> aboutToChange, std::function<void()> changed);

    // The known home folders by path: the applications folder, the XDG desktop, downloads,
    // documents, videos ("Movies"), music and pictures folders, and the home folder.
    void buildHomeEntries();
    const QHash<QString, VKLTarnixSidebarHomeEntry>& homeEntries() const { return m_homeEntries; }

    // Refills every group but the start path from the settings and the volumes.
    void rebuildEntries();
    // Refills the Locations group only.
    void rebuildLocations();
    // Shows the path (a folder or "tag:" path) as the Start Path group; none hides it.
    void setStartPath(const std::optional<QString>& path);
    // The visible groups again, the current mark carried over to the new entries by path.
    void rebuildGroups();
    // Makes the entry that holds the path most deeply the current one; none clears it.
    void highlightEntry(const std::optional<QString>& path);
    // Makes the entry current as it is (a click on it).
    void setCurrentEntry(const EntryPtr& entry);

    const std::vector<VKLTarnixSidebarGroup*>& groups() const { return m_groups; }
    VKLTarnixSidebarGroup& group(Type type) { return *m_allGroups[size_t(type)]; }
    const VKLTarnixSidebarGroup& group(Type type) const { return *m_allGroups[size_t(type)]; }
    const EntryPtr& currentEntry() const { return m_currentEntry; }

    // The stored list behind a group as last read; empty for start path and locations.
    const QStringList& storedList(Type type) const;

    // The image of a tag: its label's dot (label 0 when the tag has none); null for a label
    // the tag store draws no dot for.
    static QIcon tagDotIcon(const QString& tagName, QString* iconName = nullptr);

private:
    class ChangeScope;
    using EntryMaker = std::function<std::shared_ptr<VKLTarnixSidebarEntry>(const QString&)>;

    // Keeps the stored list and makes the group's entries from it, each knowing its position
    // there; strings `make` gives no entry for are left out.
    void fillFromList(Type type, const QStringList& stored, const EntryMaker& make);

    void rebuildBookmarks();
    void rebuildHome();
    void addRecentPlace();
    void rebuildICloud();
    void fillLocations();
    void rebuildTags();
    void updateVisibleGroups();
    EntryPtr holderOf(const QString& path) const;

    std::array<std::unique_ptr<VKLTarnixSidebarGroup>, 6> m_allGroups;
    std::vector<VKLTarnixSidebarGroup*> m_groups;
    std::array<QStringList, 6> m_lists;
    QHash<QString, VKLTarnixSidebarHomeEntry> m_homeEntries;
    EntryPtr m_currentEntry;
    std::function<void()> m_aboutToChange;
    std::function<void()> m_changed;
    int m_changeDepth = 0;
    // Which pinned cloud folders exist, checked on a worker.
    std::unique_ptr<VKLBackgroundAnswers<bool>> m_cloudFolders;
};
