/*
 * Tells whether a key's time stamp falls within the interval after the last typed one.
 */
#include "VKLTypeAheadClock.h"

#include <QGuiApplication>
#include <QStyleHints>

VKLTypeAheadClock::VKLTypeAheadClock()
    : m_intervalMs(QGuiApplication::styleHints()->keyboardInputInterval())
{}

bool VKLTypeAheadClock::isTyping(quint64 timestampMs) const
{
    // An earlier stamp is turned away first, because the unsigned difference would wrap.
    return m_last && timestampMs >= *m_last && timestampMs - *m_last <= quint64(m_intervalMs);
}
