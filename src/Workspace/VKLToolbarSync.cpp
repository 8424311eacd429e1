/*
 * Derives the state of the toolbar items from a pane, and works out where the terminal and editor
 * items go in an existing arrangement. forPane() builds the state in layers, where later
 * assignments overwrite earlier ones: first the folder's status, then the stricter rules for
 * single items, then the result of selectionItems(). That last function also stands alone, for a
 * caller that needs just the selection-dependent items. The order of the layers is therefore part
 * of the result.
 */
#include "VKLToolbarSync.h"

#include "Core/VKLConf.h"
#include "Extension/PathString.h"
#include "Model/VKLFileEntry.h"
#include "VKLToolbarIdentifiers.h"
#include "VKLToolbarPane.h"

#include <algorithm>

namespace VKLToolbarSync {

namespace ids = VKLToolbarIdentifiers;

namespace {

QStringList folderGroup()
{
    return {ids::viewTypes(),  ids::actions(),      ids::getInfo(),
            ids::fileHash(),   ids::quickLook(),    ids::instantSlideShow(),
            ids::share(),      ids::shareAirDrop(), ids::editTag(),
            ids::trash(),      ids::newFolder(),    ids::newFile(),
            ids::hiddenFiles()};
}

QStringList selectionGroup()
{
    return {ids::quickLook(),    ids::instantSlideShow(), ids::share(),
            ids::shareAirDrop(), ids::editTag(),          ids::trash()};
}

// Before the quick launcher, else before the flexible space, else before the last item: index 3 of
// four. An empty list gives 0.
int beforeFallback(const QStringList& items)
{
    if (const qsizetype i = items.indexOf(ids::quickLauncher()); i >= 0)
        return int(i);
    if (const qsizetype i = items.indexOf(ids::flexibleSpace()); i >= 0)
        return int(i);
    return std::max(0, int(items.size()) - 1);
}

} // namespace

VKLToolbarState forPane(const VKLToolbarPane& pane)
{
    VKLToolbarState state;
    const bool normal = pane.folderStatus() == VKLSpaceStatus::normal;
    for (const QString& identifier : folderGroup())
        state.enabled[identifier] = normal;
    // A tag folder or the Trash is no place to make items in.
    const bool tagFolder = isGatheredPlacePath(pane.rootPath().value_or(QString()));
    for (const QString& identifier : {ids::newFolder(), ids::newFile()})
        state.enabled[identifier] = normal && !tagFolder;
    state.enabled[ids::openInTerminal()] = normal && VKLConf::terminalApp().hasProgram();
    state.enabled[ids::openInEditor()] = normal && !VKLConf::editorApp().value().isEmpty();
    // Segments count from 0, one below the type's value; for none the field keeps its initial
    // value.
    if (pane.viewType() != VKLSpaceViewType::none)
        state.viewTypeSegment = int(pane.viewType()) - 1;
    state.backEnabled = pane.historyIndex() > 0;
    // At index 2 of 3 there is nothing ahead; an empty history gives false too.
    state.forwardEnabled = pane.historyIndex() < pane.historyCount() - 1;
    // Replaces the folder-based values of these items. For an inactive pane the map is empty and
    // those values stand.
    for (const auto& [identifier, enabled] : selectionItems(pane))
        state.enabled[identifier] = enabled;
    if (pane.isActivePane())
        state.sidebarHighlight = pane.rootPath();
    // Must come last, since the folder group may have enabled it above.
    state.enabled[ids::shareAirDrop()] = false; // there is no such service here
    return state;
}

std::map<QString, bool> selectionItems(const VKLToolbarPane& pane)
{
    if (!pane.isActivePane())
        return {};
    const auto selection = pane.selectedEntries();
    std::map<QString, bool> enabled;
    for (const QString& identifier : selectionGroup())
        enabled[identifier] = !selection.empty();
    enabled[ids::shareAirDrop()] = false;
    // Hashing needs a file, so this item is not in selectionGroup(): two selected folders enable
    // the trash but not this. Null entries do not count.
    enabled[ids::fileHash()] =
        std::any_of(selection.begin(), selection.end(),
                    [](const auto& entry) { return entry && !entry->isEffectiveFolder(); });
    return enabled;
}

// Taking the editor's own index puts the terminal directly before it; editorInsertionIndex() adds
// 1 to land directly after the terminal.
int terminalInsertionIndex(const QStringList& items)
{
    if (const qsizetype i = items.indexOf(ids::openInEditor()); i >= 0)
        return int(i);
    return beforeFallback(items);
}

int editorInsertionIndex(const QStringList& items)
{
    if (const qsizetype i = items.indexOf(ids::openInTerminal()); i >= 0)
        return int(i) + 1;
    return beforeFallback(items);
}

std::optional<QString> pullDownIdentifier(int tag)
{
    switch (tag) {
    case 1:
        return ids::actions();
    case 2:
        return ids::newFile();
    case 3:
        return ids::share();
    default:
        return std::nullopt;
    }
}

} // namespace VKLToolbarSync
