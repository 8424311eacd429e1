#pragma once

#include <QDateTime>
#include <QObject>
#include <memory>
#include <optional>

class QSocketNotifier;

namespace platform {

// Tells when the system clock is set (by hand or by time synchronisation) and rings an alarm
// at a wall-clock time, such as the next midnight for "Today" and "Yesterday" texts. One
// timerfd on the real-time clock, read on the thread that made the object.
class WallClock : public QObject {
    Q_OBJECT
public:
    explicit WallClock(QObject* parent = nullptr);
    ~WallClock() override;

    // False when the kernel gave no timer; nothing is reported then.
    bool isValid() const;

    // Rings once at `when`; a later call replaces the alarm. A time in the past rings at once.
    void setAlarm(const QDateTime& when);
    void cancelAlarm();
    std::optional<QDateTime> alarmTime() const { return m_alarm; }

    // The first moment of the day after `now`, in local time.
    static QDateTime nextMidnight(const QDateTime& now = QDateTime::currentDateTime());

Q_SIGNALS:
    void clockChanged();
    void alarm();

private:
    void arm();
    void expired();

    int m_descriptor = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::optional<QDateTime> m_alarm;
};

} // namespace platform
