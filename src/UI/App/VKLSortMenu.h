#pragma once

#include <QMenu>
#include <functional>

class VKLSpaceSquareView;

// View › Sort By: the columns to sort the active pane's folder by, each with the key that sorts
// by it, and the direction. A column runs the same action as its key, so the menu, the keys and
// the list's header always agree; the marks show the folder's sort each time the menu opens.
class VKLSortMenu : public QMenu {
    Q_OBJECT
public:
    VKLSortMenu(std::function<VKLSpaceSquareView*()> activePane, QWidget* parent = nullptr);

private:
    void fill();
    void sortAscending(bool ascending);

    std::function<VKLSpaceSquareView*()> m_activePane;
};
