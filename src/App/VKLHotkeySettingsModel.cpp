/*
 * Presents shortcuts as a two-level item model: groups at the top, and under them rows that stand
 * for either an action or a workspace. Rows hold no hotkey of their own; each read asks
 * VKLHotkeyManager, so the cells follow the manager's current state. reload() builds the groups
 * and rows. Edits go the other way: recordingEnded(), revert() and restoreAll() change the
 * manager, then reloadHotkeys() tells the views to read the cells again. Conflicts and taken
 * defaults are worked out on demand by comparing rows with each other or with the user's hotkeys.
 */
#include "VKLHotkeySettingsModel.h"

#include "App/VKLAppMenus.h"
#include "App/VKLHotkeyManager.h"
#include "App/VKLReservedKeys.h"
#include "Platform/Runtime/KeyEvent.h"

#include <QCoreApplication>

namespace {

using A = VKLActionType;

// The free functions below are outside the class, so this looks their texts up under the class
// name as translation context.
QString tr(const char* text)
{
    return QCoreApplication::translate("VKLHotkeySettingsModel", text);
}

// Drops actions for which isOffered() is false, so a group can come out shorter than its list, or
// empty.
std::vector<VKLHotkeySettingsModel::Entry> actions(std::initializer_list<A> list)
{
    std::vector<VKLHotkeySettingsModel::Entry> entries;
    for (A action : list) {
        if (VKLAction::isOffered(action))
            entries.push_back({action, std::nullopt, {}});
    }
    return entries;
}

// An action should stand in one group only: isConflicting() counts rows, so a second row for the
// same action would make its hotkey conflict with itself.
std::vector<VKLHotkeySettingsModel::Group> menuGroups()
{
    std::vector<VKLHotkeySettingsModel::Group> groups;
    groups.push_back({tr("File Menu"), actions({A::NewFolder,
                                                A::Open,
                                                A::OpenInTerminal,
                                                A::OpenInEditor,
                                                A::Save,
                                                A::Print,
                                                A::Close,
                                                A::MoveCopied,
                                                A::Trash,
                                                A::Remove,
                                                A::GetInfo,
                                                A::FileHash,
                                                A::Compress,
                                                A::Duplicate,
                                                A::MakeAlias,
                                                A::QuickLook,
                                                A::InstantSlideShow,
                                                A::Bookmark,
                                                A::StartPath,
                                                A::HiddenFiles})});
    groups.push_back(
        {tr("Edit Menu"), actions({A::Undo, A::Redo, A::Cut, A::Copy, A::CopyPath, A::CopyFilename,
                                   A::Rename, A::Paste, A::SelectAll})});
    groups.push_back(
        {tr("View Menu"),
         actions({A::RefreshView, A::asIconsView, A::asListView, A::asColumnsView, A::ZoomIn,
                  A::ZoomOut, A::Sidebar, A::TabBar, A::StatusBar, A::FullScreen, A::FilterView})});
    groups.push_back(
        {tr("Go Menu"), actions({A::GoBack, A::GoForward, A::GoEnclosingFolder, A::GoDocuments,
                                 A::GoDesktop, A::GoDownloads, A::GoHome, A::GoiCloudDrive,
                                 A::GoApplications, A::GoUtilities, A::GoToLocation})});
    groups.push_back(
        {tr("Window Menu"),
         actions({A::MinimizeWindow, A::ZoomWindow, A::BringAllToFront, A::FocusPaneLeft,
                  A::FocusPaneRight, A::FocusPaneUp, A::FocusPaneDown, A::SwapPaneLeft,
                  A::SwapPaneRight, A::SwapPaneUp, A::SwapPaneDown})});
    const std::pair<A, const char*> sorts[] = {
        {A::SortByName, "Name"},
        {A::SortByKind, "Kind"},
        {A::SortByDateLastOpened, "Date Last Opened"},
        {A::SortByDateAdded, "Date Added"},
        {A::SortByDateModified, "Date Modified"},
        {A::SortByDateCreated, "Date Created"},
        {A::SortBySize, "Size"},
        {A::SortByTags, "Tags"},
        {A::SortByDimensions, "Dimensions"},
        {A::SortByDuration, "Duration"},
    };
    // These rows carry a name of their own, which Entry::name() prefers to the action's title.
    VKLHotkeySettingsModel::Group sortBy{tr("Sort By"), {}};
    for (const auto& [action, label] : sorts)
        sortBy.items.push_back({action, std::nullopt, tr(label)});
    groups.push_back(sortBy);
    groups.push_back({tr("Others"), actions({A::Search})});
    return groups;
}

// The internalId of a group's index. An item's index carries its group's row + 1 instead, so the
// item ids start at 1 and the first group's items cannot be mistaken for groups.
constexpr quintptr topLevel = 0;

} // namespace

