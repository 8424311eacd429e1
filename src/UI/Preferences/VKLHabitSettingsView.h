#pragma once

#include "VKLSettingsBinder.h"
#include "VKLSettingsView.h"

class QCheckBox;
class QComboBox;
class QRadioButton;

// The Habits tab: what Return does, when path-bar pop-ups open, where new items go, cut marks,
// hidden files, double clicks on empty space, Escape, sounds, status icons, where windows
// appear and the program's entry among the running programs.
class VKLHabitSettingsView : public VKLSettingsView {
    Q_OBJECT
public:
    explicit VKLHabitSettingsView(QWidget* parent = nullptr);

    void reload() override;

    QRadioButton* enterRenameButton = nullptr; // stands for 0
    QRadioButton* enterOpenButton = nullptr;   // stands for 1
    QComboBox* hoverToExpandPathButton = nullptr;
    QComboBox* actionTargetButton = nullptr;
    QCheckBox* markCuttingFilesButton = nullptr;
    QCheckBox* keepHiddenVisibleButton = nullptr;
    QCheckBox* doubleClickBlankButton = nullptr;
    QCheckBox* escDeselectButton = nullptr;
    QCheckBox* soundEffectButton = nullptr;
    QCheckBox* statusbarWorkspaceButton = nullptr;
    QCheckBox* statusbarAppButton = nullptr;
    QCheckBox* showWorkspaceHereButton = nullptr;

private:
    QRadioButton* enterRadio(const QString& title, int value);
    void onEnterKeyRadioClicked(int value);
    void showEnterKey();
    void layOut();

    VKLSettingsBinder m_binder;
};
