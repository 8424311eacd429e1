/*
 * Presents a tree of file entries to Qt views, keeping its own copy of the rows of each fetched
 * folder so that the rows a view knows change only between the matching begin and end signals.
 * Opening a folder goes through fetchMore(), which loads the children, and adopt(), which lists
 * them. Reports of tree changes are replayed as row steps where the counts agree; otherwise
 * syncFolder() compares the rows with the children. Indexes carry a raw entry pointer, which
 * parent(), flags() and remapPersistent() read, so an entry has to stay alive while indexes to it
 * are in use.
 */
#include "VKLSpaceListModel.h"

#include "Core/VKLByteFormatter.h"
#include "Model/VKLEntryLoader.h"
#include "Platform/Files/FileName.h"
#include "Services/Painting/VKLDateText.h"
#include "Services/VKLEntryPresentation.h"
#include "SpaceView/VKLEntryChangeRelay.h"
#include "SpaceView/VKLRowIndex.h"
#include "SpaceView/VKLRowSync.h"
#include "SpaceView/VKLSpaceRowResources.h"
#include "SpaceView/VKLSpaceRowRuns.h"
#include "Trash/VKLTrashEntry.h"

#include <QCoreApplication>
#include <QMimeData>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <optional>
#include <unordered_set>

using Entries = std::vector<VKLFileEntryPtr>;
using VKLSpaceRowRuns::identities;

// The rows of one fetched folder as the model shows them, and where each entry stands.
struct VKLSpaceListModel::Folder {
    // Held strongly: the raw pointer that is this folder's key in m_folders stays valid as long as
    // the folder is listed.
    VKLFileEntryPtr entry;
    // May differ from entry->children() for a while: the tree changes first, and the rows follow
    // once the view can be told. Holding the entries also keeps the raw pointers in their indexes
    // valid.
    Entries rows;

    // Gives -1 for an entry that is not among the rows. After any change of `rows`, changed() or
    // changedFrom() must be called, or this lookup answers from old positions.
    int rowOf(const VKLFileEntry* child) const { return positions.rowOf(rows, child); }
    // The rows from `first` on came, went or moved.
    void changedFrom(qsizetype first)
    {
        // A negative start is raised to 0 first, as the cast to size_t would turn it into a huge
        // number.
        positions.changedFrom(size_t(std::max<qsizetype>(first, 0)));
    }
    void changed() { positions.changed(); }

private:
    // Mutable because rowOf() is const while a lookup may bring the remembered positions up to
    // date.
    mutable VKLRowIndex positions;
};

namespace {

// The date a date column shows; none for other columns. Each date made asks the system's time
// zone, so each is made once.
std::optional<QDateTime> dateOf(const VKLFileEntry& entry, VKLSpaceViewColumnId column)
{
    // An entry without a modified or added date shows its creation date instead; `created` passes
    // through the tests to that same fallback. A missing deletion date is returned as missing,
    // with no fallback.
    std::optional<QDateTime> date;
    if (column == VKLSpaceViewColumnId::modified)
        date = entry.modifiedDate();
    else if (column == VKLSpaceViewColumnId::added)
        date = entry.addedDate();
    else if (column == VKLSpaceViewColumnId::dateDeleted)
        return VKLTrashEntry::deletionDate(entry);
    else if (column != VKLSpaceViewColumnId::created)
        return std::nullopt;
    return date ? date : entry.creationDate();
}

} // namespace

const std::vector<VKLSpaceViewColumnId>& VKLSpaceListModel::columnIds()
{
    // A place in this list is the model's column number, shared by index(), data() and
    // headerData(). The name has to stay first: flags() and setData() take column 0 as the one
    // that can be edited.
    static const std::vector<VKLSpaceViewColumnId> columns{
        VKLSpaceViewColumnId::name,       VKLSpaceViewColumnId::modified,
        VKLSpaceViewColumnId::size,       VKLSpaceViewColumnId::kind,
        VKLSpaceViewColumnId::added,      VKLSpaceViewColumnId::created,
        VKLSpaceViewColumnId::tags,       VKLSpaceViewColumnId::dimensions,
        VKLSpaceViewColumnId::duration,   VKLSpaceViewColumnId::originalLocation,
        VKLSpaceViewColumnId::dateDeleted};
    return columns;
}

int VKLSpaceListModel::columnOf(VKLSpaceViewColumnId column)
{
    // An id without a column here, such as lastOpened, gives -1.
    const auto& ids = columnIds();
    const auto found = std::find(ids.begin(), ids.end(), column);
    return found == ids.end() ? -1 : int(found - ids.begin());
}

