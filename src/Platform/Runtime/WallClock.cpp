#include "WallClock.h"

#include <QLoggingCategory>
#include <QSocketNotifier>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits>
#include <sys/timerfd.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcWallClock, "tarnix.wallclock")

namespace platform {

namespace {

// The timer stays armed while no alarm is set, since only an armed absolute timer learns
// that the clock was set.
constexpr time_t farFuture = std::numeric_limits<std::int32_t>::max() * time_t(4);

} // namespace

WallClock::WallClock(QObject* parent)
    : QObject(parent)
{
    m_descriptor = timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (m_descriptor < 0) {
        qCWarning(lcWallClock, "timerfd: %s", std::strerror(errno));
        return;
    }
    m_notifier = std::make_unique<QSocketNotifier>(m_descriptor, QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &WallClock::expired);
    arm();
}

WallClock::~WallClock()
{
    m_notifier.reset();
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

bool WallClock::isValid() const
{
    return m_descriptor >= 0;
}

void WallClock::setAlarm(const QDateTime& when)
{
    m_alarm = when;
    arm();
}

void WallClock::cancelAlarm()
{
    m_alarm.reset();
    arm();
}

QDateTime WallClock::nextMidnight(const QDateTime& now)
{
    // The start of the day, which is not 00:00 where a clock change skips midnight.
    return now.toLocalTime().date().addDays(1).startOfDay();
}

void WallClock::arm()
{
    if (m_descriptor < 0)
        return;
    itimerspec spec{};
    if (m_alarm) {
        const qint64 ms = std::max<qint64>(m_alarm->toMSecsSinceEpoch(), 1);
        spec.it_value.tv_sec = time_t(ms / 1000);
        spec.it_value.tv_nsec = long(ms % 1000) * 1000000;
    } else {
        spec.it_value.tv_sec = farFuture;
    }
    if (timerfd_settime(m_descriptor, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &spec,
                        nullptr) != 0)
        qCWarning(lcWallClock, "timerfd_settime: %s", std::strerror(errno));
}

void WallClock::expired()
{
    std::uint64_t expirations = 0;
    const ssize_t length = ::read(m_descriptor, &expirations, sizeof expirations);
    if (length < 0 && errno == ECANCELED) {
        // The clock was set; the same alarm still means the same wall-clock time.
        arm();
        Q_EMIT clockChanged();
        return;
    }
    if (length != sizeof expirations)
        return;
    m_alarm.reset();
    arm();
    Q_EMIT alarm();
}

} // namespace platform
