/*
 * Builds the entries of a file tree and keeps their attributes, link targets, paths and sorted
 * children in step with the file system. Attributes come in through applyAttributes, whether
 * prepare reads them or a factory is handed them. Child lists come in through attachChildren,
 * whether loadChildren or a loader read the folder. Attributes have to come first, since they mark
 * an entry as a folder or a link. A modification-time guard tells when facts need reading again, a
 * revision number tells views to ask again, and a flag marks the cached list of subfolders stale.
 * Rarely needed fields live in a separately allocated Extras, and the getters answer "none" while
 * it is absent.
 */
#include "VKLFileEntry.h"

#include "Core/VKLConf.h"
#include "Extension/FileFacts.h"
#include "Extension/PathString.h"
#include "Platform/Desktop/ContentType.h"
#include "Platform/Files/FileName.h"
#include "Platform/Files/FilePath.h"
#include "VKLBusyCheckSources.h"
#include "VKLEntryArena.h"
#include "VKLEntryChildrenUpdate.h"
#include "VKLEntryMediaFacts.h"
#include "VKLEntryReload.h"
#include "VKLEntrySorter.h"
#include "VKLEntryType.h"
#include "VKLFileAttributeReader.h"
#include "VKLFileOperationChecks.h"
#include "VKLFolderListing.h"
#include "VKLFolderReader.h"

#include <QCoreApplication>
#include <QSet>
#include <QUrl>
#include <algorithm>

struct VKLFileEntry::Extras {
    std::weak_ptr<VKLFileEntryDelegate> delegate;
    std::optional<QString> sourcePath;
    std::optional<QString> localName;
    VKLFileEntryPtr link;
    std::optional<QDateTime> addedDate;
    std::shared_ptr<const platform::FileError> prepareError;
    // Means something only while m_preparedFolderChildren is true; otherwise it may be empty or
    // list former children.
    std::vector<VKLFileEntryPtr> folderChildren;
    // The media facts, kept once read (the outer optional says whether they were).
    std::optional<std::optional<QSizeF>> dimensions;
    std::optional<std::optional<double>> duration;
    std::optional<qsizetype> itemCount;
    QMimeType contentType; // invalid while not read
};

namespace {

const QString kTagPrefix = QStringLiteral("tag:");

// The getters for rare fields return const references, so an entry without Extras needs lasting
// empty objects to refer to.
const VKLFileEntryPtr kNoEntry;
const std::optional<QString> kNoText;
const std::shared_ptr<const platform::FileError> kNoError;

} // namespace

QString replacingLineBreaks(const QString& text)
{
    // The usual name has no line break and is handed back sharing its data, with no copy made.
    if (!text.contains(u'\n') && !text.contains(u'\r'))
        return text;
    QString result = text;
    result.replace(u'\n', u'?');
    result.replace(u'\r', u'?');
    return result;
}

// --- Making entries. ---------------------------------------------------------------------------

VKLFileEntryPtr VKLFileEntry::make(const QString& path, const VKLFileEntryPtr& parent,
                                   bool loadChildren, bool hiddenVisible, bool prepare)
{
    // A child sorts like its parent, so the settings matter only for entries without one.
    const VKLSortOptions sort = parent ? parent->sortOptions() : VKLSortOptions::fromSettings();
    // Siblings share the folder part of their paths.
    const QString* sibling =
        parent && !parent->m_children.empty() ? &parent->m_children.front()->m_pathPrefix : nullptr;
    auto entry = std::make_shared<VKLFileEntry>(Key(), path, platform::nameOfPath(path),
                                                hiddenVisible, sort, sibling);
    entry->m_parent = parent;
    // Runs after make_shared has finished because loading children calls shared_from_this and
    // weak_from_this, which work only once a shared pointer owns the entry. The parent is set
    // before it, so overridable steps already find it.
    entry->initialize(loadChildren, prepare);
    return entry;
}

VKLFileEntryPtr VKLFileEntry::makeRead(const QString& path, const QString& name, bool hiddenVisible,
                                       const VKLSortOptions& sort,
                                       const VKLFileAttributes& attributes,
                                       const QString* sharedFolder)
{
    auto entry =
        std::make_shared<VKLFileEntry>(Key(), path, name, hiddenVisible, sort, sharedFolder);
    // The result is dropped on purpose of the signature: an item that turned out missing still
    // yields an entry, with isExists false.
    entry->applyAttributes(attributes);
    return entry;
}

