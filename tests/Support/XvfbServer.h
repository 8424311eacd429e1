#pragma once

#include <QImage>
#include <QProcess>
#include <QString>

// A private X server for one test: Xvfb on a display number no other server of the machine
// holds, so tests running side by side (and other sandboxes on the same network namespace) never
// share a screen.
class XvfbServer {
public:
    XvfbServer() = default;
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // Starts the server and waits until it takes connections; an error text when it cannot.
    QString start(int width = 1280, int height = 800);
    void stop();

    // ":N" once started.
    QString display() const { return m_display; }

    // The whole screen as the server holds it; null when it cannot be read.
    QImage grab() const;

private:
    QString startOn(const QString& xvfb, int number, int width, int height);
    static int freeDisplayNumber();

    QProcess m_server;
    QString m_display;
};

namespace tarnix::test {

// The tests run offscreen; a test of what only an X server shows starts with
//
//     if (tarnix::test::rerunOnPrivateXServer())
//         return;
//
// Offscreen, this runs the same test again in a child process of the same executable on Qt's
// xcb platform, on a private Xvfb, and takes the child's outcome as this test's; it then returns
// true. In that child it returns false and the test runs there.
bool rerunOnPrivateXServer();

} // namespace tarnix::test
