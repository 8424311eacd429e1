#include "VKLFileEntry.h"

#include "Core/VKLByteFormatter.h"
#include "Core/VKLConf.h"
#include "Core/VKLDataCenter.h"
#include "Extension/PathString.h"
#include "Operations/VKLFileOperationChecks.h"
#include "VKLEntryMediaFacts.h"
#include "VKLEntryReload.h"
#include "VKLEntrySorter.h"
#include "VKLEntryType.h"
#include "VKLFileAttributeReader.h"
#include "VKLFolderListing.h"
#include "VKLFolderReader.h"
#include "VKLSecurityScopedCache.h"
#include "TagLookup.h"
#include "Platform/Files/FilePath.h"

#include <QCoreApplication>
#include <QSet>
#include <QUrl>
#include <algorithm>

// The media facts and their texts: each computed on first use and kept for the life of the
// entry (the outer optional says whether it was computed).
struct VKLFileEntry::MediaFacts {
    std::optional<std::optional<QSizeF>> dimensions;
    std::optional<std::optional<double>> duration;
    std::optional<std::optional<QString>> infoDimensions;
    std::optional<std::optional<QString>> infoDuration;
};

namespace {

const QString kTagPrefix = QStringLiteral("tag:");

QString localized(const char* text)
{
    return QCoreApplication::translate("VKLFileEntry", text);
}

// Media facts read the file the entry shows: a copy's source, a link's target, or itself.
QString mediaPathOf(const VKLFileEntry& entry)
{
    if (entry.sourcePath)
        return *entry.sourcePath;
    return entry.link() ? entry.link()->path() : entry.path();
}

} // namespace

QString replacingLineBreaks(const QString& text)
{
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
    auto entry = std::make_shared<VKLFileEntry>(Key(), path, platform::nameOfPath(path), hiddenVisible, sort);
    entry->m_parent = parent;
    entry->initialize(loadChildren, prepare);
    return entry;
}

VKLFileEntryPtr VKLFileEntry::makeRead(const QString& path, const QString& name, bool hiddenVisible,
                                       const VKLSortOptions& sort,
                                       const VKLFileAttributes& attributes)
{
    auto entry = std::make_shared<VKLFileEntry>(Key(), path, name, hiddenVisible, sort);
    entry->applyAttributes(attributes);
    return entry;
}

VKLFileEntry::VKLFileEntry(Key, const QString& path, const QString& name, bool hiddenVisible,
                           const VKLSortOptions& sort)
    : name(name)
    , sortColumn(sort.column)
    , sortAscend(sort.ascend)
    , sortFoldersOnTop(sort.foldersOnTop)
    , m_path(path)
    , m_hiddenVisible(hiddenVisible)
{}

VKLFileEntry::~VKLFileEntry() = default;

void VKLFileEntry::initialize(bool loadChildren, bool prepare)
{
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
    if (isUbiquitous && isPlaceholder())
        return false;
    return name.startsWith(u'.');
}

QString VKLFileEntry::localName() const
{
    if (m_localName)
        return *m_localName;
    if (isUbiquitous && isPlaceholder())
        return iCloudPlaceholderRealName(name);
    return replacingLineBreaks(name);
}

bool VKLFileEntry::isNotRoot() const
{
    return m_path != QStringLiteral("/");
}

double VKLFileEntry::displayAlpha() const
{
    if (isHidden || !isExists || sourcePath)
        return 0.5;
    if (VKLConf::markCuttingFiles().value() &&
        VKLDataCenter::shared().cuttingFiles().contains(m_path))
        return 0.5;
    return 1.0;
}

bool VKLFileEntry::isLocked() const
{
    return m_isLocked;
}

std::optional<QString> VKLFileEntry::operationError() const
{
    return checkFilesAvailable({{m_path, localName(), isLocked()}});
}

QString VKLFileEntry::urlString() const
{
    const QString folder = m_path.endsWith(u'/') ? m_path : m_path + u'/';
    return QUrl::fromLocalFile(folder).toString(QUrl::FullyEncoded);
}