VKLFileEntryPtr VKLFileEntry::makeListed(const QString& folder, QString name, bool hiddenVisible,
                                         const VKLSortOptions& sort,
                                         const VKLFileAttributes& attributes, VKLEntryArena* arena,
                                         const std::weak_ptr<VKLFileEntry>& parent)
{
    // Holds references only, which is enough because the constructor copies both members before
    // this call returns.
    const InFolder in{folder, parent};
    auto entry =
        arena ? std::allocate_shared<VKLFileEntry>(arena->allocator<VKLFileEntry>(), Key(), in,
                                                   std::move(name), hiddenVisible, sort)
              : std::make_shared<VKLFileEntry>(Key(), in, std::move(name), hiddenVisible, sort);
    entry->applyAttributes(attributes);
    return entry;
}

// Leaves m_wholePath false, so path() joins the two parts: folder "/home/" and name "a.txt" give
// "/home/a.txt". The folder must therefore end in "/". Copying it into m_pathPrefix only shares
// the string's data among siblings.
VKLFileEntry::VKLFileEntry(Key, InFolder in, QString name, bool hiddenVisible,
                           const VKLSortOptions& sort)
    : name(std::move(name))
    , sortColumn(sort.column)
    , sortAscend(sort.ascend)
    , sortFoldersOnTop(sort.foldersOnTop)
    , m_pathPrefix(in.folder)
    , m_parent(in.parent)
    , m_hiddenVisible(hiddenVisible)
{}

VKLFileEntry::VKLFileEntry(Key, const QString& path, const QString& name, bool hiddenVisible,
                           const VKLSortOptions& sort, const QString* sharedFolder)
    : name(name)
    , sortColumn(sort.column)
    , sortAscend(sort.ascend)
    , sortFoldersOnTop(sort.foldersOnTop)
    , m_hiddenVisible(hiddenVisible)
{
    // setPath splits the path by the length of the name, so the name has to be initialized before
    // this call.
    setPath(path, sharedFolder);
}

VKLFileEntry::~VKLFileEntry()
{
    // Owns the mutex that monitor() released into the atomic; it is null when the entry was never
    // locked, and deleting null does nothing.
    delete m_monitor.load();
}

void VKLFileEntry::initialize(bool loadChildren, bool prepare)
{
    // Loading children implies preparing: until the attributes are read, isEffectiveFolder answers
    // false and the step below would list nothing.
    if (prepare || loadChildren)
        this->prepare();
    if (isEffectiveFolder() && loadChildren)
        this->loadChildren(false);
}

// --- Derived attributes. -----------------------------------------------------------------------

bool VKLFileEntry::isPlaceholder() const
{
    return name.startsWith(u'.') && name.endsWith(QLatin1StringView(".icloud"));
}

bool VKLFileEntry::hiddenByName() const
{
    // A placeholder starts with a dot but stands for a visible item, so the dot must not hide it.
    // applyAttributes clears isUbiquitous before asking, so there the dot or the folder's
    // ".hidden" list decides.
    if (isUbiquitous && isPlaceholder())
        return false;
    return name.startsWith(u'.') || m_listedHidden;
}

QString VKLFileEntry::localName() const
{
    if (const auto& stored = storedLocalName())
        return *stored;
    if (isUbiquitous && isPlaceholder())
        return iCloudPlaceholderRealName(name);
    return replacingLineBreaks(name);
}

bool VKLFileEntry::isNotRoot() const
{
    return path() != QStringLiteral("/");
}

bool VKLFileEntry::isLocked() const
{
    return m_isLocked;
}

std::optional<QString> VKLFileEntry::operationError() const
{
    return checkFilesAvailable({{path(), localName(), isLocked()}});
}

QString VKLFileEntry::urlString() const
{
    const QString own = path();
    // A path that already ends in "/", such as the root, is not given a second one.
    const QString folder = own.endsWith(u'/') ? own : own + u'/';
    return platform::fileUrlFromPath(folder).toString(QUrl::FullyEncoded);
}

bool VKLFileEntry::isBrowsableFolder() const
{
    if (const auto& target = link())
        return target->isBrowsableFolder();
    return m_isFolder && !isPackage();
}

bool VKLFileEntry::isPackage() const
{
    if (const auto& target = link())
        return target->isPackage();
    return isKnownPackage();
}

