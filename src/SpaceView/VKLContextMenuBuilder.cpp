/*
 * Turns the state of a content view into a menu description and runs the chosen items. The entries
 * a menu is about are put into m_content.menuSelectedItems while it is built, and menuItemClicked
 * later hands that same list to the dispatcher. buildContextMenu walks a list of action
 * identifiers, drops those that do not suit the kind of menu, and lets appendEntryItem, then
 * appendFolderItem, then a plain command take each one. The Trash bypasses that walk with a menu
 * of its own. Item callbacks capture this builder, so it must outlive the descriptions it returns.
 */
#include "VKLContextMenuBuilder.h"

#include "Core/VKLAnalytics.h"
#include "Core/VKLConf.h"
#include "Extension/PathString.h"
#include "Operations/VKLFileEntryChecks.h"
#include "Platform/Files/FileName.h"
#include "SpaceView/VKLSpaceActionDispatcher.h"
#include "SpaceView/VKLSpaceCommands.h"
#include "SpaceView/VKLSpaceContent.h"
#include "SpaceView/VKLSpaceViewDelegate.h"
#include "Trash/VKLTrashEmptier.h"
#include "Trash/VKLTrashEntry.h"
#include "Trash/VKLTrashPutBack.h"

#include <QCoreApplication>
#include <QMimeDatabase>
#include <QPointer>
#include <QTimer>
#include <algorithm>

using enum VKLActionType;

namespace {

// Looks up the free-standing texts in the translation context "VKLSpaceView"; a text without a
// translation comes back unchanged.
QString tr(const char* text)
{
    return QCoreApplication::translate("VKLSpaceView", text);
}

constexpr int closeDelayMs = 200;

bool contains(const std::vector<VKLActionType>& list, VKLActionType action)
{
    return std::find(list.begin(), list.end(), action) != list.end();
}

// The menu's fixed column order; the date last opened is not offered.
const std::vector<VKLSpaceViewColumnId>& sortMenuColumns()
{
    using enum VKLSpaceViewColumnId;
    static const std::vector<VKLSpaceViewColumnId> columns{
        name, kind, size, modified, added, created, tags, dimensions, duration};
    return columns;
}

// The icon of a template's type: by the extension after its last ".", a generic item without.
QString templateIconName(const QString& templateName)
{
    // Only the last extension counts, in lower case: "notes.TXT" is looked up as "x.txt" and
    // "a.tar.gz" as "x.gz". A name with no dot, or with its only dot in front as in ".env", has
    // none and gets the generic icon.
    const qsizetype dot = templateName.lastIndexOf(QLatin1Char('.'));
    QMimeDatabase mimes;
    if (dot > 0) {
        const QList<QMimeType> types =
            mimes.mimeTypesForFileName(QStringLiteral("x.") + templateName.mid(dot + 1).toLower());
        if (!types.isEmpty())
            return types.first().iconName();
    }
    return mimes.mimeTypeForName(QStringLiteral("application/octet-stream")).iconName();
}

} // namespace

// The column's raw name is the translation key, so an untranslated column shows that raw name.
QString sortColumnTitle(VKLSpaceViewColumnId column)
{
    return QCoreApplication::translate("VKLSpaceViewColumnId",
                                       rawValue(column).toUtf8().constData());
}

std::optional<VKLSpaceViewColumnId> sortColumnForTitle(const QString& title)
{
    // Tries the raw values from 0 up to `duration`, so they must run without gaps and a column
    // numbered above `duration` would not be found. The first matching title wins, which is why
    // titles must differ from each other in every language.
    for (int raw = 0; raw <= int(VKLSpaceViewColumnId::duration); ++raw) {
        const auto column = static_cast<VKLSpaceViewColumnId>(raw);
        if (sortColumnTitle(column) == title)
            return column;
    }
    return std::nullopt;
}

VKLContextMenuBuilder::VKLContextMenuBuilder(VKLSpaceContent& content,
                                             VKLSpaceActionDispatcher& dispatcher,
                                             VKLSpaceCommands& commands,
                                             VKLApplicationCatalog& catalog)
    : m_content(content)
    , m_dispatcher(dispatcher)
    , m_commands(commands)
    , m_openWith(content, catalog)
    , m_shareServices(content, catalog)
{}

