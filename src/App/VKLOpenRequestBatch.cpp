/*
 * Collects paths in m_pending and hands them to the sink after a delay. Each openFiles call
 * schedules its own handOver; the first to run takes the whole list, and a later one finds it
 * empty unless more paths came in since. reveal bypasses the list and carries its paths in the
 * callback.
 */
#include "VKLOpenRequestBatch.h"

#include "Core/Opening.h"
#include "Core/VKLConf.h"

#include <QTimer>
#include <utility>

VKLOpenRequestBatch::VKLOpenRequestBatch(Scheduler scheduler, Sink sink)
    : m_scheduler(std::move(scheduler))
    , m_sink(std::move(sink))
{
    if (!m_scheduler) {
        m_scheduler = [this](int delay, std::function<void()> work) {
            QTimer::singleShot(delay, &m_context, std::move(work));
        };
    }
    if (!m_sink)
        m_sink = [](const QStringList& paths, bool roots) { openPaths(paths, roots); };
}

bool VKLOpenRequestBatch::foldersAsRoots()
{
    return VKLConf::openFolderDisplayMode().value() == 0;
}

void VKLOpenRequestBatch::openFiles(const QStringList& paths)
{
    // The order is the user's: the first folder named goes to the first pane.
    for (const QString& path : paths) {
        if (!m_pending.contains(path))
            m_pending.append(path);
    }
    m_scheduler(delayMs, [this] { handOver(); });
}

void VKLOpenRequestBatch::reveal(const QStringList& paths)
{
    m_scheduler(delayMs, [this, paths] { m_sink(paths, foldersAsRoots()); });
}

void VKLOpenRequestBatch::handOver()
{
    if (m_pending.isEmpty())
        return;
    // The list is emptied before the sink runs, so paths added during that call are kept for
    // another handOver.
    const QStringList paths = std::exchange(m_pending, {});
    m_sink(paths, foldersAsRoots());
}
