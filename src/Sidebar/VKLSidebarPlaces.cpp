/*
 * Fills the sidebar's groups from the stored settings, the mounted volumes and the trash, and
 * works out which groups are visible and which entry is current. The fill steps write into the
 * fixed set of groups; rebuildGroups must then follow, as it collects the non-empty ones and finds
 * the current entry again among the new objects. The known home folders have to be built before
 * the Home group is filled. Public changes of what is shown open a ChangeScope, so nested steps
 * reach the listener as one change. Cloud folders are checked in the background, and an answer
 * triggers a smaller rebuild.
 */
#include "VKLSidebarPlaces.h"

#include "Core/VKLConf.h"
#include "Core/VKLDataCenter.h"
#include "Core/VKLVolume.h"
#include "Extension/FileFacts.h"
#include "Extension/PathString.h"
#include "Model/VKLBackgroundAnswers.h"
#include "Model/VKLEntryPointManager.h"
#include "Platform/Desktop/RecentFilesFolder.h"
#include "Platform/Files/FileName.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Runtime/StandardLocations.h"
#include "Services/VKLFileTagManager.h"
#include "VKLSidebarIcons.h"
#include "VKLTrashSidebarRow.h"

#include <QCoreApplication>
#include <QDir>
#include <QPixmap>
#include <QUrl>
#include <algorithm>

namespace {

using Type = VKLTarnixSidebarEntryType;

const QString kTagPrefix = QStringLiteral("tag:");
const QString kRecentIcon = QStringLiteral("SidebarRecents.icns");

// The text is looked up at run time under this context, so a title has to match its translation
// source exactly; otherwise it is shown as written.
QString localized(const char* text)
{
    return QCoreApplication::translate("VKLTarnixSidebarView", text);
}

// Leaves the title to the entry's constructor, which derives it from the url.
std::shared_ptr<VKLTarnixSidebarEntry> makeEntry(Type type, const QString& iconName, QIcon icon,
                                                 const QString& url)
{
    auto entry = std::make_shared<VKLTarnixSidebarEntry>(type, std::move(icon), url);
    entry->iconName = iconName;
    return entry;
}

QString folderTitle(const QString& path)
{
    return shownName(path);
}

// The iCloud Drive folder's own icon, the folder icon of other iCloud folders.
QString cloudIconName(const QString& path)
{
    return isSamePath(path, VKLConf::iCloudDrivePath()) ? QStringLiteral("SidebariCloud.icns")
                                                        : QStringLiteral("icon_sidebar_ifolder");
}

} // namespace

// Wraps a change in the hooks; only the outermost scope calls them.
class VKLSidebarPlaces::ChangeScope {
public:
    explicit ChangeScope(VKLSidebarPlaces& places)
        : m_places(places)
    {
        // The depth is raised before the hook runs. In rebuildEntries, rebuildGroups and
        // highlightEntry open scopes at depths 2 and 3, and only the step from 0 to 1 calls the
        // hook.
        if (m_places.m_changeDepth++ == 0 && m_places.m_aboutToChange)
            m_places.m_aboutToChange();
    }
    ~ChangeScope()
    {
        // Runs on early returns too, so each start is matched by an end, and the listener sees the
        // finished state.
        if (--m_places.m_changeDepth == 0 && m_places.m_changed)
            m_places.m_changed();
    }
    // A copy would lower the depth a second time.
    ChangeScope(const ChangeScope&) = delete;
    ChangeScope& operator=(const ChangeScope&) = delete;

private:
    VKLSidebarPlaces& m_places;
};

VKLSidebarPlaces::VKLSidebarPlaces()
    : m_cloudFolders(std::make_unique<VKLBackgroundAnswers<bool>>(
          [](const QString& path) {
              // Runs on a worker, so it must not touch the members of this class.
              return std::optional(platform::FileSystem::shared().itemExists(path));
          },
          [this] {
              ChangeScope scope(*this);
              rebuildICloud();
              rebuildGroups();
          }))
{
    // The position is the raw value of the kind, and group() indexes by it; this order is also the
    // display order. The null stands for iCloud, whose name is not translated.
    const char* titles[] = {"Start Path", "Bookmarks", "Home", nullptr, "Locations", "Tags"};
    for (int raw = 0; raw < 6; ++raw) {
        const QString title = titles[raw] ? localized(titles[raw]) : QStringLiteral("iCloud");
        m_allGroups[size_t(raw)] =
            std::make_unique<VKLTarnixSidebarGroup>(static_cast<Type>(raw), title);
    }
}

