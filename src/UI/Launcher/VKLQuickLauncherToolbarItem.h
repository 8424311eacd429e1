#pragma once

#include "Launcher/VKLActivePaneSource.h"
#include "Launcher/VKLQuickLauncher.h"
#include "UI/Basic/WeakDelegate.h"

#include <QWidget>
#include <optional>
#include <vector>

class QMenu;
class QToolButton;

// The toolbar item of a workspace window that holds one button per quick launcher, in the
// order of the list, and the same launchers (those with a name) as a menu for the toolbar's
// menu form. A click runs the launcher on the window's active pane. It rebuilds itself from
// the launcher list on creation and on every VKLLauncherChanges::quickLaunchersChanged.
class VKLQuickLauncherToolbarItem : public QWidget {
    Q_OBJECT
public:
    static const QString& identifier(); // "com.tessalwick.tarnix.quick_launcher"
    static constexpr int buttonWidth = 40;
    static constexpr int buttonHeight = 25;
    static constexpr int buttonSpacing = 46;

    explicit VKLQuickLauncherToolbarItem(VKLActivePaneSource* panes, QWidget* parent = nullptr);

    QString label() const; // "Quick Launch"
    QMenu* menu() const { return m_menu; }
    const std::optional<std::vector<VKLQuickLauncherPtr>>& apps() const { return m_apps; }
    std::vector<QToolButton*> buttons() const;

    // Buttons and menu made anew from the launcher list.
    void reload();
    // No launcher, so nothing to show (not even the label).
    bool isEmpty() const { return !m_apps || m_apps->empty(); }
    // Regular or small buttons, as the toolbar's size mode says.
    void updateControlSize(bool regular);
    // Runs the launcher at that place of the list the buttons were made from.
    void launchAt(int index);

Q_SIGNALS:
    void reloaded();

private:
    WeakDelegate<VKLActivePaneSource> m_panes;
    std::optional<std::vector<VKLQuickLauncherPtr>> m_apps;
    QMenu* m_menu;
    QWidget* m_buttons = nullptr;
    bool m_regular = true;
};
