#pragma once

#include "VKLToolbarItem.h"

#include <functional>

class QMenu;
class QToolButton;

// A toolbar pull-down whose menu is built anew each time it opens (the Actions item, tag 1, and
// the Share item, tag 3). Its overflow entry carries a submenu built the same way.
class VKLPullDownToolbarItem : public VKLToolbarItem {
    Q_OBJECT
public:
    // Fills the menu of a tag; false leaves it empty.
    using Fill = std::function<bool(int tag, QMenu& menu)>;

    VKLPullDownToolbarItem(const QString& identifier, int tag, Fill fill,
                           QWidget* parent = nullptr);

    int tag() const { return m_tag; }
    QToolButton* button() const { return m_button; }
    QMenu* menu() const;

private:
    QToolButton* m_button;
    int m_tag;
};
