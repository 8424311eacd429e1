/*
 * Builds the sidebar's Trash row and carries out what is done on it. make() and isTrashRow() agree
 * on one mark, a location entry whose place is VKLTrashEntry::location(). Dropped paths are meant
 * to pass canTrash() before trash() queues them, as trash() itself does not repeat that check.
 */
#include "VKLTrashSidebarRow.h"

#include "Core/PathSelection.h"
#include "Operations/VKLFileOperationItem.h"
#include "Operations/VKLFileOperationManager.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/Trash.h"
#include "Trash/VKLTrashEmptier.h"
#include "Trash/VKLTrashEntry.h"
#include "Trash/VKLTrashService.h"
#include "VKLSidebarIcons.h"

#include <QCoreApplication>

namespace VKLTrashSidebarRow {

std::shared_ptr<VKLTarnixSidebarEntry> make()
{
    const QString iconName = VKLTrashService::shared().isFull() ? QStringLiteral("SidebarTrashFull")
                                                                : QStringLiteral("SidebarTrash");
    auto entry = std::make_shared<VKLTarnixSidebarEntry>(
        VKLTarnixSidebarEntryType::location,
        QCoreApplication::translate("VKLTarnixSidebarView", "Trash"), systemIconNamed(iconName),
        VKLTrashEntry::location());
    entry->iconName = iconName;
    return entry;
}

bool isTrashRow(const VKLTarnixSidebarEntry& entry)
{
    // Both parts must match, so an entry of another type that points to the same place is not
    // taken for the Trash row.
    return entry.type == VKLTarnixSidebarEntryType::location &&
           entry.url == VKLTrashEntry::location();
}

bool canTrash(const QStringList& paths)
{
    if (paths.isEmpty())
        return false;
    // The added slash limits the prefix to the folder's contents: with /h/Trash, the path
    // /h/Trash/a matches but /h/Trash-old/a does not. One match refuses the whole drop.
    const QString home =
        platform::Trash(platform::FileSystem::shared()).homeTrashFolder() + QLatin1Char('/');
    for (const QString& path : paths) {
        if (path.startsWith(home) || path.contains(QStringLiteral("/.Trash")))
            return false;
    }
    return true;
}

void trash(const QStringList& paths, std::weak_ptr<VKLFileOperationConflictPresenter> controller)
{
    VKLFileOperationTask::Items items;
    for (const QString& path : topLevelPaths(paths))
        items.push_back(
            std::make_shared<VKLFileOperationItem>(VKLFileOperation::trash, path, std::nullopt));
    if (items.empty())
        return;
    VKLFileOperationManager::shared().addTask(std::move(items), VKLSoundEffect::file_removed, true,
                                              std::move(controller));
}

void emptyTrash()
{
    auto* emptier = new VKLTrashEmptier();
    // Connected before the start, so a finished signal sent during emptyTrash() still frees the
    // object.
    QObject::connect(emptier, &VKLTrashEmptier::finished, emptier, &QObject::deleteLater);
    emptier->emptyTrash();
}

} // namespace VKLTrashSidebarRow