// A row's own name wins, then the action's title, then the workspace's name; a dash fills in when
// there is none.
QString VKLHotkeySettingsModel::Entry::name() const
{
    if (!ownName.isEmpty())
        return ownName;
    if (action)
        return VKLAction::title(*action).value_or(QStringLiteral("-"));
    return workspace.value_or(QStringLiteral("-"));
}

// Asks the manager afresh on each call. An action whose default key another action's user hotkey
// occupies has no hotkey here, which is why data() looks at defaultTakenBy() as well.
std::optional<VKLHotkey> VKLHotkeySettingsModel::Entry::hotkey() const
{
    if (action)
        return VKLHotkeyManager::shared().hotkey(*action);
    if (workspace)
        return VKLHotkeyManager::shared().workspaceHotkey(*workspace);
    return std::nullopt;
}

// True for workspace rows and for the one action that activates workspaces. The other workspace
// actions, such as NewWorkspace, are ordinary shortcuts.
bool VKLHotkeySettingsModel::Entry::isDesktopWide() const
{
    return workspace.has_value() || action == A::ActivateWorkspaces;
}

VKLHotkeySettingsModel::VKLHotkeySettingsModel(QObject* parent)
    : QAbstractItemModel(parent)
{}

void VKLHotkeySettingsModel::reload(const QStringList& workspaces)
{
    // The reset must enclose the whole change to m_groups, since indexes encode group positions
    // and views may hold old ones.
    beginResetModel();
    Group workspace{tr("Workspace"), {}};
    for (const QString& name : workspaces)
        workspace.items.push_back({std::nullopt, name, {}});
    for (A action :
         {A::ActivateWorkspaces, A::DeleteCurrentWorkspace, A::NewWorkspace, A::NewWorkspaceTab})
        workspace.items.push_back({action, std::nullopt, {}});
    m_groups = {workspace};
    for (Group& group : menuGroups())
        m_groups.push_back(std::move(group));
    endResetModel();
}

// Null for an invalid index, for a group and for a row past the group's end. The pointer leads
// into m_groups, so it must not be kept across reload().
const VKLHotkeySettingsModel::Entry* VKLHotkeySettingsModel::entry(const QModelIndex& index) const
{
    if (!index.isValid() || index.internalId() == topLevel)
        return nullptr;
    // Undoes the + 1 of index(): an item with internalId 3 belongs to m_groups[2].
    const Group& group = m_groups.at(index.internalId() - 1);
    return index.row() < static_cast<int>(group.items.size()) ? &group.items.at(index.row())
                                                              : nullptr;
}

// Checks only what holds for every row. Whether the key suits the whole desktop depends on the
// row, so recordingEnded() tests that.
bool VKLHotkeySettingsModel::mayRecord(const VKLHotkey& hotkey)
{
    return !hotkey.key.isEmpty() && !refusal(hotkey, false);
}

// Gives the reason a hotkey is not accepted, or nothing when it is. The first matching reason
// wins, so a reserved key is reported as such even if it also types text.
std::optional<QString> VKLHotkeySettingsModel::refusal(const VKLHotkey& hotkey, bool desktopWide)
{
    if (VKLReservedKeys::isReserved(hotkey))
        return tr("Kept by the desktop");
    using namespace platform::ModifierFlag;
    // Shift is left out on purpose of the test: Shift with a letter still types, whereas Ctrl with
    // the same letter is a chord and passes the next check.
    const bool chord = hotkey.modifier & (Command | Option | Control);
    // Alone or with Shift, a key that types a character belongs to typing (type-to-select, the
    // fields); the keys that type none (Delete, the F-keys, the arrows, ...) are free.
    if (!chord && VKLAppMenus::typesCharacter(hotkey.key))
        return tr("Types text: add Ctrl or Alt");
    if (desktopWide && !hotkey.suitsWholeDesktop())
        return tr("Desktop-wide: add Ctrl or Alt");
    return std::nullopt;
}