// Settles what the click is about before building: the old target and entries are dropped first,
// so a click that yields no menu leaves none behind.
std::optional<VKLMenuDescription> VKLContextMenuBuilder::menuForClick(const VKLFileEntryPtr& entry)
{
    m_content.menuSelectTarget.reset();
    m_content.menuSelectedItems.reset();
    if (m_content.spaceStatus() != VKLSpaceStatus::normal)
        return std::nullopt;
    if (!entry)
        return buildContextMenu(Request::background);
    m_content.menuSelectTarget = entry;
    const Entries selection = m_content.selectedItems();
    // Entries are compared as objects, not by path. A click inside the selection makes the menu
    // act on the whole selection.
    if (std::find(selection.begin(), selection.end(), entry) != selection.end()) {
        m_content.menuSelectedItems = selection;
    } else {
        m_content.setSelectedItems({entry});
        // Read back from the content rather than taken from `entry`, so the menu and the view
        // agree on what is selected.
        m_content.menuSelectedItems = m_content.selectedItems();
        m_content.selectEntries(true);
    }
    return buildContextMenu(Request::entry);
}

// A folder menu is also given when the single entry is the shown folder itself. That covers the
// action button with nothing selected, where buildContextMenu falls back to the root.
bool VKLContextMenuBuilder::isFolderMenu(Request request, const Entries& entries) const
{
    return request == Request::background ||
           (entries.size() == 1 && entries.front()->matchesPath(m_content.root()->path()));
}

std::optional<VKLMenuDescription> VKLContextMenuBuilder::buildContextMenu(Request request)
{
    const VKLFileEntryPtr root = m_content.root();
    if (!root)
        return std::nullopt;
    Entries entries;
    // A background request ignores remembered entries. The others use them when there are some, so
    // `entries` holds at least the root from here on.
    if (request != Request::background && m_content.menuSelectedItems &&
        !m_content.menuSelectedItems->empty())
        entries = *m_content.menuSelectedItems;
    else
        entries = {root};
    // Written back so that a chosen item acts on exactly the entries the menu was built for, the
    // fallback root included.
    m_content.menuSelectedItems = entries;

    const bool folderMenu = isFolderMenu(request, entries);
    // Decided by the type of the root, before the settings are read, so the user's choice of items
    // has no effect in the Trash.
    if (dynamic_cast<const VKLTrashEntry*>(root.get()))
        return trashMenu(folderMenu, entries);
    QStringList identifiers = VKLConf::enabledContextMenuItems().value();
    // A tag's folder menu swaps the configured list for these four; they still pass the folder
    // filter below.
    if (folderMenu && isTagPath(root->path())) {
        identifiers.clear();
        for (VKLActionType action : {SortBy, VisibleColumns, Bookmark, StartPath})
            identifiers.append(VKLAction::identifier(action));
    }
    VKLMenuDescription menu;
    for (const QString& identifier : identifiers) {
        const std::optional<VKLActionType> action = VKLAction::fromIdentifier(identifier);
        // An identifier in the settings that names no known action is skipped, and the rest of the
        // menu is still built.
        if (!action)
            continue;
        // A folder menu keeps only the folder actions. An entry menu leaves out the top actions,
        // while the action button keeps them: with three files selected, the button offers a top
        // action that a secondary click on them does not.
        if (folderMenu ? !contains(VKLAction::folderMenuDefaultActions(), *action)
                       : request != Request::button &&
                             contains(VKLAction::contextMenuTopActions(), *action))
            continue;
        appendContextMenuItem(menu, *action, entries);
    }
    return menu;
}

