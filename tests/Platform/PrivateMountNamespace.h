#pragma once

#include <QDir>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace tarnix::test {

// A child shell in a user and mount namespace of its own, where it may mount a tmpfs without
// privileges and without touching the machine's mounts. Its mount table is a real one that
// the kernel flags on each change, so a watcher of it sees the same signal as for a USB stick.
class PrivateMountNamespace {
public:
    // `mountPoint` must be an existing folder.
    explicit PrivateMountNamespace(const QString& mountPoint)
    {
        const QString script = QStringLiteral(
            "echo ready; read line; mount -t tmpfs tarnix-test \"$1\" && echo mounted; read line");
        m_shell.start(QStringLiteral("unshare"),
                      {QStringLiteral("--user"), QStringLiteral("--map-root-user"),
                       QStringLiteral("--mount"), QStringLiteral("sh"), QStringLiteral("-c"),
                       script, QStringLiteral("sh"), mountPoint});
        m_ready = m_shell.waitForStarted(5000) && waitForLine("ready");
    }

    ~PrivateMountNamespace()
    {
        m_shell.closeWriteChannel();
        if (!m_shell.waitForFinished(5000))
            m_shell.kill();
        m_shell.waitForFinished(5000);
    }

    // False where the system allows no unprivileged namespaces (or has no unshare).
    bool isReady() const { return m_ready; }

    QString mountTablePath() const
    {
        return QStringLiteral("/proc/%1/mountinfo").arg(m_shell.processId());
    }

    bool mount()
    {
        m_shell.write("go\n");
        return waitForLine("mounted");
    }

private:
    bool waitForLine(const char* expected)
    {
        while (!m_shell.canReadLine()) {
            if (!m_shell.waitForReadyRead(5000))
                return false;
        }
        return m_shell.readLine().trimmed() == expected;
    }

    QProcess m_shell;
    bool m_ready = false;
};

} // namespace tarnix::test