VKLSpaceListModel::VKLSpaceListModel(QObject* parent)
    : QAbstractItemModel(parent)
    , m_listener(std::make_shared<VKLEntryChangeRelay>(*this))
    , m_loader(std::make_unique<VKLEntryLoader>(QStringLiteral("tarnix.list.loader")))
    , m_presentation(std::make_unique<VKLEntryPresentation>())
    , m_resources(std::make_unique<VKLSpaceRowResources>([this](const VKLFileEntry& entry,
                                                                VKLSpaceRowResources::What what) {
        // Runs when a requested image or text has arrived: the row is reported as changed for that
        // one role, so a new image does not make the view ask for the texts again.
        rowDataChanged(entry, what == VKLSpaceRowResources::What::image ? int(Qt::DecorationRole)
                                                                        : int(Qt::DisplayRole));
    }))
{
    m_resources->setFactsListener(m_listener);
    // The callback is looked up at the time of the call, so folderCountsRead may be set or
    // replaced after construction.
    m_resources->countsRead = [this] {
        if (folderCountsRead)
            folderCountsRead();
    };
}

// Defined here, where Folder and the types held by unique_ptr are complete, as their deletion
// requires.
VKLSpaceListModel::~VKLSpaceListModel() = default;

void VKLSpaceListModel::setRoot(const VKLFileEntryPtr& root)
{
    // A reset makes all indexes invalid, so the fetched levels and running fetches can be
    // forgotten without row signals. Everything up to endResetModel() happens while views hold
    // off.
    beginResetModel();
    m_folders.clear();
    m_fetching.clear();
    m_resources->clear();
    m_presentation->refresh();
    m_root = root;
    if (m_root) {
        auto folder = std::make_unique<Folder>();
        // The root counts as fetched from the start, with the children it has at this moment; it
        // never goes through fetchMore(). With a null root no folder is listed and the model is
        // empty.
        folder->entry = m_root;
        folder->rows = m_root->children();
        m_folders.emplace(m_root.get(), std::move(folder));
    }
    endResetModel();
}

VKLFileEntryPtr VKLSpaceListModel::entryAt(const QModelIndex& index) const
{
    // The row is checked against the rows as they are now, so an index kept too long gives null
    // instead of reading past the end.
    if (!index.isValid() || index.model() != this)
        return nullptr;
    const Folder* folder = folderOfIndex(index.parent());
    if (!folder || index.row() >= int(folder->rows.size()))
        return nullptr;
    return folder->rows[size_t(index.row())];
}

VKLSpaceListModel::Folder* VKLSpaceListModel::folderOf(const VKLFileEntry* entry) const
{
    // Null is never a key, so a null entry, such as a missing root, is simply not found.
    const auto found = m_folders.find(entry);
    return found == m_folders.end() ? nullptr : found->second.get();
}

VKLSpaceListModel::Folder* VKLSpaceListModel::folderOfIndex(const QModelIndex& parent) const
{
    // The invalid index stands for the root, as is usual in Qt models. Any other index names its
    // folder by the entry pointer it carries.
    if (!parent.isValid())
        return folderOf(m_root.get());
    return folderOf(static_cast<const VKLFileEntry*>(parent.internalPointer()));
}

QModelIndex VKLSpaceListModel::folderIndex(const Folder& folder) const
{
    // The counterpart of folderOfIndex(): the root's rows hang below the invalid index.
    return folder.entry == m_root ? QModelIndex() : indexOf(*folder.entry);
}

VKLSpaceListModel::Folder* VKLSpaceListModel::folderHolding(const VKLFileEntry& entry) const
{
    // The root itself is no row, so no folder holds it.
    if (&entry == m_root.get())
        return nullptr;
    const VKLFileEntryPtr parentEntry = entry.parent();
    Folder* folder = folderOf(parentEntry ? parentEntry.get() : nullptr);
    // A tag's children have parents of their own.
    return folder ? folder : folderOf(m_root.get());
}

QModelIndex VKLSpaceListModel::indexOf(const VKLFileEntry& entry, int column) const
{
    // An entry that is not shown gives an invalid index, which callers use as the test for whether
    // it is listed.
    const Folder* folder = folderHolding(entry);
    if (!folder)
        return {};
    const int row = folder->rowOf(&entry);
    if (row < 0)
        return {};
    return createIndex(row, column, folder->rows[size_t(row)].get());
}

bool VKLSpaceListModel::isFetched(const VKLFileEntry& folder) const
{
    return folderOf(&folder) != nullptr;
}

int VKLSpaceListModel::shownRowCount() const
{
    // Counts the rows of the fetched folders at every level, including those a view has collapsed
    // again, since collapsing does not drop a folder.
    int count = 0;
    for (const auto& [entry, folder] : m_folders)
        count += int(folder->rows.size());
    return count;
}

QModelIndex VKLSpaceListModel::index(int row, int column, const QModelIndex& parent) const
{
    // Children hang below column 0 alone; a parent index in another column has none. rowCount()
    // and hasChildren() keep to the same rule.
    const Folder* folder = folderOfIndex(parent);
    if (!folder || row < 0 || row >= int(folder->rows.size()) || column < 0 ||
        column >= int(columnIds().size()) || parent.column() > 0)
        return {};
    return createIndex(row, column, folder->rows[size_t(row)].get());
}

