#include "InstanceChannel.h"

#include "Platform/Files/FileName.h"
#include "Platform/Runtime/Logging.h"
#include "Platform/Runtime/StandardLocations.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>
#include <QVariant>
#include <QtEndian>
#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr int kLengthSize = 4;
// A peer that keeps a connection open without finishing its message is cut off.
constexpr int kReadTimeoutMs = 5000;

void appendLength(QByteArray& out, quint32 length)
{
    char bytes[kLengthSize];
    qToBigEndian(length, bytes);
    out.append(bytes, kLengthSize);
}

quint32 lengthAt(const QByteArray& buffer, qsizetype offset)
{
    return qFromBigEndian<quint32>(buffer.constData() + offset);
}

std::optional<uid_t> peerUid(const QLocalSocket& socket)
{
    ucred credentials{};
    socklen_t size = sizeof credentials;
    if (getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials, &size) !=
        0)
        return std::nullopt;
    return credentials.uid;
}

} // namespace

namespace InstanceMessage {

std::optional<QByteArray> encode(const QStringList& paths)
{
    QByteArray body;
    for (const QString& path : paths) {
        const QByteArray bytes = encodeFileName(path);
        if (body.size() + kLengthSize + bytes.size() > maxBytes - kLengthSize)
            return std::nullopt;
        appendLength(body, quint32(bytes.size()));
        body.append(bytes);
    }
    QByteArray message;
    appendLength(message, quint32(body.size()));
    return message + body;
}

Decoded decode(const QByteArray& buffer)
{
    if (buffer.size() < kLengthSize)
        return {};
    const quint32 total = lengthAt(buffer, 0);
    if (total > maxBytes - kLengthSize)
        return {State::Malformed, {}};
    if (buffer.size() < kLengthSize + qsizetype(total))
        return {};
    if (buffer.size() > kLengthSize + qsizetype(total))
        return {State::Malformed, {}};
    Decoded result{State::Complete, {}};
    qsizetype offset = kLengthSize;
    while (offset < buffer.size()) {
        if (buffer.size() - offset < kLengthSize)
            return {State::Malformed, {}};
        const quint32 length = lengthAt(buffer, offset);
        offset += kLengthSize;
        if (qsizetype(length) > buffer.size() - offset)
            return {State::Malformed, {}};
        result.paths.append(decodeFileName(buffer.mid(offset, length)));
        offset += length;
    }
    return result;
}

} // namespace InstanceMessage

bool preparePrivateFolder(const QString& path, QString* error)
{
    const QByteArray bytes = encodeFileName(path);
    const auto fail = [error](const QString& reason) {
        if (error)
            *error = reason;
        return false;
    };
    if (mkdir(bytes.constData(), 0700) != 0 && errno != EEXIST)
        return fail(QStringLiteral("cannot create it: ") + QString::fromLocal8Bit(strerror(errno)));
    struct stat info {};
    if (lstat(bytes.constData(), &info) != 0)
        return fail(QString::fromLocal8Bit(strerror(errno)));
    if (!S_ISDIR(info.st_mode))
        return fail(QStringLiteral("it is not a folder (or it is a link)"));
    if (info.st_uid != getuid())
        return fail(QStringLiteral("it belongs to another user"));
    if ((info.st_mode & 07777) != 0700)
        return fail(QStringLiteral("its mode is not 0700"));
    return true;
}

QString instanceSocketPath()
{
    return runtimeFolder() + QStringLiteral("/instance");
}

InstanceServer::InstanceServer(QObject* parent)
    : QObject(parent)
    , m_allowedUid(getuid())
{}

InstanceServer::~InstanceServer() = default;

bool InstanceServer::isListening() const
{
    return m_server && m_server->isListening();
}

bool InstanceServer::listen(const QString& socketPath)
{
    struct stat info {};
    if (lstat(encodeFileName(socketPath).constData(), &info) == 0) {
        QLocalSocket probe;
        probe.connectToServer(socketPath);
        if (probe.waitForConnected(500))
            return false; // a live instance answers there
        // Nobody answers: a socket left behind by a program that ended without removing it.
        // (Listening would replace the file anyway; the probe keeps a live one in place.)
        QLocalServer::removeServer(socketPath);
    }
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(socketPath))
        return false;
    connect(m_server.get(), &QLocalServer::newConnection, this, &InstanceServer::accept);
    return true;
}

void InstanceServer::accept()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        const auto uid = peerUid(*socket);
        if (!uid || *uid != m_allowedUid) {
            qCWarning(lcApp) << "open request from another user dropped";
            socket->abort();
            continue;
        }
        QTimer::singleShot(kReadTimeoutMs, socket, [socket] { socket->abort(); });
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
        if (socket->bytesAvailable() > 0)
            readFrom(socket);
    }
}

void InstanceServer::readFrom(QLocalSocket* socket)
{
    QByteArray buffer = socket->property("tarnixBuffer").toByteArray();
    buffer += socket->readAll();
    const InstanceMessage::Decoded decoded = InstanceMessage::decode(buffer);
    switch (decoded.state) {
    case InstanceMessage::State::Incomplete:
        socket->setProperty("tarnixBuffer", buffer);
        return;
    case InstanceMessage::State::Malformed:
        qCWarning(lcApp) << "malformed open request dropped";
        socket->abort();
        return;
    case InstanceMessage::State::Complete:
        socket->write("1", 1);
        socket->disconnectFromServer();
        Q_EMIT pathsReceived(decoded.paths);
        return;
    }
}

InstanceSendResult sendToRunningInstance(const QString& socketPath, const QStringList& paths,
                                         int timeoutMs)
{
    const auto message = InstanceMessage::encode(paths);
    if (!message) {
        qCWarning(lcApp) << "too many paths to hand over to the running instance";
        return InstanceSendResult::Failed;
    }
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(timeoutMs))
        return InstanceSendResult::NoInstance;
    socket.write(*message);
    if (!socket.waitForBytesWritten(timeoutMs))
        return InstanceSendResult::Failed;
    while (socket.bytesAvailable() == 0) {
        if (!socket.waitForReadyRead(timeoutMs))
            return InstanceSendResult::Failed;
    }
    return socket.read(1) == "1" ? InstanceSendResult::Delivered : InstanceSendResult::Failed;
}

} // namespace platform
