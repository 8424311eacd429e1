#pragma once

#include "Operations/VKLTaskProgressSummary.h"

#include <QWidget>
#include <vector>

class QProgressBar;
class QToolButton;
class VKLCoalescedRefresh;

// The toolbar's task indicator: the task icon, or a thin bar over the bytes of all running copy
// work while any running task has an unfinished item. It follows the start, progress and end of
// every task for its whole life; a click is reported as clicked(), and the toolbar opens or
// closes the task list with it.
class VKLTaskStatusToolbarItem : public QWidget {
    Q_OBJECT
public:
    explicit VKLTaskStatusToolbarItem(QWidget* parent = nullptr);
    ~VKLTaskStatusToolbarItem() override;

    QToolButton* button() const { return m_button; }
    QProgressBar* indicator() const { return m_indicator; }

    // Computes the look from the running tasks now.
    void refreshTaskStatus();

Q_SIGNALS:
    void clicked();

private:
    QToolButton* m_button = nullptr;
    QProgressBar* m_indicator = nullptr;
    VKLTaskProgressSummary m_summary;
    VKLCoalescedRefresh* m_refresh = nullptr;
};