QModelIndex VKLSpaceListModel::parent(const QModelIndex& child) const
{
    if (!child.isValid())
        return {};
    // Reads the entry straight from the index, without a row lookup.
    const auto* entry = static_cast<const VKLFileEntry*>(child.internalPointer());
    const VKLFileEntryPtr folder = entry->parent();
    // A parent that is not a fetched folder means the entry was gathered from elsewhere and stands
    // at the top level, matching the fallback in folderHolding().
    if (!folder || folder == m_root || !folderOf(folder.get()))
        return {};
    return indexOf(*folder);
}

int VKLSpaceListModel::rowCount(const QModelIndex& parent) const
{
    if (parent.column() > 0)
        return 0;
    // A folder not fetched yet has no rows, even where hasChildren() says it can be opened.
    const Folder* folder = folderOfIndex(parent);
    return folder ? int(folder->rows.size()) : 0;
}

int VKLSpaceListModel::columnCount(const QModelIndex&) const
{
    return int(columnIds().size());
}

bool VKLSpaceListModel::hasChildren(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return rowCount(parent) > 0;
    if (parent.column() > 0)
        return false;
    const auto* entry = static_cast<const VKLFileEntry*>(parent.internalPointer());
    // Once fetched, the real rows decide, so an empty folder loses its disclosure mark.
    if (const Folder* folder = folderOf(entry))
        return !folder->rows.empty();
    // Before the fetch nothing is known about the contents, and a row that can be expanded is
    // taken to have children so that the view offers to open it.
    return isExpandableRow(*entry);
}

bool VKLSpaceListModel::canFetchMore(const QModelIndex& parent) const
{
    if (!parent.isValid() || parent.column() > 0)
        return false;
    const auto* entry = static_cast<const VKLFileEntry*>(parent.internalPointer());
    // False for a folder already listed and for one whose load is still running, so repeated
    // requests from the view start one load.
    return isExpandableRow(*entry) && !folderOf(entry) && !m_fetching.contains(entry);
}

void VKLSpaceListModel::fetchMore(const QModelIndex& parent)
{
    if (!canFetchMore(parent))
        return;
    // The index carries just a raw pointer; the shared pointer needed for the load comes from the
    // folder's rows.
    const VKLFileEntryPtr entry = entryAt(parent);
    if (!entry)
        return;
    // A folder being copied into is not opened.
    if (entry->sourcePath())
        return;
    // The children are already in memory and were read without an error, so they are listed at
    // once and no load starts.
    if (entry->expanded && !entry->prepareError()) {
        adopt(entry);
        return;
    }
    // Set before the load starts, as canFetchMore() looks for this key. The answer below takes it
    // out again.
    m_fetching[entry.get()] = true;
    // The load may outlast both the row and the model, so the callback holds neither of them alive
    // and gives up when one has gone.
    std::weak_ptr<VKLFileEntry> weak = entry;
    QPointer<VKLSpaceListModel> self(this);
    m_loader->loadChildren(entry, false, [self, weak](bool loaded) {
        const VKLFileEntryPtr folder = weak.lock();
        if (!self || !folder)
            return;
        // Taken out before the result is looked at: after a failed load the folder can be fetched
        // again.
        self->m_fetching.erase(folder.get());
        if (!loaded) {
            if (self->folderDenied)
                self->folderDenied(folder);
            return;
        }
        // The folder may have left the shown rows during the load; its children are then not
        // listed.
        if (self->indexOf(*folder).isValid())
            self->adopt(folder);
    });
}

void VKLSpaceListModel::adopt(const VKLFileEntryPtr& entry)
{
    // Already listed: inserting the rows a second time would tell the view of rows that do not
    // exist.
    if (folderOf(entry.get()))
        return;
    const QModelIndex at = indexOf(*entry);
    if (!at.isValid())
        return;
    // Listed as fetched (with no rows yet) before anyone is told, so a view asking again while
    // the rows come in fetches nothing twice.
    auto made = std::make_unique<Folder>();
    made->entry = entry;
    // The folder is held by pointer, so this reference stays good even if a slot called by the
    // signals below fetches another folder.
    Folder& folder = *m_folders.emplace(entry.get(), std::move(made)).first->second;
    const Entries& children = entry->children();
    if (children.empty()) {
        // The disclosure mark goes: the folder is empty.
        Q_EMIT dataChanged(at, at);
    } else {
        // Qt takes the last row as inclusive: three children are rows 0 to 2. The rows are filled
        // in between the two calls, so that the count changes exactly when the view expects it.
        beginInsertRows(at, 0, int(children.size()) - 1);
        folder.rows = children;
        folder.changed();
        endInsertRows();
    }
    // Called after the rows are in, so the receiver can already find indexes for the children.
    if (folderFetched)
        folderFetched(entry);
}

void VKLSpaceListModel::dropFolders(const Entries& removed)
{
    // Forgets what is kept for rows that left, level by level: fetch marks, row resources and the
    // fetched folders below them. It sends no signals, so callers must have told the view about
    // the topmost rows that went.
    for (const VKLFileEntryPtr& entry : removed) {
        // A load still running for a row that went never answers (its entry is gone).
        m_fetching.erase(entry.get());
        m_resources->forget(*entry);
        const auto found = m_folders.find(entry.get());
        if (found == m_folders.end())
            continue;
        // Moved out before the folder is erased, since the erase destroys its row list while the
        // next level still has to be walked.
        const Entries rows = std::move(found->second->rows);
        m_folders.erase(found);
        dropFolders(rows);
    }
}

