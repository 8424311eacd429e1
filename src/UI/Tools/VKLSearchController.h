#pragma once

#include "UI/Basic/VKLWindowController.h"
#include "Vocabulary/VKLActionType.h"

#include <QStringList>
#include <memory>
#include <optional>

class QComboBox;
class QLineEdit;
class QLabel;
class QProgressBar;
class QWindow;
class VKLSearchQuery;
class VKLSearchResultsContent;
class VKLSearchResultsMenu;
class VKLSearchTableView;
class VKLSpaceQuickLookSource;
class VKLWorkspaceWindow;
struct VKLMenuDescription;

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
    QLabel* countLabel() const { return m_count; }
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
    // The context menu of the selected results; none without a selected result.
    std::optional<VKLMenuDescription> resultsMenu();
    VKLSearchResultsMenu& resultsMenuBuilder() { return *m_menu; }
    // Brings the shared preview panel to the front with the selected results; nothing without
    // a selected result.
    void showPreview();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildWindow();
    void rebuildScopes();
    VKLWorkspaceWindow* targetWindow() const;
    void moveSelectionToTrash();
    void previewKey(int key, bool keyDown);
    // Another window took the keyboard: the window closes unless it is one of its own or the
    // preview panel showing its results.
    void followFocus(QWindow* focused);
    bool isOwnWindow(const QWindow* focused) const;
    bool keepsFocusHere(const QWindow* focused) const;

    QString m_workspaceName;
    QLineEdit* m_input = nullptr;
    QComboBox* m_scope = nullptr;
    QProgressBar* m_busy = nullptr;
    // How many results the search found so far.
    QLabel* m_count = nullptr;
    VKLSearchTableView* m_table = nullptr;
    VKLSearchQuery* m_query = nullptr;
    // The selected results as the content view's menu pieces and the preview panel see them.
    std::unique_ptr<VKLSearchResultsContent> m_results;
    std::unique_ptr<VKLSearchResultsMenu> m_menu;
    std::unique_ptr<VKLSpaceQuickLookSource> m_previewSource;
    bool m_previewing = false; // the preview panel was shown for this window's results
    // The window, or one of its own, has had the keyboard since it was shown: only then can it
    // lose it.
    bool m_hadKeyboard = false;
};
