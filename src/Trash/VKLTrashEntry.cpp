/*
 * Shows the contents of the trashes as the children of one folder-like entry. Signals and reloads
 * are folded into one reading at a time on the trash service's pool. Its rows return to the main
 * thread, where they replace all children or are merged into them, and after a full reading the
 * items' attributes follow in batches. m_children, m_childmap, m_byPath and m_records describe the
 * same rows, so code that adds or removes a row has to keep all four in step. They are changed
 * under the monitor's lock, and the delegate is told outside it.
 */
#include "VKLTrashEntry.h"

#include "Core/VKLFileChanges.h"
#include "Extension/PathString.h"
#include "Extension/TrashLocationText.h"
#include "Model/VKLFileEntryRemovals.h"
#include "Platform/Files/FilePath.h"
#include "Platform/Runtime/Collation.h"
#include "Platform/Runtime/MainThread.h"
#include "VKLTrashService.h"

#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <algorithm>
#include <limits>

namespace {

QString tr(const char* text)
{
    // The context is given by hand because this is a free function; it has to stay the same for
    // the texts to be found in the translations.
    return QCoreApplication::translate("VKLTrashEntry", text);
}

} // namespace

const QString& VKLTrashEntry::location()
{
    static const QString path = QStringLiteral("trash:");
    return path;
}

bool VKLTrashEntry::isTrashLocation(const QString& text)
{
    return isTrashLocationText(text);
}

std::shared_ptr<VKLTrashEntry> VKLTrashEntry::make(bool hiddenVisible)
{
    auto entry = std::make_shared<VKLTrashEntry>(Key(), hiddenVisible);
    entry->initialize(false, true);
    // weak_from_this() gives an empty pointer until a shared_ptr owns the object, so the signals
    // are connected here and not in the constructor, where each later lock() would fail.
    entry->observeService();
    return entry;
}

VKLTrashEntry::VKLTrashEntry(Key key, bool hiddenVisible)
    : VKLGatheredEntry(key, location(), QString(), hiddenVisible, VKLSortOptions::fromSettings())
    , m_context(std::make_unique<QObject>())
{
    // The shown name is localName()'s: `name` stays empty, so the path is "trash:" alone.
    setPath(location());
    isExists = true;
    m_isFolder = true;
}

// Defined here, where QObject is a complete type, as the unique_ptr needs for deleting it; the
// header itself only forward declares it.
VKLTrashEntry::~VKLTrashEntry() = default;

void VKLTrashEntry::observeService()
{
    // The connections live as long as m_context, which the entry owns. A strong pointer in the
    // lambdas would close a cycle and the entry would never be freed.
    const std::weak_ptr<VKLFileEntry> weak = weak_from_this();
    QObject::connect(&VKLTrashService::shared(), &VKLTrashService::changed, m_context.get(),
                     [weak] {
                         if (const auto entry = weak.lock())
                             entry->reload();
                     });
    QObject::connect(&VKLTrashService::shared(), &VKLTrashService::itemsChanged, m_context.get(),
                     [weak](const QStringList& itemPaths) {
                         if (const auto entry =
                                 std::static_pointer_cast<VKLTrashEntry>(weak.lock()))
                             entry->itemsChanged(itemPaths);
                     });
    QObject::connect(&VKLFileChanges::shared(), &VKLFileChanges::fileMoved, m_context.get(),
                     [weak](const QString& source) {
                         if (const auto entry =
                                 std::static_pointer_cast<VKLTrashEntry>(weak.lock()))
                             entry->itemLeft(source);
                     });
}

void VKLTrashEntry::itemLeft(const QString& path)
{
    // A reading under way may have found the item still there.
    if (m_reading)
        m_departed.insert(path);
    // A path without a row has nothing to take out, but it was still noted above, since the
    // reading under way may be about to bring it as a new row.
    if (!m_byPath.contains(path))
        return;
    // Only the first path to enter the empty set posts a removal. Three moves told before it runs
    // post one call, which then takes out three rows in one go.
    const bool queued = !m_left.isEmpty();
    m_left.insert(path);
    if (queued)
        return;
    const std::weak_ptr<VKLFileEntry> weak = weak_from_this();
    platform::runOnMainThread(m_context.get(), [weak] {
        if (const auto entry = std::static_pointer_cast<VKLTrashEntry>(weak.lock()))
            entry->removeLeftItems();
    });
}

