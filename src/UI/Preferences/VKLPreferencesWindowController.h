#pragma once

#include "UI/Basic/VKLWindowController.h"

#include <QString>
#include <functional>
#include <map>
#include <vector>

class QAction;
class QActionGroup;
class QToolBar;
class QVBoxLayout;
class VKLSettingsView;

// The one preferences window: a toolbar of tabs over the page of the chosen tab. A page is
// made the first time its tab is shown, set up once and kept for the life of the window, and
// reloaded every time it is shown, so it always shows the stored settings.
class VKLPreferencesWindowController : public VKLWindowController {
    Q_OBJECT
public:
    using PageFactory = std::function<VKLSettingsView*()>;

    struct Tab {
        QString identifier; // "zu_settings_general", ...
        QString title;
        QString icon; // a resource under ":/icons/" or a theme icon name
    };
    static constexpr int pageWidth = 532;

    // Opens the window (made on the first call) on the tab shown last, reloaded.
    static void show();
    // The window once show() made it; else null.
    static VKLPreferencesWindowController* instance();
    // Puts another page in a tab's slot (tests put stand-ins there); a tab without a page
    // shows an empty one. Returns the factory it replaced, for whoever puts it back.
    static PageFactory setPageFactory(const QString& identifier, PageFactory factory);

    VKLPreferencesWindowController();
    ~VKLPreferencesWindowController() override;

    static const std::vector<Tab>& tabs();
    QToolBar* toolbar() const { return m_toolbar; }
    VKLSettingsView* currentView() const { return m_currentView; }
    QString currentTab() const { return m_currentTab; }
    // Shows the tab's page, making and preparing it first when needed; an unknown identifier
    // shows no page.
    void switchTo(const QString& identifier);
    // The tab's page, made and prepared when it does not exist yet; null for an unknown tab.
    VKLSettingsView* lazySettingsView(const QString& identifier);
    // The sidebar's context menu: the sidebar tab, at one of its inner tabs.
    void showSidebarTab(int innerTab);

protected:
    void setupWindow() override;

private:
    void buildWindow();
    void tabSelected(QAction* action);
    VKLSettingsView* makePage(const QString& identifier);

    QToolBar* m_toolbar = nullptr;
    QActionGroup* m_tabGroup = nullptr;
    QWidget* m_content = nullptr;
    QVBoxLayout* m_contentLayout = nullptr;
    std::map<QString, VKLSettingsView*> m_pages;
    VKLSettingsView* m_currentView = nullptr;
    QString m_currentTab;
};
