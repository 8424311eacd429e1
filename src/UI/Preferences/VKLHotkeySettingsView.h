#pragma once

#include "VKLSettingsView.h"

class QPushButton;
class QTreeView;
class VKLHotkeySettingsModel;

// The Hotkeys tab: the commands grouped like the menus, and the saved workspaces, each with
// its shortcut. A click on a shortcut records a new one; the default's text beside a changed
// shortcut brings the default back; a mark shows a shortcut that another row also has.
class VKLHotkeySettingsView : public VKLSettingsView {
    Q_OBJECT
public:
    explicit VKLHotkeySettingsView(QWidget* parent = nullptr);

    void reload() override;

    VKLHotkeySettingsModel* model() const { return m_model; }
    QTreeView* listView = nullptr;
    QPushButton* restoreDefaultsButton = nullptr;

private:
    void itemClicked(const QModelIndex& index);

    VKLHotkeySettingsModel* m_model = nullptr;
};