// The row that shows the hotkey is itself among the matches, so one match is normal and the second
// makes the conflict. Workspace rows count too.
bool VKLHotkeySettingsModel::isConflicting(const VKLHotkey& hotkey) const
{
    int matches = 0;
    for (const Group& group : m_groups) {
        for (const Entry& row : group.items) {
            const auto current = row.hotkey();
            if (current && *current == hotkey && ++matches >= 2)
                return true;
        }
    }
    return false;
}

// Finds the action whose user hotkey sits on this row's default key. Only the first built-in key,
// the one from defaultHotkey(), is compared.
std::optional<VKLActionType> VKLHotkeySettingsModel::defaultTakenBy(const Entry& row)
{
    if (!row.action)
        return std::nullopt;
    const VKLHotkeyManager& manager = VKLHotkeyManager::shared();
    const auto& custom = manager.customHotkeys();
    const auto fallback = manager.defaultHotkey(*row.action);
    // An action with a user hotkey does not rely on its default, so nothing is taken from it. This
    // also keeps the loop below from ever naming the row's own action.
    if (!fallback || custom.contains(*row.action))
        return std::nullopt;
    for (const auto& [action, hotkey] : custom) {
        if (hotkey == *fallback)
            return action;
    }
    return std::nullopt;
}

// The default to go back to, or nothing when it is already in effect. A row whose default is taken
// has no hotkey, which differs from the default, so it still gets a text here although revert()
// leaves it alone.
std::optional<QString> VKLHotkeySettingsModel::revertText(const Entry& row) const
{
    if (!row.action)
        return std::nullopt;
    const auto defaultHotkey = VKLHotkeyManager::shared().defaultHotkey(*row.action);
    if (!defaultHotkey || row.hotkey() == defaultHotkey)
        return std::nullopt;
    return VKLAppMenus::shortcutText(defaultHotkey);
}

// No hotkey means the recording cleared the shortcut.
void VKLHotkeySettingsModel::recordingEnded(const QModelIndex& index,
                                            const std::optional<VKLHotkey>& hotkey)
{
    const Entry* row = entry(index);
    // A key that would leave every program's typing is never grabbed for the whole desktop.
    if (!row || (hotkey && row->isDesktopWide() && !hotkey->suitsWholeDesktop()))
        return;
    // Clearing an action stores an empty hotkey rather than calling resetHotkey(), which would
    // bring the default back. A row without an action is a workspace row, so its workspace can be
    // dereferenced below.
    if (row->action)
        VKLHotkeyManager::shared().setHotkey(*row->action, hotkey.value_or(VKLHotkey()));
    else if (hotkey)
        VKLHotkeyManager::shared().registerWorkspaceShortcut(*row->workspace,
                                                             hotkey->displayString(), true);
    else
        VKLHotkeyManager::shared().unregisterWorkspaceShortcut(*row->workspace);
    reloadHotkeys();
}

void VKLHotkeySettingsModel::revert(const QModelIndex& index)
{
    const Entry* row = entry(index);
    // Reverting a row whose default another action holds would change nothing.
    if (!row || !row->action || defaultTakenBy(*row))
        return;
    VKLHotkeyManager::shared().resetHotkey(*row->action);
    reloadHotkeys();
}

void VKLHotkeySettingsModel::restoreAll()
{
    // Resetting the hotkeys also drops every workspace's shortcut.
    VKLHotkeyManager::shared().resetAllHotkeys();
    reloadHotkeys();
}

// One change can create or end a conflict or a taken default in any other row, so the hotkey and
// revert cells of every group are announced. Rows and names stay, so no model reset is needed.
// Empty groups are skipped because they have no last row to name.
void VKLHotkeySettingsModel::reloadHotkeys()
{
    for (int group = 0; group < static_cast<int>(m_groups.size()); ++group) {
        const int rows = static_cast<int>(m_groups[group].items.size());
        if (rows > 0)
            Q_EMIT dataChanged(index(0, HotkeyColumn, index(group, 0)),
                               index(rows - 1, RevertColumn, index(group, 0)));
    }
}

