#pragma once

#include "Core/VKLFolderViewerState.h"
#include "UI/Basic/VKLClickableBox.h"
#include "VKLSettingsView.h"

#include <functional>

class QComboBox;
class QLabel;
class QPushButton;

// The Open Mode tab: which workspace takes folders other programs open and how they are
// shown; the desktop's current folder viewer and the two commands that make this program the
// viewer and give the role back, copied by a click.
class VKLOpenModeSettingsView : public VKLSettingsView, public VKLClickableBoxDelegate {
    Q_OBJECT
public:
    explicit VKLOpenModeSettingsView(QWidget* parent = nullptr);

    void reload() override;
    void clickableBoxClicked(VKLClickableBox& box) override;

    // Reads the viewer state; runs on a worker thread. Tests put a fixed state in.
    std::function<VKLFolderViewerState()> viewerReader = [] {
        return VKLFolderViewerState::read();
    };

    QComboBox* openToButton = nullptr;
    QComboBox* fileViewerButton = nullptr;
    QComboBox* folderDisplayButton = nullptr;
    VKLClickableBox* setupCommandBox = nullptr;
    VKLClickableBox* restoreCommandBox = nullptr;
    QPushButton* helpButton = nullptr;

Q_SIGNALS:
    // The viewer and the commands of the latest reload are shown.
    void viewerShown();

private:
    void reloadOpenToButton();
    void storeOpenTo(int index);
    void readViewer();
    void showViewer(const VKLFolderViewerState& state);
    void showCommandCopiedAlert();
    VKLClickableBox* commandBox(QLabel*& label);

    QStringList m_names;
    QLabel* m_setupCommand = nullptr;
    QLabel* m_restoreCommand = nullptr;
    int m_viewerGeneration = 0;
};
