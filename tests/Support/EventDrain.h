#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTest>
#include <climits>

namespace tarnix::test {

// Runs the event loop until every event posted so far has been delivered, then again for what
// those posted in turn, `rounds` times in all. Queued calls, layout requests and repaints (Qt
// posts those at low priority) all come before a marker posted below every priority in use, so
// its arrival is the sign. A case that checks something does NOT happen after a step waits for
// this instead of for a while: whatever the step queued has had its turn.
inline bool drainPostedEvents(int rounds = 2)
{
    class Marker : public QObject {
    public:
        bool reached = false;

        bool event(QEvent* event) override
        {
            if (event->type() != QEvent::User)
                return QObject::event(event);
            reached = true;
            return true;
        }
    };
    for (int round = 0; round < rounds; ++round) {
        Marker marker;
        QCoreApplication::postEvent(&marker, new QEvent(QEvent::User), INT_MIN);
        if (!QTest::qWaitFor([&] { return marker.reached; }, 10000))
            return false;
    }
    return true;
}

} // namespace tarnix::test
