#pragma once

#include <QPoint>
#include <Qt>

class QMenu;
class QWidget;
class VKLContextMenuBuilder;
struct VKLMenuDescription;

// Turns a menu description into a QMenu: titled commands that run the description's handler
// when triggered (disabled without one), check marks, icons by theme name or file, separators,
// submenus and the colour-tag row with its tips item. The menu keeps its own copies of the
// handlers.
class VKLContextMenuMaker {
public:
    VKLContextMenuMaker() = delete;

    // A new menu owned by `parent`.
    static QMenu* makeMenu(const VKLMenuDescription& description, QWidget* parent);
    static void fill(QMenu& menu, const VKLMenuDescription& description);

    // Opens the content view's menu with its top left corner (AlignRight: top right) at a
    // global position without waiting for it, telling the builder when it opens and closes; the
    // menu deletes itself once closed.
    static QMenu* popup(VKLContextMenuBuilder& builder, const VKLMenuDescription& description,
                        const QPoint& globalPosition, QWidget* parent,
                        Qt::Alignment corner = Qt::AlignLeft);
};
