#include "VKLFileOperationPreparation.h"

#include "Core/FileManagerNotify.h"
#include "Extension/PathString.h"
#include "Platform/Files/FilePath.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/Trash.h"
#include "Platform/Runtime/MainThread.h"
#include "VKLFileOperationItem.h"
#include "VKLFileOperationPaths.h"
#include "VKLLeftoverJournal.h"
#include "VKLTaskTargets.h"

#include <QDateTime>
#include <QDir>
#include <cerrno>
#include <sys/stat.h>
#include <utility>

using platform::FileError;
using platform::FileErrorCode;
using platform::quotedAction;

namespace {

QString withSlash(const QString& path)
{
    return path.endsWith(u'/') ? path : path + u'/';
}

bool isPlaceholderName(const QString& name)
{
    return name.startsWith(u'.') && name.endsWith(QLatin1String(".icloud"));
}

VKLFileCopyItemType copyTypeOf(platform::ItemType type)
{
    switch (type) {
    case platform::ItemType::directory:
        return VKLFileCopyItemType::directory;
    case platform::ItemType::regular:
        return VKLFileCopyItemType::regular;
    default:
        return VKLFileCopyItemType::others; // links are copied as links, never followed
    }
}

// A folder is made writable for its owner while the copy fills it; its own permissions come
// back once its contents are complete, so read-only folders can be copied too.
platform::FileAttributes whileFilling(platform::FileAttributes attributes)
{
    attributes.mode |= S_IRWXU;
    return attributes;
}

// Moves within a volume are told to the main thread in batches: thousands of items each
// posting its own notice would flood its event queue.
constexpr size_t kMovesPerNotice = 256;

} // namespace

VKLFileOperationPreparation::VKLFileOperationPreparation(
    platform::FileSystem& fileSystem, const Items& items,
    std::vector<VKLFileOperationItemLedger>& ledgers, VKLTaskTargets& targets,
    std::atomic<VKLFileOperationConflictAction>& conflictAction,
    const std::atomic<bool>& conflictApplyToAll, std::atomic<int>& preparedIndex)
    : m_fileSystem(fileSystem)
    , m_items(items)
    , m_ledgers(ledgers)
    , m_targets(targets)
    , m_conflictAction(conflictAction)
    , m_conflictApplyToAll(conflictApplyToAll)
    , m_preparedIndex(preparedIndex)
    , m_trash(fileSystem)
{
    m_trash.setRecordRemovals(&m_recordRemovals);
}

VKLFileOperationPreparation::Outcome
VKLFileOperationPreparation::run(const std::function<void()>& meanwhile)
{
    Outcome outcome = prepareItems();
    // Told before the outcome reaches the main thread, as the moves happened before it.
    tellMoved();
    // The last records of a put back are still leaving on their own threads: work that needs
    // only the items is done beside them rather than after.
    if (meanwhile)
        meanwhile();
    // Every item put back has lost its record before the task goes on.
    m_recordRemovals.wait();
    if (auto failure = m_recordRemovals.failure())
        tellRecordsLeft(outcome, std::move(*failure));
    return outcome;
}

void VKLFileOperationPreparation::tellRecordsLeft(Outcome& outcome, FileError failure)
{
    // The items are back but the Trash still lists them: the task ends with an alert that names
    // the records, after any failure of the put back itself.
    if (outcome.kind == Outcome::Kind::failed && outcome.error) {
        const FileError& first = *outcome.error;
        failure = FileError(first.code(), first.errnoValue(), first.path(),
                            first.description() + u'\n' + failure.description());
    }
    outcome.kind = Outcome::Kind::failed;
    outcome.error = std::move(failure);
}

