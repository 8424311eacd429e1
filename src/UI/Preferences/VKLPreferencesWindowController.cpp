/*
 * Keeps one preferences window whose toolbar switches between pages built on demand. show()
 * creates the controller, whose constructor builds the window and goes to the first tab; a click
 * on a tab reaches switchTo() through tabSelected(). switchTo() gets the page from
 * lazySettingsView(), which calls makePage() once per identifier and keeps the result in m_pages.
 * The factory table belongs to the process, not to the window, so replacing a factory affects only
 * pages that are not built yet.
 */
#include "VKLPreferencesWindowController.h"

#include "Core/VKLAnalytics.h"
#include "Platform/Runtime/SharedInstance.h"
#include "UI/Basic/VKLQuitAction.h"
#include "VKLArchiveSettingsView.h"
#include "VKLContextMenuSettingsView.h"
#include "VKLGeneralSettingsView.h"
#include "VKLHabitSettingsView.h"
#include "VKLHotkeySettingsView.h"
#include "VKLNewfileSettingsView.h"
#include "VKLOpenModeSettingsView.h"
#include "VKLQuickLauncherSettingsView.h"
#include "VKLSettingsView.h"
#include "VKLSidebarSettingsView.h"

#include <QAction>
#include <QActionGroup>
#include <QFile>
#include <QIcon>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace {

const QString sidebarTab = QStringLiteral("zu_settings_sidebar");

// Reachable for the whole process (so never reported as a leak), dropped between tests.
std::shared_ptr<VKLPreferencesWindowController>& instanceHolder()
{
    // The holder is allocated and not deleted, so the window is not torn down by static
    // destruction at exit, when the application object may already be gone.
    static auto* holder = new std::shared_ptr<VKLPreferencesWindowController>();
    return *holder;
}

// Maps a tab's identifier to the function that makes its page; setPageFactory() changes it at run
// time. The keys have to match those in tabs(), since a tab without an entry gets a blank page.
std::map<QString, VKLPreferencesWindowController::PageFactory>& factories()
{
    static std::map<QString, VKLPreferencesWindowController::PageFactory> table{
        {QStringLiteral("zu_settings_general"), [] { return new VKLGeneralSettingsView; }},
        {QStringLiteral("zu_settings_habit"), [] { return new VKLHabitSettingsView; }},
        {QStringLiteral("zu_settings_quick_launch"),
         [] { return new VKLQuickLauncherSettingsView; }},
        {QStringLiteral("zu_settings_hotkeys"), [] { return new VKLHotkeySettingsView; }},
        {QStringLiteral("zu_settings_context_menu"), [] { return new VKLContextMenuSettingsView; }},
        {QStringLiteral("zu_settings_sidebar"), [] { return new VKLSidebarSettingsView; }},
        {QStringLiteral("zu_settings_newfiles"), [] { return new VKLNewfileSettingsView; }},
        {QStringLiteral("zu_settings_open_mode"), [] { return new VKLOpenModeSettingsView; }},
        {QStringLiteral("zu_settings_archive"), [] { return new VKLArchiveSettingsView; }},
    };
    return table;
}

QIcon tabIcon(const QString& name)
{
    // A bundled icon wins over the theme's: "sidebar-show" is first tried as
    // ":/icons/sidebar-show" and only then by theme name.
    const QString resource = QStringLiteral(":/icons/") + name;
    return QFile::exists(resource) ? QIcon(resource) : QIcon::fromTheme(name);
}

} // namespace

// The order here is the order in the toolbar, and the first entry is the tab a new window starts
// on. The table is built once, so the titles keep the language in force at the first call.
const std::vector<VKLPreferencesWindowController::Tab>& VKLPreferencesWindowController::tabs()
{
    static const std::vector<Tab> table{
        {QStringLiteral("zu_settings_general"), tr("General"),
         QStringLiteral("preferences-system")},
        {QStringLiteral("zu_settings_habit"), tr("Habits"), QStringLiteral("preferences-desktop")},
        {QStringLiteral("zu_settings_quick_launch"), tr("Quick Launch"),
         QStringLiteral("system-run")},
        {QStringLiteral("zu_settings_hotkeys"), tr("Hotkeys"),
         QStringLiteral("preferences-desktop-keyboard")},
        {QStringLiteral("zu_settings_context_menu"), tr("Menu"), QStringLiteral("view-list-text")},
        {QStringLiteral("zu_settings_sidebar"), tr("Sidebar"), QStringLiteral("sidebar-show")},
        {QStringLiteral("zu_settings_newfiles"), tr("New File"), QStringLiteral("document-new")},
        {QStringLiteral("zu_settings_open_mode"), tr("Open Mode"), QStringLiteral("folder-open")},
        {QStringLiteral("zu_settings_archive"), tr("Archive"), QStringLiteral("package-x-generic")},
    };
    return table;
}

void VKLPreferencesWindowController::show()
{
    auto& holder = instanceHolder();
    if (!holder) {
        holder = std::make_shared<VKLPreferencesWindowController>();
        // Tests drop the window with the other single instances; the registry forgets a
        // reset once it ran, so each new window registers again.
        platform::registerSharedReset([] { instanceHolder().reset(); });
    }
    holder->showWindow();
    // Needed for a window that already existed: its page may hold values from before the settings
    // last changed. A new window has just loaded its page in the constructor.
    if (holder->m_currentView)
        holder->m_currentView->reload();
}

