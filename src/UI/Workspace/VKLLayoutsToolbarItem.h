#pragma once

#include "Core/VKLTarnixLayoutId.h"
#include "VKLToolbarItem.h"

class QMenu;
class QToolButton;

// The layout chooser: twelve menu entries, tags 0 to 11, each with its layout's picture (drawn
// as the menu opens); the button shows the layout selected last.
class VKLLayoutsToolbarItem : public VKLToolbarItem {
    Q_OBJECT
public:
    explicit VKLLayoutsToolbarItem(QWidget* parent = nullptr);

    QMenu* menu() const;
    // The entry selected, by layout; none before the first selection.
    int selectedIndex() const { return m_selected; }
    void selectLayout(VKLTarnixLayoutId id);

Q_SIGNALS:
    void layoutChosen(int tag);

protected:
    void changeEvent(QEvent* event) override;

private:
    // The pictures in the look's text colour, again after the look changed: the button's at
    // once, the menu's as it next opens.
    void drawPictures();
    void drawMenuPictures();

    QToolButton* m_button;
    int m_selected = -1;
    bool m_menuPicturesDrawn = false;
};
