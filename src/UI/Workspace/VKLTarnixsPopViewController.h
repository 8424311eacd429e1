#pragma once

#include "UI/Basic/VKLViewController.h"
#include "UI/Workspace/VKLSpacesPopCellView.h"
#include "Workspace/VKLWorkspaceListRows.h"
#include "Workspace/VKLWorkspaceWindows.h"

#include <QPointer>
#include <QStringList>
#include <memory>

class QAbstractButton;
class VKLPopover;
class VKLTarnixsPopTableView;
class VKLTextField;
class VKLWorkspaceListModel;

// The workspace pop-over's content: the saved workspaces in a list, with add and remove
// buttons below it. Workspaces are opened as windows or as tabs of the host window, created,
// renamed in place and deleted. A host keeps one controller and shows it in a VKLPopover
// below its button; the window host gives the windows as seen from itself, the status item's
// host gives them without a host window and clears `multiTypeShow`. Every operation works on the
// controller alone, shown or not. Main thread.
class VKLTarnixsPopViewController : public VKLViewController {
    Q_OBJECT
public:
    explicit VKLTarnixsPopViewController(std::shared_ptr<VKLWorkspaceWindows> windows,
                                         QWidget* parent = nullptr);
    ~VKLTarnixsPopViewController() override;

    VKLTarnixsPopTableView* listView() const { return m_listView; }
    QAbstractButton* addButton() const { return m_addButton; }
    QAbstractButton* removeButton() const { return m_removeButton; }
    VKLWorkspaceListModel* model() const { return m_model; }

    // True (the default) for a window host: its menu offers "Show in Tab" and "Show in Window"
    // instead of "Show".
    bool multiTypeShow() const;
    void setMultiTypeShow(bool on);
    // The names the rows show, in the data centre's order.
    const QStringList& names() const { return m_names; }
    // The open windows, seen from the window whose toolbar shows the pop-over (from none for
    // the status item).
    const VKLWorkspaceWindows& windows() const { return *m_windows; }
    // The pop-over showing this controller, closed before anything is opened.
    VKLPopover* popover() const { return m_popover; }
    void setPopover(VKLPopover* popover) { m_popover = popover; }

    // Reads the saved workspaces anew and refreshes the rows (their dots, buttons and
    // shortcuts too); an unchanged row keeps its selection.
    void reloadNames();

    // The selected rows' workspaces as windows, in row order; with a host window, one that
    // is a tab moves into a window of its own.
    void openSelectedInNewWindow();
    // The selected rows' workspaces as tabs of the host window; nothing without one.
    void showSelected();
    // The selected rows' workspaces as windows, tabs left as they are (the double click).
    void openSelected();
    // Deletes the selected rows' workspaces: files, shortcuts, windows (closed unsaved).
    void deleteSelected();
    // A menu item's command by its tag (VKLWorkspaceListMenu::Tag); other tags do nothing.
    void menuItemChosen(int tag);
    // Saves a new workspace under the first free "My Workspace N" and starts editing its name.
    void addWorkspace();
    // The row buttons.
    void removeWorkspaceAt(int row);
    void openNewWindowAt(int row);
    void openNewTabAt(int row);
    // Starts editing the row's name, all of it selected.
    void editNameAt(int row);
    // A row's name field ended editing: renames the workspace it names (its user data) to
    // the typed name, or puts the old name back and says why not.
    void controlTextDidEndEditing(VKLTextField& field);

    // The selected rows, ascending.
    QList<int> selectedRows() const;
    void selectRow(int row, bool extend);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void openSelectedRows(bool ownWindow);
    void closePopover();
    void refreshRows();
    void rowButtonClicked(int row, VKLSpacesPopCellView::Button button);
    void alert(const QString& text) const;
    VKLWorkspaceRowFacts rowFacts() const;

    VKLTarnixsPopTableView* m_listView;
    VKLWorkspaceListModel* m_model;
    QAbstractButton* m_addButton;
    QAbstractButton* m_removeButton;
    QStringList m_names;
    std::shared_ptr<VKLWorkspaceWindows> m_windows;
    QPointer<VKLPopover> m_popover;
};