// Defined here because the header only declares VKLBackgroundAnswers, and the unique_ptr needs the
// full type to delete it.
VKLSidebarPlaces::~VKLSidebarPlaces() = default;

void VKLSidebarPlaces::setChangeHooks(std::function<void()> aboutToChange,
                                      std::function<void()> changed)
{
    // Empty functions are allowed and switch the notices off.
    m_aboutToChange = std::move(aboutToChange);
    m_changed = std::move(changed);
}

// Pairs the default URLs with the icons by position. It opens no change scope because the shown
// groups stay as they are until the next rebuild.
void VKLSidebarPlaces::buildHomeEntries()
{
    // In the order of the default pinned folders: desktop, downloads, documents, videos,
    // music, pictures, home, applications.
    static const char* const icons[] = {
        "SidebarDesktopFolder.icns", "SidebarDownloadsFolder.icns",   "SidebarDocumentsFolder.icns",
        "SidebarMoviesFolder.icns",  "SidebarMusicFolder.icns",       "SidebarPicturesFolder.icns",
        "SidebarHomeFolder.icns",    "SidebarApplicationsFolder.icns"};
    const QStringList urls = VKLConf::defaultPinnedHomeURLs();
    const QString home = platform::realHomeDirectory();
    m_homeEntries.clear();
    for (qsizetype index = 0; index < urls.size() && index < qsizetype(std::size(icons)); ++index) {
        const auto path = sidebarFolderPath(urls.at(index));
        // A skipped URL still uses up its position, so the later icons stay aligned.
        if (!path)
            continue;
        const QString iconName = QLatin1String(icons[index]);
        const QString name = *path == home ? VKLEntryPointManager::loginName() : folderTitle(*path);
        // A later insert replaces an earlier one with the same path: if the desktop folder is the
        // home directory itself, the home item comes later and its icon wins.
        m_homeEntries.insert(*path, {name, systemIconNamed(iconName), iconName, *path});
    }
}

void VKLSidebarPlaces::rebuildEntries()
{
    ChangeScope scope(*this);
    rebuildBookmarks();
    rebuildHome();
    rebuildICloud();
    fillLocations();
    rebuildTags();
    // Has to come last: it looks at which groups have entries and searches the new ones for the
    // current place.
    rebuildGroups();
}

void VKLSidebarPlaces::rebuildLocations()
{
    ChangeScope scope(*this);
    fillLocations();
    rebuildGroups();
}

QIcon VKLSidebarPlaces::tagDotIcon(const QString& tagName, QString* iconName)
{
    const VKLFileTagManager& tags = VKLFileTagManager::shared();
    // An unknown tag falls back to label 0. An index outside the icons gives a null icon and
    // leaves iconName untouched; label 3 gives "tag-dot:3".
    const qint64 index = tags.tagColorIndexes().value(tagName, 0);
    if (index < 0 || index >= tags.icons().size())
        return {};
    if (iconName)
        *iconName = QStringLiteral("tag-dot:") + QString::number(index);
    return QIcon(QPixmap::fromImage(tags.icons().at(index)));
}

void VKLSidebarPlaces::fillFromList(Type type, const QStringList& stored, const EntryMaker& make)
{
    // The whole list is kept, including strings that get no row, so an edit written back does not
    // lose them.
    m_lists[size_t(type)] = stored;
    auto& entries = group(type).entries;
    entries.clear();
    for (qsizetype index = 0; index < stored.size(); ++index) {
        if (auto entry = make(stored.at(index))) {
            // The position in the stored list, not the row: if the second of three strings is left
            // out, the two rows carry 0 and 2.
            entry->storedIndex = int(index);
            entries.push_back(std::move(entry));
        }
    }
}

