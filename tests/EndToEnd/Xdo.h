#pragma once

#include <QRect>
#include <QString>
#include <QStringList>
#include <optional>

// The user's hands: xdotool on the test's X server. Keys go through XTEST to the window that
// has the keyboard, as a real keyboard's would.
class Xdo {
public:
    explicit Xdo(QString display)
        : m_display(std::move(display))
    {}

    // The visible windows whose title matches `pattern` (a regular expression), in the order
    // xdotool gives them.
    QStringList windowsNamed(const QString& pattern) const;
    // Gives the window the keyboard and waits until it has it.
    bool focus(const QString& window) const;
    // Key names as xdotool takes them ("ctrl+2", "Return"), one press each.
    bool keys(const QStringList& keys) const;
    // Types the text, `delayMs` between keys.
    bool type(const QString& text, int delayMs = 20) const;
    // A click (button 1 left, 3 right) at a point inside `window`.
    bool click(const QString& window, int x, int y, int button = 1) const;
    // Two presses of the left button at the point, as close together as a hand's double-click.
    bool doubleClick(const QString& window, int x, int y) const;
    // The window that has the keyboard; empty when it cannot be read.
    QString focusedWindow() const;
    std::optional<QString> windowName(const QString& window) const;
    // The window's own area on the screen (a window manager's frame around it left out), as
    // the program's geometry() has it; empty when it cannot be read.
    QRect geometry(const QString& window) const;

    // Runs xdotool; its standard output, or none when it failed.
    std::optional<QString> run(const QStringList& arguments) const;

private:
    // Runs an X client on the test's display; its standard output, or none when it failed.
    std::optional<QString> runTool(const QString& tool, const QStringList& arguments) const;

    QString m_display;
};
