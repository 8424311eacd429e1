#include "XvfbServer.h"

#include "ChildTestRun.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <cstdlib>
#include <gtest/gtest.h>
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
    QString error;
    // Two tests may pick the same free number at once; the loser's server exits on the lock
    // file and the next number is tried.
    for (int attempt = 0; attempt < 8; ++attempt) {
        error = startOn(xvfb, freeDisplayNumber(), width, height);
        if (error.isEmpty())
            return {};
    }
    return error;
}

QString XvfbServer::startOn(const QString& xvfb, int number, int width, int height)
{
    // -noreset keeps the server up while the program restarts between steps; with -displayfd
    // the number comes back on standard output once the server listens.
    m_server.start(xvfb, {QStringLiteral(":%1").arg(number), QStringLiteral("-displayfd"),
                          QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                          QStringLiteral("%1x%2x24").arg(width).arg(height),
                          QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                          QStringLiteral("-noreset")});
    if (!m_server.waitForStarted(10000))
        return QStringLiteral("Xvfb did not start: ") + m_server.errorString();
    QByteArray said;
    const QDeadlineTimer deadline(15000);
    while (!said.contains('\n') && !deadline.hasExpired() &&
           m_server.state() == QProcess::Running) {
        m_server.waitForReadyRead(int(deadline.remainingTime()));
        said += m_server.readAllStandardOutput();
    }
    if (!said.contains('\n')) {
        const QString why = QString::fromLocal8Bit(m_server.readAllStandardError());
        stop();
        return QStringLiteral("Xvfb did not take display :%1: ").arg(number) + why;
    }
    m_display = QStringLiteral(":") + QString::fromLatin1(said.trimmed());
    if (!connectTo(m_display)) {
        stop();
        return QStringLiteral("cannot reach the test's X server at ") + m_display;
    }
    return {};
}

int XvfbServer::freeDisplayNumber()
{
    // A client tries the abstract socket first, and a server of another sandbox on the same
    // network namespace holds that one without a lock file here: a number is free only when
    // neither this machine's lock files nor the namespace's sockets know it.
    QFile unixSockets(QStringLiteral("/proc/net/unix"));
    const QByteArray sockets =
        unixSockets.open(QIODevice::ReadOnly) ? unixSockets.readAll() : QByteArray();
    const int first = 100 + int(QRandomGenerator::global()->bounded(800));
    for (int offset = 0; offset < 800; ++offset) {
        const int number = 100 + (first - 100 + offset) % 800;
        const QByteArray socket = "/tmp/.X11-unix/X" + QByteArray::number(number);
        if (QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(number)) ||
            QFile::exists(QString::fromLatin1(socket)) || sockets.contains("@" + socket + '\n'))
            continue;
        return number;
    }
    return first;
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

namespace tarnix::test {

bool rerunOnPrivateXServer()
{
    static constexpr char kRerunVariable[] = "TARNIX_TEST_X_RERUN";
    if (qEnvironmentVariableIsSet(kRerunVariable))
        return false;
    XvfbServer server;
    const QString error = server.start();
    if (!error.isEmpty()) {
        ADD_FAILURE() << "no private X server for the test: " << error.toStdString();
        return true;
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kRerunVariable), QStringLiteral("1"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("DISPLAY"), server.display());
    QProcess child;
    child.setProcessEnvironment(environment);
    runCurrentTestInChild(child, QStringLiteral("run on a private X server"));
    return true;
}

} // namespace tarnix::test
