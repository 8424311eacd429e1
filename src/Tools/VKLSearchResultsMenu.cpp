/*
 * Turns the plain list from searchMenuItems into a menu description. Commands call back into the
 * window, while the places are filled by the "Open With" and share pieces, which work on the
 * content's menu entries. Items that should close the window are wrapped by closeAfter once the
 * pieces have made them.
 */
#include "VKLSearchResultsMenu.h"

#include "SpaceView/VKLSpaceContent.h"

VKLSearchResultsMenu::VKLSearchResultsMenu(VKLSpaceContent& content, VKLApplicationCatalog& catalog,
                                           std::function<void(VKLActionType)> runCommand,
                                           std::function<void()> closeWindow)
    : m_content(content)
    , m_openWith(content, catalog)
    , m_shareServices(content, catalog)
    , m_runCommand(std::move(runCommand))
    , m_closeWindow(std::move(closeWindow))
{}

VKLMenuDescription VKLSearchResultsMenu::build(const VKLSearchMenuFacts& facts)
{
    using Kind = VKLSearchMenuItem::Kind;
    // The pieces act on the menu's entries when clicked, whatever the selection is by then.
    m_content.menuSelectedItems = m_content.selectedItems();
    // Refers to the stored entries, so the pieces get the same set here that a later click finds
    // in the content.
    const auto& entries = *m_content.menuSelectedItems;
    VKLMenuDescription menu;
    for (const VKLSearchMenuItem& item : searchMenuItems(facts)) {
        switch (item.kind) {
        case Kind::command: {
            const VKLActionType action = item.action;
            // The handler captures this object, which must therefore outlive the menu.
            menu.addCommand(item.title, [this, action] { m_runCommand(action); }).action = action;
            break;
        }
        case Kind::separator:
            menu.addSeparator();
            break;
        case Kind::openWith:
            appendOpenWith(menu, entries);
            break;
        case Kind::share:
            m_shareServices.appendShareMenu(menu, entries);
            break;
        case Kind::services:
            appendServices(menu, entries);
            break;
        }
    }
    return menu;
}

void VKLSearchResultsMenu::appendOpenWith(VKLMenuDescription& menu,
                                          const VKLShareServicesMenu::Entries& entries)
{
    m_openWith.append(menu, entries);
    // Relies on the append just above having left its submenu as the menu's last item.
    auto& items = menu.items.back().submenu->items;
    // The last item is "Other...": its panel takes the focus, which closes the window anyway.
    for (std::size_t i = 0; i + 1 < items.size(); ++i)
        closeAfter(items[i]);
}

void VKLSearchResultsMenu::appendServices(VKLMenuDescription& menu,
                                          const VKLShareServicesMenu::Entries& entries)
{
    // Gathered aside first, so that with no Services neither the separator nor an item is added.
    VKLMenuDescription services;
    m_shareServices.appendServicesMenu(services, entries);
    if (services.items.empty())
        return;
    menu.addSeparator();
    for (VKLMenuItemDescription& item : services.items) {
        // Services may be grouped in submenus, so the inner items are wrapped as well as the outer
        // one.
        if (item.submenu) {
            for (VKLMenuItemDescription& service : item.submenu->items)
                closeAfter(service);
        }
        closeAfter(item);
        menu.items.push_back(std::move(item));
    }
}

void VKLSearchResultsMenu::closeAfter(VKLMenuItemDescription& item)
{
    // An item with no handler, such as one that only opens a submenu, stays without one.
    if (!item.triggered)
        return;
    // The old handler is moved into the new one and runs before the window closes. The close
    // callback is copied, so this wrapper does not need the builder to stay alive.
    item.triggered = [run = std::move(item.triggered), close = m_closeWindow] {
        run();
        close();
    };
}