// --- Bringing the rows in line with the tree --------------------------------------------------

void VKLSpaceListModel::removeRun(Folder& folder, int first, int last)
{
    // Both ends are inclusive, hence the + 1 below: a run from 2 to 4 takes out three rows, from
    // begin + 2 up to but not including begin + 5.
    beginRemoveRows(folderIndex(folder), first, last);
    // Keeps the entries alive until the view has finished with the removal, as its indexes still
    // point to them.
    const Entries removed(folder.rows.begin() + first, folder.rows.begin() + last + 1);
    folder.rows.erase(folder.rows.begin() + first, folder.rows.begin() + last + 1);
    folder.changedFrom(first);
    endRemoveRows();
    // The levels below go last: while the removal is being announced, the view can still ask about
    // the rows under those that leave.
    dropFolders(removed);
}

void VKLSpaceListModel::reorder(Folder& folder, Entries order)
{
    // `order` has to hold the same entries as the rows. No row comes or goes, so selection and
    // expansion can follow their entries through remapPersistent().
    const QModelIndex at = folderIndex(folder);
    // For Qt an empty list means that the whole model is laid out anew, which fits the root, as it
    // has no index of its own.
    const QList<QPersistentModelIndex> parents =
        at.isValid() ? QList{QPersistentModelIndex(at)} : QList<QPersistentModelIndex>{};
    Q_EMIT layoutAboutToBeChanged(parents, VerticalSortHint);
    // Taken after the signal above, because views may make further persistent indexes in answer to
    // it.
    const QModelIndexList kept = persistentIndexList();
    // From here on indexOf() gives the new rows, which is why remapPersistent() has to come after
    // changed().
    folder.rows = std::move(order);
    folder.changed();
    remapPersistent(kept);
    Q_EMIT layoutChanged(parents, VerticalSortHint);
}

void VKLSpaceListModel::insertRun(Folder& folder, const Entries& wanted, int first, int last)
{
    // The run goes to the same positions it has in `wanted`, so the rows before `first` must
    // already agree. With rows A B D and wanted A B C D, the run 2 to 2 puts C before D.
    beginInsertRows(folderIndex(folder), first, last);
    folder.rows.insert(folder.rows.begin() + first, wanted.begin() + first,
                       wanted.begin() + last + 1);
    folder.changedFrom(first);
    endInsertRows();
}

void VKLSpaceListModel::replaceRows(Folder& folder, const Entries& wanted)
{
    // Exchanges the whole list in one layout change, in place of one signal pair for each run of
    // rows.
    const QModelIndex at = folderIndex(folder);
    const QList<QPersistentModelIndex> parents =
        at.isValid() ? QList{QPersistentModelIndex(at)} : QList<QPersistentModelIndex>{};
    Q_EMIT layoutAboutToBeChanged(parents);
    const QModelIndexList kept = persistentIndexList();
    // Compared by identity, not by name or path: a row stays if the very same entry is in
    // `wanted`, wherever it stands there.
    const auto keep = identities(wanted);
    Entries removed;
    for (const VKLFileEntryPtr& row : folder.rows) {
        if (!keep.contains(row.get()))
            removed.push_back(row);
    }
    folder.rows = wanted;
    folder.changed();
    // The levels below rows that left go first, so no kept index points into them.
    dropFolders(removed);
    remapPersistent(kept);
    Q_EMIT layoutChanged(parents);
}

void VKLSpaceListModel::remapPersistent(const QModelIndexList& kept)
{
    // The same entries stand in new rows: each kept index follows its entry.
    QModelIndexList from;
    QModelIndexList to;
    from.reserve(kept.size());
    to.reserve(kept.size());
    // The old index still names its entry through the raw pointer, though its row number is out of
    // date. An entry no longer shown gives an invalid index, and Qt then makes the persistent
    // index invalid.
    for (const QModelIndex& old : kept) {
        const auto* entry = static_cast<const VKLFileEntry*>(old.internalPointer());
        from.append(old);
        to.append(indexOf(*entry, old.column()));
    }
    // The two lists are matched by position, so an index without a new place is still given an
    // entry in `to`.
    changePersistentIndexList(from, to);
}

