/*
 * Moves a view's entries to and from the system clipboard as file URLs and hands the actual file
 * work to other classes. The menu commands take the view's selection and pass it to the
 * entry-based methods, which check the entries before they touch the clipboard. Pasting reads the
 * URLs back as paths and starts a file operation on a target folder. No state is kept here between
 * calls: whether files were cut is asked of the clipboard each time.
 */
#include "VKLSpaceClipboardCommands.h"

#include "Extension/PathString.h"
#include "Operations/VKLFileEntryChecks.h"
#include "Platform/Desktop/Clipboard.h"
#include "Platform/Files/FileName.h"
#include "SpaceView/VKLSpaceAlerts.h"
#include "SpaceView/VKLSpaceContent.h"
#include "SpaceView/VKLSpaceFileOperations.h"

namespace {

QList<VKLFileEntryPtr> listOf(const std::vector<VKLFileEntryPtr>& entries)
{
    return QList<VKLFileEntryPtr>(entries.begin(), entries.end());
}

QList<QUrl> fileUrlsOf(const std::vector<VKLFileEntryPtr>& entries)
{
    QList<QUrl> urls;
    for (const VKLFileEntryPtr& entry : entries)
        urls.append(platform::fileUrlFromPath(entry->path()));
    return urls;
}

} // namespace

VKLSpaceClipboardCommands::VKLSpaceClipboardCommands(VKLSpaceContent& content)
    : m_content(content)
{}

void VKLSpaceClipboardCommands::copy()
{
    copyEntries(m_content.selectedItems());
}

void VKLSpaceClipboardCommands::cut()
{
    cutEntries(m_content.selectedItems());
}

void VKLSpaceClipboardCommands::paste()
{
    // False leaves the choice to the clipboard's own mark, so cut files are still moved.
    paste(m_content.pasteTargetFolder(), false);
}

void VKLSpaceClipboardCommands::deleteSelection()
{
    m_content.moveToTrash(m_content.selectedItems());
}

void VKLSpaceClipboardCommands::copyEntries(const std::vector<VKLFileEntryPtr>& entries)
{
    if (entries.empty())
        return;
    // Checked before the write, so a refused copy leaves the clipboard's former contents in place.
    if (const auto message = checkEntriesNotBusy(listOf(entries))) {
        VKLSpaceAlerts::showBusy(*message);
        return;
    }
    platform::Clipboard::general().writeFileUrls(fileUrlsOf(entries), false);
}

void VKLSpaceClipboardCommands::cutEntries(const std::vector<VKLFileEntryPtr>& entries)
{
    if (entries.empty())
        return;
    if (const auto message = checkEntriesAvailable(listOf(entries))) {
        VKLSpaceAlerts::showBusy(*message);
        return;
    }
    platform::Clipboard::general().writeFileUrls(fileUrlsOf(entries), true);
    // One entry is redrawn alone; several go through reloadData, which puts the work off during a
    // rename or drag.
    if (entries.size() == 1)
        m_content.refreshEntries(entries);
    else
        m_content.reloadData();
}

bool VKLSpaceClipboardCommands::paste(const VKLFileEntryPtr& target, bool move)
{
    // The root can be null too, after the view has released it, hence the second check.
    const VKLFileEntryPtr folder = target ? target : m_content.root();
    if (!folder || isGatheredPlacePath(folder->path()))
        return false;
    platform::Clipboard& clipboard = platform::Clipboard::general();
    const bool cut = clipboard.holdsCutFiles();
    QStringList paths;
    for (const QUrl& url : clipboard.fileUrls())
        paths.append(platform::pathFromFileUrl(url));
    if (paths.isEmpty())
        return false;
    // The last argument asks for a copy: uncut files with `move` false give true, either flag
    // makes it a move. With `move` alone the clipboard is kept, as only cut files clear it.
    const bool started =
        VKLSpaceFileOperations::of(m_content)->performFileOperation(folder, paths, !cut && !move);
    // Cut files are pasted once, here or in another file manager: they leave the clipboard
    // (and lose their dimming) as they move, as the desktop's file managers do it.
    if (started && cut)
        clipboard.clear();
    return started;
}

bool VKLSpaceClipboardCommands::canPaste() const
{
    // An empty selection passes both checks, and the target alone then decides.
    const auto selection = m_content.selectedItems();
    if (selection.size() > 1)
        return false;
    if (selection.size() == 1 && !selection.front()->isEffectiveFolder())
        return false;
    // Where the paste would go, as the command picks it: a tag folder takes nothing.
    const VKLFileEntryPtr target =
        m_content.menuSelectTarget ? m_content.menuSelectTarget : m_content.pasteTargetFolder();
    if (!target || isGatheredPlacePath(target->path()))
        return false;
    return !platform::Clipboard::general().fileUrls().isEmpty();
}
