#include "XvfbServer.h"

#include <QDeadlineTimer>
#include <QStandardPaths>
#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

namespace {

struct ConnectionCloser {
    void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};
using Connection = std::unique_ptr<xcb_connection_t, ConnectionCloser>;

Connection connectTo(const QString& display)
{
    Connection connection(xcb_connect(display.toLocal8Bit().constData(), nullptr));
    if (xcb_connection_has_error(connection.get()))
        return nullptr;
    return connection;
}

} // namespace

XvfbServer::~XvfbServer()
{
    stop();
}

QString XvfbServer::start(int width, int height)
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty())
        return QStringLiteral("Xvfb is not installed (scripts/setup installs it)");
    // -noreset keeps the server up while the program restarts between steps; the number of the
    // display comes back on standard output once the server listens.
    m_server.start(
        xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
               QStringLiteral("0"), QStringLiteral("%1x%2x24").arg(width).arg(height),
               QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-noreset")});
    if (!m_server.waitForStarted(10000))
        return QStringLiteral("Xvfb did not start: ") + m_server.errorString();
    QByteArray number;
    const QDeadlineTimer deadline(15000);
    while (!number.contains('\n') && !deadline.hasExpired() &&
           m_server.state() == QProcess::Running) {
        m_server.waitForReadyRead(int(deadline.remainingTime()));
        number += m_server.readAllStandardOutput();
    }
    if (!number.contains('\n'))
        return QStringLiteral("Xvfb gave no display number: ") +
               QString::fromLocal8Bit(m_server.readAllStandardError());
    m_display = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
    // Another server of the machine may hold the same number in the abstract socket namespace,
    // which the lock file Xvfb checks does not show.
    if (!connectTo(m_display))
        return QStringLiteral("cannot reach the test's X server at ") + m_display;
    return {};
}

void XvfbServer::stop()
{
    if (m_server.state() == QProcess::NotRunning)
        return;
    m_server.terminate();
    if (!m_server.waitForFinished(5000)) {
        m_server.kill();
        m_server.waitForFinished(5000);
    }
}

QImage XvfbServer::grab() const
{
    const Connection connection = connectTo(m_display);
    if (!connection)
        return {};
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection.get())).data;
    const xcb_get_image_cookie_t cookie =
        xcb_get_image(connection.get(), XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, 0, 0,
                      screen->width_in_pixels, screen->height_in_pixels, ~0u);
    std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> reply(
        xcb_get_image_reply(connection.get(), cookie, nullptr), &std::free);
    // A 24-bit screen of Xvfb holds 32 bits per pixel, blue first: Qt's RGB32.
    const int width = screen->width_in_pixels;
    const int height = screen->height_in_pixels;
    if (!reply || reply->depth != 24 || xcb_get_image_data_length(reply.get()) < width * height * 4)
        return {};
    const QImage view(xcb_get_image_data(reply.get()), width, height, width * 4,
                      QImage::Format_RGB32);
    return view.copy();
}
