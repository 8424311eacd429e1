#pragma once

#include "Support/EventDrain.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QWidget>

namespace tarnix::test {

// With TARNIX_TEST_SCREENSHOTS naming a folder, saves what the screen shows in `area` (screen
// coordinates) there as `name`.png, after the windows have painted. For a look under a real X
// server (Xvfb); nothing happens otherwise.
inline void saveScreenshot(const QRect& area, const QString& name)
{
    const QString folder = qEnvironmentVariable("TARNIX_TEST_SCREENSHOTS");
    if (folder.isEmpty())
        return;
    // The windows on screen mapped, then painted: their repaints are posted events.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->frameGeometry().intersects(area))
            (void)QTest::qWaitForWindowExposed(window);
    }
    drainPostedEvents();
    QDir().mkpath(folder);
    QScreen* screen = QGuiApplication::primaryScreen();
    screen->grabWindow(0, area.x(), area.y(), area.width(), area.height())
        .save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// The window's frame on screen, with `margin` around it.
inline QRect screenArea(const QWidget& window, int margin = 0)
{
    return window.frameGeometry().adjusted(-margin, -margin, margin, margin);
}

} // namespace tarnix::test
