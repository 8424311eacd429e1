/*
 * Keeps a touch bar's arrangements as lists of identifiers and its item states as flags. Buttons
 * carry the same prefixed identifier in the lists, in m_enabled and in press(), so a string from a
 * list can be handed straight to press() or isEnabled(); the three spaces have bare names. The
 * lists and press() need no instance, while the update functions overwrite what the state getters
 * answer next.
 */
#include "VKLSpaceTouchBarModel.h"

const QString VKLSpaceTouchBarModel::customizationIdentifier =
    QStringLiteral("com.tessalwick.tarnix.spaceview");
const QString VKLSpaceTouchBarModel::flexibleSpace = QStringLiteral("flexible-space");
const QString VKLSpaceTouchBarModel::smallSpace = QStringLiteral("small-space");
const QString VKLSpaceTouchBarModel::largeSpace = QStringLiteral("large-space");

namespace {

QStringList identifiers(std::initializer_list<const char*> names)
{
    QStringList list;
    for (const char* name : names)
        list << VKLSpaceTouchBarModel::identifier(QLatin1String(name));
    return list;
}

} // namespace

QString VKLSpaceTouchBarModel::identifier(const QString& name)
{
    return QStringLiteral("com.tessalwick.tarnix.") + name;
}

QStringList VKLSpaceTouchBarModel::allowedItems()
{
    return identifiers({"getinfo", "file_hash", "hidden_files", "newfolder", "open_in_editor",
                        "open_in_terminal", "pintop", "quicklook", "instant_slideshow", "search",
                        "share_airdrop", "sidebar", "trash", "backforward", "viewtypes", "layouts",
                        "delete_current_workspace"})
           << flexibleSpace << smallSpace << largeSpace;
}

QStringList VKLSpaceTouchBarModel::defaultItems(bool terminalSet, bool editorSet)
{
    QStringList items = identifiers({"backforward", "sidebar", "viewtypes", "share_airdrop"});
    // With only a terminal set the result is backforward, sidebar, viewtypes, share_airdrop,
    // open_in_terminal, the flexible space and layouts.
    if (terminalSet)
        items << identifier(QStringLiteral("open_in_terminal"));
    if (editorSet)
        items << identifier(QStringLiteral("open_in_editor"));
    return items << flexibleSpace << identifier(QStringLiteral("layouts"));
}

QStringList VKLSpaceTouchBarModel::viewTypeItems()
{
    return identifiers({"as_icons_view", "as_list_view", "as_columns_view"});
}

VKLSpaceTouchBarModel::Press VKLSpaceTouchBarModel::press(const QString& identifier)
{
    Press press;
    press.action = VKLAction::fromIdentifier(identifier);
    // Both must hold: the identifier names an action and is one of the view-type buttons. An
    // identifier without an action leaves the pop-over alone.
    press.closesViewTypes = press.action && viewTypeItems().contains(identifier);
    return press;
}

bool VKLSpaceTouchBarModel::isEnabled(const QString& identifier) const
{
    // The table holds just what updateSelection() wrote, so "search" or a misspelt identifier
    // answers true, and so do the selection buttons before the first update.
    return m_enabled.value(identifier, true);
}

void VKLSpaceTouchBarModel::updateSelection(int selectionCount, bool selectionHasFile)
{
    for (const char* name : {"trash", "share_airdrop", "getinfo", "quicklook", "instant_slideshow"})
        m_enabled.insert(identifier(QLatin1String(name)), selectionCount > 0);
    // Independent of the count: with selectionCount 3 and selectionHasFile false, the five buttons
    // above are on and this one is off.
    m_enabled.insert(identifier(QStringLiteral("file_hash")), selectionHasFile);
}

void VKLSpaceTouchBarModel::updateHistory(bool canGoBack, bool canGoForward)
{
    m_back = canGoBack;
    m_forward = canGoForward;
}
