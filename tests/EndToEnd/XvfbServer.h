#pragma once

#include <QImage>
#include <QProcess>
#include <QString>

// A private X server for one test: Xvfb on a display number it picks itself (-displayfd), so
// tests running side by side never share a screen.
class XvfbServer {
public:
    XvfbServer() = default;
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // Starts the server and waits until it takes connections; an error text when it cannot.
    QString start(int width, int height);
    void stop();

    // ":N" once started.
    QString display() const { return m_display; }

    // The whole screen as the server holds it; null when it cannot be read.
    QImage grab() const;

private:
    QProcess m_server;
    QString m_display;
};
