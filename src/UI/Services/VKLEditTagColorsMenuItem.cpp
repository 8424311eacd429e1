/*
 * Builds the row of colour buttons from the tag row's model and links it to the tips item. The
 * model decides which colours there are, which are chosen and what each tip says; a button carries
 * just its index into that model. Hover notices come back through updateTips and clicks through
 * toggleColorTag, and both use that index.
 */
#include "VKLEditTagColorsMenuItem.h"

#include "Services/VKLFileTagManager.h"
#include "Services/VKLTagIO.h"
#include "VKLEditTagColorsView.h"
#include "VKLEditTagMenuItem.h"

VKLEditTagColorsMenuItem::VKLEditTagColorsMenuItem(QList<QUrl> urls, VKLEditTagMenuItem* tipsItem,
                                                   VKLTagIO& io, QObject* parent)
    : QWidgetAction(parent)
    , m_row(std::move(urls), io, VKLFileTagManager::shared())
    , m_tipsItem(tipsItem)
{
    // Without files no default widget is set, so rowView gives null and buttons an empty list.
    if (!m_row.urls().isEmpty())
        buildRow();
}

VKLEditTagColorsMenuItem::VKLEditTagColorsMenuItem(QList<QUrl> urls, VKLEditTagMenuItem* tipsItem,
                                                   QObject* parent)
    : VKLEditTagColorsMenuItem(std::move(urls), tipsItem, VKLFileTagIO::shared(), parent)
{}

void VKLEditTagColorsMenuItem::buildRow()
{
    auto* view = new VKLEditTagColorsView(m_tipsItem);
    const auto& rowButtons = m_row.buttons();
    for (int i = 0; i < rowButtons.size(); ++i) {
        auto* button = new VKLEditTagColorButton(i, view);
        button->setOn(rowButtons.at(i).chosen);
        button->setColor(rowButtons.at(i).color);
        button->setDelegate(this);
        // The step is counted from one: the first button stands at 24 - 2 = 22, the second at 46,
        // which leaves 4 between buttons 20 wide.
        button->move(buttonStep * (i + 1) - 2, buttonTop);
        connect(button, &QAbstractButton::clicked, this,
                [this, button] { toggleColorTag(*button); });
    }
    // Must follow the loop, since the size hint is worked out from the buttons' places. An eighth
    // button starts at 190 and ends at 210, past the usual 208.
    view->resize(view->sizeHint());
    // The action takes ownership of the view, and the buttons go with it as its children.
    setDefaultWidget(view);
}

VKLEditTagColorsView* VKLEditTagColorsMenuItem::rowView() const
{
    return qobject_cast<VKLEditTagColorsView*>(defaultWidget());
}

QList<VKLEditTagColorButton*> VKLEditTagColorsMenuItem::buttons() const
{
    QList<VKLEditTagColorButton*> found;
    if (auto* view = rowView()) {
        found = view->findChildren<VKLEditTagColorButton*>(QString(), Qt::FindDirectChildrenOnly);
        // Sorted by index so that a place in the list matches the same place in the model,
        // whatever order the children are found in.
        std::sort(found.begin(), found.end(),
                  [](auto* a, auto* b) { return a->index() < b->index(); });
    }
    return found;
}

void VKLEditTagColorsMenuItem::toggleColorTag(VKLEditTagColorButton& button)
{
    // Read before the menus close, so nothing after that needs the button.
    const int index = button.index();
    VKLEditTagMenuItem::closeMenus();
    m_row.toggle(index);
}

void VKLEditTagColorsMenuItem::updateTips(VKLEditTagColorButton& button, bool hovering)
{
    // The guarded pointer turns null once the tips item is deleted.
    if (!m_tipsItem)
        return;
    m_tipsItem->setTipsText(hovering ? m_row.tipText(button.index()) : QString());
}