void VKLTrashEntry::removeLeftItems()
{
    // Emptying m_left here also re-arms itemLeft(): the next item to leave finds the set empty and
    // posts a new removal.
    removeRows(std::exchange(m_left, {}));
}

void VKLTrashEntry::removeRows(const QSet<QString>& paths)
{
    const VKLFileEntryPtr self = shared_from_this();
    VKLFileEntryRemoval removal{self, {}};
    std::vector<VKLFileEntryPtr> gone; // let go of after the lock
    {
        std::lock_guard lock(monitor());
        // The rows are found by identity through the index by path, then taken out in one pass
        // over the rows, however many left: a search for each would cost a big Trash the square
        // of its size, and asking every row its path makes a string per row for each batch of a
        // put back that the Trash follows.
        QSet<const VKLFileEntry*> leaving;
        leaving.reserve(paths.size());
        for (const QString& path : paths) {
            if (const auto found = m_byPath.constFind(path); found != m_byPath.cend())
                leaving.insert(found->get());
        }
        // The indexes are gathered before anything is erased, so they are positions in the old
        // order: with rows A, B, C, D and B and D leaving they are 1 and 3, not 1 and 2. The loop
        // ends as soon as each leaving child has been found.
        for (size_t index = 0;
             index < m_children.size() && removal.indexes.size() < size_t(leaving.size());
             ++index) {
            if (leaving.contains(m_children[index].get()))
                removal.indexes.insert(qsizetype(index));
        }
        if (removal.indexes.empty())
            return;
        gone.reserve(removal.indexes.size());
        std::erase_if(m_children, [&](const VKLFileEntryPtr& child) {
            if (!leaving.contains(child.get()))
                return false;
            // Items of different trashes can share a name, so the child is taken out of the map by
            // name and pointer together.
            m_childmap.remove(child->name, child.get());
            gone.push_back(child);
            return true;
        });
        m_preparedFolderChildren = false;
        for (const QString& path : paths) {
            m_byPath.remove(path);
            m_records.remove(path);
        }
    }
    VKLFileEntryRemovals removals;
    removals.entries.insert(path(), std::move(removal));
    if (const auto owner = delegate())
        owner->removedIfShowing(self, removals);
}

QString VKLTrashEntry::localName() const
{
    return tr("Trash");
}

void VKLTrashEntry::reload()
{
    // Only a wish is recorded. While a reading runs, readNext() returns at once and the flag waits
    // for its end, so several reloads during one reading cost a single further one.
    m_readAll = true;
    readNext();
}

void VKLTrashEntry::itemsChanged(const QStringList& itemPaths)
{
    // Nothing read yet and no reading under way: the first reading reads them all.
    if (!m_scanned && !m_reading)
        return;
    // As a set, it reads an item named by several signals only once in the next reading.
    for (const QString& path : itemPaths)
        m_itemsToRead.insert(path);
    readNext();
}

