#pragma once

#include "SpaceView/VKLOpenWithMenu.h"
#include "SpaceView/VKLShareServicesMenu.h"
#include "VKLSearchMenu.h"
#include "Vocabulary/VKLMenuDescription.h"

#include <functional>

class VKLApplicationCatalog;
class VKLSpaceContent;

// Builds the search results' context menu as a description: the window's own commands, and
// "Open With", "Share" and the Services made by the content view's menu pieces over the
// selected results. Application and Service items close the search window after their work;
// sharing and "Other..." leave it to the window. Main thread.
class VKLSearchResultsMenu {
public:
    // `content` holds the selected results; `runCommand` runs a command item; `closeWindow`
    // follows an application or Service item.
    VKLSearchResultsMenu(VKLSpaceContent& content, VKLApplicationCatalog& catalog,
                         std::function<void(VKLActionType)> runCommand,
                         std::function<void()> closeWindow);

    // The menu for the selected results; the facts say which commands show.
    VKLMenuDescription build(const VKLSearchMenuFacts& facts);

    VKLOpenWithMenu& openWithMenu() { return m_openWith; }
    VKLShareServicesMenu& shareServicesMenu() { return m_shareServices; }

private:
    void appendOpenWith(VKLMenuDescription& menu, const VKLShareServicesMenu::Entries& entries);
    void appendServices(VKLMenuDescription& menu, const VKLShareServicesMenu::Entries& entries);
    void closeAfter(VKLMenuItemDescription& item);

    VKLSpaceContent& m_content;
    VKLOpenWithMenu m_openWith;
    VKLShareServicesMenu m_shareServices;
    std::function<void(VKLActionType)> m_runCommand;
    std::function<void()> m_closeWindow;
};
