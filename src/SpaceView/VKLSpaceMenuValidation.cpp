/*
 * Decides from a snapshot of the pane's state which menu commands are enabled and which view type
 * carries the check mark, and maps commands to the view type or folder they stand for. The
 * functions keep no state, so the caller fills the state struct afresh for a menu, with hasFile
 * supplying one of its fields.
 */
#include "VKLSpaceMenuValidation.h"

#include "Core/VKLConf.h"
#include "Platform/Runtime/StandardLocations.h"

#include <QStandardPaths>
#include <algorithm>

namespace VKLSpaceMenuValidation {

using C = VKLSpacePaneCommand;

VKLSpaceMenuItemState validate(VKLSpacePaneCommand command, const VKLSpaceMenuState& state)
{
    const bool available = state.rootAvailable;
    const bool selected = state.selectionCount > 0;
    switch (command) {
    case C::fileNew:
    case C::fileNewFolder:
    case C::fileGetInfo:
        // One value in the braces sets only the enabled flag; the check mark stays unset, which
        // differs from an unchecked item.
        return {available};
    case C::fileNewFolderWithSelections:
    case C::fileOpen:
    case C::fileCompress:
    case C::fileDuplicate:
    case C::fileQuickLook:
        return {available && selected};
    case C::fileMoveToTrash:
        // In the Trash the key that trashed the items puts them back; disabled, its shortcut
        // would swallow that key before the pane sees it.
        return {(available || state.trashShown) && selected};
    case C::filePutBack:
        return {state.trashShown && selected};
    case C::printDocument:
        // Does not depend on the root being available, so files selected in a tag folder or in the
        // Trash still enable it.
        return {state.selectionHasFile};
    case C::fileOpenInTerminal:
        return {available && state.terminalSet};
    case C::fileOpenInEditor:
        return {available && state.editorSet};
    case C::fileRename:
        return {available && state.selectionCount == 1};
    case C::viewAsIcons:
    case C::viewAsList:
    case C::viewAsColumns:
        // Compares an optional with a plain view type, giving true or false: with the list shown,
        // viewAsList is checked and the other two are explicitly unchecked.
        return {true, viewTypeOf(command) == state.viewType};
    case C::goBack:
        return {state.canGoBack};
    case C::goForward:
        return {state.canGoForward};
    case C::goUpfolder:
        return {state.canGoUp};
    case C::goUtilities:
    case C::goiCloudDrive:
        return {false};
    // The commands are spelled out instead of using a default label, so a compiler's switch
    // warning can point at a newly added one.
    case C::viewRefresh:
    case C::goHome:
    case C::goDocuments:
    case C::goDesktop:
    case C::goDownloads:
    case C::goApplications:
    case C::gotoLocation:
    case C::goTrash:
        return {true};
    }
    // Reached only by a value outside the listed commands.
    return {true};
}

std::optional<VKLSpaceViewType> viewTypeOf(VKLSpacePaneCommand command)
{
    switch (command) {
    case C::viewAsIcons:
        return VKLSpaceViewType::icons;
    case C::viewAsList:
        return VKLSpaceViewType::list;
    case C::viewAsColumns:
        return VKLSpaceViewType::columns;
    default:
        return std::nullopt;
    }
}

std::optional<QString> goFolder(VKLSpacePaneCommand command)
{
    const QString home = platform::realHomeDirectory();
    switch (command) {
    case C::goHome:
        return home;
    // The desktop's user folders (XDG_DOCUMENTS_DIR and so on), as the sidebar lists them;
    // their names follow the user's language.
    case C::goDocuments:
        return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    case C::goDesktop:
        return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    case C::goDownloads:
        return QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    case C::goApplications:
        return VKLConf::applicationsURL().toLocalFile();
    case C::goTrash:
        // A location with a scheme instead of a file path, so callers must not treat each result
        // as a path on disk.
        return QStringLiteral("trash:");
    default:
        return std::nullopt;
    }
}

bool hasFile(const std::vector<VKLFileEntryPtr>& entries)
{
    // An empty selection gives false, and the entries must not be null.
    return std::any_of(entries.begin(), entries.end(),
                       [](const VKLFileEntryPtr& e) { return !e->isEffectiveFolder(); });
}

} // namespace VKLSpaceMenuValidation
