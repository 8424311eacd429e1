#pragma once

#include "App/VKLAppMenus.h"

#include <QObject>
#include <QPoint>
#include <functional>
#include <memory>

class QMenu;
class QSystemTrayIcon;

// The program's own icon in the desktop's status area ("icon_menubar_logo"), shown while the
// setting "settings_app_statusbar_entry" is on and the desktop has a status area; it follows
// the setting's signal at once. A click asks for the workspace list at the icon (at the
// pointer where Qt does not know where the icon is); its context menu is the dock menu, built
// each time it opens. Main thread.
class VKLAppStatusItem : public QObject {
    Q_OBJECT
public:
    // `trayAvailable` answers whether the desktop has a status area (Qt's answer by default).
    explicit VKLAppStatusItem(std::function<bool()> trayAvailable = {}, QObject* parent = nullptr);
    ~VKLAppStatusItem() override;

    // Shows or removes the icon; enabling twice keeps the one icon.
    void setupStatusItem(bool enabled);
    bool isShown() const { return m_icon != nullptr; }

    // Where the workspace list is asked to show.
    std::function<void(QPoint at)> onClicked;
    // The dock menu's items, and what choosing one does.
    std::function<QList<VKLAppMenus::Item>()> menuItems;
    std::function<void(const VKLAppMenus::Item&)> onMenuItem;
    // When set, the menu ends with Quit, as a dock menu does.
    std::function<void()> onQuit;

    // The click as the icon reports it (also for tests).
    void click();
    // Refills the context menu from menuItems.
    void fillMenu();
    QMenu* menu() const { return m_menu.get(); }

private:
    std::function<bool()> m_trayAvailable;
    std::unique_ptr<QMenu> m_menu;
    std::unique_ptr<QSystemTrayIcon> m_icon;
};