void VKLSpaceListModel::syncFolder(const VKLFileEntry& entry, bool deep)
{
    // A folder that was never fetched has no rows to correct; it takes the current children when
    // it is opened.
    Folder* folder = folderOf(&entry);
    if (!folder)
        return;
    // Most syncs find nothing changed (a reload right after the rows were taken): with a big
    // folder the comparison by identity alone would hold up the window.
    if (folder->rows != entry.children()) {
        // Connects the row comparison to this model: each step it asks for is carried out by the
        // function that sends the matching signals for this one folder.
        class Steps : public VKLRowSync {
        public:
            Steps(VKLSpaceListModel& model, Folder& folder)
                : m_model(model)
                , m_folder(folder)
            {}

        protected:
            void removeRows(int first, int last) override
            {
                m_model.removeRun(m_folder, first, last);
            }
            void reorderRows(Entries order) override
            {
                m_model.reorder(m_folder, std::move(order));
            }
            void insertRows(const Entries& wanted, int first, int last) override
            {
                m_model.insertRun(m_folder, wanted, first, last);
            }
            void replaceRows(const Entries& wanted) override
            {
                m_model.replaceRows(m_folder, wanted);
            }

        private:
            VKLSpaceListModel& m_model;
            Folder& m_folder;
        };
        // A copy, so the steps work towards one fixed list even if code reached through their
        // signals changes the tree meanwhile.
        const Entries wanted = entry.children();
        Steps steps(*this, *folder);
        steps.run(folder->rows, wanted);
    }
    if (!deep)
        return;
    // Also a copy: the signals sent while deeper levels are synced may reach code that changes
    // this folder's rows during the walk.
    const Entries rows = folder->rows;
    for (const VKLFileEntryPtr& row : rows) {
        // Goes down into fetched folders alone; the others have no rows of their own yet.
        if (folderOf(row.get()))
            syncFolder(*row, true);
    }
}

void VKLSpaceListModel::syncAll()
{
    // Refreshed before any row is reported, so that the redraw at the end already reads the new
    // settings.
    m_presentation->refresh();
    if (!m_root)
        return;
    // A re-sort of the tree (every loaded level) comes as one layout change.
    const bool reordered = std::any_of(m_folders.begin(), m_folders.end(), [](const auto& item) {
        // True if at least one folder holds the same entries in another order, as when the rows
        // are A B C and the children C A B. Sizes are compared first, which spares building the
        // sets for folders that grew or shrank.
        const Folder& folder = *item.second;
        const Entries& children = folder.entry->children();
        return children != folder.rows && children.size() == folder.rows.size() &&
               identities(children) == identities(folder.rows);
    });
    if (reordered)
        relayout([] {});
    else
        syncFolder(*m_root, true);
    // Dates, sizes and names may read otherwise now: every row is drawn again.
    for (const auto& [entry, folder] : m_folders) {
        // An empty folder has no last row; size - 1 would give row -1.
        if (folder->rows.empty())
            continue;
        // One range for each folder, because the two corners of a dataChanged range must have the
        // same parent.
        const QModelIndex at = folderIndex(*folder);
        Q_EMIT dataChanged(index(0, 0, at),
                           index(int(folder->rows.size()) - 1, columnCount() - 1, at));
    }
}

void VKLSpaceListModel::relayout(const std::function<void()>& change)
{
    // Announced before `change` runs, so that views can note their selection and expansion while
    // the rows still stand in the old order. The empty parent list covers all levels at once.
    Q_EMIT layoutAboutToBeChanged({}, VerticalSortHint);
    const QModelIndexList kept = persistentIndexList();
    change();
    bool sameEntries = true;
    for (auto& [entry, folder] : m_folders) {
        const Entries& children = folder->entry->children();
        // A folder that gained or lost entries keeps its old rows through the layout change, since
        // Qt expects additions and removals as row signals of their own.
        if (children.size() != folder->rows.size() ||
            identities(children) != identities(folder->rows)) {
            sameEntries = false;
            continue;
        }
        folder->rows = children;
        folder->changed();
    }
    // Done once, after the loop: a kept index may lie in any folder, and each of them must have
    // its new order first.
    remapPersistent(kept);
    Q_EMIT layoutChanged({}, VerticalSortHint);
    // A change that also added or removed children is brought in as rows.
    if (!sameEntries && m_root)
        syncFolder(*m_root, true);
}

void VKLSpaceListModel::refreshEntries(const Entries& entries)
{
    // A copy into a shown folder refreshes its rows one by one; the view looks each change up
    // through its rows, so the rows of one turn of the event loop go as ranges.
    for (const VKLFileEntryPtr& entry : entries) {
        // Kept weakly: an entry deleted before the queued call runs is then skipped.
        if (entry)
            m_refreshing.push_back(entry);
    }
    // One queued call serves all entries collected until it runs.
    if (m_refreshing.empty() || m_refreshQueued)
        return;
    m_refreshQueued = true;
    // Runs once control is back in the event loop. With the model as the receiver, Qt discards the
    // call if the model is destroyed first.
    QMetaObject::invokeMethod(this, &VKLSpaceListModel::sendRefreshes, Qt::QueuedConnection);
}

