/*
 * Fills menus with a mail item and with the services the catalog offers for the entries' types,
 * and carries out the clicks on them. Building and clicking are separate steps: the services are
 * kept in `m_runServices`, where an item's index finds its service again, and the files are read
 * from the content's `menuSelectedItems` at the click. A click therefore acts on what these two
 * hold at that moment.
 */
#include "VKLShareServicesMenu.h"

#include "Core/Opening.h"
#include "Core/VKLConf.h"
#include "Core/VKLOpeningSupport.h"
#include "Extension/PathString.h"
#include "Platform/Desktop/ProcessRunner.h"
#include "Platform/Runtime/Collation.h"
#include "SpaceView/EntryTypes.h"
#include "SpaceView/VKLSpaceContent.h"
#include "Vocabulary/VKLMenuDescription.h"

#include <QCoreApplication>
#include <algorithm>

namespace {

// Free functions have no class context of their own, so the texts are looked up in the context
// named here.
QString tr(const char* text)
{
    return QCoreApplication::translate("VKLSpaceView", text);
}

// The one sharing service here: a new mail with the files attached.
constexpr int mailTag = 0;
const QString mailProgram = QStringLiteral("xdg-email");

QStringList pathsOf(const std::vector<VKLFileEntryPtr>& entries)
{
    QStringList paths;
    for (const VKLFileEntryPtr& entry : entries)
        paths.append(entry->path());
    return paths;
}

} // namespace

VKLShareServicesMenu::VKLShareServicesMenu(VKLSpaceContent& content, VKLApplicationCatalog& catalog)
    : m_content(content)
    , m_catalog(catalog)
{}

// An empty list is refused first, since `all_of` is true for one.
bool VKLShareServicesMenu::canShare(const Entries& entries) const
{
    // Mail takes files only: not folders (looked through links) and not tag folders.
    return !entries.empty() && std::all_of(entries.begin(), entries.end(), [](const auto& entry) {
        return !entry->isEffectiveFolder() && !entry->path().startsWith(QLatin1String("tag:"));
    });
}

void VKLShareServicesMenu::addShareItems(VKLMenuDescription& menu)
{
    VKLMenuItemDescription& mail =
        menu.addCommand(tr("Mail"), [this] { shareItemClicked(mailTag); });
    mail.tag = mailTag;
    mail.iconName = QStringLiteral("mail-message-new");
}

void VKLShareServicesMenu::appendShareMenu(VKLMenuDescription& menu, const Entries& entries)
{
    if (canShare(entries))
        addShareItems(menu.addSubmenu(tr("Share")));
}

std::optional<VKLMenuDescription> VKLShareServicesMenu::buildShareMenu()
{
    // The click reads its files from here, so the selection must be stored before the items are
    // built.
    m_content.menuSelectedItems = m_content.selectedItems();
    if (!canShare(*m_content.menuSelectedItems))
        return std::nullopt;
    VKLMenuDescription menu;
    addShareItems(menu);
    return menu;
}

void VKLShareServicesMenu::shareItemClicked(int tag)
{
    // Tested again, as the menu's entries may have changed since the item was added.
    if (tag != mailTag || !m_content.menuSelectedItems || !canShare(*m_content.menuSelectedItems))
        return;
    QStringList arguments;
    // Each file gets its own flag: a and b become "--attach a --attach b".
    for (const QString& path : pathsOf(*m_content.menuSelectedItems))
        arguments << QStringLiteral("--attach") << path;
    if (!platform::ProcessRunner::shared().startDetached({mailProgram, arguments, QString()}))
        VKLOpeningSupport::showCouldNotStart(mailProgram);
}

void VKLShareServicesMenu::appendServicesMenu(VKLMenuDescription& menu, const Entries& entries)
{
    // Services are chosen by type alone; the extension plays no part.
    std::vector<VKLCatalogFileType> types;
    for (const VKLFileEntryPtr& entry : entries) {
        const VKLCatalogFileType type{entryTypeIdentifier(*entry), std::nullopt};
        // Each type is kept once, so ten entries of one type ask the catalog about one type.
        if (std::find(types.begin(), types.end(), type) == types.end())
            types.push_back(type);
    }
    m_catalog.scanIfNeeded();
    std::vector<VKLCatalogService> services;
    for (const VKLCatalogApp& app : m_catalog.apps()) {
        for (VKLCatalogService& service : m_catalog.services(app, types))
            services.push_back(std::move(service));
    }
    // Stable, so services with equal titles stay in the order the catalog gave them.
    std::stable_sort(services.begin(), services.end(), [](const auto& a, const auto& b) {
        return platform::localizedStandardCompare(a.title, b.title) < 0;
    });
    // Stored after sorting, so the indices match the items, and before the early return, so an
    // empty result replaces the last menu's services.
    m_runServices = services;
    if (services.empty())
        return;
    // With a limit of 3, three services stay inline and a fourth moves them all into the submenu.
    const bool inSubmenu =
        qsizetype(services.size()) > VKLConf::serviceMenuExpandMaxCount().value();
    VKLMenuDescription& target = inSubmenu ? menu.addSubmenu(tr("Services")) : menu;
    for (int index = 0; index < int(services.size()); ++index) {
        VKLMenuItemDescription& item =
            target.addCommand(services[index].title, [this, index] { serviceClicked(index); });
        item.tag = index;
        if (inSubmenu)
            item.iconName = services[index].iconName;
    }
}

void VKLShareServicesMenu::serviceClicked(int tag)
{
    // An index past the end of a newer, shorter list does nothing.
    if (!m_runServices || tag < 0 || tag >= int(m_runServices->size()) ||
        !m_content.menuSelectedItems)
        return;
    performService((*m_runServices)[tag].id, pathsOf(*m_content.menuSelectedItems));
}
