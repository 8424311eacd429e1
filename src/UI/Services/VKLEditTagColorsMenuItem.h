#pragma once

#include "Services/VKLTagColorRow.h"
#include "VKLEditTagColorButton.h"

#include <QPointer>
#include <QWidgetAction>

class VKLEditTagColorsView;
class VKLEditTagMenuItem;
class VKLTagIO;

// The colour row of a selection's context menu: one round button per favourite tag. Hovering
// one tells in the tips item below what a click would do; a click closes the menus and adds the
// tag to every file, or removes it from all of them when every file carries it.
//
// Built anew for each menu, with the tips item: the menu adds this item, then the tips item.
class VKLEditTagColorsMenuItem : public QWidgetAction, public VKLEditTagColorButtonDelegate {
    Q_OBJECT
public:
    static constexpr int buttonStep = 24;
    static constexpr int buttonTop = 5;

    VKLEditTagColorsMenuItem(QList<QUrl> urls, VKLEditTagMenuItem* tipsItem, VKLTagIO& io,
                             QObject* parent);
    // The files' own tags.
    VKLEditTagColorsMenuItem(QList<QUrl> urls, VKLEditTagMenuItem* tipsItem, QObject* parent);

    const VKLTagColorRow& row() const { return m_row; }
    // The row of buttons; none for no files.
    VKLEditTagColorsView* rowView() const;
    QList<VKLEditTagColorButton*> buttons() const;

    // The click of a colour button.
    void toggleColorTag(VKLEditTagColorButton& button);
    void updateTips(VKLEditTagColorButton& button, bool hovering) override;

private:
    void buildRow();

    VKLTagColorRow m_row;
    QPointer<VKLEditTagMenuItem> m_tipsItem;
};