QList<QColor> VKLFileEntry::tagColors() const
{
    QList<QColor> dots;
    if (!tags || tags->isEmpty())
        return dots;
    const TagLookup& lookup = TagLookup::installed();
    for (const QString& tag : *tags) {
        const std::optional<QColor> color = lookup.tagColor(tag);
        if (color && !dots.contains(*color))
            dots.append(*color);
    }
    std::reverse(dots.begin(), dots.end());
    return dots;
}

bool VKLFileEntry::isBrowsableFolder() const
{
    if (m_link)
        return m_link->isBrowsableFolder();
    return m_isFolder && !isPackage();
}

bool VKLFileEntry::isPackage() const
{
    if (m_link)
        return m_link->isPackage();
    return isKnownPackage();
}

bool VKLFileEntry::isExpandable() const
{
    if (!isEffectiveFolder() || isKnownPackage() || sourcePath)
        return false;
    const VKLFileEntryPtr owner = parent();
    return !owner || !owner->m_path.startsWith(kTagPrefix);
}

bool VKLFileEntry::isKnownPackage() const
{
    if (m_link)
        return m_link->isKnownPackage();
    if (!m_isFolder)
        return false;
    const auto extension = lowercasedPathExtension(name);
    return extension && VKLConf::packageExtensions().contains(*extension);
}

QMimeType VKLFileEntry::mimeType() const
{
    return VKLEntryType::ofName(name, isEffectiveFolder());
}

QString VKLFileEntry::kindText() const
{
    return VKLEntryType::kindText(mimeType());
}

bool VKLFileEntry::matchesPath(const QString& path) const
{
    if (isSamePath(m_path, path))
        return true;
    return m_link && m_link->matchesPath(path);
}

QStringList VKLFileEntry::urlsNotAmongPaths(const QStringList& urls, const QStringList& paths)
{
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
        m_childmap.insert(child->name, child);
}

void VKLFileEntry::setChildren(std::vector<VKLFileEntryPtr> children)
{
    m_children = std::move(children);
    rebuildChildMap();
}

void VKLFileEntry::insertChildren(const std::vector<VKLFileEntryPtr>& entries)
{
    m_children.insert(m_children.end(), entries.begin(), entries.end());
    sortChildren(sortColumn, sortAscend, sortFoldersOnTop);
    m_preparedFolderChildren = false;
    for (const VKLFileEntryPtr& entry : entries)
        m_childmap.insert(entry->name, entry);
}

void VKLFileEntry::removeChildAt(qsizetype index)
{
    if (index < 0 || index >= qsizetype(m_children.size()))
        return;
    const VKLFileEntryPtr child = m_children[size_t(index)];
    m_children.erase(m_children.begin() + index);
    m_childmap.remove(child->name);
    if (m_preparedFolderChildren && child->isBrowsableFolder()) {
        const auto found = std::find(m_folderChildren.begin(), m_folderChildren.end(), child);
        if (found != m_folderChildren.end())
            m_folderChildren.erase(found);
    }
}

const std::vector<VKLFileEntryPtr>& VKLFileEntry::folderChildren()
{
    if (!m_preparedFolderChildren) {
        m_preparedFolderChildren = true;
        m_folderChildren.clear();
        for (const VKLFileEntryPtr& child : m_children) {
            if (child->isBrowsableFolder())
                m_folderChildren.push_back(child);
        }
    }
    return m_folderChildren;
}

bool VKLFileEntry::canLoadChildren() const
{
    if (prepareError && prepareError->code() == platform::FileErrorCode::permissionDenied)
        return false;
    // Listing needs read and search permission; write permission is asked only where
    // something is written.
    return VKLSecurityScopedCache::shared().canAccess(listingFolder(), false);
}

QStringList VKLFileEntry::listChildURLs() const
{
    return VKLFolderListing::listPaths(listingFolder(), m_hiddenVisible);
}

bool VKLFileEntry::loadChildren(bool force)
{
    if (!isEffectiveFolder())
        return true;
    if (expanded && !force)
        return true;
    if (!canLoadChildren())
        return false;
    expanded = true;
    return attachChildren(VKLFolderReader::read(listingFolder(), m_hiddenVisible, sortOptions()));
}