VKLMenuDescription VKLContextMenuBuilder::trashMenu(bool folderMenu, const Entries& entries)
{
    VKLMenuDescription menu;
    if (folderMenu) {
        menu.addCommand(tr("Empty Trash…"), [this] {
            auto* emptier = new VKLTrashEmptier(m_content.context());
            // Connected before emptying starts, so that a finish reported during the call still
            // deletes the emptier. deleteLater waits until control is back in the event loop.
            QObject::connect(emptier, &VKLTrashEmptier::finished, emptier, &QObject::deleteLater);
            emptier->emptyTrash(m_content.controller);
        });
        menu.addSeparator();
        appendSortByMenu(menu);
        return menu;
    }
    appendActionItem(menu, Open);
    appendActionItem(menu, QuickLook);
    menu.addSeparator();
    if (VKLTrashPutBack::canPutBack(entries))
        appendActionItem(menu, PutBack);
    // Only the title differs from the usual one; the click still dispatches Remove.
    appendActionItem(menu, Remove, tr("Delete Permanently…"));
    menu.addSeparator();
    appendActionItem(menu, CopyPath);
    appendActionItem(menu, GetInfo);
    return menu;
}

void VKLContextMenuBuilder::appendContextMenuItem(VKLMenuDescription& menu, VKLActionType action,
                                                  const Entries& entries)
{
    // Both helpers return true when the action is theirs, even if they added nothing. An item held
    // back by its condition therefore does not come back as a plain command.
    if (appendEntryItem(menu, action, entries) || appendFolderItem(menu, action, entries))
        return;
    appendActionItem(menu, action);
}

// The items that depend on what the entries are.
bool VKLContextMenuBuilder::appendEntryItem(VKLMenuDescription& menu, VKLActionType action,
                                            const Entries& entries)
{
    const bool one = entries.size() == 1;
    switch (action) {
    case Separator:
        menu.addSeparator();
        return true;
    case NewFolderWithSelection:
        // Needs at least two entries, and a shown folder that is not a gathered place. Three
        // entries give "New Folder with Selection (3 Items)".
        if (entries.size() >= 2 && !isGatheredPlacePath(m_content.root()->path()))
            appendActionItem(menu, action,
                             tr("New Folder with Selection (%1 Items)").arg(entries.size()));
        return true;
    case Open:
        // Left out when all entries are browsable folders; one other entry among them is enough to
        // bring it in.
        if (!std::all_of(entries.begin(), entries.end(),
                         [](const auto& entry) { return entry->isBrowsableFolder(); }))
            appendActionItem(menu, action);
        return true;
    case ShowOriginal:
        if (one && entries.front()->isLink())
            appendActionItem(menu, action);
        return true;
    case FileHash:
        // One entry that is not effectively a folder is enough, so a mix of files and folders
        // still offers the hash.
        if (std::any_of(entries.begin(), entries.end(),
                        [](const auto& entry) { return !entry->isEffectiveFolder(); }))
            appendActionItem(menu, action);
        return true;
    case Rename:
        // Offered for a single entry, and only when checkEntriesAvailable reports nothing for it.
        if (one && !checkEntriesAvailable({entries.front()}))
            appendActionItem(menu, action);
        return true;
    case ShowPackageContents:
        if (one && entries.front()->isPackage())
            appendActionItem(menu, action);
        return true;
    case OpenWith:
        m_openWith.append(menu, entries);
        return true;
    case Share:
        m_shareServices.appendShareMenu(menu, entries);
        return true;
    case Services:
        m_shareServices.appendServicesMenu(menu, entries);
        return true;
    case Tags:
        appendTagItems(menu, entries);
        return true;
    // Not decided by the entries: the caller tries appendFolderItem next.
    default:
        return false;
    }
}

// The items that depend on the shown folder, the pane or the settings.
bool VKLContextMenuBuilder::appendFolderItem(VKLMenuDescription& menu, VKLActionType action,
                                             const Entries& entries)
{
    switch (action) {
    case Bookmark:
        appendBookmarkItem(menu, entries);
        return true;
    case StartPath:
        appendStartPathItem(menu, entries);
        return true;
    case MoveViewTo:
        appendMoveToMenu(menu);
        return true;
    case NewFile:
        appendNewFileMenu(menu);
        return true;
    case OpenInEditor:
        if (!VKLConf::editorApp().value().isEmpty())
            appendActionItem(menu, action);
        return true;
    case OpenInTerminal:
        if (VKLConf::terminalApp().hasProgram())
            appendActionItem(menu, action);
        return true;
    case Paste:
        if (m_commands.canPaste())
            appendActionItem(menu, action);
        return true;
    case SortBy:
        appendSortByMenu(menu);
        return true;
    case VisibleColumns:
        // Calling an unset std::function would throw, so a view type that sets none simply gets no
        // item here.
        if (appendViewMenuItems)
            appendViewMenuItems(menu);
        return true;
    case HiddenFiles:
        // The title names what the click will do, not the present state.
        appendActionItem(menu, action,
                         m_content.root()->hiddenVisible() ? tr("Hide Hidden Files")
                                                           : tr("Show Hidden Files"));
        return true;
    default:
        return false;
    }
}

