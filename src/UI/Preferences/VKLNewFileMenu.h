#pragma once

#include <QToolButton>
#include <functional>

class QMenu;

// The New File menu: one entry per template, titled with the unexpanded name, its icon by the
// name's extension, its tag the template's position. Built anew each time it opens, from
// VKLNewFileTemplates::menuItems(); `chosen` receives the tag.
class VKLNewFileMenu {
public:
    VKLNewFileMenu() = delete;
    static void fill(QMenu& menu, const std::function<void(int tag)>& chosen);
};

// The toolbar's New File pull-down. Its menu is refilled whenever it is about to open, so it
// always lists the current templates; a choice is sent as templateChosen(tag).
class VKLNewFileToolbarItem : public QToolButton {
    Q_OBJECT
public:
    static const QString identifier; // "com.tessalwick.tarnix.newfile"

    explicit VKLNewFileToolbarItem(QWidget* parent = nullptr);

Q_SIGNALS:
    void templateChosen(int tag);
};