VKLFileOperationPreparation::Outcome VKLFileOperationPreparation::prepareItems()
{
    Outcome outcome;
    try {
        for (size_t index = size_t(m_preparedIndex.load()); index < m_items.size(); ++index) {
            Step step = Step::next;
            prepareItem(index, outcome, step);
            if (step == Step::ask) {
                outcome.kind = Outcome::Kind::asking;
                return outcome;
            }
            if (step == Step::stop)
                return outcome;
        }
    } catch (const FileError& error) {
        outcome.kind = Outcome::Kind::failed;
        outcome.error = error;
    } catch (const std::exception& error) {
        outcome.kind = Outcome::Kind::failed;
        outcome.error =
            FileError(FileErrorCode::other, 0, {}, QString::fromLocal8Bit(error.what()));
    }
    return outcome;
}

void VKLFileOperationPreparation::prepareItem(size_t index, Outcome& outcome, Step& step)
{
    VKLFileOperationItem& item = *m_items[index];
    VKLFileOperationItemLedger& ledger = m_ledgers[index];
    if (item.failed) {
        // Stopped from the task list before its turn: nothing is done for it.
        item.finished = true;
        ledger.prepared = true;
        return;
    }
    switch (item.action) {
    case VKLFileOperation::rename:
    case VKLFileOperation::create_folder:
    case VKLFileOperation::create_file:
        item.finished = true;
        break;
    case VKLFileOperation::remove:
        removeItemAndNotify(m_fileSystem, item.from);
        item.finished = true;
        break;
    case VKLFileOperation::trash:
        trashItem(index);
        break;
    case VKLFileOperation::duplicate:
    case VKLFileOperation::copy:
    case VKLFileOperation::move:
        step = prepareTransfer(index, outcome);
        if (step == Step::ask)
            return;
        break;
    }
    ledger.prepared = true;
}

VKLFileOperationPreparation::Step VKLFileOperationPreparation::prepareTransfer(size_t index,
                                                                               Outcome& outcome)
{
    VKLFileOperationItem& item = *m_items[index];
    // A move within a volume is tried at once: the rename never replaces, so it tells a taken
    // name (and another volume) itself, and the item is looked at no more than that. A name
    // taken there goes through the question below, another volume through the copy. Nor is the
    // path resolved first to catch a folder moved into itself: the rename refuses that too, and
    // resolving both paths cost more than the rename.
    if (item.action == VKLFileOperation::move && item.to && !m_ledgers[index].copyRoute &&
        tryMoveInPlace(index, *item.to)) {
        // An answer given for this item alone (its name was free again by the time it moved)
        // must not carry over to the next one.
        if (!m_conflictApplyToAll)
            m_conflictAction = VKLFileOperationConflictAction::notselected;
        return Step::next;
    }
    Step step = Step::next;
    std::optional<QString> destination = resolveConflict(index, outcome, step);
    if (step != Step::next || item.finished)
        return step;
    if (!m_conflictApplyToAll)
        m_conflictAction = VKLFileOperationConflictAction::notselected;
    if (item.action == VKLFileOperation::duplicate)
        destination = VKLFileOperationPaths::freePath(item.from);
    if (!destination)
        return Step::next;

    const auto facts = m_fileSystem.attributesOfItem(item.from);
    if (facts && facts->type == platform::ItemType::directory &&
        VKLFileOperationPaths::liesInsideFolder(*destination, item.from))
        throw FileError(FileErrorCode::other, EINVAL, item.from,
                        quotedAction("“%1” can’t be copied or moved into itself.", item.from));

    settleTarget(index, *destination);
    if (item.action == VKLFileOperation::move && !m_ledgers[index].copyRoute &&
        moveInPlace(index, *destination))
        return Step::next;
    copyTopItem(index, *destination, facts);
    return Step::next;
}