void VKLTrashEntry::readNext()
{
    // Both a running reading and an empty list of wishes end here. Nothing is lost in the first
    // case, because the finished reading calls this method again.
    if (m_reading || (!m_readAll && m_itemsToRead.isEmpty()))
        return;
    m_reading = true;
    const bool all = std::exchange(m_readAll, false);
    QStringList items;
    // A reading of every trash covers the single items as well, so their list is dropped. Paths
    // named from now on belong to the next reading.
    if (all)
        m_itemsToRead.clear();
    else
        items = QStringList(m_itemsToRead.begin(), m_itemsToRead.end());
    m_itemsToRead.clear();
    const std::weak_ptr<VKLFileEntry> weak = weak_from_this();
    // The roots, the sort options and the known children are taken here, on the main thread. The
    // worker gets its own implicitly shared copy of the hash, so m_byPath can go on changing
    // meanwhile; the answer may therefore be about children that have since left.
    VKLTrashService::shared().run([weak, context = QPointer<const QObject>(m_context.get()),
                                   roots = VKLTrashService::volumeRoots(), known = m_byPath,
                                   sort = sortOptions(), all, items]() mutable {
        auto rows = std::make_shared<VKLTrashRows>(
            all ? VKLTrashRows::read(roots, std::move(known), sort)
                : VKLTrashRows::readItems(items, std::move(known), sort));
        platform::runOnMainThread([weak, context, rows, all] {
            const auto entry = std::static_pointer_cast<VKLTrashEntry>(weak.lock());
            // The entry may have gone while the worker was reading; its rows are then simply
            // dropped.
            if (!context || !entry)
                return;
            // Cleared before readNext() below, which would otherwise return at once and leave the
            // waiting changes unread.
            entry->m_reading = false;
            entry->leaveOutDeparted(*rows);
            if (all)
                entry->apply(std::move(*rows));
            else
                entry->applyItems(std::move(*rows));
            // Called last, so the next reading's copy of m_byPath already includes the rows just
            // taken in.
            entry->readNext();
        });
    });
}

void VKLTrashEntry::leaveOutDeparted(VKLTrashRows& rows)
{
    // Each reading starts after the one before has been taken in: what left before it began is
    // not among the rows it found.
    const QSet<QString> departed = std::exchange(m_departed, {});
    if (departed.isEmpty())
        return;
    // Paths and made entries are paired by index, so both are closed up together and keep their
    // order. With a, b, c and b departed, c moves from 2 to 1 and both are cut to 2.
    size_t kept = 0;
    for (size_t i = 0; i < rows.paths.size(); ++i) {
        // A departed path that still has a row is let through: itemLeft() has queued its removal,
        // which takes the row out once this reading is in.
        if (departed.contains(rows.paths[i]) && !m_byPath.contains(rows.paths[i])) {
            rows.records.remove(rows.paths[i]);
            continue;
        }
        rows.paths[kept] = std::move(rows.paths[i]);
        rows.made[kept] = std::move(rows.made[i]);
        ++kept;
    }
    rows.paths.resize(kept);
    rows.made.resize(kept);
}

void VKLTrashEntry::apply(VKLTrashRows rows)
{
    const VKLFileEntryPtr self = shared_from_this();
    // Taken before m_scanned is set below: it tells the first reading, for which the delegate
    // reloads, from a later one, for which it rereads.
    const bool reread = m_scanned;
    std::vector<VKLFileEntryPtr> children;
    children.reserve(rows.paths.size());
    QHash<QString, VKLFileEntryPtr> byPath;
    byPath.reserve(qsizetype(rows.paths.size()));
    {
        std::lock_guard lock(monitor());
        for (size_t i = 0; i < rows.paths.size(); ++i) {
            const QString& path = rows.paths[i];
            VKLFileEntryPtr child = std::move(rows.made[i]);
            const VKLTrashRecord& record = rows.records[path];
            // Without a made entry the child is looked up among the present rows, so the same
            // object stays in use across readings. The item may have lost its row since the
            // reading began, so this lookup can fail too.
            if (!child) {
                child = m_byPath.value(path);
                // What the listing told alone would undo the facts a child already has; the
                // fill brings the new ones.
                if (child && record.hasItem && record.attributesRead)
                    child->applyAttributes(record.attributes);
            }
            if (!child) // not known after all: made here
                child = VKLFileEntry::makeRead(path, record.name, true, sortOptions(),
                                               record.attributes);
            child->setParent(self);
            byPath.insert(path, child);
            children.push_back(std::move(child));
        }
        m_records = std::move(rows.records);
        m_byPath = std::move(byPath);
        m_failures = std::move(rows.failures);
        m_children = std::move(children);
        m_preparedFolderChildren = false;
        m_scanned = true;
        rebuildChildMap();
        // The new records must be in place by now: a sort by original location or deletion date
        // looks up each child's record in m_records.
        sortChildren(sortColumn, sortAscend, sortFoldersOnTop);
    }
    // Started before the delegate is told, so isFilled() already answers for the new rows.
    startFill();
    const auto owner = delegate();
    if (owner && reread)
        owner->rereadIfShowing(self);
    else if (owner)
        owner->reloadIfShowing(self);
}