// Without a title the action's own is used, or an empty one if it has none. The action is also
// stored in the item, beside the callback that runs it.
void VKLContextMenuBuilder::appendActionItem(VKLMenuDescription& menu, VKLActionType action,
                                             const std::optional<QString>& title)
{
    VKLMenuItemDescription& item =
        menu.addCommand(title.value_or(VKLAction::title(action).value_or(QString())),
                        [this, action] { menuItemClicked(action); });
    item.action = action;
}

// Nothing is added for several entries, because the title has to tell the state of exactly one.
void VKLContextMenuBuilder::appendBookmarkItem(VKLMenuDescription& menu, const Entries& entries)
{
    if (entries.size() != 1 || !canBeBookmarkedOrStartPath(*entries.front()))
        return;
    const bool bookmarked = VKLConf::isFavoriteURL(entries.front()->urlString());
    appendActionItem(menu, Bookmark, bookmarked ? tr("Remove Bookmark") : tr("Add Bookmark"));
}

void VKLContextMenuBuilder::appendStartPathItem(VKLMenuDescription& menu, const Entries& entries)
{
    if (entries.size() != 1 || !canBeBookmarkedOrStartPath(*entries.front()))
        return;
    VKLSpaceViewDelegate* pane = m_content.delegate();
    // Without a pane no start path can be compared, so the title is the one for setting it.
    const bool isStart = pane && pane->startPath() == entries.front()->path();
    appendActionItem(menu, StartPath, isStart ? tr("Cancel Start Path") : tr("Set as Start Path"));
}

// Uses the root unchecked; buildContextMenu, which leads here, has already returned if there is
// none.
void VKLContextMenuBuilder::appendSortByMenu(VKLMenuDescription& menu)
{
    const VKLFileEntryPtr root = m_content.root();
    VKLMenuDescription& submenu = menu.addSubmenu(tr("Sort By"));
    submenu.addCommand(tr("Folders on Top"), [this] { foldersOnTopClicked(); }).checked =
        root->sortFoldersOnTop;
    submenu.addSeparator();
    for (VKLSpaceViewColumnId column : sortMenuColumns()) {
        const QString title = sortColumnTitle(column);
        // The callback carries the title, and sortMenuItemClicked turns it back into the column.
        // The check mark compares columns directly.
        submenu.addCommand(title, [this, title] { sortMenuItemClicked(title); }).checked =
            root->sortColumn == column;
    }
}

void VKLContextMenuBuilder::appendMoveToMenu(VKLMenuDescription& menu)
{
    VKLSpaceViewDelegate* pane = m_content.delegate();
    if (!pane || pane->canMoveDirs().empty())
        return;
    VKLMenuDescription& submenu = menu.addSubmenu(tr("Move to"));
    for (VKLSpaceSquareViewMoveDirection direction : pane->canMoveDirs()) {
        // The direction travels as its raw number, which moveViewToClicked turns back and checks.
        const int tag = static_cast<int>(direction);
        submenu.addCommand(moveDirectionTitle(direction), [this, tag] { moveViewToClicked(tag); })
            .tag = tag;
    }
}

// The number of templates decides the form: none adds nothing, one adds a plain NewFile command
// for the dispatcher, and two or more give a submenu with an entry for each.
void VKLContextMenuBuilder::appendNewFileMenu(VKLMenuDescription& menu)
{
    const QStringList templates = VKLConf::newfileTemplates().value();
    if (templates.isEmpty())
        return;
    if (templates.size() == 1) {
        appendActionItem(menu, NewFile);
        return;
    }
    VKLMenuDescription& submenu = menu.addSubmenu(tr("New File"));
    for (int index = 0; index < templates.size(); ++index) {
        // The callback keeps the position in the list, not the name; newFileMenuItemClicked looks
        // it up again on the click.
        VKLMenuItemDescription& item =
            submenu.addCommand(templates[index], [this, index] { newFileMenuItemClicked(index); });
        item.tag = index;
        item.iconName = templateIconName(templates[index]);
    }
}

