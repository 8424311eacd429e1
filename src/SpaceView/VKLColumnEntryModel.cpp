/*
 * Presents the children of one folder as the rows of a column. setFolder() and reload() reset the
 * rows, while insertEntries() and removeRowsAt() apply a known change and turn to sync() when it
 * does not fit the rows. m_rows is a separate copy of the folder's list, so each change to it can
 * be wrapped in the signals that views need. Images, sizes and facts come through m_targets, which
 * reports a changed entry back to rowChanged(). Whichever way an entry leaves the rows, m_targets
 * is told to forget it.
 */
#include "VKLColumnEntryModel.h"

#include "Core/VKLByteFormatter.h"
#include "Core/VKLConf.h"
#include "Core/VKLSharedSizes.h"
#include "Platform/Desktop/VKLPasteboardType.h"
#include "Services/VKLEntryPresentation.h"
#include "SpaceView/VKLFileProgressObserver.h"
#include "SpaceView/VKLRowSync.h"
#include "SpaceView/VKLSpaceRowResources.h"
#include "Trash/VKLTrashEntry.h"

#include <QMimeData>
#include <QUrl>
#include <algorithm>
#include <unordered_map>

VKLColumnEntryModel::VKLColumnEntryModel(QObject* parent)
    : QAbstractListModel(parent)
    , m_targets(std::make_unique<VKLSpaceRowResources>(
          [this](const VKLFileEntry& entry, VKLSpaceRowResources::What) { rowChanged(&entry); }))
    , m_presentation(std::make_unique<VKLEntryPresentation>())
{
    VKLFileProgressObserver::observe(this,
                                     [this](const QString& target) { progressArrived(target); });
}

// Defined here, where the types held by the unique pointers are complete.
VKLColumnEntryModel::~VKLColumnEntryModel() = default;

void VKLColumnEntryModel::setFolder(const VKLFileEntryPtr& folder)
{
    m_folder = folder;
    m_errorText.clear();
    resetTo(folder ? folder->children() : std::vector<VKLFileEntryPtr>{});
}

void VKLColumnEntryModel::reload()
{
    // A reset invalidates the persistent indexes, and with them a view's selection, which sync()
    // is there to keep. The error text stays, unlike in setFolder().
    resetTo(m_folder ? m_folder->children() : std::vector<VKLFileEntryPtr>{});
}

// Turns the steps of VKLRowSync into changes of the model's rows, each inside the begin and end
// calls Qt requires. Row ranges include their last row, hence the + 1 in the iterators.
class VKLColumnEntryModel::Sync : public VKLRowSync {
public:
    explicit Sync(VKLColumnEntryModel& model)
        : m_model(model)
    {}

protected:
    void removeRows(int first, int last) override
    {
        std::vector<VKLFileEntryPtr>& rows = m_model.m_rows;
        m_model.beginRemoveRows({}, first, last);
        // Done before the erase, while the rows still hold the entries and their row numbers are
        // valid.
        for (int row = first; row <= last; ++row)
            m_model.m_targets->forget(*rows[std::size_t(row)]);
        rows.erase(rows.begin() + first, rows.begin() + last + 1);
        m_model.endRemoveRows();
    }
    void reorderRows(Entries order) override { m_model.relayout(std::move(order)); }
    void insertRows(const Entries& wanted, int first, int last) override
    {
        std::vector<VKLFileEntryPtr>& rows = m_model.m_rows;
        m_model.beginInsertRows({}, first, last);
        // The same numbers index both lists, so the rows before first must already stand as they
        // do in wanted.
        rows.insert(rows.begin() + first, wanted.begin() + first, wanted.begin() + last + 1);
        m_model.endInsertRows();
    }
    // Goes through a layout change, not a reset, so the indexes of entries that stay can be
    // carried over.
    void replaceRows(const Entries& wanted) override { m_model.relayout(wanted); }

private:
    VKLColumnEntryModel& m_model;
};