// An item still being produced by a copy or move, a package, and a direct child of an entry whose
// path starts with "tag:" cannot be opened in place. An entry with no living parent is judged by
// its own state alone.
bool VKLFileEntry::isExpandable() const
{
    if (!isEffectiveFolder() || isKnownPackage() || sourcePath())
        return false;
    const VKLFileEntryPtr owner = parent();
    return !owner || !owner->path().startsWith(kTagPrefix);
}

bool VKLFileEntry::isKnownPackage() const
{
    // For a link the target's name is tested, so the link's own extension plays no part.
    if (const auto& target = link())
        return target->isKnownPackage();
    // A plain file with a package extension is not a package; the folder test comes before the
    // extension test.
    if (!m_isFolder)
        return false;
    const auto extension = lowercasedPathExtension(name);
    return extension && VKLConf::packageExtensions().contains(*extension);
}

QMimeType VKLFileEntry::mimeType() const
{
    // A folder, or a link to one, ignores any stored type, which could only have come from a
    // file's first bytes.
    const bool folder = isEffectiveFolder();
    if (!folder && m_extras && m_extras->contentType.isValid())
        return m_extras->contentType;
    return VKLEntryType::ofName(name, folder);
}

bool VKLFileEntry::wantsContentType() const
{
    // Only a valid stored type ends the request. forgetContentType and forgetReadFacts make it
    // invalid again, which is how a renamed or changed file gets its bytes read anew.
    if (isEffectiveFolder() || (m_extras && m_extras->contentType.isValid()))
        return false;
    return !platform::ContentType::ofName(iCloudPlaceholderRealName(name)).decides;
}

void VKLFileEntry::setContentType(const QMimeType& type)
{
    ensureExtras().contentType = type;
    // The kind shown in a view may follow from this type, so views have to see a new revision.
    ++m_revision;
}

void VKLFileEntry::forgetContentType()
{
    if (m_extras)
        m_extras->contentType = QMimeType();
}

QString VKLFileEntry::kindText() const
{
    return VKLEntryType::kindText(mimeType());
}

bool VKLFileEntry::matchesPath(const QString& path) const
{
    if (isSamePath(this->path(), path))
        return true;
    // The link's own path is tried first, then its target's, so an entry answers to either.
    return link() && link()->matchesPath(path);
}

QStringList VKLFileEntry::urlsNotAmongPaths(const QStringList& urls, const QStringList& paths)
{
    // The set makes each lookup cheap, so long lists are not compared pair by pair. Paths must
    // match exactly, including case, and duplicates in urls stay.
    const QSet<QString> known(paths.begin(), paths.end());
    QStringList kept;
    for (const QString& url : urls) {
        if (!known.contains(url))
            kept.append(url);
    }
    return kept;
}

// --- Children. ---------------------------------------------------------------------------------

void VKLFileEntry::rebuildChildMap()
{
    m_childmap.clear();
    m_childmap.reserve(qsizetype(m_children.size()));
    for (const VKLFileEntryPtr& child : m_children)
        m_childmap.insert(child);
}

// Call it after child->name has changed: the insertion goes by the child itself, so the old key
// has to be passed in. The removal names the child too, because two children may share a name and
// the other one must stay indexed.
void VKLFileEntry::childRenamed(const QString& oldName, const VKLFileEntryPtr& child)
{
    m_childmap.remove(oldName, child.get());
    m_childmap.insert(child);
}

// Does not touch m_preparedFolderChildren. Code that swaps the children has to clear that flag
// itself, as attachChildren does, or folderChildren would go on listing the former ones.
void VKLFileEntry::setChildren(std::vector<VKLFileEntryPtr> children)
{
    m_children = std::move(children);
    rebuildChildMap();
    ++m_revision;
}

void VKLFileEntry::insertChildren(const std::vector<VKLFileEntryPtr>& entries)
{
    // Children sorted by the folder's options (each child carries the options it was sorted
    // by) take the new ones merged in, not the folder sorted again.
    if (m_children.empty() || m_children.front()->sortOptions() == sortOptions()) {
        // Gives each new entry, and whatever is loaded below it, the folder's options. That also
        // keeps the test above true for the next insertion, which looks at the first child only.
        for (const VKLFileEntryPtr& entry : entries)
            entry->sortChildren(sortColumn, sortAscend, sortFoldersOnTop);
        VKLEntrySorter::merge(m_children, entries, sortOptions());
    } else {
        m_children.insert(m_children.end(), entries.begin(), entries.end());
        // Sorting through sortChildren also stores the options in every child, so a later
        // insertion can merge again.
        sortChildren(sortColumn, sortAscend, sortFoldersOnTop);
    }
    // The new entries may include folders, so the cached list is built again when next asked for.
    m_preparedFolderChildren = false;
    for (const VKLFileEntryPtr& entry : entries)
        m_childmap.insert(entry);
    ++m_revision;
}

