/*
 * Filters the whole application's events between arm() and disarm(), and runs the callback on a
 * plain Escape in the owner's window.
 */
#include "VKLEscapeWatch.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

VKLEscapeWatch::VKLEscapeWatch(QWidget& owner, std::function<void()> close)
    : QObject(&owner)
    , m_owner(&owner)
    , m_close(std::move(close))
{}

VKLEscapeWatch::~VKLEscapeWatch()
{
    disarm();
}

void VKLEscapeWatch::arm()
{
    if (m_armed)
        return;
    m_armed = true;
    qApp->installEventFilter(this);
}

void VKLEscapeWatch::disarm()
{
    if (!m_armed)
        return;
    m_armed = false;
    qApp->removeEventFilter(this);
}

bool VKLEscapeWatch::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const auto* widget = qobject_cast<QWidget*>(watched);
    // Qt also sends the key to the native window object, which is no widget; it passes there and
    // is taken at the widget. Escape with a modifier passes too.
    if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier || !widget || !m_owner ||
        widget->window() != m_owner->window())
        return false;
    // The override is taken so that no shortcut runs; the press that follows closes.
    event->accept();
    if (type == QEvent::KeyPress) {
        // Disarmed before the callback, which thus finds the watch off and may arm it again.
        disarm();
        m_close();
    }
    return true;
}
