/*
 * Moves a check box's title into a wrapping label and passes clicks on that label to the box.
 */
#include "VKLWrappedCheckBox.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>

VKLWrappedCheckBox::VKLWrappedCheckBox(QCheckBox& box, QWidget* parent)
    : QWidget(parent)
    , m_box(&box)
    , m_label(new QLabel(box.text(), this))
{
    // The title must be read before the next line clears it; the label took its copy in the
    // initialiser list.
    m_box->setAccessibleName(m_box->text());
    m_box->setText(QString());
    m_box->setParent(this);
    m_label->setWordWrap(true);
    m_label->setBuddy(m_box);
    m_label->installEventFilter(this);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The box lines up with the title's first line.
    layout->addWidget(m_box, 0, Qt::AlignTop);
    layout->addWidget(m_label, 1);
}

bool VKLWrappedCheckBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_label && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && m_box->isEnabled() &&
        m_label->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint())) {
        // click() also emits clicked(), which setChecked() would not.
        m_box->click();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
