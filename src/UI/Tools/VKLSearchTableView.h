#pragma once

#include <QListView>
#include <QPointer>

class VKLSearchController;

// The results list of the search window: its keys and its context menu act on the selected
// results through the controller, which owns the rows.
class VKLSearchTableView : public QListView {
    Q_OBJECT
public:
    explicit VKLSearchTableView(VKLSearchController& controller, QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    VKLSearchController& m_controller;
};
