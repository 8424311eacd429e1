#pragma once

#include "Core/VKLSpaceViewType.h"
#include "Model/VKLFileEntry.h"

#include <QString>
#include <optional>
#include <vector>

// The File, View and Go commands a pane answers from the main menu.
enum class VKLSpacePaneCommand {
    fileNew,
    fileNewFolder,
    fileNewFolderWithSelections,
    fileOpen,
    printDocument,
    fileOpenInTerminal,
    fileOpenInEditor,
    viewRefresh,
    fileGetInfo,
    fileRename,
    fileCompress,
    fileDuplicate,
    fileQuickLook,
    fileMoveToTrash,
    filePutBack,
    viewAsIcons,
    viewAsList,
    viewAsColumns,
    goBack,
    goForward,
    goUpfolder,
    goHome,
    goDocuments,
    goDesktop,
    goDownloads,
    goApplications,
    goUtilities,
    goiCloudDrive,
    gotoLocation,
    goTrash,
};

// What the pane knows when a menu opens.
struct VKLSpaceMenuState {
    // The shown folder is a real folder that exists (never a tag folder).
    bool rootAvailable = false;
    int selectionCount = 0;
    // At least one selected entry is not a folder (a link judged by its target).
    bool selectionHasFile = false;
    bool terminalSet = false;
    bool editorSet = false;
    VKLSpaceViewType viewType = VKLSpaceViewType::none;
    bool canGoBack = false;
    bool canGoForward = false;
    // A plain folder other than "/" is shown.
    bool canGoUp = false;
    // The Trash is shown.
    bool trashShown = false;
};

struct VKLSpaceMenuItemState {
    bool enabled = true;
    // The check mark of a view-type item; none for the others.
    std::optional<bool> checked;

    bool operator==(const VKLSpaceMenuItemState&) const = default;
};

namespace VKLSpaceMenuValidation {

VKLSpaceMenuItemState validate(VKLSpacePaneCommand command, const VKLSpaceMenuState& state);
// The view type a View command switches to; none for the other commands.
std::optional<VKLSpaceViewType> viewTypeOf(VKLSpacePaneCommand command);
// The folder a Go command shows, from the real home folder; none for the others and for those
// this system has no folder for (Utilities, iCloud Drive).
std::optional<QString> goFolder(VKLSpacePaneCommand command);
// Whether any of the items is not a folder (the state's selectionHasFile).
bool hasFile(const std::vector<VKLFileEntryPtr>& entries);

} // namespace VKLSpaceMenuValidation
