#include "VKLSearchMenu.h"

#include "Platform/Files/FileName.h"

#include <QCoreApplication>

namespace {

VKLSearchMenuItem command(VKLActionType action, const QString& title = {})
{
    return {VKLSearchMenuItem::Kind::command, action,
            title.isEmpty() ? VKLAction::title(action).value_or(QString()) : title};
}

VKLSearchMenuItem separator()
{
    return {VKLSearchMenuItem::Kind::separator, VKLActionType::Separator, {}};
}

} // namespace

QList<VKLSearchMenuItem> searchMenuItems(const VKLSearchMenuFacts& facts)
{
    QList<VKLSearchMenuItem> items{command(VKLActionType::Open)};
    if (facts.selected.size() < 5)
        items.append(command(VKLActionType::ShowInEnclosingFolder));
    if (facts.terminalSet || facts.editorSet)
        items.append(separator());
    if (facts.terminalSet)
        items.append(command(VKLActionType::OpenInTerminal));
    if (facts.editorSet)
        items.append(command(VKLActionType::OpenInEditor));
    items.append({separator(), command(VKLActionType::Trash), separator(),
                  command(VKLActionType::ShowInFinder), separator(), command(VKLActionType::Cut),
                  command(VKLActionType::Copy), command(VKLActionType::CopyPath)});
    if (facts.selected.size() == 1 && facts.singleExistingFolder) {
        items.append(separator());
        items.append(command(VKLActionType::Bookmark,
                             facts.folderBookmarked
                                 ? QCoreApplication::translate("VKLSearch", "Remove Bookmark")
                                 : QCoreApplication::translate("VKLSearch", "Add Bookmark")));
    }
    return items;
}

bool searchMenuActionCloses(VKLSearchMenuItem::Kind kind, VKLActionType action)
{
    return kind == VKLSearchMenuItem::Kind::command && action != VKLActionType::QuickLook;
}

QString folderBookmark(const QString& folder)
{
    QString url = platform::fileUrlFromPath(folder).toString(QUrl::FullyEncoded);
    if (!url.endsWith(u'/'))
        url.append(u'/');
    return url;
}