void VKLFileEntry::removeChildAt(qsizetype index)
{
    // An index outside the list is ignored and leaves the revision alone.
    if (index < 0 || index >= qsizetype(m_children.size()))
        return;
    // A copy of the pointer, not a reference: it keeps the child alive after the erase, for the
    // index and cache updates that follow.
    const VKLFileEntryPtr child = m_children[size_t(index)];
    m_children.erase(m_children.begin() + index);
    m_childmap.remove(child->name, child.get());
    ++m_revision;
    // A cache already built is patched rather than thrown away. One not yet built needs nothing,
    // since it will be filled from the children that remain.
    if (m_preparedFolderChildren && child->isBrowsableFolder()) {
        auto& cache = folderChildrenCache();
        const auto found = std::find(cache.begin(), cache.end(), child);
        if (found != cache.end())
            cache.erase(found);
    }
}

const std::vector<VKLFileEntryPtr>& VKLFileEntry::folderChildren()
{
    // The reference returned points into Extras, so a later removal or rebuild changes the list
    // under a caller that still holds it. Asking creates Extras, even for an entry without
    // subfolders.
    auto& cache = folderChildrenCache();
    if (!m_preparedFolderChildren) {
        m_preparedFolderChildren = true;
        cache.clear();
        for (const VKLFileEntryPtr& child : m_children) {
            if (child->isBrowsableFolder())
                cache.push_back(child);
        }
    }
    return cache;
}

bool VKLFileEntry::canLoadChildren() const
{
    // Only a permission error blocks another attempt outright. After any other listing error the
    // access check below decides.
    const auto& error = prepareError();
    if (error && error->code() == platform::FileErrorCode::permissionDenied)
        return false;
    // Listing needs read and search permission; write permission is asked only where
    // something is written.
    return hasAccess(listingFolder(), false);
}

QStringList VKLFileEntry::listChildURLs() const
{
    return VKLFolderListing::listPaths(listingFolder(), m_hiddenVisible);
}

bool VKLFileEntry::loadChildren(bool force)
{
    // An item that is no folder has nothing to load, which counts as success.
    if (!isEffectiveFolder())
        return true;
    if (expanded && !force)
        return true;
    if (!canLoadChildren())
        return false;
    expanded = true;
    // The present options and this entry as parent go to the reader, so that attachChildren can
    // recognise the children as made for it and skip adjusting each one.
    return attachChildren(VKLFolderReader::read(listingFolder(), m_hiddenVisible, sortOptions(),
                                                nullptr, weak_from_this()));
}

bool VKLFileEntry::attachChildren(VKLFolderContents contents, VKLEntryChangeListener* listener)
{
    // On failure the children, the index and the folder cache stay as they were; only the error is
    // recorded.
    if (contents.error) {
        setPrepareError(std::move(contents.error));
        return false;
    }
    const VKLFileEntryPtr self = shared_from_this();
    const VKLSortOptions sort = sortOptions();
    // Children made for this entry with its options as they still are need nothing more: a
    // pass over a hundred thousand of them would find each out of the processor's caches.
    const bool madeForThis = !contents.parent.owner_before(self) &&
                             !self.owner_before(contents.parent) && contents.sortedBy == sort;
    // Two owners are the same when neither orders before the other, which needs no locking of the
    // weak parent. If the user changed the sort while a worker was reading, the options differ:
    // each child takes the new ones here and the list is sorted again below. insertChildren relies
    // on children carrying the options they were sorted by.
    if (!madeForThis) {
        for (const VKLFileEntryPtr& child : contents.entries) {
            child->m_parent = self;
            child->sortColumn = sort.column;
            child->sortAscend = sort.ascend;
            child->sortFoldersOnTop = sort.foldersOnTop;
        }
    }
    // The reader sorted them by the options the entry had when the load began.
    if (contents.sortedBy != sort)
        VKLEntrySorter::sort(contents.entries, sort);
    m_preparedFolderChildren = false;
    VKLEntryChildrenUpdate::replace(*this, std::move(contents.entries), listener, &contents.byName);
    return true;
}