std::optional<QString> VKLFileOperationPreparation::resolveConflict(size_t index, Outcome& outcome,
                                                                    Step& step)
{
    VKLFileOperationItem& item = *m_items[index];
    // A link at the destination is a conflict by itself, whatever it points to.
    if (!item.to || !m_fileSystem.itemExists(*item.to))
        return item.to;
    const QString existing = *item.to;
    switch (m_conflictAction.load()) {
    case VKLFileOperationConflictAction::notselected:
        m_preparedIndex = int(index);
        outcome.conflictIndex = int(index);
        outcome.conflictTarget = existing;
        step = Step::ask;
        return std::nullopt;
    case VKLFileOperationConflictAction::replace:
        if (VKLFileOperationPaths::isItemOrHoldsIt(existing, item.from))
            throw FileError(FileErrorCode::other, EINVAL, existing,
                            quotedAction("“%1” can’t be replaced, because it is the item being "
                                         "copied or moved, or holds it.",
                                         existing));
        // The old item waits under a hidden name until the new one is complete.
        m_ledgers[index].displaced = moveItemAside(m_fileSystem, existing);
        return existing;
    case VKLFileOperationConflictAction::skip:
        item.failed = true;
        item.finished = true;
        if (!m_conflictApplyToAll)
            m_conflictAction = VKLFileOperationConflictAction::notselected;
        return std::nullopt;
    case VKLFileOperationConflictAction::keepBoth:
        return VKLFileOperationPaths::freePath(existing);
    case VKLFileOperationConflictAction::stop:
        for (size_t later = index; later < m_items.size(); ++later) {
            m_items[later]->failed = true;
            m_items[later]->finished = true;
            m_ledgers[later].prepared = true;
        }
        step = Step::stop;
        return std::nullopt;
    }
    return std::nullopt;
}

void VKLFileOperationPreparation::settleTarget(size_t index, const QString& target)
{
    m_items[index]->setTarget(target);
    m_targets.note(index, target);
}

void VKLFileOperationPreparation::trashItem(size_t index)
{
    VKLFileOperationItem& item = *m_items[index];
    const QString trashed = trashItemAndNotify(m_fileSystem, item.from);
    settleTarget(index, trashed);
    const QString trashedName = lastPathComponent(trashed);
    if (isPlaceholderName(lastPathComponent(item.from)) && !isPlaceholderName(trashedName)) {
        const QString placeholder = appendingPathComponent(platform::parentFolder(trashed),
                                                           iCloudPlaceholderName(trashedName));
        if (m_fileSystem.fileExists(placeholder))
            settleTarget(index, placeholder);
    }
    item.finished = true;
}

bool VKLFileOperationPreparation::tryMoveInPlace(size_t index, const QString& destination)
{
    try {
        return moveInPlace(index, destination);
    } catch (const FileError& error) {
        if (error.code() != FileErrorCode::alreadyExists)
            throw;
        return false;
    }
}

bool VKLFileOperationPreparation::moveInPlace(size_t index, const QString& destination)
{
    VKLFileOperationItem& item = *m_items[index];
    VKLFileOperationItemLedger& ledger = m_ledgers[index];
    // A put back's date tells the record only for the place the record names: an item put
    // back under another name (keep both) takes its record as it is.
    if (item.trashRecord.holdsDateOnly() && destination != item.to)
        item.trashRecord = {};
    QString placed;
    try {
        placed = m_trash.moveItem(item.from, destination, &item.trashRecord);
    } catch (const FileError& error) {
        // The rename itself tells whether both lie on one volume (it fails with EXDEV when
        // not): asking the volumes first would cost three more looks at the disk per item.
        // Across volumes the item takes the copy's way.
        if (error.code() != FileErrorCode::crossDevice)
            throw;
        ledger.copyRoute = true;
        return false;
    }
    noteMoved(item.from, placed);
    settleTarget(index, placed);
    // No undo stamp: undoing a move takes the item back whatever became of it since, so a
    // stamp, one more look at the disk for every item, would never be read.
    item.finished = true;
    ledger.completed = true;
    if (ledger.displaced) {
        try {
            m_fileSystem.removeItem(*ledger.displaced);
        } catch (const FileError&) {
        }
        ledger.displaced.reset();
    }
    return true;
}

void VKLFileOperationPreparation::noteMoved(const QString& from, const QString& to)
{
    m_moved.emplace_back(from, to);
    if (m_moved.size() >= kMovesPerNotice)
        tellMoved();
}