void VKLSpaceListModel::sendRefreshes()
{
    // Cleared before anything is sent, so that a refresh asked for by a slot during the sending
    // queues a new call.
    m_refreshQueued = false;
    std::unordered_map<const Folder*, std::vector<int>> rows;
    // The list is emptied by the exchange before the loop, and later requests start a fresh one.
    for (const std::weak_ptr<VKLFileEntry>& weak : std::exchange(m_refreshing, {})) {
        const VKLFileEntryPtr entry = weak.lock();
        const Folder* folder = entry ? folderHolding(*entry) : nullptr;
        // Entries that are not shown give -1 and are left out.
        if (const int row = folder ? folder->rowOf(entry.get()) : -1; row >= 0)
            rows[folder].push_back(row);
    }
    for (auto& [folder, numbers] : rows) {
        // Sorted so that neighbours and repeats come together: rows 9 4 3 5 4 become 3 4 4 5 9,
        // which goes out as the two ranges 3 to 5 and 9 to 9.
        std::sort(numbers.begin(), numbers.end());
        const QModelIndex at = folderIndex(*folder);
        for (size_t i = 0; i < numbers.size();) {
            size_t last = i;
            // The test with <= also takes in an equal number, so an entry refreshed twice does not
            // split its range.
            while (last + 1 < numbers.size() && numbers[last + 1] <= numbers[last] + 1)
                ++last;
            Q_EMIT dataChanged(index(numbers[i], 0, at),
                               index(numbers[last], columnCount() - 1, at));
            i = last + 1;
        }
    }
}

void VKLSpaceListModel::rowDataChanged(const VKLFileEntry& entry, int role)
{
    // An entry that is not shown is passed over, as results can arrive after its row has gone.
    const QModelIndex first = indexOf(entry, 0);
    if (!first.isValid())
        return;
    const QModelIndex last = first.siblingAtColumn(columnCount() - 1);
    // A negative role stands for a change of everything: without a role list Qt takes all roles as
    // changed.
    if (role < 0)
        Q_EMIT dataChanged(first, last);
    else
        Q_EMIT dataChanged(first, last, {role});
}

void VKLSpaceListModel::wantFacts(const VKLFileEntryPtr& entry) const
{
    // Called while a row is being drawn. The caller goes on with what is known so far, and the row
    // is drawn again when the facts come in.
    m_resources->wantFacts(entry);
}

void VKLSpaceListModel::setIconSize(double size)
{
    // An unchanged size returns early, since clearing would throw away images that still fit.
    if (size == m_iconSize)
        return;
    m_iconSize = size;
    // The images kept so far were made for the old size. No change is reported here, so the view
    // has to redraw by itself.
    m_resources->clear();
}

// --- Change reports of loads and reloads --------------------------------------------------------

void VKLSpaceListModel::childrenAboutToBeRemoved(const VKLFileEntry& parent, qsizetype first,
                                                 qsizetype last)
{
    // The rows are taken out before the tree drops the children. This needs equal counts on both
    // sides, as the reported positions would otherwise mean other rows here.
    Folder* folder = folderOf(&parent);
    if (!folder || last >= qsizetype(folder->rows.size()) || first > last ||
        folder->rows.size() != parent.children().size())
        return; // brought in by comparing when the step is done
    beginRemoveRows(folderIndex(*folder), int(first), int(last));
    const Entries removed(folder->rows.begin() + first, folder->rows.begin() + last + 1);
    folder->rows.erase(folder->rows.begin() + first, folder->rows.begin() + last + 1);
    folder->changedFrom(first);
    endRemoveRows();
    dropFolders(removed);
}

void VKLSpaceListModel::childrenRemoved(const VKLFileEntry& parent)
{
    // Equal counts mean that the rows were taken out beforehand: of 10 rows, removing 2 to 4 left
    // 7 here, and now the tree has 7 too. Otherwise the comparison catches up.
    const Folder* folder = folderOf(&parent);
    if (folder && folder->rows.size() != parent.children().size())
        syncFolder(parent);
}

void VKLSpaceListModel::childrenAboutToBeInserted(const VKLFileEntry& parent, qsizetype first,
                                                  qsizetype last)
{
    // The new children are not in the tree yet, so the range is just remembered until
    // childrenInserted(). There is a single slot, shared with moves.
    m_pending = {&parent, first, last, 0};
}

void VKLSpaceListModel::childrenInserted(const VKLFileEntry& parent)
{
    Folder* folder = folderOf(&parent);
    // Emptied even when the folder is not shown, so that a later report cannot pick up an old
    // range.
    const Pending pending = std::exchange(m_pending, {});
    if (!folder)
        return;
    const Entries& children = parent.children();
    const qsizetype count = pending.last - pending.first + 1;
    // The range is used if it belongs to this parent and accounts for the whole difference: 5 rows
    // and a range 2 to 4 need 8 children. In any other case the lists are compared.
    if (pending.parent != &parent || count <= 0 ||
        qsizetype(folder->rows.size()) + count != qsizetype(children.size()) ||
        pending.first > qsizetype(folder->rows.size())) {
        syncFolder(parent);
        return;
    }
    beginInsertRows(folderIndex(*folder), int(pending.first), int(pending.last));
    folder->rows.insert(folder->rows.begin() + pending.first, children.begin() + pending.first,
                        children.begin() + pending.last + 1);
    folder->changedFrom(pending.first);
    endInsertRows();
}

