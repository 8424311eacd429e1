/*
 * Sends pointer and key input by running xdotool against the X display whose number `open()` reads
 * from a file, so `open()` comes before any input. Moves, clicks and keys go through `run()`,
 * which blocks until xdotool ends; a drag runs in a process of its own that `dragDone()` polls.
 */
#include "WaylandSeat.h"

#include <QFile>
#include <QProcessEnvironment>

namespace tarnix::test {

namespace {

constexpr int kXdoTimeoutMs = 10000;

QProcessEnvironment xdoEnvironment(const QString& display)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    return environment;
}

} // namespace

WaylandSeat::WaylandSeat() = default;

WaylandSeat::~WaylandSeat()
{
    // A drag still under way is killed and waited for, so no input from it arrives after the seat
    // is gone.
    if (m_drag && m_drag->state() != QProcess::NotRunning) {
        m_drag->kill();
        m_drag->waitForFinished(kXdoTimeoutMs);
    }
}

bool WaylandSeat::given()
{
    return !qEnvironmentVariableIsEmpty("TARNIX_WAYLAND_SEAT_DISPLAY_FILE");
}

QString WaylandSeat::open()
{
    const QString file = qEnvironmentVariable("TARNIX_WAYLAND_SEAT_DISPLAY_FILE");
    if (file.isEmpty())
        return QStringLiteral("not a Wayland run: TARNIX_WAYLAND_SEAT_DISPLAY_FILE is not set "
                              "(the Wayland suites of tests/CMakeLists.txt set it)");
    QFile number(file);
    if (!number.open(QIODevice::ReadOnly))
        return QStringLiteral("the compositor's display file %1 cannot be read").arg(file);
    // The file holds the bare number: "7" and a newline become ":7".
    m_display = QLatin1Char(':') + QString::fromLatin1(number.readAll()).trimmed();
    // A harmless query that proves the display answers before a case relies on it.
    if (!run({QStringLiteral("getmouselocation")}))
        return QStringLiteral("xdotool does not reach the compositor's X server %1").arg(m_display);
    return {};
}

bool WaylandSeat::run(const QStringList& arguments) const
{
    QProcess xdo;
    xdo.setProcessEnvironment(xdoEnvironment(m_display));
    xdo.start(QStringLiteral("xdotool"), arguments);
    // A timeout, a crash and a non-zero exit all count as failure.
    return xdo.waitForFinished(kXdoTimeoutMs) && xdo.exitStatus() == QProcess::NormalExit &&
           xdo.exitCode() == 0;
}

QStringList WaylandSeat::pointArguments(QPoint at) const
{
    return {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())};
}

bool WaylandSeat::moveTo(QPoint at) const
{
    return run(pointArguments(at));
}

bool WaylandSeat::click(QPoint at, int count) const
{
    return run(pointArguments(at) + QStringList{QStringLiteral("click"), QStringLiteral("--repeat"),
                                                QString::number(count), QStringLiteral("1")});
}

bool WaylandSeat::keys(const QStringList& keys) const
{
    return run(QStringList{QStringLiteral("key"), QStringLiteral("--clearmodifiers")} + keys);
}

// The whole drag is one xdotool command chain. From (100, 50) to (252, 170), four moves of 8
// pixels reach (132, 50); twelve steps of (10, 10) follow, from (142, 60) to the target.
// Multiplying by `i` before dividing makes the last step land exactly on `to`.
void WaylandSeat::startDrag(QPoint from, QPoint to)
{
    // The pauses pace the hand, as a person's moves come apart; the outcome is waited for by
    // the caller.
    const QString pause = QStringLiteral("0.05");
    QStringList arguments = pointArguments(from);
    arguments << QStringLiteral("mousedown") << QStringLiteral("1");
    QPoint at = from;
    for (int i = 0; i < 4; ++i) {
        at += QPoint(8, 0);
        arguments << QStringLiteral("sleep") << pause << pointArguments(at);
    }
    constexpr int steps = 12;
    const QPoint start = at;
    for (int i = 1; i <= steps; ++i)
        arguments << QStringLiteral("sleep") << pause
                  << pointArguments(start + (to - start) * i / steps);
    // The pointer rests on the target for 0.2 s before the button is let go.
    arguments << QStringLiteral("sleep") << QStringLiteral("0.2") << QStringLiteral("mouseup")
              << QStringLiteral("1");
    m_drag = std::make_unique<QProcess>();
    m_drag->setProcessEnvironment(xdoEnvironment(m_display));
    m_drag->start(QStringLiteral("xdotool"), arguments);
}

bool WaylandSeat::dragDone() const
{
    // False before any drag was started. True says only that xdotool has ended, not that the drop
    // was accepted.
    return m_drag && m_drag->state() == QProcess::NotRunning;
}

} // namespace tarnix::test
