#pragma once

#include <QByteArray>
#include <QString>

namespace tarnix::test {

// A GNOME session whose settings tool names the terminal "myterm" only once the case lets it:
// `gsettings` and `myterm` in a tools folder that is the whole PATH, no $TERMINAL. The tool
// leaves a file when asked, so a case sees that the look-up is under way and waits on it.
// The environment is put back, and a tool still waiting let go, when the object goes.
class SlowDesktopTerminal {
public:
    // `folder` is made and holds the tools and the files they leave.
    explicit SlowDesktopTerminal(const QString& folder);
    ~SlowDesktopTerminal();
    SlowDesktopTerminal(const SlowDesktopTerminal&) = delete;
    SlowDesktopTerminal& operator=(const SlowDesktopTerminal&) = delete;

    // Empty when the tools could not be made (the shell's touch and sleep are missing).
    QString error() const { return m_error; }
    // The terminal the desktop names, by its path.
    QString terminal() const { return m_tools + QStringLiteral("/myterm"); }
    // Whether the settings tool has been started.
    bool asked() const;
    // Lets the settings tool answer.
    void release() const;

private:
    QString m_tools;
    QString m_asked;
    QString m_release;
    QString m_error;
    QByteArray m_oldPath;
    QByteArray m_oldTerminal;
    QByteArray m_oldDesktop;
};

} // namespace tarnix::test