void VKLFileOperationPreparation::tellMoved()
{
    if (m_moved.empty())
        return;
    platform::runOnMainThread([moved = std::exchange(m_moved, {})] {
        for (const auto& [from, to] : moved)
            postFileMoved(from, to);
    });
}

void VKLFileOperationPreparation::copyTopItem(size_t index, const QString& destination,
                                              const std::optional<platform::FileAttributes>& facts)
{
    VKLFileOperationItem& item = *m_items[index];
    VKLFileOperationItemLedger& ledger = m_ledgers[index];
    if (!facts)
        throw FileError::fromErrno(ENOENT, item.from,
                                   quotedAction("Could not read “%1”", item.from));
    sweepFolderOf(destination);
    switch (facts->type) {
    case platform::ItemType::directory:
        // Noted first: a folder under its final name, however little is in it, must never
        // pass for a complete copy after a crash.
        VKLLeftoverJournal::shared().noteFolderCopy(destination);
        ledger.folderCopy = true;
        m_fileSystem.createDirectory(destination, false, whileFilling(*facts));
        noteCreated(index, destination);
        VKLLeftoverJournal::shared().noteWritingInto(destination);
        ledger.folderAttrsMap.insert(withSlash(destination), *facts);
        m_fileSystem.copyExtendedAttributes(item.from, destination);
        listFolder(index, destination);
        break;
    case platform::ItemType::regular:
        // Nothing of the source's (date, mode): should the copy be killed, the empty file left
        // must not pass for the original. Its attributes come with the content.
        ledger.createdTarget = true;
        ledger.created = VKLFileIdentity::of(m_fileSystem.createEmptyFile(destination));
        ledger.placeholder = ledger.created;
        // Should the program die before the copy takes the name, the next start removes both.
        VKLLeftoverJournal::shared().notePlaceholder(destination, *ledger.placeholder);
        VKLLeftoverJournal::shared().noteWritingInto(platform::parentFolder(destination));
        ledger.copyItems.push_back(
            {item.from, destination, VKLFileCopyItemType::regular, facts->size});
        break;
    default:
        m_fileSystem.copyItem(item.from, destination);
        noteCreated(index, destination);
        break;
    }
}

void VKLFileOperationPreparation::sweepFolderOf(const QString& destination)
{
    // Hidden files of copies that were killed would otherwise stay for good; a day is far
    // longer than any copy writes without a pause.
    const QString folder = platform::parentFolder(destination);
    if (m_sweptFolders.contains(folder))
        return;
    m_sweptFolders.insert(folder);
    m_fileSystem.removeStaleTemporaryFiles(
        folder, QDateTime::currentDateTimeUtc().addDays(-1).toSecsSinceEpoch());
}

void VKLFileOperationPreparation::noteCreated(size_t index, const QString& destination)
{
    VKLFileOperationItemLedger& ledger = m_ledgers[index];
    ledger.createdTarget = true;
    ledger.created = VKLFileIdentity::of(destination);
}

void VKLFileOperationPreparation::listFolder(size_t index, const QString& destination)
{
    VKLFileOperationItemLedger& ledger = m_ledgers[index];
    const QString sourcePrefix = withSlash(QDir::cleanPath(m_items[index]->from));
    const QString targetPrefix = withSlash(destination);
    // An unreadable folder anywhere in the tree fails the whole item, naming that folder.
    const auto entries = m_fileSystem.listTree(m_items[index]->from);
    ledger.copyItems.reserve(entries.size());
    for (const platform::TreeEntry& entry : entries) {
        const QString relative = entry.path.size() > sourcePrefix.size()
                                     ? entry.path.mid(sourcePrefix.size())
                                     : QString();
        const VKLFileCopyItemType type = copyTypeOf(entry.type);
        ledger.copyItems.push_back({entry.path, targetPrefix + relative, type,
                                    type == VKLFileCopyItemType::regular ? entry.size : 0});
    }
}
