#pragma once

#include <QListView>
#include <QStringList>

class VKLWorkspaceListModel;

// The chooser's list of the saved workspaces. Keys come through the neutral key event: Escape
// and Command-W ask to close the chooser, Command and a digit open that row's workspace; no
// other key does anything (arrows and Return neither move the selection nor open).
class VKLSpacesChooseTableView : public QListView {
    Q_OBJECT
public:
    explicit VKLSpacesChooseTableView(QWidget* parent = nullptr);

    // The names shown, read anew by every reloadData().
    QStringList names() const;
    void reloadData();
    // Closes the chooser (closeRequested), then opens the row's workspace window and shows
    // it; a row outside the list does nothing and leaves the chooser open.
    void openWorkspace(int row);

Q_SIGNALS:
    void closeRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    VKLWorkspaceListModel* m_model;
};
