#include "VolumeMonitor.h"

#include "Platform/Files/FileName.h"

#include <QFile>
#include <QSocketNotifier>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

VolumeMonitor::VolumeMonitor(std::function<void()> changed, const QString& mountTablePath)
    : m_changed(std::move(changed))
{
    m_descriptor =
        ::open(platform::encodeFileName(mountTablePath).constData(), O_RDONLY | O_CLOEXEC);
    if (m_descriptor < 0)
        return;
    // The kernel remembers the table's state at open and flags the descriptor when it
    // differs; the poll that reports the flag also takes the new state, so nothing has to
    // be read to arm it again.
    m_notifier = std::make_unique<QSocketNotifier>(m_descriptor, QSocketNotifier::Exception);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(), [this] {
        if (m_changed)
            m_changed();
    });
}

VolumeMonitor::~VolumeMonitor()
{
    m_notifier.reset();
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

bool VolumeMonitor::isWatching() const
{
    return m_notifier != nullptr;
}

} // namespace platform