void VKLTrashEntry::applyItems(VKLTrashRows rows)
{
    QSet<QString> gone;
    for (const QString& path : std::as_const(rows.gone)) {
        if (m_byPath.contains(path))
            gone.insert(path);
    }
    // Done before the lock below is taken, because removeRows() takes the monitor itself and tells
    // the delegate of the removal on its own.
    if (!gone.isEmpty())
        removeRows(gone);
    if (rows.paths.empty())
        return;
    const VKLFileEntryPtr self = shared_from_this();
    std::vector<VKLFileEntryPtr> changed;
    bool added = false;
    bool moved = false;
    {
        std::lock_guard lock(monitor());
        for (size_t i = 0; i < rows.paths.size(); ++i) {
            const QString& path = rows.paths[i];
            VKLTrashRecord& record = rows.records[path];
            if (VKLFileEntryPtr child = m_byPath.value(path)) {
                // Applied without the attributesRead check that apply() makes: no fill is started
                // after a reading of single items.
                child->applyAttributes(record.attributes);
                changed.push_back(std::move(child));
            } else {
                child = rows.made[i] ? std::move(rows.made[i])
                                     : VKLFileEntry::makeRead(path, record.name, true,
                                                              sortOptions(), record.attributes);
                child->setParent(self);
                // Both lookups get the child before the push below moves it away and leaves the
                // pointer empty.
                m_byPath.insert(path, child);
                m_childmap.insert(child);
                m_children.push_back(std::move(child));
                added = true;
            }
            // The record is moved out last, after its name and attributes have been used.
            m_records.insert(path, std::move(record));
        }
        m_preparedFolderChildren = false;
        // A changed record can move its row as well (its date, its size).
        const std::vector<VKLFileEntryPtr> before =
            added ? std::vector<VKLFileEntryPtr>() : m_children;
        sortChildren(sortColumn, sortAscend, sortFoldersOnTop);
        // The rows are compared by pointer. Sorted by date, A, B, C may become B, C, A when A's
        // date changes, and the delegate has to reread; sorted by name they stay put and a refresh
        // of A is enough. An added row counts as a move without comparing.
        moved = added || before != m_children;
    }
    const auto owner = delegate();
    if (!owner)
        return;
    if (moved)
        owner->rereadIfShowing(self);
    owner->refreshIfShowing(self, changed);
}

void VKLTrashEntry::startFill()
{
    std::vector<VKLTrashAttributeFill::Item> items;
    items.reserve(m_children.size());
    for (const VKLFileEntryPtr& child : m_children) {
        // A record without its item has nothing to read.
        if (child->isExists)
            items.push_back({child->pathFolderPart(), child->name});
    }
    // Lets go of a fill still running for the previous rows. If no item is there to read, m_fill
    // stays null and isFilled() is true at once.
    m_fill.reset();
    m_fillFoundLinks = false;
    if (items.empty())
        return;
    const std::weak_ptr<VKLFileEntry> weak = weak_from_this();
    m_fill = std::make_unique<VKLTrashAttributeFill>(
        std::move(items), m_context.get(), [weak](VKLTrashAttributeFill::Batch batch, bool last) {
            if (const auto entry = std::static_pointer_cast<VKLTrashEntry>(weak.lock()))
                entry->fillIn(std::move(batch), last);
        });
}