void VKLFileEntry::reload()
{
    VKLEntryReload::run(*this);
}

// Sets the flag, lets the loaded children do the same for their subtrees, then lists this folder
// again and makes entries only for paths it does not have. With children "a" and "b" and a listing
// of ".x", "a", "b", only ".x" is made. Existing entry objects are kept.
void VKLFileEntry::showHiddenChildren(VKLEntryChangeListener* listener)
{
    // A folder's count counts the names shown.
    if (!std::exchange(m_hiddenVisible, true))
        contentsChanged();
    // A folder not yet loaded needs only the flag, since its later load lists with it.
    if (!isEffectiveFolder() || !expanded)
        return;
    QStringList known;
    known.reserve(qsizetype(m_children.size()));
    for (const VKLFileEntryPtr& child : m_children)
        known.append(child->path());
    // Loops over a copy, so a change to m_children while the children report to the listener
    // cannot invalidate the loop.
    const std::vector<VKLFileEntryPtr> current = m_children;
    for (const VKLFileEntryPtr& child : current)
        child->showHiddenChildren(listener);
    QStringList listed;
    try {
        listed = listChildURLs();
    } catch (const platform::FileError&) {
        // A folder that cannot be listed keeps its present children; the flag stays set for the
        // next listing.
        return;
    }
    std::vector<VKLFileEntryPtr> created;
    const VKLFileEntryPtr self = shared_from_this();
    // Each new entry reads its attributes at once, because the sort below may need them, but its
    // own children are not loaded.
    for (const QString& path : urlsNotAmongPaths(listed, known))
        created.push_back(make(path, self, false, m_hiddenVisible, true));
    if (created.empty())
        return;
    if (!listener) {
        insertChildren(created);
        return;
    }
    // As insertChildren, told row by row: the new ones sorted in among the others.
    std::vector<VKLFileEntryPtr> children = m_children;
    // The full list is built aside and m_children is left alone, so the replacement can still
    // compare old with new and report the rows.
    children.insert(children.end(), created.begin(), created.end());
    VKLEntrySorter::sort(children, sortOptions());
    for (const VKLFileEntryPtr& child : created)
        child->sortChildren(sortColumn, sortAscend, sortFoldersOnTop);
    m_preparedFolderChildren = false;
    VKLEntryChildrenUpdate::replace(*this, std::move(children), listener);
}

// Works from the isHidden flags already held and reads nothing from disk. A hidden child leaves
// with its whole subtree, so only the kept children are visited further down.
void VKLFileEntry::hideHiddenChildren(VKLEntryChangeListener* listener)
{
    if (std::exchange(m_hiddenVisible, false))
        contentsChanged();
    std::vector<VKLFileEntryPtr> kept;
    kept.reserve(m_children.size());
    for (const VKLFileEntryPtr& child : m_children) {
        if (child->isHidden)
            continue;
        child->hideHiddenChildren(listener);
        kept.push_back(child);
    }
    m_preparedFolderChildren = false;
    VKLEntryChildrenUpdate::replace(*this, std::move(kept), listener);
}

void VKLFileEntry::sortChildren(VKLSpaceViewColumnId column, bool ascend, bool foldersOnTop)
{
    // The options are stored before the empty check, so a folder without loaded children still
    // uses them when it loads later.
    sortColumn = column;
    sortAscend = ascend;
    sortFoldersOnTop = foldersOnTop;
    if (m_children.empty())
        return;
    // The recursion reaches plain files too: they have nothing to sort but must carry the options
    // that insertChildren compares.
    VKLEntrySorter::sort(m_children, {column, ascend, foldersOnTop});
    for (const VKLFileEntryPtr& child : m_children)
        child->sortChildren(column, ascend, foldersOnTop);
}

