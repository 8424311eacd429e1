#pragma once

#include <QWidget>
#include <QWidgetAction>

class QStyleOptionMenuItem;

class VKLEditTagMenuItemView;

// The menu item below the colour row. It looks and acts as an ordinary menu item with its own
// title; while the pointer is over the row it shows instead what a click on the hovered colour
// would do (or nothing between the colours).
class VKLEditTagMenuItem : public QWidgetAction {
    Q_OBJECT
public:
    VKLEditTagMenuItem(const QString& title, QObject* parent);

    // The tips line replaces the item's title while shown.
    bool showsTips() const { return m_showsTips; }
    void setShowsTips(bool shows);
    const QString& tipsText() const { return m_tipsText; }
    void setTipsText(const QString& text);

    // Closes every open menu, as a click on a menu item does.
    static void closeMenus();

protected:
    QWidget* createWidget(QWidget* parent) override;

private:
    void refresh();

    bool m_showsTips = false;
    QString m_tipsText;
};

// How the item is drawn inside a menu: as the menu's own items are (highlighted under the
// pointer, a click triggers it), or as the tips line.
class VKLEditTagMenuItemView : public QWidget {
    Q_OBJECT
public:
    VKLEditTagMenuItemView(VKLEditTagMenuItem& item, QWidget* parent);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void initStyleOption(QStyleOptionMenuItem* option) const;

    VKLEditTagMenuItem& m_item;
    bool m_hovered = false;
};