void VKLTrashEntry::fillIn(VKLTrashAttributeFill::Batch batch, bool last)
{
    std::vector<VKLFileEntryPtr> changed;
    changed.reserve(batch.size());
    for (auto& [path, attributes] : batch) {
        const VKLFileEntryPtr child = m_byPath.value(path);
        const auto record = m_records.find(path);
        // Items can leave while the fill runs; their late facts are dropped.
        if (!child || record == m_records.end())
            continue;
        // A link's target decides whether it sorts among the folders.
        m_fillFoundLinks = m_fillFoundLinks || attributes.isLink;
        // The child takes the attributes first, because the next line moves them into the record.
        child->applyAttributes(attributes);
        record->attributes = std::move(attributes);
        record->attributesRead = true;
        changed.push_back(child);
    }
    // Reset before the delegate is told, so isFilled() is already true when the last batch reaches
    // it.
    if (last)
        m_fill.reset();
    const auto owner = delegate();
    if (owner && !changed.empty())
        owner->refreshIfShowing(shared_from_this(), changed);
    // The rows are sorted once, after the last batch, rather than jumping about with each. Sorted
    // by name with folders on top, the order stands unless the fill came upon a link.
    if (!last || !(sortsByAttributes() || (sortFoldersOnTop && m_fillFoundLinks)))
        return;
    // The order by a fact that was not read when the rows came in.
    {
        std::lock_guard lock(monitor());
        sortChildren(sortColumn, sortAscend, sortFoldersOnTop);
    }
    if (owner)
        owner->rereadIfShowing(shared_from_this());
}

bool VKLTrashEntry::sortsByAttributes() const
{
    // These three columns are known from the listing and the records alone; a sort by any other
    // has to wait for the fill.
    return sortColumn != VKLSpaceViewColumnId::name &&
           sortColumn != VKLSpaceViewColumnId::originalLocation &&
           sortColumn != VKLSpaceViewColumnId::dateDeleted;
}

bool VKLTrashEntry::awaitsAttributes(const VKLFileEntry& entry)
{
    // Every item that is there has a modification time once read; a child kept from an
    // earlier reading keeps its facts while they are read again.
    return entry.isExists && !entry.modifiedMsecs() && isTrashed(entry);
}

const VKLTrashRecord* VKLTrashEntry::recordOf(const QString& itemPath) const
{
    // The pointer leads into the hash and holds only until m_records next changes, so it is for
    // use at once and not for keeping.
    const auto found = m_records.constFind(itemPath);
    return found == m_records.constEnd() ? nullptr : &*found;
}

const VKLTrashRecord* VKLTrashEntry::recordOfEntry(const VKLFileEntry& entry)
{
    const auto parent = entry.parent();
    // Only a direct child of the Trash gets past this: an item deeper inside a trashed folder has
    // that folder as its parent and gets null.
    const auto* trash = dynamic_cast<const VKLTrashEntry*>(parent.get());
    return trash ? trash->recordOf(entry.path()) : nullptr;
}

bool VKLTrashEntry::isTrashed(const VKLFileEntry& entry)
{
    return recordOfEntry(entry) != nullptr;
}

QString VKLTrashEntry::originalLocationText(const VKLTrashRecord& record)
{
    if (!record.hasInfo)
        return tr("Unknown");
    if (!record.info.originalPath)
        return tr("Unknown (damaged record)");
    // An item from "/data/docs/a.txt" shows "/data/docs", or "/data/docs (item missing)" when only
    // its record is left.
    const QString folder = platform::parentFolder(*record.info.originalPath);
    if (!record.hasItem)
        return tr("%1 (item missing)").arg(folder);
    return folder;
}

std::optional<QDateTime> VKLTrashEntry::deletionDate(const VKLFileEntry& entry)
{
    const VKLTrashRecord* record = recordOfEntry(entry);
    // The date is empty for an entry outside the Trash, for an item without a record file and,
    // below, for a record whose date could not be read.
    if (!record || !record->hasInfo)
        return std::nullopt;
    return record->info.deletionDate;
}

void VKLTrashEntry::sortChildren(VKLSpaceViewColumnId column, bool ascend, bool foldersOnTop)
{
    if (column != VKLSpaceViewColumnId::originalLocation &&
        column != VKLSpaceViewColumnId::dateDeleted)
        return VKLGatheredEntry::sortChildren(column, ascend, foldersOnTop);
    // Kept because apply(), applyItems() and fillIn() sort again by these fields. The folders
    // setting is only remembered here: in these two columns folders and files are sorted together.
    sortColumn = column;
    sortAscend = ascend;
    sortFoldersOnTop = foldersOnTop;
    sortByRecords(column, ascend);
}

