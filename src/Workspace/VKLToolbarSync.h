#pragma once

#include <QString>
#include <QStringList>
#include <map>
#include <optional>

class VKLToolbarPane;

// The toolbar's items as a pane asks them to be. Only the items the toolbar holds are changed.
struct VKLToolbarState {
    std::map<QString, bool> enabled; // by item identifier
    std::optional<int> viewTypeSegment;
    bool backEnabled = false;
    bool forwardEnabled = false;
    // For the active pane: the folder the sidebar highlights (none: no root).
    std::optional<std::optional<QString>> sidebarHighlight;
};

// How the toolbar follows the active pane, and where the terminal and editor items go when
// their settings start naming a program.
namespace VKLToolbarSync {

// Everything a pane sets: the folder items by its folder's state, the terminal and editor
// items also by their settings, the view type, back and forward; for the active pane also the
// selection items (which then win) and the sidebar's highlight. share_airdrop names a service
// that does not exist here and stays disabled.
VKLToolbarState forPane(const VKLToolbarPane& pane);
// The items that follow the selection: set only for the active pane. file_hash needs a
// selected item that is no folder (a link by what it leads to).
std::map<QString, bool> selectionItems(const VKLToolbarPane& pane);
// Where an item newly wanted goes among the toolbar's items: the terminal before the editor,
// else before the quick launcher, else before the first flexible space, else before the last
// item (0 in an empty toolbar); the editor right after the terminal, else the same.
int terminalInsertionIndex(const QStringList& items);
int editorInsertionIndex(const QStringList& items);
// The pull-down item a pop-up button's tag stands for (1 actions, 2 newfile, 3 share).
std::optional<QString> pullDownIdentifier(int tag);

} // namespace VKLToolbarSync