// hasIndex() checks the bounds through rowCount() and columnCount(). Items have no children, so
// past that check a valid parent is a group.
QModelIndex VKLHotkeySettingsModel::index(int row, int column, const QModelIndex& parent) const
{
    if (!hasIndex(row, column, parent))
        return {};
    if (!parent.isValid())
        return createIndex(row, column, topLevel);
    return createIndex(row, column, static_cast<quintptr>(parent.row() + 1));
}

// Recovers the group from the id: an item with internalId 3 has the group in row 2 as parent.
// Parents are always given in column 0, the only column with children.
QModelIndex VKLHotkeySettingsModel::parent(const QModelIndex& child) const
{
    if (!child.isValid() || child.internalId() == topLevel)
        return {};
    return createIndex(static_cast<int>(child.internalId() - 1), 0, topLevel);
}

int VKLHotkeySettingsModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return static_cast<int>(m_groups.size());
    if (parent.internalId() == topLevel && parent.column() == 0)
        return static_cast<int>(m_groups.at(parent.row()).items.size());
    return 0;
}

int VKLHotkeySettingsModel::columnCount(const QModelIndex&) const
{
    return ColumnCount;
}

// Groups show just their name; other columns and roles of a group are empty.
QVariant VKLHotkeySettingsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    if (index.internalId() == topLevel) {
        return role == Qt::DisplayRole && index.column() == NameColumn
                   ? QVariant(m_groups.at(index.row()).name)
                   : QVariant();
    }
    const Entry* row = entry(index);
    if (!row)
        return {};
    switch (index.column()) {
    case NameColumn:
        return role == Qt::DisplayRole ? QVariant(row->name()) : QVariant();
    case HotkeyColumn: {
        const auto hotkey = row->hotkey();
        const auto holder = defaultTakenBy(*row);
        const QString holderName = holder ? Entry{holder, std::nullopt, {}}.name() : QString();
        // Must come before the plain display text: a taken row has no hotkey to show, so it names
        // the holder instead. The edit role still gets the hotkey's text.
        if (role == Qt::DisplayRole && holder)
            return tr("Taken by %1").arg(holderName);
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return VKLAppMenus::shortcutText(hotkey);
        if (role == TakenByRole)
            return holderName;
        // holder is set only for rows with an action, so row->action has a value here. Passing
        // both texts to one arg() call keeps a percent sign in the first from being read as a
        // place marker for the second.
        if (role == Qt::ToolTipRole && holder)
            return tr("Its default shortcut %1 is the shortcut of “%2” now")
                .arg(VKLAppMenus::shortcutText(
                         VKLHotkeyManager::shared().defaultHotkey(*row->action)),
                     holderName);
        // An empty key means no shortcut, so several cleared rows do not conflict with one
        // another.
        if (role == ConflictRole)
            return hotkey && !hotkey->key.isEmpty() && isConflicting(*hotkey);
        if (role == Qt::ToolTipRole && hotkey && !hotkey->key.isEmpty() && isConflicting(*hotkey))
            return tr("Another command has this shortcut too");
        return {};
    }
    case RevertColumn:
        if (role == Qt::DisplayRole)
            return revertText(*row).value_or(QString());
        // The tooltip appears only where there is a default to return to, and tells the user what
        // to change first when another action holds it.
        if (role == Qt::ToolTipRole && revertText(*row)) {
            if (const auto holder = defaultTakenBy(*row))
                return tr("Give “%1” another shortcut first")
                    .arg(Entry{holder, std::nullopt, {}}.name());
            return tr("Back to the default shortcut");
        }
        return {};
    default:
        return {};
    }
}

Qt::ItemFlags VKLHotkeySettingsModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const Entry* row = entry(index);
    if (index.column() == HotkeyColumn && row)
        return Qt::ItemIsEnabled | Qt::ItemIsEditable;
    // Disables the revert cell in the same case in which revert() does nothing.
    if (index.column() == RevertColumn && row && defaultTakenBy(*row))
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled;
}
