/*
 * Builds the context menu of the search results as a flat list of commands, separators and places.
 * searchMenuItems appends the items in display order and lets the facts decide which optional ones
 * appear. folderBookmark makes the text by which a folder is bookmarked.
 */
#include "VKLSearchMenu.h"

#include "Platform/Files/FileName.h"

#include <QCoreApplication>

namespace {

using Kind = VKLSearchMenuItem::Kind;

// An empty title falls back to the action's own, and to an empty string when the action has none.
VKLSearchMenuItem command(VKLActionType action, const QString& title = {})
{
    return {Kind::command, action,
            title.isEmpty() ? VKLAction::title(action).value_or(QString()) : title};
}

VKLSearchMenuItem separator()
{
    return {Kind::separator, VKLActionType::Separator, {}};
}

VKLSearchMenuItem place(Kind kind)
{
    return {kind, VKLActionType::None, {}};
}

} // namespace

QList<VKLSearchMenuItem> searchMenuItems(const VKLSearchMenuFacts& facts)
{
    QList<VKLSearchMenuItem> items{command(VKLActionType::Open)};
    // Four selected results still show this command; five or more do not.
    if (facts.selected.size() < 5)
        items.append(command(VKLActionType::ShowInEnclosingFolder));
    items.append(place(Kind::openWith));
    if (facts.terminalSet || facts.editorSet)
        items.append(separator());
    if (facts.terminalSet)
        items.append(command(VKLActionType::OpenInTerminal));
    if (facts.editorSet)
        items.append(command(VKLActionType::OpenInEditor));
    items.append({separator(), command(VKLActionType::Trash), separator(),
                  command(VKLActionType::GetInfo), command(VKLActionType::QuickLook),
                  place(Kind::share), command(VKLActionType::ShowInFinder), separator(),
                  command(VKLActionType::Cut), command(VKLActionType::Copy),
                  command(VKLActionType::CopyPath)});
    // The folder fact counts only together with a selection of exactly one path.
    if (facts.selected.size() == 1 && facts.singleExistingFolder) {
        items.append(separator());
        items.append(command(VKLActionType::Bookmark,
                             facts.folderBookmarked
                                 ? QCoreApplication::translate("VKLSearch", "Remove Bookmark")
                                 : QCoreApplication::translate("VKLSearch", "Add Bookmark")));
    }
    items.append({separator(), place(Kind::services)});
    return items;
}

QString folderBookmark(const QString& folder)
{
    QString url = platform::fileUrlFromPath(folder).toString(QUrl::FullyEncoded);
    // Added only when absent, so the root folder's URL, which ends in a slash already, does not
    // get a second one.
    if (!url.endsWith(u'/'))
        url.append(u'/');
    return url;
}
