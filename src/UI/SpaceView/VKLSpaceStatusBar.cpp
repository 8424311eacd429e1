/*
 * Builds a one-label bar that starts hidden and collapses to no height whenever it is not shown.
 */
#include "VKLSpaceStatusBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>

VKLSpaceStatusBar::VKLSpaceStatusBar(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 0, 8, 0);
    m_label = new QLabel(this);
    m_label->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_label);
    setShown(false);
}

void VKLSpaceStatusBar::setShown(bool shown)
{
    setVisible(shown);
    setFixedHeight(shown ? height : 0);
}

void VKLSpaceStatusBar::refreshLater(std::function<QString()> text)
{
    // The bar is the timer's context, so a call still pending when it is destroyed is dropped.
    QTimer::singleShot(0, this, [this, text = std::move(text)] { m_label->setText(text()); });
}

QString VKLSpaceStatusBar::text() const
{
    return m_label->text();
}