bool VKLFileEntry::attachChildren(VKLFolderContents contents)
{
    if (contents.error) {
        prepareError = std::move(contents.error);
        return false;
    }
    const VKLFileEntryPtr self = shared_from_this();
    for (const VKLFileEntryPtr& child : contents.entries)
        child->m_parent = self;
    setChildren(std::move(contents.entries));
    m_preparedFolderChildren = false;
    // The reader sorted them by the options the entry had when the load began.
    if (contents.sortedBy != sortOptions())
        sortChildren(sortColumn, sortAscend, sortFoldersOnTop);
    return true;
}

void VKLFileEntry::reload()
{
    VKLEntryReload::run(*this);
}

void VKLFileEntry::showHiddenChildren()
{
    m_hiddenVisible = true;
    if (!isEffectiveFolder() || !expanded)
        return;
    QStringList known;
    known.reserve(qsizetype(m_children.size()));
    for (const VKLFileEntryPtr& child : m_children)
        known.append(child->m_path);
    const std::vector<VKLFileEntryPtr> current = m_children;
    for (const VKLFileEntryPtr& child : current)
        child->showHiddenChildren();
    QStringList listed;
    try {
        listed = listChildURLs();
    } catch (const platform::FileError&) {
        return;
    }
    std::vector<VKLFileEntryPtr> created;
    const VKLFileEntryPtr self = shared_from_this();
    for (const QString& path : urlsNotAmongPaths(listed, known))
        created.push_back(make(path, self, false, m_hiddenVisible, true));
    if (!created.empty())
        insertChildren(created);
}

void VKLFileEntry::hideHiddenChildren()
{
    m_hiddenVisible = false;
    std::vector<VKLFileEntryPtr> kept;
    kept.reserve(m_children.size());
    for (const VKLFileEntryPtr& child : m_children) {
        if (child->isHidden)
            continue;
        child->hideHiddenChildren();
        kept.push_back(child);
    }
    setChildren(std::move(kept));
    m_preparedFolderChildren = false;
}

void VKLFileEntry::sortChildren(VKLSpaceViewColumnId column, bool ascend, bool foldersOnTop)
{
    sortColumn = column;
    sortAscend = ascend;
    sortFoldersOnTop = foldersOnTop;
    if (m_children.empty())
        return;
    VKLEntrySorter::sort(m_children, {column, ascend, foldersOnTop});
    for (const VKLFileEntryPtr& child : m_children)
        child->sortChildren(column, ascend, foldersOnTop);
}

void VKLFileEntry::updateChildPaths()
{
    if (m_link)
        return;
    for (const VKLFileEntryPtr& child : m_children) {
        child->m_path = appendingPathComponent(m_path, child->name);
        child->updateChildPaths();
    }
    // Names did not change, so one re-index (rather than one per child) keeps the map exact.
    if (!m_children.empty())
        rebuildChildMap();
}

// --- Attributes. -------------------------------------------------------------------------------

void VKLFileEntry::refreshName()
{
    name = platform::nameOfPath(m_path);
}

bool VKLFileEntry::prepare()
{
    refreshName();
    const auto running = VKLFileAttributeReader::runningItems();
    return applyAttributes(VKLFileAttributeReader::read(m_path, m_loadedModifiedTime, running));
}

bool VKLFileEntry::applyAttributes(const VKLFileAttributes& attributes)
{
    const auto& copy = attributes.runningCopy;
    sourcePath = copy ? std::optional(copy->from) : std::nullopt;
    tags = attributes.tags;
    m_addedDate = copy ? std::optional(QDateTime::currentDateTimeUtc()) : std::nullopt;
    // Nothing is kept in a cloud here.
    isUbiquitous = false;
    isHidden = hiddenByName();
    if (attributes.guardMatched)
        return true;
    if (!attributes.exists) {
        isExists = false;
        m_loadedModifiedTime.reset();
        return false;
    }
    isExists = true;
    if (attributes.isFolder)
        m_isFolder = true;
    creationDate = attributes.statusChangeDate;
    m_accessDate = attributes.accessDate;
    m_modifiedDate = attributes.modificationDate;
    size = copy ? copy->size : attributes.size;
    if (attributes.isImmutable && !copy)
        m_isLocked = true;
    m_loadedModifiedTime = attributes.modificationTime;
    return true;
}