void VKLFileEntry::updateChildPaths()
{
    // A link's children are listed from the target folder and carry paths there, so renaming the
    // link does not move them.
    if (link())
        return;
    const QString own = path();
    QString folder; // shared by all children
    for (const VKLFileEntryPtr& child : m_children) {
        // The first child finds `folder` empty and makes its own folder part; each later one
        // compares equal and shares it. For "/a/c" with children "x" and "y", both end up holding
        // one "/a/c/".
        child->setPath(appendingPathComponent(own, child->name), &folder);
        folder = child->m_pathPrefix;
        // Comes after the child's own path is set, because its children build theirs from it.
        child->updateChildPaths();
    }
    // Names did not change, so one re-index (rather than one per child) keeps the map exact.
    if (!m_children.empty())
        rebuildChildMap();
}

// --- Attributes. -------------------------------------------------------------------------------

void VKLFileEntry::refreshName()
{
    // The path is kept apart from the name: it is taken whole before the name changes.
    const QString full = path();
    QString newName = platform::nameOfPath(full);
    // Compared while the old name is still in place: a type read from the first bytes is kept only
    // if the name stays the same.
    if (newName != name)
        forgetContentType();
    name = std::move(newName);
    // The name has to be new by now, as setPath splits by its length. Offering the present prefix
    // avoids another copy when the folder part is unchanged.
    setPath(full, &m_pathPrefix);
}

bool VKLFileEntry::prepare()
{
    refreshName();
    const auto running = VKLBusyCheckSources::shared().runningItems();
    // The guard passed along is the modification time of the last read, or none on a first read or
    // after the item went missing, which leads to a full read.
    return applyAttributes(VKLFileAttributeReader::read(path(), loadedModifiedTime(), running));
}

// Source path, tags, added date and hidden state are set first, so they are refreshed even when
// the guard matched and the rest is skipped. Otherwise the facts of the old content are dropped
// before the new attributes go in, and the guard is stored last.
bool VKLFileEntry::applyAttributes(const VKLFileAttributes& attributes)
{
    const auto& copy = attributes.runningCopy;
    setSourcePath(copy ? std::optional(copy->from) : std::nullopt);
    tags = attributes.tagsPending ? VKLEntryTags::pending() : VKLEntryTags(attributes.tags);
    setAddedDate(copy ? std::optional(QDateTime::currentDateTimeUtc()) : std::nullopt);
    // Nothing is kept in a cloud here.
    isUbiquitous = false;
    m_listedHidden = attributes.listedHidden;
    isHidden = hiddenByName();
    if (attributes.guardMatched)
        return true;
    if (!attributes.exists) {
        isExists = false;
        // Without a guard the next prepare cannot match, so an item that comes back is read in
        // full.
        setGuard(std::nullopt);
        return false;
    }
    // A folder that changed may hold another number of items, a file other first bytes and
    // another picture.
    forgetReadFacts();
    // Needed beside forgetReadFacts, which returns early without Extras: this call raises the
    // revision in either case.
    contentsChanged();
    isExists = true;
    if (attributes.isFolder)
        m_isFolder = true;
    if (attributes.isLink)
        applyLinkFacts(attributes.link.get());
    m_creationMsecs = attributes.birthMsecs.value_or(kNoDate);
    m_accessMsecs = attributes.accessMsecs.value_or(kNoDate);
    m_modifiedMsecs = attributes.modificationMsecs.value_or(kNoDate);
    // While a copy is producing the item, the size comes from the copy's record, not from the file
    // as written so far.
    size = copy ? copy->size : attributes.size;
    if (attributes.isImmutable && !copy)
        m_isLocked = true;
    // Compares with the guard held until now, so a new time also marks the extra attributes
    // unread.
    setGuard(attributes.modificationTime);
    return true;
}

void VKLFileEntry::prepareExtra()
{
    // An item still being copied or moved here gets no extra read; its facts are not settled yet.
    if (!isUbiquitous && sourcePath())
        return;
    // None until the extra attributes have been read at the present guard, so prepare finding a
    // new time makes this read happen again.
    const std::optional<timespec> guard = isUbiquitous ? std::nullopt : loadedExtraModifiedTime();
    applyExtraAttributes(VKLFileAttributeReader::readExtra(path(), guard, m_isFolder, m_isLink));
}

// Null facts mean a dangling link: it is still marked a link but has no target entry, so
// effectiveEntry falls back to the link itself.
void VKLFileEntry::applyLinkFacts(const VKLLinkFacts* facts)
{
    m_isLink = true;
    // The target's children are listed into this entry, so the target keeps only its facts;
    // it sorts like this entry rather than by the settings, which workers must not read.
    setLink(facts ? makeRead(facts->target, platform::nameOfPath(facts->target), m_hiddenVisible,
                             sortOptions(), facts->attributes)
                  : nullptr);
}

