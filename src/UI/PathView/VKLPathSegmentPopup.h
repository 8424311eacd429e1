#pragma once

#include "PathView/VKLPathSegment.h"

#include <QWidget>
#include <optional>
#include <vector>

class VKLPathSegmentPopModel;
class VKLPathSegmentPopTableView;

// The breadcrumb's pop-up: a frameless tool window, transient for the pane's window, with the
// list of rows. It is shown without taking the keyboard from the window (no Qt::Popup grab);
// the breadcrumb places it and closes it.
class VKLPathSegmentPopup : public QWidget {
    Q_OBJECT
public:
    explicit VKLPathSegmentPopup(QWidget* window);

    // The rows and the name of the row to draw bold.
    void setItems(std::vector<VKLPathSegment> items, std::optional<QString> currentName);
    VKLPathSegmentPopModel& model() const { return *m_model; }
    VKLPathSegmentPopTableView& tableView() const { return *m_table; }
    // The widest row's width; 0 without rows.
    int contentWidth() const;
    // The rows' separator flags, in order, for the pop-up's height.
    std::vector<bool> rowSeparators() const;

private:
    VKLPathSegmentPopModel* m_model = nullptr;
    VKLPathSegmentPopTableView* m_table = nullptr;
};