void VKLColumnEntryModel::sync()
{
    // A copy, so the list stays fixed even if a slot run by the row signals changes the folder's
    // children.
    const std::vector<VKLFileEntryPtr> wanted =
        m_folder ? m_folder->children() : std::vector<VKLFileEntryPtr>{};
    Sync(*this).run(m_rows, wanted);
}

// Swaps in a new list while indexes follow their entries. When A, B, C becomes C, A, an index on
// row 0 moves to row 1, the one on row 2 moves to row 0, and the one on B becomes invalid. Entries
// are matched by pointer, so a new object for the same path counts as another entry.
void VKLColumnEntryModel::relayout(std::vector<VKLFileEntryPtr> rows)
{
    Q_EMIT layoutAboutToBeChanged({}, VerticalSortHint);
    std::unordered_map<const VKLFileEntry*, int> newRows;
    newRows.reserve(rows.size());
    for (std::size_t row = 0; row < rows.size(); ++row)
        newRows.emplace(rows[row].get(), int(row));
    for (const VKLFileEntryPtr& entry : m_rows) {
        if (!newRows.contains(entry.get()))
            m_targets->forget(*entry);
    }
    // Read only after layoutAboutToBeChanged, because views may create persistent indexes in
    // answer to that signal.
    const QModelIndexList kept = persistentIndexList();
    QModelIndexList moved;
    moved.reserve(kept.size());
    for (const QModelIndex& old : kept) {
        const auto found = newRows.find(m_rows[std::size_t(old.row())].get());
        moved.append(found == newRows.end() ? QModelIndex() : index(found->second));
    }
    // Replaced only now, since the loop above looks up the old row numbers in the old list. The
    // two index lists must pair up position by position.
    m_rows = std::move(rows);
    changePersistentIndexList(kept, moved);
    Q_EMIT layoutChanged({}, VerticalSortHint);
}

void VKLColumnEntryModel::resetTo(std::vector<VKLFileEntryPtr> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    // Cleared before endResetModel(), after which views ask for data again.
    m_targets->clear();
    endResetModel();
}

VKLFileEntryPtr VKLColumnEntryModel::entryAt(int row) const
{
    // Returns null for a row outside the list, which data(), flags() and mimeData() rely on.
    if (row < 0 || std::size_t(row) >= m_rows.size())
        return nullptr;
    return m_rows[std::size_t(row)];
}

int VKLColumnEntryModel::rowOf(const VKLFileEntry* entry) const
{
    // A linear search by pointer, giving -1 for an entry not listed. Batches should not call it
    // per entry, see refreshEntries().
    const auto found =
        std::find_if(m_rows.begin(), m_rows.end(),
                     [entry](const VKLFileEntryPtr& row) { return row.get() == entry; });
    return found == m_rows.end() ? -1 : int(found - m_rows.begin());
}

// The positions come from the folder's children, which already hold the new entries: taken in
// ascending order, each insertion lands where the children have it.
void VKLColumnEntryModel::insertEntries(const std::vector<VKLFileEntryPtr>& entries)
{
    if (!m_folder || entries.empty())
        return;
    const std::vector<VKLFileEntryPtr>& children = m_folder->children();
    std::vector<std::size_t> positions;
    for (const VKLFileEntryPtr& entry : entries) {
        const auto found = std::find(children.begin(), children.end(), entry);
        // Entries already in the rows are skipped, so a repeated notice adds nothing.
        if (found != children.end() && rowOf(entry.get()) < 0)
            positions.push_back(std::size_t(found - children.begin()));
    }
    // With rows A, C and children A, B, C, D, the positions 1 and 3 are filled in that order: B
    // makes A, B, C, and D then fits at 3. Starting with 3 would point past the end of two rows.
    std::sort(positions.begin(), positions.end());
    // The tree changed more than this insertion says (read again after lost events): the
    // rows are compared with it instead, keeping the selection and scroll.
    if (m_rows.size() + positions.size() != children.size()) {
        sync();
        return;
    }
    for (std::size_t position : positions) {
        // The insert below is only defined up to the end of the rows.
        if (position > m_rows.size()) {
            sync();
            return;
        }
        beginInsertRows({}, int(position), int(position));
        m_rows.insert(m_rows.begin() + qsizetype(position), children[position]);
        endInsertRows();
    }
}

