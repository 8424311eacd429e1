/*
 * Each request runs a command-line X client as a process of its own, with DISPLAY pointing at the
 * test's server, and blocks until it ends. The xdotool calls go through run, the xwininfo query
 * goes straight to runTool, and runTool alone decides what counts as failure. The callers turn its
 * empty optional into false, an empty value or an empty optional of their own. Nothing but the
 * display name is kept between calls, so what one call did to focus or pointer lives on the X
 * server only.
 */
#include "Xdo.h"

#include <QHash>
#include <QProcess>
#include <QProcessEnvironment>

std::optional<QString> Xdo::run(const QStringList& arguments) const
{
    return runTool(QStringLiteral("xdotool"), arguments);
}

std::optional<QString> Xdo::runTool(const QString& tool, const QStringList& arguments) const
{
    QProcess process;
    // The child gets a copy of the test's own environment, so that PATH and the rest still hold;
    // only DISPLAY is replaced, and only for the child.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), m_display);
    process.setProcessEnvironment(environment);
    process.start(tool, arguments);
    // A tool that cannot be started ends up here too, not just one that hangs. The second wait
    // lets the killed process end before `process` is destroyed.
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished(1000);
        return std::nullopt;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(process.readAllStandardOutput());
}

QStringList Xdo::windowsNamed(const QString& pattern) const
{
    const auto found = run({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                            QStringLiteral("--name"), pattern});
    return found ? found->split(QLatin1Char('\n'), Qt::SkipEmptyParts) : QStringList();
}

// The optionals are tested for presence, not content: a command that succeeds and prints nothing
// counts as success. A failed raise skips the focus step.
bool Xdo::focus(const QString& window) const
{
    // Without a window manager nobody raises or focuses for us.
    return run({QStringLiteral("windowraise"), window}) &&
           run({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
}

bool Xdo::keys(const QStringList& keys) const
{
    return run(QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("40")} +
               keys)
        .has_value();
}

bool Xdo::type(const QString& text, int delayMs) const
{
    return run({QStringLiteral("type"), QStringLiteral("--delay"), QString::number(delayMs), text})
        .has_value();
}

bool Xdo::click(const QString& window, int x, int y, int button) const
{
    // One connection moves and then clicks, in order. (--sync would wait for ever when the
    // pointer is already on the spot.)
    return run({QStringLiteral("mousemove"), QStringLiteral("--window"), window, QString::number(x),
                QString::number(y), QStringLiteral("click"), QString::number(button)})
        .has_value();
}

bool Xdo::doubleClick(const QString& window, int x, int y) const
{
    // Both presses come from one xdotool process, 60 ms apart, so the time it takes to start a
    // process cannot widen the gap between them.
    return run({QStringLiteral("mousemove"), QStringLiteral("--window"), window, QString::number(x),
                QString::number(y), QStringLiteral("click"), QStringLiteral("--repeat"),
                QStringLiteral("2"), QStringLiteral("--delay"), QStringLiteral("60"),
                QStringLiteral("1")})
        .has_value();
}

QString Xdo::focusedWindow() const
{
    const auto focused = run({QStringLiteral("getwindowfocus"), QStringLiteral("-f")});
    return focused ? focused->trimmed() : QString();
}

std::optional<QString> Xdo::windowName(const QString& window) const
{
    const auto name = run({QStringLiteral("getwindowname"), window});
    return name ? std::optional(name->trimmed()) : std::nullopt;
}

QRect Xdo::geometry(const QString& window) const
{
    // xwininfo, not xdotool's getwindowgeometry: that one counts the offset of a window in the
    // frame a window manager put it in twice, a title bar too low.
    const auto info = runTool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), window});
    if (!info)
        return {};
    // "  Absolute upper-left X:  211", "  Width: 900"…
    QHash<QString, int> values;
    for (const QString& line : info->split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        // Only the first colon splits a line, and a value that is no plain number is stored as 0.
        // "  Width: 900" becomes the key "Width" with 900.
        if (colon > 0)
            values.insert(line.left(colon).trimmed(), line.mid(colon + 1).trimmed().toInt());
    }
    // A key that was not found reads as 0, so output without a width or height gives an empty
    // rectangle.
    return QRect(values.value(QStringLiteral("Absolute upper-left X")),
                 values.value(QStringLiteral("Absolute upper-left Y")),
                 values.value(QStringLiteral("Width")), values.value(QStringLiteral("Height")));
}
