/*
 * Keeps one row of constants per action and answers from it what an action is called, how it is
 * stored and which image it has. The enumeration value doubles as the row's index, so a lookup by
 * action is a plain array access, while the way back from identifier text goes through a hash
 * built from the same rows. The action list, that hash and the title map are filled at first use
 * and then kept, whereas images are looked up again on each call. The menu lists at the end are
 * separate fixed vectors that share just the enumeration with the table.
 */
#include "VKLActionType.h"

#include "Core/AppIcons.h"
#include "Core/VKLConf.h"
#include "Platform/Desktop/SymbolicIcon.h"

#include <QCoreApplication>
#include <QHash>

namespace {

using enum VKLActionType;

// Theme images name several icons, ';' between them, tried in order: the usual name first,
// then the symbolic one that themes such as Adwaita ship instead.
enum class ImageSource { None, Theme, Editor, Terminal };

// The rows fill these fields by position, so a new field belongs at the end with a default value;
// anywhere else it shifts the values of the existing rows. A row that stops after the title gets
// no image.
struct ActionInfo {
    VKLActionType action;
    // The tail of the stored identifier, which must be unique within the table. Changing one makes
    // identifiers already written to files or settings unknown to fromIdentifier().
    const char* suffix;
    const char* title; // nullptr: no title
    // Decides how image() finds the picture; imageName is read only when this is Theme.
    ImageSource imageSource = ImageSource::None;
    // Stays null in the editor and terminal rows, because their picture comes from the configured
    // application and not from a fixed name.
    const char* imageName = nullptr;
};

// Shorthand for the rows below, which must give the source before the icon names because the
// fields are filled by position.
constexpr ImageSource T = ImageSource::Theme;

// Declaration order; each row's action equals its position.
const ActionInfo actionTable[] = {
    {None, "none", nullptr},
    {ActivateWorkspaces, "activate_workspaces",
     QT_TRANSLATE_NOOP("VKLActionType", "Activate Workspaces")},
    {Bookmark, "bookmark", QT_TRANSLATE_NOOP("VKLActionType", "Add Bookmark")},
    {Compress, "compress", QT_TRANSLATE_NOOP("VKLActionType", "Compress")},
    {Copy, "copy", QT_TRANSLATE_NOOP("VKLActionType", "Copy")},
    {CopyPath, "copy_path", QT_TRANSLATE_NOOP("VKLActionType", "Copy Path")},
    {CopyFilename, "copy_filename", QT_TRANSLATE_NOOP("VKLActionType", "Copy Name")},
    {Cut, "cut", QT_TRANSLATE_NOOP("VKLActionType", "Cut")},
    {Duplicate, "duplicate", QT_TRANSLATE_NOOP("VKLActionType", "Duplicate")},
    {EditTag, "edit_tag", QT_TRANSLATE_NOOP("VKLActionType", "Tags..."), T,
     "tag;tag-symbolic;bookmark-new-symbolic"},
    {GetInfo, "getinfo", QT_TRANSLATE_NOOP("VKLActionType", "Properties"), T,
     "document-properties;document-properties-symbolic"},
    {MakeAlias, "make_alias", QT_TRANSLATE_NOOP("VKLActionType", "Make Alias")},
    {Trash, "trash", QT_TRANSLATE_NOOP("VKLActionType", "Move to Trash"), T,
     "user-trash;user-trash-symbolic"},
    {MoveViewTo, "move_view_to", QT_TRANSLATE_NOOP("VKLActionType", "Move to")},
    {NewWorkspace, "new_workspace", QT_TRANSLATE_NOOP("VKLActionType", "New Workspace")},
    {NewWorkspaceTab, "new_workspace_tab", QT_TRANSLATE_NOOP("VKLActionType", "New Workspace Tab")},
    {NewFile, "newfile", QT_TRANSLATE_NOOP("VKLActionType", "New File")},
    {NewFolder, "newfolder", QT_TRANSLATE_NOOP("VKLActionType", "New Folder"), T,
     "folder-new;folder-new-symbolic"},
    {NewFolderWithSelection, "new_folder_with_selection",
     QT_TRANSLATE_NOOP("VKLActionType", "New Folder With Selection")},
    {Open, "open", QT_TRANSLATE_NOOP("VKLActionType", "Open")},
    {ShowOriginal, "show_original", QT_TRANSLATE_NOOP("VKLActionType", "Show Original")},
    {OpenInEditor, "open_in_editor", QT_TRANSLATE_NOOP("VKLActionType", "Open in Editor"),
     ImageSource::Editor},
    {OpenInTerminal, "open_in_terminal", QT_TRANSLATE_NOOP("VKLActionType", "Open in Terminal"),
     ImageSource::Terminal},
    {OpenWith, "open_with", QT_TRANSLATE_NOOP("VKLActionType", "Open With")},
    {FileHash, "file_hash", QT_TRANSLATE_NOOP("VKLActionType", "Hash Value"), T,
     "dialog-password;dialog-password-symbolic"},
    {RefreshView, "refresh_view", QT_TRANSLATE_NOOP("VKLActionType", "Refresh")},
    {Save, "save", QT_TRANSLATE_NOOP("VKLActionType", "Save")},
    {Print, "print", QT_TRANSLATE_NOOP("VKLActionType", "Print")},
    {Close, "close", QT_TRANSLATE_NOOP("VKLActionType", "Close")},
    {Paste, "paste", QT_TRANSLATE_NOOP("VKLActionType", "Paste")},
    {MoveCopied, "move_copied", QT_TRANSLATE_NOOP("VKLActionType", "Move Copied")},
    {QuickLook, "quicklook", QT_TRANSLATE_NOOP("VKLActionType", "Preview"), T,
     "view-preview;view-reveal-symbolic"},
    {InstantSlideShow, "instant_slideshow", QT_TRANSLATE_NOOP("VKLActionType", "Instant SlideShow"),
     T, "media-playback-start;media-playback-start-symbolic"},
    {Remove, "remove", QT_TRANSLATE_NOOP("VKLActionType", "Delete Directly")},
    {Rename, "rename", QT_TRANSLATE_NOOP("VKLActionType", "Rename")},
    {Separator, "separator", ""},
    {Services, "services", QT_TRANSLATE_NOOP("VKLActionType", "Services")},
    {Share, "share", QT_TRANSLATE_NOOP("VKLActionType", "Share"), T,
     "emblem-shared;emblem-shared-symbolic"},
    {ShowInEnclosingFolder, "show_in_enclosing_folder",
     QT_TRANSLATE_NOOP("VKLActionType", "Show in Enclosing Folder")},
    {ShowInFinder, "show_in_finder", QT_TRANSLATE_NOOP("VKLActionType", "Show in File Manager")},
    {ShowPackageContents, "show_package_contents",
     QT_TRANSLATE_NOOP("VKLActionType", "Show Package Contents")},
    {SortBy, "sort_by", QT_TRANSLATE_NOOP("VKLActionType", "Sort By")},
    {StartPath, "start_path", QT_TRANSLATE_NOOP("VKLActionType", "Set as Start Path")},
    {Tags, "tags", QT_TRANSLATE_NOOP("VKLActionType", "Tags")},
    {VisibleColumns, "visible_columns", QT_TRANSLATE_NOOP("VKLActionType", "Visible Columns")},
    {Undo, "undo", QT_TRANSLATE_NOOP("VKLActionType", "Undo")},
    {Redo, "redo", QT_TRANSLATE_NOOP("VKLActionType", "Redo")},
    {SelectAll, "select_all", QT_TRANSLATE_NOOP("VKLActionType", "Select All")},
    {HiddenFiles, "hidden_files", QT_TRANSLATE_NOOP("VKLActionType", "Show Hidden Files"), T,
     "view-hidden;view-conceal-symbolic"},
    {PinTop, "pintop", QT_TRANSLATE_NOOP("VKLActionType", "Keep on Top"), T,
     "window-pin;view-pin-symbolic"},
    {Search, "search", QT_TRANSLATE_NOOP("VKLActionType", "Search"), T,
     "system-search;system-search-symbolic"},
    {AirDrop, "share_airdrop", QT_TRANSLATE_NOOP("VKLActionType", "AirDrop"), T,
     "send-to;send-to-symbolic"},
    {Sidebar, "sidebar", QT_TRANSLATE_NOOP("VKLActionType", "Sidebar"), T,
     "view-sidebar;sidebar-show-symbolic"},
    {TabOverview, "tab_overview", QT_TRANSLATE_NOOP("VKLActionType", "Tab Overview")},
    {TabBar, "tab_bar", QT_TRANSLATE_NOOP("VKLActionType", "Tab Bar")},
    {StatusBar, "status_bar", QT_TRANSLATE_NOOP("VKLActionType", "Status Bar")},
    {GoBack, "go_back", QT_TRANSLATE_NOOP("VKLActionType", "Back")},
    {GoForward, "go_forward", QT_TRANSLATE_NOOP("VKLActionType", "Forward")},
    {GoEnclosingFolder, "go_enclosing_folder",
     QT_TRANSLATE_NOOP("VKLActionType", "Enclosing Folder")},
    {GoDocuments, "go_documents", QT_TRANSLATE_NOOP("VKLActionType", "Documents")},
    {GoApplications, "go_applications", QT_TRANSLATE_NOOP("VKLActionType", "Applications")},
    {GoUtilities, "go_utilities", QT_TRANSLATE_NOOP("VKLActionType", "Utilities")},
    {GoDesktop, "go_desktop", QT_TRANSLATE_NOOP("VKLActionType", "Desktop")},
    {GoDownloads, "go_downloads", QT_TRANSLATE_NOOP("VKLActionType", "Downloads")},
    {GoHome, "go_home", QT_TRANSLATE_NOOP("VKLActionType", "Home")},
    {GoiCloudDrive, "go_icloud_drive", QT_TRANSLATE_NOOP("VKLActionType", "iCloud Drive")},
    {GoToLocation, "go_to_location", QT_TRANSLATE_NOOP("VKLActionType", "Go to Location")},
    {asListView, "as_list_view", QT_TRANSLATE_NOOP("VKLActionType", "as List view"), T,
     "view-list-details;view-list-symbolic"},
    {asIconsView, "as_icons_view", QT_TRANSLATE_NOOP("VKLActionType", "as Icons view"), T,
     "view-list-icons;view-grid-symbolic"},
    {asColumnsView, "as_columns_view", QT_TRANSLATE_NOOP("VKLActionType", "as Columns view"), T,
     "view-file-columns;view-dual-symbolic"},
    {FullScreen, "fullscreen", QT_TRANSLATE_NOOP("VKLActionType", "Full Screen")},
    {MinimizeWindow, "minimize_window", QT_TRANSLATE_NOOP("VKLActionType", "Minimize Window")},
    {ZoomWindow, "zoom_window", QT_TRANSLATE_NOOP("VKLActionType", "Zoom Window")},
    {BringAllToFront, "bring_all_to_front",
     QT_TRANSLATE_NOOP("VKLActionType", "Bring All to Front")},
    {Layouts, "layouts", QT_TRANSLATE_NOOP("VKLActionType", "Layouts")},
    {ViewTypes, "viewtypes", QT_TRANSLATE_NOOP("VKLActionType", "View As")},
    {ZoomIn, "zoom_in", QT_TRANSLATE_NOOP("VKLActionType", "Zoom In")},
    {ZoomOut, "zoom_out", QT_TRANSLATE_NOOP("VKLActionType", "Zoom Out")},
    {SortByName, "sort_by_name", nullptr},
    {SortByKind, "sort_by_kind", nullptr},
    {SortByDateLastOpened, "sort_by_date_last_opened", nullptr},
    {SortByDateAdded, "sort_by_date_added", nullptr},
    {SortByDateModified, "sort_by_date_modified", nullptr},
    {SortByDateCreated, "sort_by_date_created", nullptr},
    {SortBySize, "sort_by_size", nullptr},
    {SortByTags, "sort_by_tags", nullptr},
    {SortByDimensions, "sort_by_dimensions", nullptr},
    {SortByDuration, "sort_by_duration", nullptr},
    {DeleteCurrentWorkspace, "delete_current_workspace",
     QT_TRANSLATE_NOOP("VKLActionType", "Delete Workspace"), T, "edit-delete;edit-delete-symbolic"},
    {Actions, "actions", QT_TRANSLATE_NOOP("VKLActionType", "Action"), T,
     "emblem-system;emblem-system-symbolic"},
    {BackForward, "backforward", QT_TRANSLATE_NOOP("VKLActionType", "Back/Forward")},
    {WorkspaceName, "workspace_name", nullptr},
    {FilterView, "filter_view", QT_TRANSLATE_NOOP("VKLActionType", "Filter by Name"), T,
     "view-filter;view-filter-symbolic"},
    {PutBack, "put_back", QT_TRANSLATE_NOOP("VKLActionType", "Put Back")},
    {GoTrash, "go_trash", QT_TRANSLATE_NOOP("VKLActionType", "Trash"), T,
     "user-trash;user-trash-symbolic"},
    {FocusPaneLeft, "focus_pane_left",
     QT_TRANSLATE_NOOP("VKLActionType", "Go to the Pane on the Left")},
    {FocusPaneRight, "focus_pane_right",
     QT_TRANSLATE_NOOP("VKLActionType", "Go to the Pane on the Right")},
    {FocusPaneUp, "focus_pane_up", QT_TRANSLATE_NOOP("VKLActionType", "Go to the Pane Above")},
    {FocusPaneDown, "focus_pane_down", QT_TRANSLATE_NOOP("VKLActionType", "Go to the Pane Below")},
    {SwapPaneLeft, "swap_pane_left",
     QT_TRANSLATE_NOOP("VKLActionType", "Swap with the Pane on the Left")},
    {SwapPaneRight, "swap_pane_right",
     QT_TRANSLATE_NOOP("VKLActionType", "Swap with the Pane on the Right")},
    {SwapPaneUp, "swap_pane_up", QT_TRANSLATE_NOOP("VKLActionType", "Swap with the Pane Above")},
    {SwapPaneDown, "swap_pane_down",
     QT_TRANSLATE_NOOP("VKLActionType", "Swap with the Pane Below")},
};

// Taken from the array itself, so it follows when rows are added or removed.
constexpr int actionCount = int(std::size(actionTable));
// Stops the build when a row is missing or surplus. SwapPaneDown stands for the last enumerator
// here, so an action added after it has to be named in its place. Only the number of rows is
// compared, not their order: a new row must go to the same position as its enumerator.
static_assert(actionCount == int(SwapPaneDown) + 1);

// Indexes without a range check, so the action must be a declared enumerator. CopyPath, for
// example, has the value 5 and therefore reads the sixth row, whose suffix is "copy_path".
const ActionInfo& info(VKLActionType action)
{
    return actionTable[int(action)];
}

// Part of each stored identifier and compared as a whole by fromIdentifier(), so text stored with
// another prefix is not recognised.
const QString identifierPrefix = QStringLiteral("com.tessalwick.tarnix.");

// Takes the first of the ';'-separated names that the current icon theme has. For
// "user-trash;user-trash-symbolic" the second name is tried only if the theme lacks the first; if
// it lacks both, the result is empty.
std::optional<QIcon> themeImage(QLatin1StringView names)
{
    // The tokens are views into the row's constant text; a QString is made from one only because
    // the QIcon functions take that type.
    for (const auto name : QLatin1StringView(names).tokenize(QLatin1Char(';'))) {
        // Asked before loading because QIcon::fromTheme() returns a QIcon object for an unknown
        // name too, and returning that would end the search before the later names had their turn.
        if (QIcon::hasThemeIcon(name.toString()))
            return platform::followingPalette(QIcon::fromTheme(name.toString()));
    }
    // An empty optional and not a null QIcon, so the caller can tell "no image" without inspecting
    // an icon.
    return std::nullopt;
}

// The icons of the configured applications are shown at 20 by 20.
std::optional<QIcon> applicationImage(const QString& application)
{
    // An empty application name is a valid argument here: image() passes one while the terminal is
    // not yet known.
    const QIcon icon = appIcon(application);
    // Turns a null icon into the same "no image" answer that themeImage() gives.
    if (icon.isNull())
        return std::nullopt;
    // The returned icon holds just this one rendering and not the source icon, so a view that
    // wants a larger picture does not get the larger one from here.
    return QIcon(icon.pixmap(20, 20));
}

} // namespace