void VKLColumnEntryModel::removeRowsAt(const std::vector<int>& rows)
{
    // Sorted downwards so that removing a run leaves the numbers still to come valid. Repeats are
    // dropped, as they would remove a second row.
    std::vector<int> sorted = rows;
    std::sort(sorted.begin(), sorted.end(), std::greater<>());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    // In this order back() is the smallest and front() the largest row. One number out of range
    // discards the whole request and compares with the folder instead.
    if (!sorted.empty() && (sorted.back() < 0 || std::size_t(sorted.front()) >= m_rows.size())) {
        sync();
        return;
    }
    // Neighbouring rows go as one run: thousands leaving a big folder one by one would move
    // every row after them each time.
    for (size_t end = 0; end < sorted.size();) {
        // Rows 3, 7, 4, 5 are sorted to 7, 5, 4, 3 and leave as the runs 7 to 7 and 3 to 5.
        const int last = sorted[end];
        int first = last;
        while (++end < sorted.size() && sorted[end] == first - 1)
            first = sorted[end];
        beginRemoveRows({}, first, last);
        for (int row = first; row <= last; ++row)
            m_targets->forget(*m_rows[std::size_t(row)]);
        m_rows.erase(m_rows.begin() + first, m_rows.begin() + last + 1);
        endRemoveRows();
    }
}

bool VKLColumnEntryModel::refreshEntry(const VKLFileEntry* entry)
{
    const int row = rowOf(entry);
    if (row < 0)
        return false;
    // Forgotten before the signal, so that a view reading the row again does not get the old image
    // or size.
    m_targets->forget(*entry);
    Q_EMIT dataChanged(index(row), index(row));
    return true;
}

std::vector<VKLFileEntryPtr>
VKLColumnEntryModel::refreshEntries(const std::vector<VKLFileEntryPtr>& entries)
{
    // Collects the entries that have a row here, so the caller can tell which ones this column
    // took.
    std::vector<VKLFileEntryPtr> listed;
    if (entries.size() == 1) {
        if (refreshEntry(entries.front().get()))
            listed.push_back(entries.front());
        return listed;
    }
    // One lookup table for the batch: a search of the rows for each entry would cost rows
    // times entries.
    std::unordered_map<const VKLFileEntry*, int> rowOfEntry;
    rowOfEntry.reserve(m_rows.size());
    for (std::size_t row = 0; row < m_rows.size(); ++row)
        rowOfEntry.emplace(m_rows[row].get(), int(row));
    std::vector<int> rows;
    for (const VKLFileEntryPtr& entry : entries) {
        const auto found = entry ? rowOfEntry.find(entry.get()) : rowOfEntry.end();
        if (found == rowOfEntry.end())
            continue;
        m_targets->forget(*entry);
        rows.push_back(found->second);
        listed.push_back(entry);
    }
    std::sort(rows.begin(), rows.end());
    for (std::size_t i = 0; i < rows.size();) {
        std::size_t last = i;
        // The <= also lets a repeated row join the run: 2, 3, 3, 4, 8 signals 2 to 4 and then 8.
        while (last + 1 < rows.size() && rows[last + 1] <= rows[last] + 1)
            ++last;
        Q_EMIT dataChanged(index(rows[i]), index(rows[last]));
        i = last + 1;
    }
    return listed;
}

void VKLColumnEntryModel::refreshAll()
{
    // Both are renewed before the signal, because views read the rows again in answer to it.
    m_targets->clear();
    m_presentation->refresh();
    if (!m_rows.empty())
        Q_EMIT dataChanged(index(0), index(int(m_rows.size()) - 1));
}