void VKLFileEntry::applyExtraAttributes(const VKLExtraFileAttributes& extra)
{
    // Skipped means nothing new was read, so the values from the earlier read stand.
    if (extra.skipped)
        return;
    // A failed read counts as read until the modification time changes.
    m_extraRead = true;
    if (!extra.described)
        return;
    if (extra.totalFileSize)
        size = *extra.totalFileSize;
    // Tells "not read" from "read, and there is none": in the second case an empty value clears a
    // name stored before.
    if (extra.localNameRead)
        setLocalName(extra.localName);
    setAddedDate(std::nullopt);
    isHidden = hiddenByName();
}

// --- Media facts. ------------------------------------------------------------------------------

std::optional<QSizeF> VKLFileEntry::dimensions() const
{
    // "Not read yet" and "read, but has none" both answer none here; mediaFactsKnown tells them
    // apart.
    return m_extras && m_extras->dimensions ? *m_extras->dimensions : std::nullopt;
}

std::optional<double> VKLFileEntry::duration() const
{
    return m_extras && m_extras->duration ? *m_extras->duration : std::nullopt;
}

bool VKLFileEntry::mediaFactsKnown() const
{
    return m_extras && m_extras->dimensions && m_extras->duration;
}

void VKLFileEntry::setMediaFacts(std::optional<QSizeF> dimensions, std::optional<double> duration)
{
    Extras& extras = ensureExtras();
    // Assigning an empty optional still fills the outer one. After setMediaFacts with two empty
    // values, mediaFactsKnown is true while dimensions and duration answer none.
    extras.dimensions = dimensions;
    extras.duration = duration;
}

std::optional<qsizetype> VKLFileEntry::itemCount() const
{
    return m_extras ? m_extras->itemCount : std::nullopt;
}

void VKLFileEntry::setItemCount(qsizetype count)
{
    ensureExtras().itemCount = count;
}

void VKLFileEntry::contentsChanged()
{
    // Only the count depends on Extras. The revision rises regardless, since a view may have
    // derived something from an entry that has none.
    if (m_extras)
        m_extras->itemCount.reset();
    ++m_revision;
}

void VKLFileEntry::forgetReadFacts()
{
    // Without Extras none of these facts was stored, so nothing changes and views need not ask
    // again.
    if (!m_extras)
        return;
    m_extras->contentType = QMimeType();
    m_extras->dimensions.reset();
    m_extras->duration.reset();
    ++m_revision;
}

std::optional<QString> VKLFileEntry::infoDimensions() const
{
    const auto size = dimensions();
    return size ? std::optional(VKLEntryMediaFacts::dimensionsText(*size)) : std::nullopt;
}

std::optional<QString> VKLFileEntry::infoDuration() const
{
    const auto seconds = duration();
    return seconds ? std::optional(durationText(*seconds)) : std::nullopt;
}

QString VKLFileEntry::durationText(double seconds)
{
    return VKLEntryMediaFacts::durationText(seconds);
}

// --- Storage. ----------------------------------------------------------------------------------

void VKLFileEntry::setPath(const QString& path, const QString* sharedFolder)
{
    // Cuts the name off the end: "/home/a.txt" with name "a.txt" leaves "/home/". The name must
    // not be longer than the path.
    const QStringView folder = QStringView(path).chopped(name.size());
    // When the path does not end in the name, as "/home/a/" with name "a", joining the parts would
    // give another path, so the prefix keeps all of it and path() adds nothing.
    m_wholePath = !path.endsWith(name) || (name.isEmpty() && path.isEmpty());
    if (m_wholePath)
        m_pathPrefix = path;
    else if (sharedFolder && *sharedFolder == folder)
        m_pathPrefix = *sharedFolder;
    else
        m_pathPrefix = folder.toString();
}

std::optional<QDateTime> VKLFileEntry::dateOf(qint64 msecs)
{
    if (msecs == kNoDate)
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC);
}

qint64 VKLFileEntry::msecsOf(const std::optional<QDateTime>& date)
{
    return date ? date->toMSecsSinceEpoch() : kNoDate;
}

std::optional<timespec> VKLFileEntry::Guard::value() const
{
    // A real nanosecond part runs from 0 to 999999999, so a negative one can mean "none". Zero
    // seconds could not, being a valid time.
    if (nanoseconds < 0)
        return std::nullopt;
    return timespec{time_t(seconds), long(nanoseconds)};
}

