/*
 * Stacks a control above a smaller label and keeps an optional menu action enabled or disabled
 * along with the control. Adding the control to the layout makes it a child of the item, which
 * then owns it. The enabled state is stored in the control itself, and isItemEnabled reads it back
 * from there.
 */
#include "VKLToolbarItem.h"

#include <QAction>
#include <QLabel>
#include <QVBoxLayout>

VKLToolbarItem::VKLToolbarItem(QString identifier, QWidget* control, QWidget* parent)
    : QWidget(parent)
    , m_identifier(std::move(identifier))
    , m_control(control)
    , m_label(new QLabel(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 0, 2, 0);
    layout->setSpacing(1);
    layout->addWidget(control, 0, Qt::AlignHCenter);
    QFont small = m_label->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    m_label->setFont(small);
    m_label->setAlignment(Qt::AlignHCenter);
    layout->addWidget(m_label, 0, Qt::AlignHCenter);
}

QString VKLToolbarItem::label() const
{
    return m_label->text();
}

void VKLToolbarItem::setLabel(const QString& label)
{
    m_label->setText(label);
    m_label->setVisible(!label.isEmpty());
}

void VKLToolbarItem::setLabelShown(bool shown)
{
    m_label->setVisible(shown && !m_label->text().isEmpty());
}

void VKLToolbarItem::setMenuForm(QAction* action)
{
    // The guarded pointer turns null when its action is destroyed elsewhere, so the delete never
    // hits a dead action.
    delete m_menuForm;
    m_menuForm = action;
    if (action)
        action->setParent(this);
}

void VKLToolbarItem::setItemEnabled(bool enabled)
{
    m_control->setEnabled(enabled);
    if (m_menuForm)
        m_menuForm->setEnabled(enabled);
}

bool VKLToolbarItem::isItemEnabled() const
{
    return m_control->isEnabled();
}
