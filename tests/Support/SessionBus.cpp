/*
 * Runs dbus-daemon as a child process, reads its address from its output and stops it on
 * destruction. `address()` is empty until `start()` has returned an empty string.
 */
#include "SessionBus.h"

#include <QDeadlineTimer>
#include <QStandardPaths>

SessionBus::~SessionBus()
{
    if (m_daemon.state() == QProcess::NotRunning)
        return;
    m_daemon.terminate();
    if (!m_daemon.waitForFinished(5000)) {
        m_daemon.kill();
        m_daemon.waitForFinished(5000);
    }
}

QString SessionBus::start()
{
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (daemon.isEmpty())
        return QStringLiteral("dbus-daemon is not installed (scripts/setup installs it)");
    // `--nofork` keeps the daemon as this QProcess's own child, so its state and the destructor's
    // terminate concern the daemon itself.
    m_daemon.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"),
                            QStringLiteral("--nopidfile"), QStringLiteral("--print-address=1")});
    if (!m_daemon.waitForStarted(10000))
        return QStringLiteral("dbus-daemon did not start: ") + m_daemon.errorString();
    QByteArray line;
    const QDeadlineTimer deadline(15000);
    // The address can arrive in pieces; only the newline shows it is whole. The daemon's exit or
    // the 15 s deadline also ends the wait.
    while (!line.contains('\n') && !deadline.hasExpired() &&
           m_daemon.state() == QProcess::Running) {
        m_daemon.waitForReadyRead(int(deadline.remainingTime()));
        line += m_daemon.readAllStandardOutput();
    }
    if (!line.contains('\n'))
        return QStringLiteral("dbus-daemon gave no address: ") +
               QString::fromLocal8Bit(m_daemon.readAllStandardError());
    m_address = QString::fromLocal8Bit(line.trimmed());
    return {};
}