namespace VKLAction {

// Copies the action column of the table, so the result has the table's order and includes None,
// Separator and the actions that isOffered() turns down. The vector lives until the program ends,
// and callers may keep the reference.
const std::vector<VKLActionType>& allActions()
{
    static const std::vector<VKLActionType> actions = [] {
        std::vector<VKLActionType> result;
        for (const ActionInfo& row : actionTable)
            result.push_back(row.action);
        return result;
    }();
    return actions;
}

// Needs no lookup beyond the row: CopyPath gives the prefix followed by "copy_path".
// fromIdentifier() builds its keys with this function, so the two directions cannot drift apart.
QString identifier(VKLActionType action)
{
    return identifierPrefix + QLatin1String(info(action).suffix);
}

// Finds the action in a hash of complete identifiers that is filled on the first call. The text is
// matched as it stands, so a bare suffix such as "copy" without the prefix finds nothing.
std::optional<VKLActionType> fromIdentifier(const QString& identifier)
{
    static const QHash<QString, VKLActionType> byIdentifier = [] {
        QHash<QString, VKLActionType> result;
        // The call in this loop is qualified because the parameter named identifier hides the
        // function. QHash::insert() replaces an existing entry, so with a repeated suffix the
        // later row would win and the earlier action could no longer be read back.
        for (const ActionInfo& row : actionTable)
            result.insert(VKLAction::identifier(row.action), row.action);
        return result;
    }();
    const auto it = byIdentifier.constFind(identifier);
    // Text that matches no row gives an empty optional, which callers must keep apart from
    // VKLActionType::None, an action with an identifier of its own.
    if (it == byIdentifier.constEnd())
        return std::nullopt;
    return *it;
}

// Translators have to be installed before the first call, direct or through title(), since
// QCoreApplication::translate() returns the English source text when it finds no translation.
const std::map<VKLActionType, QString>& actionTitles()
{
    // Made once, so the language in effect at the first use stays for the whole run.
    static const std::map<VKLActionType, QString> titles = [] {
        std::map<VKLActionType, QString> result;
        // Three cases: a null title leaves the action out of the map, as for SortByName; an empty
        // one is entered as an empty string without asking for a translation, as for Separator;
        // other text is translated. The context string must equal the one in the table's
        // QT_TRANSLATE_NOOP marks, or the translations are not found.
        for (const ActionInfo& row : actionTable) {
            if (!row.title)
                continue;
            result[row.action] =
                *row.title ? QCoreApplication::translate("VKLActionType", row.title) : QString();
        }
        return result;
    }();
    return titles;
}

// Separates "no title" from "empty title": SortByName gives an empty optional, Separator an
// optional holding an empty string. A test for a value alone therefore does not show that there is
// text to display.
std::optional<QString> title(VKLActionType action)
{
    const auto& titles = actionTitles();
    const auto it = titles.find(action);
    if (it == titles.end())
        return std::nullopt;
    return it->second;
}

// Stores nothing between calls, so a changed icon theme or a newly configured editor shows up the
// next time a caller asks.
std::optional<QIcon> image(VKLActionType action)
{
    const ActionInfo& row = info(action);
    // Written without a default label, so that a compiler which checks switches over enumerations
    // can point out a source added later and not handled here.
    switch (row.imageSource) {
    case ImageSource::None:
        return std::nullopt;
    case ImageSource::Theme:
        return themeImage(QLatin1StringView(row.imageName));
    case ImageSource::Editor:
        return applicationImage(VKLConf::editorApp().value());
    case ImageSource::Terminal:
        // A window being built never waits for the desktop's terminal to be looked up: the
        // generic application image stands in until it is known.
        return applicationImage(VKLConf::terminalApp().knownValue().value_or(QString()));
    }
    // Reached only if the source is none of the enumerators; the function still has to return
    // something on that path.
    return std::nullopt;
}

// A filter that callers apply themselves. Both refused actions keep their table rows, so
// allActions() still lists them and fromIdentifier() still resolves their stored identifiers.
bool isOffered(VKLActionType action)
{
    // This system has no Utilities folder, and cloud drives are not supported here.
    return action != VKLActionType::GoiCloudDrive && action != VKLActionType::GoUtilities;
}

// Names each entry once, Separator included. The three lists below use only actions found here, so
// an action added to one of them belongs here as well.
const std::vector<VKLActionType>& contextMenuAllActions()
{
    static const std::vector<VKLActionType> actions{
        Bookmark,
        Compress,
        Copy,
        CopyPath,
        CopyFilename,
        Cut,
        Duplicate,
        GetInfo,
        FileHash,
        MakeAlias,
        Trash,
        MoveViewTo,
        NewFile,
        NewFolder,
        NewFolderWithSelection,
        Open,
        ShowOriginal,
        OpenInEditor,
        OpenInTerminal,
        OpenWith,
        Paste,
        QuickLook,
        InstantSlideShow,
        Remove,
        Rename,
        Separator,
        Services,
        StartPath,
        Share,
        ShowInFinder,
        ShowPackageContents,
        SortBy,
        Tags,
        VisibleColumns,
        HiddenFiles,
    };
    return actions;
}

// The sequence is the arrangement itself. Separator occurs eight times and divides the entries
// into nine groups, so this list cannot be turned into a set or searched for a single Separator
// position.
const std::vector<VKLActionType>& contextMenuDefaultActions()
{
    static const std::vector<VKLActionType> actions{
        NewFolderWithSelection,
        Separator,
        Open,
        ShowOriginal,
        OpenWith,
        ShowPackageContents,
        Separator,
        Trash,
        Separator,
        GetInfo,
        Rename,
        Compress,
        Duplicate,
        MakeAlias,
        QuickLook,
        Share,
        Separator,
        Copy,
        Paste,
        Separator,
        NewFolder,
        NewFile,
        Separator,
        SortBy,
        Separator,
        Tags,
        Separator,
        Services,
    };
    return actions;
}

// NewFile and NewFolder also occur in contextMenuDefaultActions(), while MoveViewTo does not, so
// removing these from an arrangement must allow for an absent entry.
const std::vector<VKLActionType>& contextMenuTopActions()
{
    static const std::vector<VKLActionType> actions{NewFile, NewFolder, MoveViewTo};
    return actions;
}

// Contains all three of contextMenuTopActions(), and Separator just once, at the front.
const std::vector<VKLActionType>& folderMenuDefaultActions()
{
    static const std::vector<VKLActionType> actions{
        Separator, OpenInTerminal, OpenInEditor,   GetInfo,    ShowInFinder,
        NewFolder, NewFile,        Bookmark,       StartPath,  Paste,
        CopyPath,  SortBy,         VisibleColumns, MoveViewTo, HiddenFiles,
    };
    return actions;
}

} // namespace VKLAction
