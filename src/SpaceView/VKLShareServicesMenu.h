#pragma once

#include "Model/VKLFileEntry.h"
#include "Vocabulary/VKLApplicationCatalog.h"

#include <optional>
#include <vector>

class VKLSpaceContent;
struct VKLMenuDescription;

// The "Share" and Services parts of the context menu. Sharing offers the files to the user's
// mail program as attachments; services are the desktop actions of the applications that open
// the entries' types, inline when there are few, in a "Services" submenu when there are more.
// Both work on the menu's entries (`menuSelectedItems`).
class VKLShareServicesMenu {
public:
    using Entries = std::vector<VKLFileEntryPtr>;

    VKLShareServicesMenu(VKLSpaceContent& content, VKLApplicationCatalog& catalog);

    // Adds "Share" with its services for the entries; nothing when none accepts them.
    void appendShareMenu(VKLMenuDescription& menu, const Entries& entries);
    // The menu of the window's share button for the selection; none when nothing is offered.
    std::optional<VKLMenuDescription> buildShareMenu();
    // The click on a share item: the service at `tag` shares the menu's entries.
    void shareItemClicked(int tag);

    // Adds the services of the entries' types; nothing when none applies.
    void appendServicesMenu(VKLMenuDescription& menu, const Entries& entries);
    // The services behind the last Services items, in menu order (tag = index).
    const std::optional<std::vector<VKLCatalogService>>& runServices() const
    {
        return m_runServices;
    }
    void serviceClicked(int tag);

private:
    bool canShare(const Entries& entries) const;
    void addShareItems(VKLMenuDescription& menu);

    VKLSpaceContent& m_content;
    VKLApplicationCatalog& m_catalog;
    std::optional<std::vector<VKLCatalogService>> m_runServices;
};
