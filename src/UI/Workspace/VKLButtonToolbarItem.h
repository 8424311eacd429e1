#pragma once

#include "VKLToolbarItem.h"

class QToolButton;

// A toolbar item that is one button: the action's image, else its label as text. With a menu
// form the overflow entry sends the same click. A two-state item flips on each click.
class VKLButtonToolbarItem : public VKLToolbarItem {
    Q_OBJECT
public:
    VKLButtonToolbarItem(const QString& identifier, bool withMenuItem, QWidget* parent = nullptr);

    QToolButton* button() const { return m_button; }
    bool withMenuItem() const { return m_withMenuItem; }
    // Makes the button a two-state one (checkable, bordered, image only).
    void useToggleButton();
    // Takes the action's image again, for an image that follows a setting (the terminal's).
    void refreshImage();

Q_SIGNALS:
    // `anchor` is the button, or none when the overflow menu's entry was chosen.
    void triggered(QWidget* anchor);

private:
    QToolButton* m_button;
    bool m_withMenuItem;
};
