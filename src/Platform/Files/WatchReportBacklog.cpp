/*
 * Hands reports from one thread to another under one mutex. Each report gets a running place
 * number, which tells append() whether an earlier change of the same item is still queued.
 * append() and take() share m_told, so the taker is told once per stretch of waiting reports, not
 * once per batch. append() does not enforce the limit; the reader has to ask full().
 */
#include "WatchReportBacklog.h"

#include <algorithm>

namespace platform {

WatchReportBacklog::WatchReportBacklog(size_t limit)
    : m_limit(limit)
{}

bool WatchReportBacklog::append(std::vector<WatchReport> reports)
{
    std::lock_guard lock(m_mutex);
    for (WatchReport& report : reports)
        appendOne(std::move(report));
    if (m_reports.empty() || m_told)
        return false;
    m_told = true;
    return true;
}

void WatchReportBacklog::appendOne(WatchReport report)
{
    if (report.kind != WatchReport::Kind::changed) {
        m_changes.clear();
    } else {
        Key key(report.descriptor, report.name);
        const auto waiting = m_changes.constFind(key);
        // Places below m_taken have left the queue. With m_taken at 5, a change noted at 7 still
        // waits, so this one is dropped; one noted at 3 was taken, so this one is queued.
        if (waiting != m_changes.constEnd() && *waiting >= m_taken)
            return;
        m_changes.insert(std::move(key), m_appended);
    }
    m_reports.push_back(std::move(report));
    ++m_appended;
}

WatchReportBacklog::Taken WatchReportBacklog::take(size_t most)
{
    std::lock_guard lock(m_mutex);
    Taken taken;
    taken.wasFull = m_reports.size() >= m_limit;
    const size_t count = std::min(most, m_reports.size());
    taken.reports.reserve(count);
    const auto end = m_reports.begin() + qsizetype(count);
    std::move(m_reports.begin(), end, std::back_inserter(taken.reports));
    m_reports.erase(m_reports.begin(), end);
    m_taken += count;
    // Every change remembered is taken now; the next one starts a new entry anyway.
    if (m_reports.empty())
        m_changes.clear();
    taken.more = !m_reports.empty();
    m_told = taken.more;
    return taken;
}

bool WatchReportBacklog::full() const
{
    std::lock_guard lock(m_mutex);
    return m_reports.size() >= m_limit;
}

} // namespace platform
