/*
 * Tests a clock that signals an alarm at a given wall time, and its calculation of the next local
 * midnight. Signal spies run the event loop while they wait and count the signals. A clock holds
 * one alarm at a time, which is gone once it has rung, been replaced or been cancelled.
 */
#include "Platform/Runtime/WallClock.h"

#include "Support/TarnixTest.h"

#include <QSignalSpy>
#include <QTimeZone>

using platform::WallClock;

namespace {

TEST(WallClockTest, RingsTheAlarmOnceAtItsTime)
{
    WallClock clock;
    ASSERT_TRUE(clock.isValid());
    QSignalSpy alarm(&clock, &WallClock::alarm);
    // An alarm that rings is no change of the clock, so this spy must stay empty.
    QSignalSpy changed(&clock, &WallClock::clockChanged);
    const QDateTime start = QDateTime::currentDateTime();
    clock.setAlarm(start.addMSecs(100));
    ASSERT_TRUE(alarm.wait(5000));
    EXPECT_GE(QDateTime::currentDateTime(), start.addMSecs(100));
    EXPECT_FALSE(clock.alarmTime().has_value());
    EXPECT_EQ(alarm.size(), 1);
    EXPECT_EQ(changed.size(), 0);
}

TEST(WallClockTest, APastAlarmRingsAtOnceAndALaterOneReplacesIt)
{
    WallClock clock;
    QSignalSpy alarm(&clock, &WallClock::alarm);
    clock.setAlarm(QDateTime::currentDateTime().addSecs(-60));
    EXPECT_TRUE(alarm.wait(5000));

    clock.setAlarm(QDateTime::currentDateTime().addSecs(3600));
    // This replaces the alarm an hour away, so the total is two rings: the past alarm and this
    // one.
    clock.setAlarm(QDateTime::currentDateTime().addMSecs(50));
    EXPECT_TRUE(alarm.wait(5000));
    EXPECT_EQ(alarm.size(), 2);

    clock.setAlarm(QDateTime::currentDateTime().addMSecs(50));
    clock.cancelAlarm();
    // A second clock's alarm shows that the cancelled one had its time to ring.
    WallClock witness;
    QSignalSpy witnessAlarm(&witness, &WallClock::alarm);
    witness.setAlarm(QDateTime::currentDateTime().addMSecs(200));
    ASSERT_TRUE(witnessAlarm.wait(5000));
    EXPECT_EQ(alarm.size(), 2);
}

TEST(WallClockTest, NextMidnightIsTheStartOfTheNextLocalDay)
{
    const QDateTime evening(QDate(2026, 3, 14), QTime(23, 59, 59));
    EXPECT_EQ(WallClock::nextMidnight(evening), QDateTime(QDate(2026, 3, 15), QTime(0, 0)));
    const QDateTime midnight(QDate(2026, 12, 31), QTime(0, 0));
    EXPECT_EQ(WallClock::nextMidnight(midnight), QDateTime(QDate(2027, 1, 1), QTime(0, 0)));
    // The result is in local time even for a UTC input. Its date depends on the machine's zone, so
    // only the time and the spec are compared.
    const QDateTime utc(QDate(2026, 6, 1), QTime(12, 0), QTimeZone::utc());
    EXPECT_EQ(WallClock::nextMidnight(utc).time(), QTime(0, 0));
    EXPECT_EQ(WallClock::nextMidnight(utc).timeSpec(), Qt::LocalTime);
}

} // namespace
