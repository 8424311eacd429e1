#pragma once

#include "UI/Basic/VKLWindowController.h"

class QScrollArea;
class VKLSpacesChooseTableView;

// The workspace chooser: a small frameless window above all others that lists the saved
// workspaces, gives the first ten a Command-digit shortcut and opens the one clicked or typed.
// It closes on Escape, Command-W, a choice, and as soon as it stops being the active window;
// closing only hides it. One chooser serves the whole run (showShared). Main thread.
class VKLTarnixsChooseController : public VKLWindowController {
    Q_OBJECT
public:
    VKLTarnixsChooseController();
    ~VKLTarnixsChooseController() override;

    // The chooser of the run, made on first use; none before.
    static VKLTarnixsChooseController* shared();
    // Makes the chooser when needed and shows it.
    static void showShared();

    VKLSpacesChooseTableView* tableView() const { return m_tableView; }
    // Centres the chooser, makes it the active window with the list focused, reloads the
    // names and fits the list's height to at most ten rows.
    void showWindow();
    int listHeight() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildWindow();
    void onSpaceClicked(const QModelIndex& index);

    VKLSpacesChooseTableView* m_tableView = nullptr;
};
