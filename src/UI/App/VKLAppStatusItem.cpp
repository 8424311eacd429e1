/*
 * Ties a tray icon's lifetime to a setting and passes its clicks and menu choices to callbacks the
 * owner assigns. One menu lives as long as the object, while the icon comes and goes; the menu's
 * content is rebuilt just before it opens. Construction only subscribes to the setting, so no icon
 * appears until setupStatusItem runs, called directly or by the change signal.
 */
#include "VKLAppStatusItem.h"

#include "Core/VKLConf.h"
#include "Core/VKLSettingsChanges.h"

#include <QCursor>
#include <QMenu>
#include <QSystemTrayIcon>

VKLAppStatusItem::VKLAppStatusItem(std::function<bool()> trayAvailable, QObject* parent)
    : QObject(parent)
    , m_trayAvailable(std::move(trayAvailable))
    , m_menu(std::make_unique<QMenu>())
{
    if (!m_trayAvailable)
        m_trayAvailable = [] { return QSystemTrayIcon::isSystemTrayAvailable(); };
    connect(m_menu.get(), &QMenu::aboutToShow, this, &VKLAppStatusItem::fillMenu);
    connect(&VKLSettingsChanges::shared(), &VKLSettingsChanges::appStatusbarEntryChanged, this,
            [this] { setupStatusItem(VKLConf::appStatusbarEntry().value()); });
}

VKLAppStatusItem::~VKLAppStatusItem() = default;

void VKLAppStatusItem::setupStatusItem(bool enabled)
{
    // Without a status area enabling does nothing, and a later call asks again.
    if (enabled && !m_icon && m_trayAvailable()) {
        m_icon =
            std::make_unique<QSystemTrayIcon>(QIcon(QStringLiteral(":/icon_menubar_logo.svg")));
        // The icon does not own its menu; m_icon is declared after m_menu and so is destroyed
        // first.
        m_icon->setContextMenu(m_menu.get());
        connect(m_icon.get(), &QSystemTrayIcon::activated, this,
                [this](QSystemTrayIcon::ActivationReason reason) {
                    if (reason == QSystemTrayIcon::Trigger)
                        click();
                });
        m_icon->show();
    } else if (!enabled && m_icon) {
        m_icon.reset();
    }
}

void VKLAppStatusItem::click()
{
    const QRect geometry = m_icon ? m_icon->geometry() : QRect();
    const QPoint at = geometry.isValid() ? geometry.bottomLeft() : QCursor::pos();
    if (onClicked)
        onClicked(at);
}

void VKLAppStatusItem::fillMenu()
{
    // An unset menuItems leaves the menu empty, without even Quit.
    m_menu->clear();
    if (!menuItems)
        return;
    using Kind = VKLAppMenus::Item::Kind;
    for (const VKLAppMenus::Item& item : menuItems()) {
        if (item.kind == Kind::Separator) {
            m_menu->addSeparator();
            continue;
        }
        const QString title = item.kind == Kind::NewWorkspace ? tr("New Workspace") : item.title;
        // The item is captured by copy, since the list is gone once the loop ends.
        m_menu->addAction(title, this, [this, item] {
            if (onMenuItem)
                onMenuItem(item);
        });
    }
    if (onQuit) {
        m_menu->addSeparator();
        m_menu->addAction(tr("Quit"), this, [this] { onQuit(); });
    }
}
