#pragma once

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;

// Customising the toolbar: the items the strip may hold, the current arrangement, and the
// default set to start again from. Items are added, removed and reordered on a working copy;
// Done stores it (all windows follow), Cancel forgets it. One dialog at a time, never modal
// in a loop of its own.
class VKLToolbarCustomizeDialog : public QDialog {
    Q_OBJECT
public:
    explicit VKLToolbarCustomizeDialog(QWidget* parent = nullptr);

    // Shows the one dialog for `window` (raising it when already open) and answers it.
    static VKLToolbarCustomizeDialog* showFor(QWidget* window);

    QStringList arrangement() const { return m_list; }
    QListWidget* allowedList() const { return m_allowed; }
    QListWidget* currentList() const { return m_current; }
    QCheckBox* smallSizeBox() const { return m_small; }

    // The editing steps the buttons take, on the selected rows.
    void addSelected();
    void removeSelected();
    void moveSelected(int by);
    void useDefaultSet();

private:
    void showList(int selectedRow);
    void readOrderFromView();
    void done(int result) override;

    QStringList m_list;
    QListWidget* m_allowed;
    QListWidget* m_current;
    QLabel* m_defaultSet;
    QCheckBox* m_small;
};