void VKLSpaceListModel::childrenAboutToBeMoved(const VKLFileEntry& parent, qsizetype first,
                                               qsizetype last, qsizetype destination)
{
    // `destination` is counted as in beginMoveRows(): the row before which the moved ones go,
    // numbered as before the move.
    m_pending = {&parent, first, last, destination};
}

void VKLSpaceListModel::childrenMoved(const VKLFileEntry& parent)
{
    Folder* folder = folderOf(&parent);
    const Pending move = std::exchange(m_pending, {});
    if (!folder)
        return;
    const QModelIndex at = folderIndex(*folder);
    const qsizetype count = qsizetype(folder->rows.size());
    // Checked when the move is done: equal counts show that no other addition or removal is still
    // to be brought in.
    const bool fits = move.parent == &parent && move.first <= move.last && move.last < count &&
                      move.destination >= 0 && move.destination <= count &&
                      count == qsizetype(parent.children().size());
    // beginMoveRows() refuses a destination within the moved rows or right after them. It has then
    // announced nothing, so the comparison can send signals of its own.
    if (!fits || !beginMoveRows(at, int(move.first), int(move.last), at, int(move.destination))) {
        syncFolder(parent);
        return;
    }
    // Moving rows 1 to 2 of A B C D E before row 4 rotates B C D into D B C and gives A D B C E.
    // Upwards, moving row 3 before row 1 gives the same list.
    auto begin = folder->rows.begin();
    if (move.destination > move.last)
        std::rotate(begin + move.first, begin + move.last + 1, begin + move.destination);
    else
        std::rotate(begin + move.destination, begin + move.first, begin + move.last + 1);
    // Rows above both the old and the new place have kept their numbers.
    folder->changedFrom(std::min(move.first, move.destination));
    endMoveRows();
}

void VKLSpaceListModel::childrenAboutToBeReordered(const VKLFileEntry&) {}

void VKLSpaceListModel::childrenReordered(const VKLFileEntry& parent)
{
    // The report carries no positions, so the new order is found by comparing.
    syncFolder(parent);
}

void VKLSpaceListModel::childrenChanged(const VKLFileEntry& parent, qsizetype first, qsizetype last)
{
    Folder* folder = folderOf(&parent);
    // With different counts the reported row numbers cannot be matched to rows here. For a folder
    // that is not shown, syncFolder() returns at once.
    if (!folder || folder->rows.size() != parent.children().size()) {
        syncFolder(parent);
        return;
    }
    if (first < 0 || last >= qsizetype(folder->rows.size()) || first > last)
        return;
    const QModelIndex at = folderIndex(*folder);
    Q_EMIT dataChanged(index(int(first), 0, at), index(int(last), columnCount() - 1, at));
}

// --- Data ---------------------------------------------------------------------------------------

QVariant VKLSpaceListModel::displayText(const VKLFileEntryPtr& entry,
                                        VKLSpaceViewColumnId column) const
{
    // Reading the clock asks the system's time zone: only the date columns need it.
    const auto today = [this] { return now ? now() : QDateTime::currentDateTime(); };
    switch (column) {
    case VKLSpaceViewColumnId::name:
        return entry->localName();
    case VKLSpaceViewColumnId::modified:
    case VKLSpaceViewColumnId::added:
    case VKLSpaceViewColumnId::created:
    case VKLSpaceViewColumnId::dateDeleted:
        return VKLDateText::text(dateOf(*entry, column), 0, today());
    case VKLSpaceViewColumnId::originalLocation:
        // An entry without a trash record has no original location, and its cell stays empty.
        if (const VKLTrashRecord* record = VKLTrashEntry::recordOfEntry(*entry))
            return VKLTrashEntry::originalLocationText(*record);
        return QString();
    case VKLSpaceViewColumnId::size:
        // A size still being read is no size of zero.
        if (VKLTrashEntry::awaitsAttributes(*entry))
            return QString();
        // For folders and entries still being copied the size is not simply at hand; the row
        // resources supply the text and have the row redrawn when it changes.
        if (entry->isEffectiveFolder() || entry->sourcePath())
            return m_resources->sizeText(entry);
        return fileSizeText(entry->size);
    case VKLSpaceViewColumnId::kind:
        // A name that does not tell the type: the first bytes are read, then the row redrawn.
        if (entry->wantsContentType())
            wantFacts(entry);
        return entry->kindText();
    case VKLSpaceViewColumnId::tags:
        // A listing leaves the tags to the rows shown: they arrive as a change of the row.
        if (entry->tags.isPending())
            wantFacts(entry);
        return entry->tags ? entry->tags->join(QLatin1Char(',')) : QString();
    case VKLSpaceViewColumnId::dimensions:
        // Asked for each time the cell is read; the text stays empty until the facts are there.
        // The same goes for the duration.
        wantFacts(entry);
        return entry->infoDimensions().value_or(QString());
    case VKLSpaceViewColumnId::duration:
        wantFacts(entry);
        return entry->infoDuration().value_or(QString());
    // Has no column in columnIds(), so data() does not get here; the case completes the switch.
    case VKLSpaceViewColumnId::lastOpened:
        break;
    }
    return {};
}