void VKLTrashEntry::sortByRecords(VKLSpaceViewColumnId column, bool ascend)
{
    // Keys once per child: a comparison by collation for every pair would cost the most.
    struct Keyed {
        std::string key;
        qint64 date = 0;
        VKLFileEntryPtr entry;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(m_children.size());
    // The pointers are moved out of m_children, which holds nulls until the last loop puts them
    // back. Nothing in between may read the children through it.
    for (VKLFileEntryPtr& child : m_children) {
        Keyed item;
        const VKLTrashRecord* record = recordOf(child->path());
        if (column == VKLSpaceViewColumnId::dateDeleted) {
            const auto date = record && record->hasInfo ? record->info.deletionDate : std::nullopt;
            // An item without a date gets the smallest value, so it comes first in ascending order
            // and last in descending order.
            item.date = date ? date->toMSecsSinceEpoch() : std::numeric_limits<qint64>::min();
        } else {
            // Items without a known original path share the key of the empty string, so they form
            // one run that is then sorted by name.
            item.key = platform::localizedStandardSortKey(
                record && record->info.originalPath ? *record->info.originalPath : QString());
        }
        item.entry = std::move(child);
        keyed.push_back(std::move(item));
    }
    const auto compare = [column](const Keyed& a, const Keyed& b) -> int {
        if (column != VKLSpaceViewColumnId::dateDeleted)
            return platform::compareCollationKeys(a.key, b.key);
        return a.date < b.date ? -1 : (a.date > b.date ? 1 : 0);
    };
    std::stable_sort(keyed.begin(), keyed.end(), [&](const Keyed& a, const Keyed& b) {
        const int order = compare(a, b);
        // The comparison is turned round for a descending sort, not negated: equal items must
        // compare false both ways, as the sort requires.
        return ascend ? order < 0 : order > 0;
    });
    // Items trashed in the same second, or from the same folder, go by name, as the name column
    // sorts them: the order the trashes were read in never shows.
    for (auto first = keyed.begin(); first != keyed.end();) {
        // Finds the run of equal keys. For dates 5, 5, 9 the first run is the two fives, which are
        // sorted by name, and the 9 stands alone and is left as it is.
        auto end = std::next(first);
        while (end != keyed.end() && compare(*first, *end) == 0)
            ++end;
        if (std::distance(first, end) > 1) {
            // The keys can be overwritten with those of the names because the run's end is already
            // known and the next run starts there, so compare() never meets a replaced key.
            for (auto it = first; it != end; ++it)
                it->key = platform::localizedStandardSortKey(it->entry->localName());
            std::stable_sort(first, end, [ascend](const Keyed& a, const Keyed& b) {
                const int order = platform::compareCollationKeys(a.key, b.key);
                return ascend ? order < 0 : order > 0;
            });
        }
        first = end;
    }
    for (size_t index = 0; index < keyed.size(); ++index)
        m_children[index] = std::move(keyed[index].entry);
}

std::vector<VKLFileEntryPtr> VKLTrashEntry::childrenForPaths(const QStringList& paths)
{
    std::vector<VKLFileEntryPtr> found;
    for (const QString& path : paths) {
        // The result follows the order of the paths and leaves out those without a row, so it can
        // be shorter than the list asked for.
        if (VKLFileEntryPtr child = m_byPath.value(path))
            found.push_back(std::move(child));
    }
    return found;
}

VKLFileEntryPtr VKLTrashEntry::findEntryForPath(const QString& path)
{
    if (VKLFileEntryPtr child = m_byPath.value(path))
        return child;
    // A folder inside a trashed folder is found below its trashed folder. Its folders are
    // looked up one by one: every finished item of a task asks for its path, and a scan of all
    // children for each would cost a big Trash the square of its size.
    for (QString folder = path, above = platform::parentFolder(path); above != folder;
         folder = above, above = platform::parentFolder(folder)) {
        // With a row for "/t/files/a", the path "/t/files/a/b/c" is tried as "/t/files/a/b", then
        // as "/t/files/a", whose child is asked for the full path. The nearest row's answer is
        // final, even a null one. The climb ends where a folder is its own parent.
        if (const VKLFileEntryPtr child = m_byPath.value(above))
            return child->findEntryForPath(path);
    }
    return nullptr;
}
