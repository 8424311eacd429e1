/*
 * Turns a sidebar row into a menu description whose items call back into the same object, and
 * carries out what they ask. A removal reads the stored list, edits a copy and hands it to
 * writeList, which stores it and then announces the change. Nothing here touches the shown rows.
 * The start path has no stored list, so its command works through the window's hooks and the
 * places object instead.
 */
#include "VKLSidebarCommands.h"

#include "Core/Opening.h"
#include "Core/VKLConf.h"
#include "Core/VKLSidebarListChanges.h"
#include "Core/VKLStringListUniqued.h"
#include "Extension/PathString.h"
#include "Services/VKLItemProperties.h"
#include "VKLSidebarPlaces.h"
#include "VKLSidebarSettingsOpener.h"
#include "VKLTrashSidebarRow.h"

#include <QCoreApplication>

namespace {

using Type = VKLTarnixSidebarEntryType;

QString localized(const char* text)
{
    return QCoreApplication::translate("VKLTarnixSidebarView", text);
}

// Pairs each kind with the option that stores its list. The start path has none and yields null,
// which writeList takes as nothing to write. A new kind needs a case both here and in
// changeSignal, or its list is stored under one and announced under the other.
const VKLConf::Strings* listOption(Type type)
{
    switch (type) {
    case Type::bookmark:
        return &VKLConf::cachedFavoriteUrls();
    case Type::home:
        return &VKLConf::pinHomeUrls();
    case Type::iCloud:
        return &VKLConf::pinIcloudUrls();
    case Type::tags:
        return &VKLConf::pinTags();
    case Type::location:
        return &VKLConf::sidebarIgnoreLocations();
    case Type::startpath:
        break;
    }
    return nullptr;
}

} // namespace

VKLSidebarCommands::VKLSidebarCommands(VKLSidebarPlaces& places, VKLSidebarCommandHooks hooks)
    : m_places(places)
    , m_hooks(std::move(hooks))
{}

VKLSidebarListChanges::Signal VKLSidebarCommands::changeSignal(Type type)
{
    using L = VKLSidebarListChanges;
    switch (type) {
    case Type::bookmark:
        return &L::favoriteUrlsChanged;
    case Type::home:
        return &L::pinHomeUrlsChanged;
    case Type::iCloud:
        return &L::pinIcloudUrlsChanged;
    case Type::tags:
        return &L::pinTagsChanged;
    case Type::location:
        return &L::sidebarIgnoreLocationsChanged;
    case Type::startpath:
        break;
    }
    return nullptr;
}

void VKLSidebarCommands::writeList(Type type, const QStringList& list, bool deduplicate)
{
    const VKLConf::Strings* option = listOption(type);
    if (!option)
        return;
    // Only bookmarks are ever reduced; the other kinds are stored exactly as given. With the
    // default argument, taking A out of the bookmarks [A, B, B] therefore stores [B], not [B, B].
    option->set(type == Type::bookmark && deduplicate ? uniqued(list) : list);
    // Announced after the option is set, because listeners rebuild from the stored list and would
    // otherwise read the old one.
    VKLSidebarListChanges::announce(changeSignal(type));
}

VKLMenuDescription VKLSidebarCommands::menu(const VKLTarnixSidebarEntryPtr& entry,
                                            std::optional<Type> rowType) const
{
    VKLMenuDescription menu;
    if (entry) {
        // Wraps a member command as a menu action. The closure keeps its own copy of the entry
        // pointer but only a plain `this`, so this object must outlive any menu made from it.
        const auto run = [this, entry](void (VKLSidebarCommands::*command)(
                             const VKLTarnixSidebarEntryPtr&) const) {
            return [this, entry, command] { (this->*command)(entry); };
        };
        switch (entry->type) {
        case Type::bookmark:
            menu.addCommand(localized("Edit Display Name"), [this, entry] {
                if (m_hooks.editDisplayName)
                    m_hooks.editDisplayName(entry);
            });
            menu.addCommand(localized("Remove the Bookmark"),
                            run(&VKLSidebarCommands::removeBookmark));
            break;
        case Type::home:
        case Type::iCloud:
        case Type::tags:
            menu.addCommand(localized("Remove from Sidebar"),
                            run(&VKLSidebarCommands::removePinned));
            break;
        case Type::location:
            if (VKLTrashSidebarRow::isTrashRow(*entry)) {
                menu.addCommand(localized("Empty Trash…"), [] { VKLTrashSidebarRow::emptyTrash(); });
                menu.addSeparator();
            }
            menu.addCommand(localized("Remove from Sidebar"),
                            run(&VKLSidebarCommands::removeLocation));
            break;
        case Type::startpath:
            menu.addCommand(localized("Cancel Start Path"),
                            run(&VKLSidebarCommands::cancelStartPath));
            break;
        }
        menu.addSeparator();
        // Gathered places get neither of the two file commands; their menu goes straight on to the
        // settings item.
        if (!isGatheredPlacePath(entry->url)) {
            menu.addCommand(localized("Properties"), run(&VKLSidebarCommands::getInfo));
            menu.addCommand(localized("Show in File Manager"),
                            run(&VKLSidebarCommands::showInFinder));
        }
    }
    menu.addSeparator();
    menu.addCommand(localized("Settings"), [this, rowType] { openSettings(rowType); });
    return menu;
}