void VKLFileEntry::prepareExtra()
{
    if (!isUbiquitous && sourcePath)
        return;
    const std::optional<timespec> guard = isUbiquitous ? std::nullopt : m_loadedExtraModifiedTime;
    applyExtraAttributes(VKLFileAttributeReader::readExtra(m_path, guard, m_isFolder, m_isLink,
                                                           VKLFileAttributeReader::runningItems()));
}

void VKLFileEntry::applyExtraAttributes(const VKLExtraFileAttributes& extra)
{
    if (extra.skipped)
        return;
    // A failed read counts as read until the modification time changes.
    m_loadedExtraModifiedTime = m_loadedModifiedTime;
    if (!extra.described)
        return;
    if (extra.totalFileSize)
        size = *extra.totalFileSize;
    if (extra.isAlias) {
        m_isLink = true;
        if (!extra.linkTarget || !extra.linkAttributes)
            return;
        const QString& target = *extra.linkTarget;
        m_link = makeRead(target, platform::nameOfPath(target), m_hiddenVisible,
                          VKLSortOptions::fromSettings(), *extra.linkAttributes);
    }
    if (extra.localNameRead)
        m_localName = extra.localName;
    m_addedDate.reset();
    isHidden = hiddenByName();
}

// --- Media facts. ------------------------------------------------------------------------------

VKLFileEntry::MediaFacts& VKLFileEntry::mediaFacts() const
{
    if (!m_mediaFacts)
        m_mediaFacts = std::make_unique<MediaFacts>();
    return *m_mediaFacts;
}

std::optional<QSizeF> VKLFileEntry::dimensions() const
{
    auto& facts = mediaFacts();
    if (!facts.dimensions)
        facts.dimensions = VKLEntryMediaFacts::readDimensions(mediaPathOf(*this), mimeType());
    return *facts.dimensions;
}

std::optional<double> VKLFileEntry::duration() const
{
    auto& facts = mediaFacts();
    if (!facts.duration)
        facts.duration = VKLEntryMediaFacts::readDuration(mediaPathOf(*this), mimeType());
    return *facts.duration;
}

std::optional<QString> VKLFileEntry::infoDimensions() const
{
    auto& facts = mediaFacts();
    if (!facts.infoDimensions) {
        const auto size = dimensions();
        facts.infoDimensions =
            size ? std::optional(VKLEntryMediaFacts::dimensionsText(*size)) : std::nullopt;
    }
    return *facts.infoDimensions;
}

std::optional<QString> VKLFileEntry::infoDuration() const
{
    auto& facts = mediaFacts();
    if (!facts.infoDuration) {
        const auto seconds = duration();
        facts.infoDuration = seconds ? std::optional(durationText(*seconds)) : std::nullopt;
    }
    return *facts.infoDuration;
}

QString VKLFileEntry::durationText(double seconds)
{
    return VKLEntryMediaFacts::durationText(seconds);
}

std::optional<QString> VKLFileEntry::infoText() const
{
    if (sourcePath)
        return std::nullopt;
    const QMimeType type = mimeType();
    if (VKLEntryType::isArchive(type))
        return fileSizeText(size);
    if (isBrowsableFolder()) {
        const qsizetype count = m_preparedFolderChildren
                                    ? qsizetype(m_children.size())
                                    : VKLFolderListing::countItems(m_path).value_or(0);
        if (count == 1)
            return localized("1 item");
        if (count > 1)
            return localized("%1 items").arg(count);
        return localized("empty");
    }
    if (VKLEntryType::isImage(type))
        return infoDimensions();
    if (VKLEntryType::isAudiovisual(type))
        return infoDuration();
    return std::nullopt;
}
