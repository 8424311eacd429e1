/*
 * Replaces the PATH with a folder of two shell scripts and steers one of them through two marker
 * files. The fake `gsettings` creates the "asked" file, then polls until `release()` creates the
 * "release" file, and only then prints its answer. The constructor saves the environment before
 * changing it and the destructor puts the saved values back.
 */
#include "SlowDesktopTerminal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace tarnix::test {

namespace {

bool writeTool(const QString& path, const QByteArray& script)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(script) == script.size() &&
           file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace

SlowDesktopTerminal::SlowDesktopTerminal(const QString& folder)
    : m_tools(folder + QStringLiteral("/tools"))
    , m_asked(folder + QStringLiteral("/asked"))
    , m_release(folder + QStringLiteral("/release"))
    , m_oldPath(qgetenv("PATH"))
    , m_oldTerminal(qgetenv("TERMINAL"))
    , m_oldDesktop(qgetenv("XDG_CURRENT_DESKTOP"))
{
    // Found on the real PATH: the tools folder is all the program will search.
    const QString touch = QStandardPaths::findExecutable(QStringLiteral("touch"));
    const QString sleep = QStandardPaths::findExecutable(QStringLiteral("sleep"));
    if (touch.isEmpty() || sleep.isEmpty()) {
        m_error = QStringLiteral("touch or sleep is not installed");
        return;
    }
    // The script names touch and sleep by full path because it inherits a PATH holding neither.
    // Its answer keeps the inner single quotes, `'myterm'`, as the real gsettings prints a string
    // value.
    const QByteArray gsettings = "#!/bin/sh\n" + QFile::encodeName(touch) + " '" +
                                 QFile::encodeName(m_asked) + "'\nwhile [ ! -e '" +
                                 QFile::encodeName(m_release) + "' ]; do " +
                                 QFile::encodeName(sleep) + " 0.02; done\necho \"'myterm'\"\n";
    if (!QDir().mkpath(m_tools) || !writeTool(m_tools + QStringLiteral("/gsettings"), gsettings) ||
        !writeTool(terminal(), "#!/bin/sh\n")) {
        m_error = QStringLiteral("the tools could not be written in ") + m_tools;
        return;
    }
    // Reached only once both tools are written, so after an error the environment is still as it
    // was.
    qputenv("PATH", QFile::encodeName(m_tools));
    qunsetenv("TERMINAL");
    // GNOME's settings hold the desktop's terminal only in a GNOME session.
    qputenv("XDG_CURRENT_DESKTOP", "GNOME");
}

SlowDesktopTerminal::~SlowDesktopTerminal()
{
    // Released first, so a script still polling sees the file at its next check, about 0.02 s
    // later, and ends.
    release();
    qputenv("PATH", m_oldPath);
    qputenv("TERMINAL", m_oldTerminal);
    qputenv("XDG_CURRENT_DESKTOP", m_oldDesktop);
}

bool SlowDesktopTerminal::asked() const
{
    return QFileInfo::exists(m_asked);
}

void SlowDesktopTerminal::release() const
{
    // Opening for writing is enough to create the file; the script tests only that it exists.
    QFile(m_release).open(QIODevice::WriteOnly);
}

} // namespace tarnix::test
