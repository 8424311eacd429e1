#include "VKLCoalescedRefresh.h"

#include <algorithm>

namespace {

// The share of the main thread a refresh may take: one twentieth.
constexpr qint64 budgetFactor = 20;
// The shortest time between two refreshes: about as often as the eye follows a changing list.
constexpr qint64 minimumIntervalNs = 50'000'000;

} // namespace

VKLCoalescedRefresh::VKLCoalescedRefresh(std::function<void()> refresh, QObject* parent)
    : QObject(parent)
    , m_refresh(std::move(refresh))
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &VKLCoalescedRefresh::runNow);
    m_clock.start();
}

void VKLCoalescedRefresh::request()
{
    if (m_timer.isActive())
        return;
    const qint64 waitNs = std::max<qint64>(0, m_earliestNext - m_clock.nsecsElapsed());
    m_timer.start(int((waitNs + 999'999) / 1'000'000));
}

void VKLCoalescedRefresh::runNow()
{
    m_timer.stop();
    const qint64 began = m_clock.nsecsElapsed();
    m_refresh();
    m_earliestNext =
        began + std::max(minimumIntervalNs, (m_clock.nsecsElapsed() - began) * budgetFactor);
}