void VKLSidebarPlaces::rebuildBookmarks()
{
    fillFromList(Type::bookmark, VKLConf::cachedFavoriteUrls().value(),
                 [](const QString& string) -> std::shared_ptr<VKLTarnixSidebarEntry> {
                     // Tags are tested first, since sidebarFolderPath gives nothing for them and
                     // they would be dropped.
                     if (string.startsWith(kTagPrefix)) {
                         QString iconName;
                         QIcon icon = tagDotIcon(string.mid(kTagPrefix.size()), &iconName);
                         return makeEntry(Type::bookmark, iconName, icon, string);
                     }
                     // Only the string is examined, not the disk, so a bookmark to a missing
                     // folder keeps its row.
                     const auto path = sidebarFolderPath(string);
                     if (!path)
                         return nullptr;
                     QString iconName = QStringLiteral("SidebarGenericFolder.icns");
                     if (path->startsWith(VKLConf::mobileDocumentsPath()))
                         iconName = cloudIconName(*path);
                     return makeEntry(Type::bookmark, iconName, sidebarImageNamed(iconName),
                                      string);
                 });
}

// The desktop's recent files, once there are any: a place of ours, in no stored list.
void VKLSidebarPlaces::addRecentPlace()
{
    const QString folder = platform::RecentFilesFolder::path();
    // Broken links count as entries through the System flag; hidden files do not count, and a
    // folder that does not exist is empty.
    if (QDir(folder).isEmpty(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
        return;
    auto entry = std::make_shared<VKLTarnixSidebarEntry>(Type::home, localized("Recent"),
                                                         sidebarImageNamed(kRecentIcon),
                                                         VKLConf::folderUrlString(folder));
    entry->iconName = kRecentIcon;
    // Added after the list is filled, so it comes last and keeps storedIndex -1.
    m_allGroups[size_t(Type::home)]->entries.push_back(std::move(entry));
}

void VKLSidebarPlaces::rebuildHome()
{
    fillFromList(Type::home, VKLConf::pinHomeUrls().value(),
                 [this](const QString& string) -> std::shared_ptr<VKLTarnixSidebarEntry> {
                     const auto path = sidebarFolderPath(string);
                     const auto known =
                         path ? m_homeEntries.constFind(*path) : m_homeEntries.constEnd();
                     // Covers both a string that names no folder and a folder outside the known
                     // ones; past this check path holds a value.
                     if (known == m_homeEntries.constEnd())
                         return nullptr;
                     auto entry = std::make_shared<VKLTarnixSidebarEntry>(
                         Type::home, folderTitle(*path), known->icon, string);
                     entry->iconName = known->iconName;
                     return entry;
                 });
    addRecentPlace();
}

void VKLSidebarPlaces::rebuildICloud()
{
    // Shown as the last check on a worker found them; this rebuild asks again.
    QStringList paths;
    fillFromList(Type::iCloud, VKLConf::pinIcloudUrls().value(),
                 [this, &paths](const QString& string) -> std::shared_ptr<VKLTarnixSidebarEntry> {
                     const auto path = sidebarFolderPath(string);
                     // Collected before the check below, so folders hidden now are asked about as
                     // well and can appear later.
                     if (path)
                         paths << *path;
                     // A folder with no answer yet is treated as absent and shows up once the
                     // worker reports it.
                     if (!path || !m_cloudFolders->answer(*path).value_or(false))
                         return nullptr;
                     const QString iconName = cloudIconName(*path);
                     auto entry = std::make_shared<VKLTarnixSidebarEntry>(
                         Type::iCloud, folderTitle(*path), sidebarImageNamed(iconName), string);
                     entry->iconName = iconName;
                     return entry;
                 });
    m_cloudFolders->refresh(paths);
}

void VKLSidebarPlaces::fillLocations()
{
    auto& entries = group(Type::location).entries;
    entries.clear();
    // Switching locations off hides the trash row too, as does a missing volume list below.
    if (!VKLConf::sidebarShowLocations().value())
        return;
    const QStringList ignored = VKLConf::sidebarIgnoreLocations().value();
    const VKLDataCenter::VolumeList volumes = VKLDataCenter::shared().fileVolumes();
    if (!volumes)
        return;
    for (const VKLVolume& volume : *volumes) {
        if (!VKLEntryPointManager::showsVolume(volume))
            continue;
        // Internal is tested first, so a read-only internal volume still gets the internal disk's
        // icon.
        const QString iconName = volume.isInternal   ? QStringLiteral("SidebarInternalDisk.icns")
                                 : volume.isReadOnly ? QStringLiteral("SidebarRemovableDisk.icns")
                                                     : QStringLiteral("SidebarExternalDisk.icns");
        auto entry = std::make_shared<VKLTarnixSidebarEntry>(
            Type::location, volume.name, systemIconNamed(iconName), volume.root);
        entry->iconName = iconName;
        entry->isEjectable = !volume.isInternal;
        entry->isReadOnly = volume.isReadOnly;
        // Ignored volumes are matched by UUID where they have one, so the choice survives a change
        // of mount point.
        if (!ignored.contains(VKLTarnixSidebarEntry::locationId(volume.root, *volumes)))
            entries.push_back(entry);
    }
    // The trash comes after the volumes and is ignored by its own url, as it belongs to no volume.
    if (auto trash = VKLTrashSidebarRow::make(); !ignored.contains(trash->url))
        entries.push_back(std::move(trash));
}

void VKLSidebarPlaces::rebuildTags()
{
    fillFromList(Type::tags, VKLConf::pinTags().value(),
                 [](const QString& string) -> std::shared_ptr<VKLTarnixSidebarEntry> {
                     // A string without the prefix gets no row but still counts in the stored
                     // positions.
                     if (!string.startsWith(kTagPrefix))
                         return nullptr;
                     QString iconName;
                     QIcon icon = tagDotIcon(string.mid(kTagPrefix.size()), &iconName);
                     return makeEntry(Type::tags, iconName, icon, string);
                 });
}

void VKLSidebarPlaces::setStartPath(const std::optional<QString>& path)
{
    ChangeScope scope(*this);
    auto& entries = group(Type::startpath).entries;
    entries.clear();
    if (path) {
        QString url = *path;
        if (!path->startsWith(kTagPrefix)) {
            // A path that is not an existing folder becomes a plain percent-encoded file URL.
            url = sidebarIsFolder(*path)
                      ? VKLConf::folderUrlString(*path)
                      : platform::fileUrlFromPath(*path).toString(QUrl::FullyEncoded);
        }
        const QString iconName = QStringLiteral("icon_sidebar_start_path");
        entries.push_back(makeEntry(Type::startpath, iconName, sidebarImageNamed(iconName), url));
    }
    // Needed even for this single entry, as the group may have just become empty or gained its
    // first entry.
    rebuildGroups();
}

void VKLSidebarPlaces::updateVisibleGroups()
{
    m_groups.clear();
    for (const auto& group : m_allGroups) {
        // The pointers stay valid because the groups are created once, in the constructor. If only
        // Bookmarks and Tags have entries, they stand at positions 0 and 1, which the model uses
        // as rows.
        if (!group->entries.empty())
            m_groups.push_back(group.get());
    }
}

void VKLSidebarPlaces::rebuildGroups()
{
    ChangeScope scope(*this);
    updateVisibleGroups();
    // The old entry is kept alive by its pointer, so its path can still be read after the refill.
    // If its place is gone, the mark moves to an outer place that holds the path, or is cleared.
    if (m_currentEntry)
        highlightEntry(m_currentEntry->path());
}

VKLSidebarPlaces::EntryPtr VKLSidebarPlaces::holderOf(const QString& path) const
{
    // The innermost place holds the folder: of the entries that hold it, the one of the longest
    // path, the first of the visible groups in their order where paths are as long. Each
    // entry's path is made once: made again for every comparison of a sort, its URL was parsed
    // some three hundred times as each pane of a start showed its first folder.
    EntryPtr holder;
    qsizetype holderLength = -1;
    for (const VKLTarnixSidebarGroup* group : m_groups) {
        for (const EntryPtr& entry : group->entries) {
            const QString entryPath = entry->path();
            // Skips the costlier path tests for entries that cannot win, and on equal length keeps
            // the earlier one. For /home/u/Music/a, the entries "/", "/home/u" and "/home/u/Music"
            // have lengths 1, 7 and 13, so the last wins.
            if (entryPath.size() <= holderLength)
                continue;
            if (isSamePath(path, entryPath) || isInDirectory(path, entryPath, true)) {
                holder = entry;
                holderLength = entryPath.size();
            }
        }
    }
    return holder;
}

void VKLSidebarPlaces::highlightEntry(const std::optional<QString>& path)
{
    ChangeScope scope(*this);
    m_currentEntry = path ? holderOf(*path) : nullptr;
}

// The choice lasts until the next rebuildGroups, which searches by path again.
void VKLSidebarPlaces::setCurrentEntry(const EntryPtr& entry)
{
    ChangeScope scope(*this);
    m_currentEntry = entry;
}

const QStringList& VKLSidebarPlaces::storedList(Type type) const
{
    return m_lists[size_t(type)];
}
