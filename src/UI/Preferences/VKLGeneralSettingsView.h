#pragma once

#include "VKLSettingsBinder.h"
#include "VKLSettingsView.h"

class QCheckBox;
class QComboBox;
class QPushButton;

// The General tab: the look, text and preview sizes, defaults of new panes and workspaces,
// the folder new panes show, and switches of the pane border, brief information, folder sizes,
// the bottom status bar and the column view's second line.
class VKLGeneralSettingsView : public VKLSettingsView {
    Q_OBJECT
public:
    explicit VKLGeneralSettingsView(QWidget* parent = nullptr);

    void reload() override;
    // Follows the bottom status bar switched from a workspace window.
    void refreshGeneralBottomStatusbar();

    QComboBox* appearanceButton = nullptr;
    QComboBox* textsizeButton = nullptr;
    QComboBox* iconPreviewSizeButton = nullptr;
    QCheckBox* alwaysPreviewImageVideoFilesButton = nullptr;
    QCheckBox* currentViewBorderButton = nullptr;
    QCheckBox* itemBriefInfoButton = nullptr;
    QCheckBox* calculateAllSizeButton = nullptr;
    QCheckBox* bottomStatusbarButton = nullptr;
    QComboBox* columnsViewExtraButton = nullptr;
    QComboBox* layoutButton = nullptr;
    QComboBox* viewButton = nullptr;
    QComboBox* sortButton = nullptr;
    QComboBox* sortDirectionButton = nullptr;
    QCheckBox* sortFoldersOnTop = nullptr;
    QPushButton* directoryButton = nullptr;

public Q_SLOTS:
    // The folder chooser's answer: grants lasting access and stores the path.
    void directoryChosen(const QString& path);

private:
    void makeControls();
    void layOut();
    void showDirectory();
    void onDirectoryPickClicked();

    VKLSettingsBinder m_binder;
};