QVariant VKLSpaceListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.column() >= int(columnIds().size()))
        return {};
    // Both lookups use the current rows, so an index whose row has since gone gives an empty
    // value.
    const Folder* folder = folderOfIndex(index.parent());
    if (!folder || index.row() >= int(folder->rows.size()))
        return {};
    const VKLFileEntryPtr& entry = folder->rows[size_t(index.row())];
    const VKLSpaceViewColumnId column = columnIds()[size_t(index.column())];
    switch (role) {
    case Qt::DisplayRole:
        return displayText(entry, column);
    case Qt::EditRole:
        // The editor starts with the same name the cell shows; the other columns offer no text to
        // edit.
        return column == VKLSpaceViewColumnId::name ? QVariant(entry->localName()) : QVariant();
    case Qt::ToolTipRole:
        if (column == VKLSpaceViewColumnId::name || column == VKLSpaceViewColumnId::tags ||
            column == VKLSpaceViewColumnId::originalLocation)
            return displayText(entry, column);
        return {};
    case Qt::DecorationRole:
        if (column != VKLSpaceViewColumnId::name)
            return {};
        return m_resources->image(entry, m_iconSize);
    // The date itself rather than its text, with the same fallback to the creation date as in
    // displayText().
    case DateRole: {
        const std::optional<QDateTime> date = dateOf(*entry, column);
        return date ? QVariant(*date) : QVariant();
    }
    case AlphaRole:
        return m_presentation->displayAlpha(*entry);
    case TagColorsRole:
        // Colors are returned for what is known now; pending tags are requested here too, as the
        // tags column may be hidden and never ask.
        if (entry->tags.isPending())
            wantFacts(entry);
        return QVariant::fromValue(m_presentation->tagColors(*entry));
    case Qt::TextAlignmentRole:
        if (column == VKLSpaceViewColumnId::size)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    default:
        return {};
    }
}

QVariant VKLSpaceListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= int(columnIds().size()))
        return {};
    if (role != Qt::DisplayRole)
        return {};
    // The stored value of the id is also the source text for translation, so without a translation
    // the header shows that value.
    const QString raw = rawValue(columnIds()[size_t(section)]);
    return QCoreApplication::translate("VKLSpaceViewColumnId", raw.toUtf8().constData());
}

Qt::ItemFlags VKLSpaceListModel::flags(const QModelIndex& index) const
{
    // The empty area below the rows stands for the root folder and takes drops.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
    if (index.column() == 0)
        flags |= Qt::ItemIsEditable;
    // An index of another model may carry any pointer, so it must not be read as an entry.
    if (index.model() != this)
        return flags;
    // The entry an index was made for, as parent() reads it: the tree view asks the flags of
    // every row each time it lays out the rows, and looking the row up through its parent
    // made that walk cost more than the rows' own change.
    // A row that never opens says so, and the view asks no more of it while it lays out. Only
    // a folder opens: the rest of the entry (the expandable test is a virtual call, another
    // line of the processor's cache for each row) is read for folders alone.
    const auto* entry = static_cast<const VKLFileEntry*>(index.internalPointer());
    if (!entry->isEffectiveFolder())
        return flags | Qt::ItemNeverHasChildren;
    flags |= Qt::ItemIsDropEnabled;
    // Some folders can take a drop without being able to open in the list.
    if (!isExpandableRow(*entry))
        flags |= Qt::ItemNeverHasChildren;
    return flags;
}

bool VKLSpaceListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // The name is not changed here: the text goes to renameRequested, whose answer is returned to
    // the editor. The row shows a new name once the tree reports the change.
    if (role != Qt::EditRole || index.column() != 0 || !renameRequested)
        return false;
    const VKLFileEntryPtr entry = entryAt(index);
    return entry && renameRequested(entry, value.toString());
}

QStringList VKLSpaceListModel::mimeTypes() const
{
    // The format that setUrls() in mimeData() fills.
    return {QStringLiteral("text/uri-list")};
}

QMimeData* VKLSpaceListModel::mimeData(const QModelIndexList& indexes) const
{
    QList<QUrl> urls;
    // A selected row arrives as one index for each of its columns, so two rows across 11 columns
    // are 22 indexes but two files. Repeats are recognized by the entry.
    std::unordered_set<const void*> seen;
    for (const QModelIndex& index : indexes) {
        const VKLFileEntryPtr entry = entryAt(index);
        if (!entry || !seen.insert(entry.get()).second)
            continue;
        urls.append(platform::fileUrlFromPath(entry->path()));
    }
    // Without data Qt starts no drag.
    if (urls.isEmpty())
        return nullptr;
    // The caller takes ownership, as Qt expects of mimeData().
    auto* data = new QMimeData;
    data->setUrls(urls);
    return data;
}

Qt::DropActions VKLSpaceListModel::supportedDragActions() const
{
    // Links may be made where the files are dropped elsewhere, while drops into the list offer
    // copying and moving alone.
    return Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
}

Qt::DropActions VKLSpaceListModel::supportedDropActions() const
{
    return Qt::CopyAction | Qt::MoveAction;
}
