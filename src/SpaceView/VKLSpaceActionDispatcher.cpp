/*
 * Routes an action to the code that carries it out. After the pane has declined, the action is
 * tried as a command on entries, then as one on the target folder, then as one of the view itself,
 * and last as a sort. Each stage answers whether the action belongs to it, not whether anything
 * was done, and the first yes ends the search. The commands either call the content and command
 * objects directly or go through the small helpers below, which settle empty lists and unsuitable
 * entries.
 */
#include "VKLSpaceActionDispatcher.h"

#include "Core/Opening.h"
#include "Core/VKLConf.h"
#include "Extension/PathString.h"
#include "Platform/Desktop/Clipboard.h"
#include "Services/VKLItemProperties.h"
#include "SpaceView/VKLSpaceCommands.h"
#include "SpaceView/VKLSpaceContent.h"
#include "SpaceView/VKLSpaceViewDelegate.h"
#include "Trash/VKLTrashPutBack.h"

using enum VKLActionType;

namespace {

QStringList pathsOf(const std::vector<VKLFileEntryPtr>& entries)
{
    QStringList paths;
    for (const VKLFileEntryPtr& entry : entries)
        paths.append(entry->path());
    return paths;
}

} // namespace

bool canBeBookmarkedOrStartPath(const VKLFileEntry& entry)
{
    return entry.isBrowsableFolder() || isTagPath(entry.path());
}

// Also serves as the test for a sort action: `runCommand` asks it before calling `sort`. The
// direction is fixed for each column, so choosing the same action twice does not reverse the
// order.
std::optional<std::pair<VKLSpaceViewColumnId, bool>> sortOfAction(VKLActionType action)
{
    using Column = VKLSpaceViewColumnId;
    switch (action) {
    case SortByName:
        return std::pair{Column::name, true};
    case SortByKind:
        return std::pair{Column::kind, true};
    case SortByDateLastOpened:
        return std::pair{Column::lastOpened, false};
    case SortByDateAdded:
        return std::pair{Column::added, false};
    case SortByDateModified:
        return std::pair{Column::modified, false};
    case SortByDateCreated:
        return std::pair{Column::created, false};
    case SortBySize:
        return std::pair{Column::size, false};
    case SortByTags:
        return std::pair{Column::tags, true};
    case SortByDimensions:
        return std::pair{Column::dimensions, false};
    case SortByDuration:
        return std::pair{Column::duration, false};
    default:
        return std::nullopt;
    }
}

VKLSpaceActionDispatcher::VKLSpaceActionDispatcher(VKLSpaceContent& content,
                                                   VKLSpaceCommands& commands)
    : m_content(content)
    , m_commands(commands)
{}

bool VKLSpaceActionDispatcher::performAction(VKLActionType action,
                                             const std::optional<Entries>& entries)
{
    if (VKLSpaceViewDelegate* pane = m_content.delegate()) {
        // Null tells the pane that the caller gave no entries, which differs from a list that is
        // given but empty.
        if (pane->perform(action, entries ? &*entries : nullptr))
            return true;
    }
    // A list that is given but empty is passed on as it is; the default entries stand in only when
    // there is no list.
    return runCommand(action, entries ? *entries : defaultEntries());
}

// Without a selection and without a root the result is empty, so the commands have to cope with an
// empty list.
VKLSpaceActionDispatcher::Entries VKLSpaceActionDispatcher::defaultEntries() const
{
    Entries selection = m_content.selectedItems();
    if (!selection.empty())
        return selection;
    if (m_content.root())
        return {m_content.root()};
    return {};
}

VKLFileEntryPtr VKLSpaceActionDispatcher::commandTarget() const
{
    return m_content.menuSelectTarget ? m_content.menuSelectTarget : m_content.pasteTargetFolder();
}

bool VKLSpaceActionDispatcher::runCommand(VKLActionType action, const Entries& entries)
{
    // The order matters little for the result, as the two groups share no action, but the short
    // circuit keeps the second from running after the first has answered.
    if (runEntryCommand(action, entries) || runTargetCommand(action))
        return true;
    switch (action) {
    case GetInfo:
        showInfo();
        return true;
    case QuickLook:
        m_commands.toggleQuickLook();
        return true;
    case InstantSlideShow:
        m_commands.instantSlideShow();
        return true;
    case ZoomIn:
        m_content.setLod(m_content.lod() + 1);
        return true;
    case ZoomOut:
        m_content.setLod(m_content.lod() - 1);
        return true;
    default:
        break;
    }
    // Reached by actions that no switch has claimed; those that are not sorts either are reported
    // as not handled.
    if (sortOfAction(action)) {
        sort(action);
        return true;
    }
    return false;
}

// True means that the action belongs to this group, even when its command found nothing to do,
// such as a rename with no entries.
bool VKLSpaceActionDispatcher::runEntryCommand(VKLActionType action, const Entries& entries)
{
    switch (action) {
    case Bookmark:
        toggleBookmarks(entries);
        return true;
    case Compress:
        m_commands.compress(entries);
        return true;
    case Copy:
        m_commands.copyEntries(entries);
        return true;
    case CopyPath:
        copyTexts(entries, false);
        return true;
    case CopyFilename:
        copyTexts(entries, true);
        return true;
    case Cut:
        m_commands.cutEntries(entries);
        return true;
    case Duplicate:
        m_commands.duplicate(entries);
        return true;
    case EditTag:
        m_commands.editTags(entries);
        return true;
    case MakeAlias:
        makeAliases(entries);
        return true;
    case Trash:
        m_content.moveToTrash(entries);
        return true;
    case NewFolderWithSelection:
        m_commands.newFolderWithItems(entries);
        return true;
    case FileHash:
        m_commands.showFileHash(entries);
        return true;
    case Remove:
        m_commands.deleteImmediately(entries);
        return true;
    case PutBack:
        VKLTrashPutBack::putBack(entries, m_content.controller, m_content.operationDelegate);
        return true;
    case Rename:
        rename(entries);
        return true;
    case ShowInFinder:
        revealItems(pathsOf(entries));
        return true;
    case StartPath:
        toggleStartPath(entries);
        return true;
    case AirDrop:
        m_commands.shareViaAirDrop(entries);
        return true;
    default:
        return false;
    }
}