// Adds two items: a colour row that carries the file URLs of the entries, and below it a tips item
// that works as the EditTag command.
void VKLContextMenuBuilder::appendTagItems(VKLMenuDescription& menu, const Entries& entries)
{
    VKLMenuItemDescription row;
    row.kind = VKLMenuItemDescription::Kind::tagColors;
    for (const VKLFileEntryPtr& entry : entries)
        row.urls.append(platform::fileUrlFromPath(entry->path()));
    menu.items.push_back(std::move(row));
    VKLMenuItemDescription tips;
    tips.kind = VKLMenuItemDescription::Kind::tagTips;
    tips.title = VKLAction::title(EditTag).value_or(QString());
    tips.action = EditTag;
    tips.triggered = [this] { menuItemClicked(EditTag); };
    menu.items.push_back(std::move(tips));
}

// Switches off renaming by a click while the menu is open; menuDidClose switches it on again, so
// the two calls belong together.
void VKLContextMenuBuilder::menuWillOpen()
{
    m_content.canTriggerEditname = false;
}

void VKLContextMenuBuilder::menuDidClose()
{
    // Runs 200 ms after closing, and not at all if the context object is destroyed before that.
    // menuSelectedItems is left alone, so the chosen item's action still finds its entries.
    QTimer::singleShot(closeDelayMs, m_content.context(), [this] {
        m_content.canTriggerEditname = true;
        m_content.menuSelectTarget.reset();
    });
}

// Handles the plain commands; sorting, moving and the template submenu have handlers of their own
// and send no event. The event goes out only with analytics on and a reporter present, with "-"
// for an action without a title.
void VKLContextMenuBuilder::menuItemClicked(VKLActionType action)
{
    VKLAnalytics& analytics = VKLAnalytics::shared();
    if (analytics.on() && analytics.reporter()) {
        analytics.reporter()->send(
            QStringLiteral("event"),
            {{QStringLiteral("ec"), QStringLiteral("VKLSpaceView")},
             {QStringLiteral("ea"), QStringLiteral("menu item clicked")},
             {QStringLiteral("type"), VKLAction::title(action).value_or(QStringLiteral("-"))}});
    }
    m_dispatcher.performAction(action, m_content.menuSelectedItems);
}

void VKLContextMenuBuilder::sortMenuItemClicked(const QString& title)
{
    const VKLFileEntryPtr root = m_content.root();
    const std::optional<VKLSpaceViewColumnId> column = sortColumnForTitle(title);
    if (!root || !column)
        return;
    // Choosing the current column again reverses the direction; another column keeps it. With name
    // ascending, a click on name gives name descending, and a click on size gives size ascending.
    const bool ascending = *column == root->sortColumn ? !root->sortAscend : root->sortAscend;
    m_commands.changeSort(*column, ascending, root->sortFoldersOnTop);
}

void VKLContextMenuBuilder::foldersOnTopClicked()
{
    // Column and direction are passed on unchanged, so only the place of the folders flips.
    if (const VKLFileEntryPtr root = m_content.root())
        m_commands.changeSort(root->sortColumn, root->sortAscend, !root->sortFoldersOnTop);
}

void VKLContextMenuBuilder::moveViewToClicked(int tag)
{
    const auto direction = moveDirectionFromRaw(tag);
    // The pane is asked for again at the click and may be gone by then; in that case, or with a
    // number that is no direction, nothing moves.
    if (VKLSpaceViewDelegate* pane = m_content.delegate(); pane && direction)
        pane->moveViewTo(*direction);
}

void VKLContextMenuBuilder::newFileMenuItemClicked(int tag)
{
    const VKLFileEntryPtr target = m_dispatcher.commandTarget();
    if (!target)
        return;
    const QStringList templates = VKLConf::newfileTemplates().value();
    m_commands.newFile(
        tag >= 0 && tag < templates.size() ? templates[tag] : VKLConf::untitledFileName(), target);
}
