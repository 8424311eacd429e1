#pragma once

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QString>
#include <QWindow>

namespace tarnix::test {

// Saves what a shown window looks like on screen as "<name>.png" in the folder that
// TARNIX_TEST_SHOTS names, so a run under a real display server can be checked by eye.
// Does nothing without that variable.
inline void saveLook(QWindow* window, const QString& name)
{
    const QString folder = qEnvironmentVariable("TARNIX_TEST_SHOTS");
    if (folder.isEmpty() || !window || !window->screen())
        return;
    QDir().mkpath(folder);
    QGuiApplication::processEvents();
    const QRect frame = window->frameGeometry();
    window->screen()
        ->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height())
        .save(folder + "/" + name + ".png");
}

} // namespace tarnix::test
