#include "VKLViewController.h"

#include "Core/VKLAnalytics.h"

#include <QShowEvent>

VKLViewController::VKLViewController(QWidget* parent)
    : QWidget(parent)
{}

void VKLViewController::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A window coming back from the task bar is no new appearance of the view.
    if (!event->spontaneous())
        VKLAnalytics::shared().pageView(QString::fromLatin1(metaObject()->className()));
}