void VKLFileEntry::Guard::set(const std::optional<timespec>& time)
{
    seconds = time ? qint64(time->tv_sec) : 0;
    nanoseconds = time ? qint32(time->tv_nsec) : -1;
}

VKLFileEntry::Extras& VKLFileEntry::ensureExtras()
{
    if (!m_extras)
        m_extras = std::make_unique<Extras>();
    return *m_extras;
}

std::recursive_mutex& VKLFileEntry::monitor() const
{
    // Acquire pairs with the release in the exchange below, so a thread that sees the pointer also
    // sees a fully built mutex.
    if (std::recursive_mutex* made = m_monitor.load(std::memory_order_acquire))
        return *made;
    // Two threads may make one at once: the first to store it wins, the other's goes.
    auto made = std::make_unique<std::recursive_mutex>();
    std::recursive_mutex* expected = nullptr;
    // On success the atomic takes ownership and the destructor deletes the mutex. On failure
    // `expected` has been filled with the winner's pointer, which is returned, while the
    // unique_ptr frees the unused one; both threads thus lock the same mutex.
    if (m_monitor.compare_exchange_strong(expected, made.get(), std::memory_order_acq_rel))
        return *made.release();
    return *expected;
}

void VKLFileEntry::setGuard(const std::optional<timespec>& time)
{
    const std::optional<timespec> old = m_guard.value();
    // The same means both absent, or both present and equal to the nanosecond. Comparing has_value
    // first keeps either optional from being read while empty.
    const bool same = old.has_value() == time.has_value() &&
                      (!old || (old->tv_sec == time->tv_sec && old->tv_nsec == time->tv_nsec));
    // Extra attributes read at another modification time are stale.
    if (!same)
        m_extraRead = false;
    m_guard.set(time);
}

const VKLFileEntryPtr& VKLFileEntry::link() const
{
    return m_extras ? m_extras->link : kNoEntry;
}

void VKLFileEntry::setLink(VKLFileEntryPtr link)
{
    // Storing "none" where there is no Extras would change nothing, so it is not allocated for
    // that. The other setters of rare fields test the same way.
    if (link || m_extras)
        ensureExtras().link = std::move(link);
}

const std::optional<QString>& VKLFileEntry::storedLocalName() const
{
    return m_extras ? m_extras->localName : kNoText;
}

void VKLFileEntry::setLocalName(std::optional<QString> localName)
{
    if (localName || m_extras)
        ensureExtras().localName = std::move(localName);
}

std::optional<QDateTime> VKLFileEntry::addedDate() const
{
    return m_extras ? m_extras->addedDate : std::nullopt;
}

std::optional<qint64> VKLFileEntry::addedMsecs() const
{
    const auto date = addedDate();
    return date ? std::optional(date->toMSecsSinceEpoch()) : std::nullopt;
}

void VKLFileEntry::setAddedDate(std::optional<QDateTime> date)
{
    if (date || m_extras)
        ensureExtras().addedDate = std::move(date);
}

std::shared_ptr<VKLFileEntryDelegate> VKLFileEntry::delegate() const
{
    // Answers null once the delegate is gone; otherwise the returned pointer keeps it alive while
    // the caller uses it.
    return m_extras ? m_extras->delegate.lock() : nullptr;
}

void VKLFileEntry::setDelegate(std::weak_ptr<VKLFileEntryDelegate> delegate)
{
    ensureExtras().delegate = std::move(delegate);
}

const std::optional<QString>& VKLFileEntry::sourcePath() const
{
    return m_extras ? m_extras->sourcePath : kNoText;
}

void VKLFileEntry::setSourcePath(std::optional<QString> path)
{
    if (path || m_extras)
        ensureExtras().sourcePath = std::move(path);
}

const std::shared_ptr<const platform::FileError>& VKLFileEntry::prepareError() const
{
    return m_extras ? m_extras->prepareError : kNoError;
}

void VKLFileEntry::setPrepareError(std::shared_ptr<const platform::FileError> error)
{
    if (error || m_extras)
        ensureExtras().prepareError = std::move(error);
}

std::vector<VKLFileEntryPtr>& VKLFileEntry::folderChildrenCache()
{
    return ensureExtras().folderChildren;
}