void VKLSidebarCommands::removeBookmark(const VKLTarnixSidebarEntryPtr& entry) const
{
    QStringList list = m_places.storedList(Type::bookmark);
    const qsizetype found = list.indexOf(entry->url);
    if (found < 0)
        return;
    // The display name goes before the list is written, so a rebuild set off by the signal already
    // finds it gone. It is kept when the url was not in the list, since that case has returned
    // above.
    VKLConf::setFavoriteAlias(entry->url, std::nullopt);
    list.removeAt(found);
    writeList(Type::bookmark, list);
}

void VKLSidebarCommands::removePinned(const VKLTarnixSidebarEntryPtr& entry) const
{
    QStringList list = m_places.storedList(entry->type);
    const qsizetype found = list.indexOf(entry->url);
    if (found < 0)
        return;
    list.removeAt(found);
    writeList(entry->type, list);
}

// Locations work the other way round from the pinned lists: the option holds what to hide, so
// removing a row means adding its identifier.
void VKLSidebarCommands::removeLocation(const VKLTarnixSidebarEntryPtr& entry) const
{
    const QString identifier = entry->locationId();
    QStringList ignored = VKLConf::sidebarIgnoreLocations().value();
    if (ignored.contains(identifier))
        return;
    ignored.append(identifier);
    writeList(Type::location, ignored);
}

void VKLSidebarCommands::cancelStartPath(const VKLTarnixSidebarEntryPtr& entry) const
{
    const QString path = entry->path();
    if (m_hooks.startPath && m_hooks.clearStartPath) {
        const std::optional<QString> shown = m_hooks.startPath();
        // The pane may have moved on to another start path since the row was made; in that case
        // its path is left alone.
        if (shown && isSamePath(*shown, path))
            m_hooks.clearStartPath();
    }
    // Runs whether or not the pane's path was cleared, and also when the hooks are not set, so the
    // group goes away in each case.
    m_places.setStartPath(std::nullopt);
}

void VKLSidebarCommands::getInfo(const VKLTarnixSidebarEntryPtr& entry) const
{
    // A tag entry stands for no single file, so there is nothing to show properties of;
    // showInFinder skips tags for the same reason.
    if (entry->type != Type::tags)
        showItemProperties({entry->path()});
}

void VKLSidebarCommands::showInFinder(const VKLTarnixSidebarEntryPtr& entry) const
{
    if (entry->type != Type::tags)
        revealItems({entry->path()});
}

std::optional<int> VKLSidebarCommands::settingsTab(std::optional<Type> rowType)
{
    if (!rowType)
        return std::nullopt;
    switch (*rowType) {
    case Type::home:
        return 1;
    case Type::iCloud:
        return 2;
    case Type::tags:
        return 3;
    case Type::startpath:
        return std::nullopt;
    // Bookmarks and locations share the first tab and leave the switch to reach the 0 below.
    case Type::bookmark:
    case Type::location:
        break;
    }
    return 0;
}

void VKLSidebarCommands::openSettings(std::optional<Type> rowType) const
{
    // Does nothing when the window gave no settings opener; a missing tab is passed on as none
    // rather than as tab 0.
    if (m_hooks.settings)
        m_hooks.settings->showSidebarSettings(settingsTab(rowType));
}
