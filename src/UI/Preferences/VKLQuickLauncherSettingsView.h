#pragma once

#include "Launcher/VKLExternalAppSetting.h"
#include "UI/Launcher/VKLEditQuickLauncherController.h"
#include "VKLSettingsView.h"

#include <QPointer>

class QComboBox;
class QListView;
class QPushButton;
class VKLQuickLauncherSettingsModel;

// The Quick Launch tab: the terminal and the editor program folders and files open in (a known
// program present here, none, or one picked by hand), and the quick launchers in toolbar order,
// added and edited in the launcher editor, removed, and reordered by drag. Every change is
// stored at once and announced.
class VKLQuickLauncherSettingsView : public VKLSettingsView, public VKLEditQuickLauncherDelegate {
    Q_OBJECT
public:
    explicit VKLQuickLauncherSettingsView(QWidget* parent = nullptr);

    void setup() override;
    void reload() override;

    void onAddClicked();
    void onRemoveClicked();
    // The table's double click: edits the launcher of the current row.
    void onItemClicked();
    // The editor's Confirm: stores the added or edited launcher; the editor always closes.
    bool quickLauncherEditCompleted(VKLEditQuickLauncherController& editor) override;

    VKLQuickLauncherSettingsModel* model() const { return m_model; }
    // The editor shown now, if any.
    VKLEditQuickLauncherController* editor() const { return m_editor; }
    // The item of the pop-ups that means "no program"; its data is the empty string.
    static QString emptyLabel();

    QComboBox* openInTerminalButton = nullptr;
    QComboBox* openInEditorButton = nullptr;
    QPushButton* openInTerminalMoreButton = nullptr;
    QPushButton* openInEditorMoreButton = nullptr;
    QListView* appsTableView = nullptr;
    QPushButton* addButton = nullptr;
    QPushButton* removeButton = nullptr;

private:
    void makeControls();
    void layOut();
    void presentEditor(VKLQuickLauncherPtr app);
    QComboBox* appPopUp(const VKLExternalAppSetting& setting);
    QPushButton* moreButton(QComboBox& box, const VKLExternalAppSetting& setting);
    // Lets the user type any program (a name found in $PATH, a path or a desktop entry) into
    // the pop-up; it is stored when the field is left or Return is pressed.
    void makeTypeable(QComboBox& box, const VKLExternalAppSetting& setting);
    static void fillAppPopUp(QComboBox& box, const VKLExternalAppSetting& setting);
    static void insertAppItem(QComboBox& box, const QString& path, int position);

    const VKLExternalAppSetting m_terminalApp{VKLExternalAppSetting::Kind::terminal};
    const VKLExternalAppSetting m_editorApp{VKLExternalAppSetting::Kind::editor};
    VKLQuickLauncherSettingsModel* m_model = nullptr;
    QPointer<VKLEditQuickLauncherController> m_editor;
};
