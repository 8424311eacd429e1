#pragma once

#include <QIcon>
#include <QString>
#include <map>
#include <optional>
#include <vector>

// Every user command of the program, in declaration order. Files and settings store an
// action by its identifier, never by its position; "no action" is an empty optional, which
// is not the same as None.
enum class VKLActionType {
    None,
    ActivateWorkspaces,
    Bookmark,
    Compress,
    Copy,
    CopyPath,
    CopyFilename,
    Cut,
    Duplicate,
    EditTag,
    GetInfo,
    MakeAlias,
    Trash,
    MoveViewTo,
    NewWorkspace,
    NewWorkspaceTab,
    NewFile,
    NewFolder,
    NewFolderWithSelection,
    Open,
    ShowOriginal,
    OpenInEditor,
    OpenInTerminal,
    OpenWith,
    FileHash,
    RefreshView,
    Save,
    Print,
    Close,
    Paste,
    MoveCopied,
    QuickLook,
    InstantSlideShow,
    Remove,
    Rename,
    Separator,
    Services,
    Share,
    ShowInEnclosingFolder,
    ShowInFinder,
    ShowPackageContents,
    SortBy,
    StartPath,
    Tags,
    VisibleColumns,
    Undo,
    Redo,
    SelectAll,
    HiddenFiles,
    PinTop,
    Search,
    AirDrop,
    Sidebar,
    TabOverview,
    TabBar,
    StatusBar,
    GoBack,
    GoForward,
    GoEnclosingFolder,
    GoDocuments,
    GoApplications,
    GoUtilities,
    GoDesktop,
    GoDownloads,
    GoHome,
    GoiCloudDrive,
    GoToLocation,
    asListView,
    asIconsView,
    asColumnsView,
    FullScreen,
    MinimizeWindow,
    ZoomWindow,
    BringAllToFront,
    Layouts,
    ViewTypes,
    ZoomIn,
    ZoomOut,
    SortByName,
    SortByKind,
    SortByDateLastOpened,
    SortByDateAdded,
    SortByDateModified,
    SortByDateCreated,
    SortBySize,
    SortByTags,
    SortByDimensions,
    SortByDuration,
    DeleteCurrentWorkspace,
    Actions,
    BackForward,
    WorkspaceName,
    FilterView,
    PutBack,
    GoTrash,
    FocusPaneLeft,
    FocusPaneRight,
    FocusPaneUp,
    FocusPaneDown,
    SwapPaneLeft,
    SwapPaneRight,
    SwapPaneUp,
    SwapPaneDown,
};

namespace VKLAction {

// Every action in declaration order.
const std::vector<VKLActionType>& allActions();

// "com.tessalwick.tarnix." followed by the action's stored suffix.
QString identifier(VKLActionType action);
// The action with exactly this identifier (case-sensitive, untrimmed); none for any other text.
std::optional<VKLActionType> fromIdentifier(const QString& identifier);

// The localized titles of the actions that have one, made once on first use. Separator's
// title is the empty string.
const std::map<VKLActionType, QString>& actionTitles();
std::optional<QString> title(VKLActionType action);

// The action's image, looked up each time: a resource of ours, a theme icon, or the icon of
// the configured editor or terminal. None when the action has none or it is missing.
std::optional<QIcon> image(VKLActionType action);

// Whether the action has something to act on here: neither Go to Utilities nor Go to iCloud
// Drive. Menus and the hotkey list leave the others out; stored hotkeys and menu arrangements
// keep them.
bool isOffered(VKLActionType action);

// The actions the context-menu settings offer.
const std::vector<VKLActionType>& contextMenuAllActions();
// The arrangement stored when the user picks the classic context menu.
const std::vector<VKLActionType>& contextMenuDefaultActions();
// Left out of the menu of a right click on items, kept in the action buttons' menu.
const std::vector<VKLActionType>& contextMenuTopActions();
// The items the menu of the shown folder itself may show.
const std::vector<VKLActionType>& folderMenuDefaultActions();

} // namespace VKLAction