void VKLColumnEntryModel::setErrorText(const QString& text)
{
    if (text == m_errorText)
        return;
    m_errorText = text;
    Q_EMIT errorTextChanged();
}

void VKLColumnEntryModel::progressArrived(const QString& path)
{
    // Progress is reported by path, not by entry, so the rows are searched for it. A path not
    // listed here is ignored.
    for (std::size_t row = 0; row < m_rows.size(); ++row) {
        if (m_rows[row]->path() == path) {
            Q_EMIT dataChanged(index(int(row)), index(int(row)));
            return;
        }
    }
}

void VKLColumnEntryModel::rowChanged(const VKLFileEntry* entry)
{
    // Unlike refreshEntry(), nothing is forgotten: m_targets has just reported this change, and
    // dropping its result would only make data() ask again. The entry may have left the rows
    // meanwhile, which gives -1.
    const int row = rowOf(entry);
    if (row >= 0)
        Q_EMIT dataChanged(index(row), index(row));
}

int VKLColumnEntryModel::rowCount(const QModelIndex& parent) const
{
    // Rows have no children, so a valid parent counts none.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant VKLColumnEntryModel::data(const QModelIndex& index, int role) const
{
    const VKLFileEntryPtr entry = index.isValid() ? entryAt(index.row()) : nullptr;
    if (!entry)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return entry->localName();
    // Editing starts from name, while the row shows localName(), so the two texts may differ.
    case Qt::EditRole:
        return entry->name;
    case Qt::DecorationRole:
        return m_targets->image(entry, size16.width());
    case EntryRole:
        // A bare pointer without ownership, good only while something else keeps the entry alive.
        return QVariant::fromValue(static_cast<void*>(entry.get()));
    case ExpandableRole:
        return entry->isExpandable();
    case AlphaRole:
        return m_presentation->displayAlpha(*entry);
    case TagColorsRole:
        // A listing leaves the tags to the rows shown: they arrive as a change of the row.
        if (entry->tags.isPending())
            m_targets->wantFacts(entry);
        return QVariant::fromValue(m_presentation->tagColors(*entry));
    case ExtraInfoRole:
        switch (VKLConf::columnExtraInfoType().value()) {
        case 1:
            // An item count or pixel size not read yet arrives as a change of this row.
            m_targets->wantFacts(entry);
            return VKLEntryPresentation::infoText(*entry).value_or(QString());
        case 2:
            // A size still being read is no size of zero.
            if (VKLTrashEntry::awaitsAttributes(*entry))
                return QString();
            // Folders and entries with a source path have their size text supplied by m_targets;
            // the others use the size already in the entry.
            return entry->isEffectiveFolder() || entry->sourcePath() ? m_targets->sizeText(entry)
                                                                     : fileSizeText(entry->size);
        default:
            return QString();
        }
    default:
        return {};
    }
}

Qt::ItemFlags VKLColumnEntryModel::flags(const QModelIndex& index) const
{
    // An invalid index stands for the column itself, so drops are enabled on its empty area. The
    // flags of a row do not include drops.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
    // The root cannot be renamed, so it gets no editor.
    if (entryAt(index.row()) && entryAt(index.row())->isNotRoot())
        flags |= Qt::ItemIsEditable;
    return flags;
}

QStringList VKLColumnEntryModel::mimeTypes() const
{
    return {VKLPasteboardType::fileURLCompat};
}

QMimeData* VKLColumnEntryModel::mimeData(const QModelIndexList& indexes) const
{
    QList<QUrl> urls;
    for (const QModelIndex& index : indexes)
        if (const VKLFileEntryPtr entry = entryAt(index.row()))
            urls << QUrl::fromLocalFile(entry->path());
    // Without data the view starts no drag.
    if (urls.isEmpty())
        return nullptr;
    auto* data = new QMimeData; // the caller (the drag) owns it
    data->setUrls(urls);
    return data;
}

Qt::DropActions VKLColumnEntryModel::supportedDragActions() const
{
    return Qt::CopyAction | Qt::MoveAction;
}
