#include "VKLTrashEntry.h"

#include "Extension/PathString.h"
#include "Platform/Files/FilePath.h"
#include "Platform/Runtime/Collation.h"
#include "VKLTrashService.h"

#include <QCoreApplication>
#include <QObject>
#include <QRegularExpression>
#include <algorithm>
#include <limits>

namespace {

QString tr(const char* text)
{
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
    static const QRegularExpression form(QStringLiteral("^trash:/*$"));
    return form.match(text.trimmed()).hasMatch();
}

std::shared_ptr<VKLTrashEntry> VKLTrashEntry::make(bool hiddenVisible)
{
    auto entry = std::make_shared<VKLTrashEntry>(Key(), hiddenVisible);
    entry->initialize(false, true);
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

VKLTrashEntry::~VKLTrashEntry() = default;

void VKLTrashEntry::observeService()
{
    const std::weak_ptr<VKLFileEntry> weak = weak_from_this();
    QObject::connect(&VKLTrashService::shared(), &VKLTrashService::changed, m_context.get(),
                     [weak] {
                         if (const auto entry = weak.lock())
                             entry->reload();
                     });
}

QString VKLTrashEntry::localName() const
{
    return tr("Trash");
}

void VKLTrashEntry::reload()
{
    if (m_scanning) {
        m_scanAgain = true;
        return;
    }
    m_scanning = true;
    const std::weak_ptr<VKLFileEntry> weak = weak_from_this();
    VKLTrashService::shared().scan(m_context.get(), [weak](VKLTrashScan::Result result) {
        const auto entry = std::static_pointer_cast<VKLTrashEntry>(weak.lock());
        if (!entry)
            return;
        entry->m_scanning = false;
        entry->apply(std::move(result));
        if (entry->m_scanAgain) {
            entry->m_scanAgain = false;
            entry->reload();
        }
    });
}

void VKLTrashEntry::apply(VKLTrashScan::Result result)
{
    const VKLFileEntryPtr self = shared_from_this();
    std::vector<VKLFileEntryPtr> children;
    children.reserve(result.records.size());
    QHash<QString, VKLTrashRecord> records;
    QHash<QString, VKLFileEntryPtr> byPath;
    records.reserve(qsizetype(result.records.size()));
    {
        std::lock_guard lock(monitor());
        QString sharedFolder;
        for (VKLTrashRecord& record : result.records) {
            const QString path = record.itemPath();
            VKLFileEntryPtr child = m_byPath.value(path);
            if (child) {
                if (record.hasItem)
                    child->applyAttributes(record.attributes);
            } else {
                child = VKLFileEntry::makeRead(path, record.name, true, sortOptions(),
                                               record.attributes, &sharedFolder);
                sharedFolder = child->pathFolderPart();
            }
            child->setParent(self);
            byPath.insert(path, child);
            children.push_back(child);
            records.insert(path, std::move(record));
        }
        m_records = std::move(records);
        m_byPath = std::move(byPath);
        m_failures = result.failures;
        m_children = std::move(children);
        m_preparedFolderChildren = false;
        m_scanned = true;
        rebuildChildMap();
        sortChildren(sortColumn, sortAscend, sortFoldersOnTop);
    }
    if (const auto owner = delegate())
        owner->reloadIfShowing(self);
}

const VKLTrashRecord* VKLTrashEntry::recordOf(const QString& itemPath) const
{
    const auto found = m_records.constFind(itemPath);
    return found == m_records.constEnd() ? nullptr : &*found;
}

const VKLTrashRecord* VKLTrashEntry::recordOfEntry(const VKLFileEntry& entry)
{
    const auto parent = entry.parent();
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
    const QString folder = platform::parentFolder(*record.info.originalPath);
    if (!record.hasItem)
        return tr("%1 (item missing)").arg(folder);
    return folder;
}

std::optional<QDateTime> VKLTrashEntry::deletionDate(const VKLFileEntry& entry)
{
    const VKLTrashRecord* record = recordOfEntry(entry);
    if (!record || !record->hasInfo)
        return std::nullopt;
    return record->info.deletionDate;
}

void VKLTrashEntry::sortChildren(VKLSpaceViewColumnId column, bool ascend, bool foldersOnTop)
{
    if (column != VKLSpaceViewColumnId::originalLocation &&
        column != VKLSpaceViewColumnId::dateDeleted)
        return VKLGatheredEntry::sortChildren(column, ascend, foldersOnTop);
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
    for (VKLFileEntryPtr& child : m_children) {
        Keyed item;
        const VKLTrashRecord* record = recordOf(child->path());
        if (column == VKLSpaceViewColumnId::dateDeleted) {
            const auto date = record && record->hasInfo ? record->info.deletionDate : std::nullopt;
            item.date = date ? date->toMSecsSinceEpoch() : std::numeric_limits<qint64>::min();
        } else {
            item.key = platform::localizedStandardSortKey(
                record && record->info.originalPath ? *record->info.originalPath : QString());
        }
        item.entry = std::move(child);
        keyed.push_back(std::move(item));
    }
    std::stable_sort(keyed.begin(), keyed.end(), [column, ascend](const Keyed& a, const Keyed& b) {
        const int order = column == VKLSpaceViewColumnId::dateDeleted
                              ? (a.date < b.date ? -1 : a.date > b.date ? 1 : 0)
                              : platform::compareCollationKeys(a.key, b.key);
        return ascend ? order < 0 : order > 0;
    });
    for (size_t index = 0; index < keyed.size(); ++index)
        m_children[index] = std::move(keyed[index].entry);
}

std::vector<VKLFileEntryPtr> VKLTrashEntry::childrenForPaths(const QStringList& paths)
{
    std::vector<VKLFileEntryPtr> found;
    for (const QString& path : paths) {
        if (VKLFileEntryPtr child = m_byPath.value(path))
            found.push_back(std::move(child));
    }
    return found;
}

VKLFileEntryPtr VKLTrashEntry::findEntryForPath(const QString& path)
{
    if (VKLFileEntryPtr child = m_byPath.value(path))
        return child;
    // A folder inside a trashed folder is found below its trashed folder.
    for (auto it = m_byPath.constBegin(); it != m_byPath.constEnd(); ++it) {
        if (path.startsWith(it.key() + QLatin1Char('/')))
            return it.value()->findEntryForPath(path);
    }
    return nullptr;
}
