#pragma once

#include "SpaceView/VKLApplicationChooser.h"

#include <QWidget>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QModelIndex;
class QPushButton;
class QStandardItemModel;
class QTreeView;

// The window of Open With › Other…: every installed application with its icon, the ones
// registered for the files' type first, the rest under the desktop's menu groups, and a search
// field that hides what does not match as the user types (Up and Down move in the list from
// there). Return, a double click or "Open" opens the files with the current application and
// closes the window; Escape or "Cancel" closes it. It waits for nobody: it deletes itself when
// closed.
class VKLApplicationChooserWindow : public QWidget {
    Q_OBJECT
public:
    VKLApplicationChooserWindow(const VKLApplicationChoiceRequest& request,
                                VKLApplicationChooser::Answer chosen, QWidget* parent = nullptr);

    QLineEdit* searchField() const { return m_search; }
    QTreeView* list() const { return m_list; }
    QCheckBox* alwaysBox() const { return m_always; }
    QPushButton* openButton() const { return m_open; }
    // The applications the list shows now, by group title and name, in order.
    QStringList shownRows() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fill(const VKLApplicationChoiceRequest& request);
    void applySearch(const QString& text);
    void selectFirstShown();
    void currentChanged();
    void openCurrent();
    // The application of a row; -1 for a group heading or none.
    int appIndex(const QModelIndex& index) const;

    VKLApplicationChooser::Answer m_chosen;
    std::vector<VKLCatalogApp> m_apps;
    QLineEdit* m_search;
    QTreeView* m_list;
    QStandardItemModel* m_model;
    QCheckBox* m_always;
    QPushButton* m_open;
};
