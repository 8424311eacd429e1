#pragma once

#include "Launcher/VKLEditQuickLauncherItems.h"
#include "Launcher/VKLQuickLauncher.h"
#include "UI/Basic/VKLViewController.h"
#include "UI/Basic/WeakDelegate.h"

#include <QString>
#include <optional>
#include <vector>

class QButtonGroup;
class QComboBox;
class QDialog;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class VKLEditQuickLauncherController;

// The presenter of the quick-launcher editor: asked on Confirm; true lets the editor close.
class VKLEditQuickLauncherDelegate {
public:
    virtual ~VKLEditQuickLauncherDelegate() = default;
    virtual bool quickLauncherEditCompleted(VKLEditQuickLauncherController& editor) = 0;
};

// The sheet in which one quick launcher is added or changed: its kind, the command (an
// indexed application or Service), its name, icon, files and arguments. It stores nothing
// itself: on Confirm the delegate has it fill a launcher (makeLauncher) and stores that.
// Cancel and Escape leave the launcher as it was.
class VKLEditQuickLauncherController : public VKLViewController {
    Q_OBJECT
public:
    explicit VKLEditQuickLauncherController(QWidget* parent = nullptr);

    void setDelegate(VKLEditQuickLauncherDelegate* delegate) { m_delegate = delegate; }
    // The launcher to edit; none to add one.
    void setApp(VKLQuickLauncherPtr app) { m_app = std::move(app); }
    const VKLQuickLauncherPtr& app() const { return m_app; }

    // Shows the editor in a window-modal dialog over `parent` (never a nested event loop);
    // the dialog deletes itself when closed.
    QDialog* present(QWidget* parent);

    // 0 application, 1 Service (the radio buttons' ids); 0 when none is on.
    int selectedType() const;
    void setSelectedType(int type);
    // Fills the launcher from the editor; false (nothing changed) for a type other than 0, 1.
    bool makeLauncher(VKLQuickLauncher& launcher) const;
    void reloadCommands();
    VKLEditQuickLauncherAppItemPtr selectedAppItem() const;
    VKLEditQuickLauncherServiceItemPtr selectedServiceItem() const;
    void showSelectedCommand();

    const std::vector<VKLEditQuickLauncherAppItemPtr>& appItems() const { return m_appItems; }
    const std::vector<VKLEditQuickLauncherServiceItemPtr>& serviceItems() const
    {
        return m_serviceItems;
    }
    const std::optional<QString>& iconFile() const { return m_iconFile; }

    // Controls, for the page and tests.
    QButtonGroup* typeButtons() const { return m_typeButtons; }
    QComboBox* commandButton() const { return m_commandButton; }
    QLineEdit* nameTextField() const { return m_nameTextField; }
    QToolButton* iconButton() const { return m_iconButton; }
    QPlainTextEdit* openFilesTextField() const { return m_openFilesTextField; }
    QPlainTextEdit* argumentsTextField() const { return m_argumentsTextField; }
    QPushButton* confirmButton() const { return m_confirmButton; }

    // Fills the controls from the launcher and the index; run each time it is about to show.
    void prepare();
    // The icon chooser's answer: taken when an image loads from the file.
    void iconFileChosen(const QString& path);

    void onIconClicked();
    void onRefreshIconClicked();
    void onCancelClicked();
    void onConfirmClicked();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    template <class Use> bool withChosenItems(Use&& use) const;
    void build();
    void dismiss(bool accepted);
    void showEntry(const QString& title, const QIcon& icon, const std::optional<QStringList>& files,
                   const std::optional<QStringList>& args);

    WeakDelegate<VKLEditQuickLauncherDelegate> m_delegate;
    VKLQuickLauncherPtr m_app;
    std::vector<VKLEditQuickLauncherAppItemPtr> m_appItems;
    std::vector<VKLEditQuickLauncherServiceItemPtr> m_serviceItems;
    std::optional<QString> m_iconFile;

    QButtonGroup* m_typeButtons = nullptr;
    QComboBox* m_commandButton = nullptr;
    QLineEdit* m_nameTextField = nullptr;
    QToolButton* m_iconButton = nullptr;
    QPlainTextEdit* m_openFilesTextField = nullptr;
    QPlainTextEdit* m_argumentsTextField = nullptr;
    QPushButton* m_confirmButton = nullptr;
};