// These actions work on a folder, so the entries chosen for the call play no part.
bool VKLSpaceActionDispatcher::runTargetCommand(VKLActionType action)
{
    const VKLFileEntryPtr target = commandTarget();
    switch (action) {
    case NewFile: {
        // Without a target nothing is made, yet the action counts as handled, so the search for a
        // command ends here.
        if (!target)
            return true;
        const QStringList templates = VKLConf::newfileTemplates().value();
        // The first configured template is passed when there is one, otherwise the untitled name:
        // a list of a and b gives a.
        m_commands.newFile(templates.isEmpty() ? VKLConf::untitledFileName() : templates.first(),
                           target);
        return true;
    }
    case NewFolder:
        if (target)
            m_commands.newFolder(target);
        return true;
    case Paste:
        m_commands.paste(target, false);
        return true;
    // Differs from Paste in the flag alone.
    case MoveCopied:
        m_commands.paste(target, true);
        return true;
    default:
        return false;
    }
}

void VKLSpaceActionDispatcher::toggleBookmarks(const Entries& entries)
{
    // An empty list from the caller still bookmarks the shown folder.
    const Entries chosen =
        entries.empty() && m_content.root() ? Entries{m_content.root()} : entries;
    // Entries are toggled one by one, so a mixed selection is not brought to one common state, and
    // those that do not qualify are skipped without stopping the rest.
    for (const VKLFileEntryPtr& entry : chosen) {
        if (canBeBookmarkedOrStartPath(*entry))
            VKLConf::toggleFavoriteURL(entry->urlString());
    }
}

void VKLSpaceActionDispatcher::copyTexts(const Entries& entries, bool names)
{
    // Returning here leaves the clipboard as it was instead of overwriting it with an empty text.
    if (entries.empty())
        return;
    QStringList lines;
    for (const VKLFileEntryPtr& entry : entries)
        lines.append(names ? entry->localName() : entry->path());
    // The newline stands between lines only, so a single entry gives its bare text without a line
    // break at the end.
    platform::Clipboard::general().writeText(lines.join(QLatin1Char('\n')));
}

void VKLSpaceActionDispatcher::showInfo()
{
    // Always the selection (or the shown folder), whatever entries the caller computed.
    showItemProperties(pathsOf(defaultEntries()));
}

// One failed entry does not stop the others. The aliases that were made are inserted and selected,
// and of several failures the first is kept, so the user gets one alert however many entries
// failed.
void VKLSpaceActionDispatcher::makeAliases(const Entries& entries)
{
    Entries made;
    VKLFileEntry::Failure firstFailure;
    for (const VKLFileEntryPtr& entry : entries) {
        VKLFileEntry::Failure failure;
        if (VKLFileEntryPtr alias = entry->makeAlias(&failure))
            made.push_back(std::move(alias));
        else if (failure && !firstFailure)
            firstFailure = failure;
    }
    // The new entries join the view before they are selected and renamed, as those steps refer to
    // them.
    m_content.insertNewEntries(made);
    m_content.setSelectedItems(made);
    // A rename edits one name, so it opens for a single alias only; two or more are just left
    // selected.
    if (made.size() == 1) {
        m_content.canTriggerEditname = true;
        m_content.beginRename(made.front());
    }
    if (firstFailure)
        platform::AlertPresenter::shared().showMessage(*firstFailure);
}

// Of several entries the first alone is checked and renamed.
void VKLSpaceActionDispatcher::rename(const Entries& entries)
{
    // A busy or locked entry is refused without a word.
    if (entries.empty() || entries.front()->operationError())
        return;
    m_content.canTriggerEditname = true;
    m_content.beginRename(entries.front());
}

// Works on the first entry, or on the shown folder when there are none. Choosing the present start
// path again clears it; any other path replaces it.
void VKLSpaceActionDispatcher::toggleStartPath(const Entries& entries)
{
    const VKLFileEntryPtr entry = entries.empty() ? m_content.root() : entries.front();
    VKLSpaceViewDelegate* pane = m_content.delegate();
    if (!entry || !pane || !canBeBookmarkedOrStartPath(*entry))
        return;
    if (pane->startPath() == entry->path())
        pane->updateStartPath(std::nullopt);
    else
        pane->updateStartPath(entry->path());
}

// The action must be one that `sortOfAction` knows, because its result is used without a test;
// `runCommand` makes sure of that.
void VKLSpaceActionDispatcher::sort(VKLActionType action)
{
    const auto [column, ascending] = *sortOfAction(action);
    // The action names just a column and a direction, so the root's folders-on-top setting is
    // carried over; without a root it is false.
    const bool foldersOnTop = m_content.root() && m_content.root()->sortFoldersOnTop;
    m_commands.changeSort(column, ascending, foldersOnTop);
}