VKLPreferencesWindowController* VKLPreferencesWindowController::instance()
{
    return instanceHolder().get();
}

VKLPreferencesWindowController::PageFactory
VKLPreferencesWindowController::setPageFactory(const QString& identifier, PageFactory factory)
{
    // operator[] adds an empty entry for an identifier not yet in the table, so the returned
    // factory can be empty. Putting an empty one back is allowed: makePage() then uses the plain
    // page.
    return std::exchange(factories()[identifier], std::move(factory));
}

VKLPreferencesWindowController::VKLPreferencesWindowController()
{
    // The window comes first, because switchTo() uses the tab group and the content layout made
    // there.
    buildWindow();
    switchTo(tabs().front().identifier);
}

VKLPreferencesWindowController::~VKLPreferencesWindowController() = default;

void VKLPreferencesWindowController::buildWindow()
{
    // CustomizeWindowHint drops the default title bar buttons, leaving the title and the close
    // button without minimise or maximise.
    auto* window = new QWidget(nullptr, Qt::Window | Qt::WindowTitleHint |
                                            Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    window->setWindowTitle(tr("Preferences"));
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Ties the window to its layout's size hint: it adapts when a page of another height is shown,
    // and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_toolbar = new QToolBar(window);
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_tabGroup = new QActionGroup(m_toolbar);
    m_tabGroup->setExclusive(true);
    for (const Tab& tab : tabs()) {
        QAction* action = m_toolbar->addAction(tabIcon(tab.icon), tab.title);
        action->setObjectName(tab.identifier);
        action->setData(tab.identifier);
        action->setCheckable(true);
        m_tabGroup->addAction(action);
    }
    // triggered is emitted for user activation, not for the setChecked() calls in switchTo(), so
    // switching tabs from code neither comes back here nor logs a selection.
    connect(m_tabGroup, &QActionGroup::triggered, this,
            &VKLPreferencesWindowController::tabSelected);
    layout->addWidget(m_toolbar);
    m_content = new QWidget(window);
    m_contentLayout = new QVBoxLayout(m_content);
    m_contentLayout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_content);
    // The window has no menu bar, yet the program's Quit key works here as in every window.
    VKLQuitAction::addKeyTo(*window);
    setWindow(window);
}

void VKLPreferencesWindowController::setupWindow()
{
    VKLWindowController::setupWindow();
}

void VKLPreferencesWindowController::tabSelected(QAction* action)
{
    const QString identifier = action->data().toString();
    VKLAnalytics::shared().event(QString::fromLatin1(metaObject()->className()),
                                 identifier + QStringLiteral(" selected"));
    switchTo(identifier);
}

VKLSettingsView* VKLPreferencesWindowController::makePage(const QString& identifier)
{
    const auto factory = factories().find(identifier);
    VKLSettingsView* page =
        factory != factories().end() && factory->second ? factory->second() : new VKLSettingsView;
    // As a child of m_content the page is owned by the window and deleted with it; m_pages holds
    // plain pointers. setup() is called here and nowhere else in this class, so it runs once per
    // page, before the first reload().
    page->setParent(m_content);
    page->hide();
    page->setup();
    return page;
}

VKLSettingsView* VKLPreferencesWindowController::lazySettingsView(const QString& identifier)
{
    // Known means listed in tabs(): an identifier that has only a factory still gives null.
    const auto known = std::find_if(tabs().begin(), tabs().end(),
                                    [&](const Tab& tab) { return tab.identifier == identifier; });
    if (known == tabs().end())
        return nullptr;
    // A reference into the map: a new slot starts as null, and the assignment below stores the
    // page for later calls.
    VKLSettingsView*& page = m_pages[identifier];
    if (!page)
        page = makePage(identifier);
    return page;
}

void VKLPreferencesWindowController::switchTo(const QString& identifier)
{
    // Also sets the check mark when no click led here, as from showSidebarTab() or the
    // constructor.
    for (QAction* action : m_tabGroup->actions())
        action->setChecked(action->data().toString() == identifier);
    if (m_currentView) {
        // The old page is only taken out of the layout and hidden. It stays a child of m_content
        // and in m_pages, ready for its next turn.
        m_contentLayout->removeWidget(m_currentView);
        m_currentView->hide();
    }
    // Cleared before the lookup, so after an unknown identifier show() has no hidden page to
    // reload.
    m_currentView = nullptr;
    VKLSettingsView* page = lazySettingsView(identifier);
    if (!page)
        return;
    m_currentView = page;
    m_currentTab = identifier;
    // Loaded while still hidden, so the page does not appear with outdated values first.
    page->reload();
    page->setFixedWidth(pageWidth);
    // Centred: the tab bar can be wider than the page.
    m_contentLayout->addWidget(page, 0, Qt::AlignHCenter);
    page->show();
}

void VKLPreferencesWindowController::showSidebarTab(int innerTab)
{
    // Builds and shows the page; the lookup below then returns that same page from m_pages.
    switchTo(sidebarTab);
    if (auto* page = lazySettingsView(sidebarTab))
        page->selectTab(innerTab);
}
