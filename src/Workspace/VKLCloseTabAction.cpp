/*
 * Tracks which titles of a closing group are still outstanding and when one was last absorbed.
 */
#include "VKLCloseTabAction.h"

#include <QDateTime>
#include <cstdlib>

// The later initialisers use m_tabs and m_clock, so the members' declaration order matters.
VKLCloseTabAction::VKLCloseTabAction(QStringList tabs, Clock clock)
    : m_tabs(std::move(tabs))
    , m_remains(m_tabs.mid(1))
    , m_clock(clock ? std::move(clock) : Clock([] { return QDateTime::currentMSecsSinceEpoch(); }))
    , m_lastUpdate(m_clock())
{}

bool VKLCloseTabAction::validate(const QString& title)
{
    const qint64 now = m_clock();
    // A gap of 500 ms still passes, 501 does not, in either clock direction.
    if (std::llabs(now - m_lastUpdate) > limitMs)
        return false;
    if (const qsizetype at = m_remains.indexOf(title); at >= 0) {
        m_remains.removeAt(at);
        m_lastUpdate = now;
        m_validated = m_validated || m_remains.isEmpty();
        return true;
    }
    // Accepts the first or an already absorbed title without extending the time limit.
    if (m_tabs.contains(title)) {
        m_validated = m_validated || m_remains.isEmpty();
        return true;
    }
    return false;
}
