/*
 * Makes one tool button from an identifier, which supplies its label, tool tip, object name and,
 * through the matching action, its image. Clicks on the button and on the optional overflow entry
 * leave through the same signal, told apart by the anchor they carry. The image can be taken again
 * later, and button and overflow entry are then updated together.
 */
#include "VKLButtonToolbarItem.h"

#include "Vocabulary/VKLActionType.h"
#include "Workspace/VKLToolbarIdentifiers.h"

#include <QAction>
#include <QToolButton>

VKLButtonToolbarItem::VKLButtonToolbarItem(const QString& identifier, bool withMenuItem,
                                           QWidget* parent)
    : VKLToolbarItem(identifier, new QToolButton, parent)
    , m_button(static_cast<QToolButton*>(control()))
    , m_withMenuItem(withMenuItem)
{
    const QString label = VKLToolbarIdentifiers::label(identifier);
    const auto action = VKLAction::fromIdentifier(identifier);
    // An identifier that matches no action has no image either, so the button falls back to its
    // label.
    const auto image = action ? VKLAction::image(*action) : std::nullopt;
    if (image) {
        m_button->setIcon(*image);
        m_button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    } else {
        m_button->setText(label);
    }
    m_button->setObjectName(identifier);
    m_button->setAutoRaise(true);
    m_button->setIconSize(QSize(20, 20));
    setLabel(label);
    setToolTip(VKLToolbarIdentifiers::toolTip(identifier));
    connect(m_button, &QToolButton::clicked, this, [this] { Q_EMIT triggered(m_button); });
    if (withMenuItem) {
        auto* form = new QAction(label);
        form->setObjectName(identifier);
        // Reads back the tool tip set on the item above, so that call has to come first.
        form->setToolTip(toolTip());
        if (image)
            form->setIcon(*image);
        // A null anchor tells the receiver that there is no button to place something against.
        connect(form, &QAction::triggered, this, [this] { Q_EMIT triggered(nullptr); });
        setMenuForm(form);
    }
}

void VKLButtonToolbarItem::refreshImage()
{
    const auto action = VKLAction::fromIdentifier(identifier());
    const auto image = action ? VKLAction::image(*action) : std::nullopt;
    // Without an image the button keeps whatever icon or text it already shows.
    if (!image)
        return;
    m_button->setIcon(*image);
    m_button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    if (QAction* form = menuForm())
        form->setIcon(*image);
}

void VKLButtonToolbarItem::useToggleButton()
{
    m_button->setText(QString());
    m_button->setCheckable(true);
    m_button->setAutoRaise(false);
    m_button->setToolButtonStyle(Qt::ToolButtonIconOnly);
}
