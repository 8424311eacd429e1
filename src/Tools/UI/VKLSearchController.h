#pragma once

#include "App/VKLActionType.h"
#include "UI/Basic/VKLWindowController.h"

#include <QStringList>
#include <memory>

class QComboBox;
class QLineEdit;
class QProgressBar;
class VKLSearchQuery;
class VKLSearchTableView;
class VKLWorkspaceWindow;

// The one search window of the program: a name field, the scope ("Global" or a saved
// workspace), a busy bar while gathering and the results. It stays on top of the other windows
// and closes when it loses the focus. Folders chosen from the results open in the workspace
// window it was shown for (else the current one, else the default workspace's).
class VKLSearchController : public VKLWindowController {
    Q_OBJECT
public:
    VKLSearchController();
    ~VKLSearchController() override;

    // Shows the window for a workspace window (by its workspace's name), making it the first
    // time.
    static void show(const QString& workspaceName);
    // The single controller; null before the first show().
    static VKLSearchController* shared();

    QLineEdit* inputTextField() const { return m_input; }
    QComboBox* scopeButton() const { return m_scope; }
    VKLSearchTableView* tableView() const { return m_table; }
    VKLSearchQuery* query() const { return m_query; }

    void startSearch();
    QStringList selectedPaths() const;
    // Opens files with their applications and shows folders in the target workspace window.
    void openResult(const QStringList& paths);
    // Shows the selected items selected in their folders in the target workspace window.
    void openSelectionInWorkspace();
    void runCommand(VKLActionType action);
    void copySelection(bool cut);
    void closeWindow();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildWindow();
    void rebuildScopes();
    VKLWorkspaceWindow* targetWindow() const;
    void moveSelectionToTrash();

    QString m_workspaceName;
    QLineEdit* m_input = nullptr;
    QComboBox* m_scope = nullptr;
    QProgressBar* m_busy = nullptr;
    VKLSearchTableView* m_table = nullptr;
    VKLSearchQuery* m_query = nullptr;
};
