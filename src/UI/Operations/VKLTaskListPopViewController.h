#pragma once

#include <QWidget>

class QLabel;
class QListView;
class VKLTaskListCellDelegate;
class VKLTaskListModel;

// The list of running items with their progress and a stop button each, shown in a pop-over
// that the toolbar's task status item opens. It follows the running tasks only while shown and
// fits its window to the rows (62 points a row, up to five, plus 32), keeping the top edge where
// it is; "No tasks." stands in for an empty list. Inside a pop-over host the host's frame counts
// towards those 32 points.
class VKLTaskListPopViewController : public QWidget {
    Q_OBJECT
public:
    explicit VKLTaskListPopViewController(QWidget* parent = nullptr);
    ~VKLTaskListPopViewController() override;

    VKLTaskListModel* model() const { return m_model; }
    QListView* tableView() const { return m_table; }
    QLabel* emptyLabel() const { return m_empty; }
    VKLTaskListCellDelegate* delegate() const { return m_delegate; }

    // The height the window wants for the rows listed now.
    int preferredHeight() const;
    QSize sizeHint() const override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void reloaded();

    VKLTaskListModel* m_model = nullptr;
    VKLTaskListCellDelegate* m_delegate = nullptr;
    QListView* m_table = nullptr;
    QLabel* m_empty = nullptr;
    int m_height = 0; // the list's own share of the window's height
};
