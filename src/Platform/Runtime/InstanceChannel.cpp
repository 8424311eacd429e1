/*
 * Hands paths from a newly started program to the one already running, over a Unix stream socket.
 * The sender encodes one message, connects, writes it and blocks until a one-byte answer or a
 * timeout. The server works from the event loop with non-blocking descriptors: accept() checks who
 * is calling and makes a Peer, readFrom() gathers bytes there until decode() finds the message
 * whole, then answers "1" and emits pathsReceived. One connection carries one message.
 */
#include "InstanceChannel.h"

#include "Platform/Files/FileName.h"
#include "Platform/Runtime/Logging.h"
#include "Platform/Runtime/StandardLocations.h"

#include <QSocketNotifier>
#include <QTimer>
#include <QtEndian>
#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr int kLengthSize = 4;
// Marks the length of the token record.
constexpr quint32 kTokenMark = 0x80000000u;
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

// The kernel records these credentials when the peer connects, so they do not depend on anything
// the peer writes.
std::optional<uid_t> peerUid(int fd)
{
    ucred credentials{};
    socklen_t size = sizeof credentials;
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
        return std::nullopt;
    return credentials.uid;
}

// False when the path does not fit an AF_UNIX address.
bool addressOf(const QByteArray& path, sockaddr_un& address)
{
    address = {};
    address.sun_family = AF_UNIX;
    // A path as long as sun_path is refused too, which leaves room for the terminating zero that
    // the cleared address supplies. With Linux's 108 bytes, 107 fit.
    if (path.isEmpty() || size_t(path.size()) >= sizeof address.sun_path)
        return false;
    memcpy(address.sun_path, path.constData(), size_t(path.size()));
    return true;
}

sockaddr* asAddress(sockaddr_un& address)
{
    return reinterpret_cast<sockaddr*>(&address);
}

// A blocking stream socket connected to `address`, whose sends and receives give up after
// `timeoutMs`; -1 when nobody accepts there.
int connectTo(sockaddr_un& address, int timeoutMs)
{
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    // Split into seconds and microseconds: 1500 ms becomes 1 s and 500000 µs. Set before
    // connecting, because the send timeout also limits a connect that waits on a full backlog.
    const timeval timeout{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    if (::connect(fd, asAddress(address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool sendAll(int fd, const QByteArray& bytes)
{
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        // A send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a vanished
        // reader into an error here instead of a SIGPIPE that would end the program.
        const ssize_t n =
            ::send(fd, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        sent += n;
    }
    return true;
}

} // namespace

namespace InstanceMessage {

// The message is the body's length, then a length and the bytes for each path, then optionally the
// token, whose length has its top bit set. The single path "/a" gives a body of 4 + 2 = 6 bytes
// and a message of 10. None is returned when the whole would exceed maxBytes.
std::optional<QByteArray> encode(const QStringList& paths, const QString& activationToken)
{
    QByteArray body;
    for (const QString& path : paths) {
        const QByteArray bytes = encodeFileName(path);
        if (body.size() + kLengthSize + bytes.size() > maxBytes - kLengthSize)
            return std::nullopt;
        appendLength(body, quint32(bytes.size()));
        body.append(bytes);
    }
    const QByteArray token = activationToken.toUtf8();
    // A token over its limit is left out and the paths still go; only the total size makes the
    // encoding fail.
    if (!token.isEmpty() && token.size() <= maxTokenBytes) {
        if (body.size() + kLengthSize + token.size() > maxBytes - kLengthSize)
            return std::nullopt;
        appendLength(body, kTokenMark | quint32(token.size()));
        body.append(token);
    }
    QByteArray message;
    appendLength(message, quint32(body.size()));
    return message + body;
}

// Parses from the start on each call and keeps nothing between calls, so readFrom() can simply try
// again as its buffer grows.
Decoded decode(const QByteArray& buffer)
{
    if (buffer.size() < kLengthSize)
        return {};
    const quint32 total = lengthAt(buffer, 0);
    // Refused as soon as the length is readable, rather than waiting for bytes that would never be
    // accepted.
    if (total > maxBytes - kLengthSize)
        return {State::Malformed, {}, {}};
    if (buffer.size() < kLengthSize + qsizetype(total))
        return {};
    if (buffer.size() > kLengthSize + qsizetype(total))
        return {State::Malformed, {}, {}};
    Decoded result{State::Complete, {}, {}};
    qsizetype offset = kLengthSize;
    while (offset < buffer.size()) {
        if (buffer.size() - offset < kLengthSize)
            return {State::Malformed, {}, {}};
        const quint32 field = lengthAt(buffer, offset);
        const bool token = field & kTokenMark;
        const quint32 length = field & ~kTokenMark;
        offset += kLengthSize;
        // Checked before mid(), which would quietly return a shorter piece when asked for more
        // than is left.
        if (qsizetype(length) > buffer.size() - offset)
            return {State::Malformed, {}, {}};
        if (token) {
            // The token has to end exactly where the buffer does, so a path after it, or a second
            // token, makes the message malformed.
            if (qsizetype(length) > maxTokenBytes || offset + qsizetype(length) != buffer.size())
                return {State::Malformed, {}, {}};
            result.activationToken = QString::fromUtf8(buffer.mid(offset, length));
        } else {
            result.paths.append(decodeFileName(buffer.mid(offset, length)));
        }
        offset += length;
    }
    return result;
}

} // namespace InstanceMessage

// Makes the folder or accepts one already there, but never repairs it: an existing folder with
// mode 0755 is reported as an error, not changed. `error` may be null.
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
    // The mask takes in the setuid, setgid and sticky bits, so 01700 fails as well as 0750.
    if ((info.st_mode & 07777) != 0700)
        return fail(QStringLiteral("its mode is not 0700"));
    return true;
}

QString instanceSocketPath()
{
    return runtimeFolder() + QStringLiteral("/instance");
}

// One accepted connection: its descriptor, watched for reading, and the bytes read so far.
class InstanceServer::Peer : public QObject {
public:
    Peer(int fd, QObject* parent)
        : QObject(parent)
        , fd(fd)
        , notifier(fd, QSocketNotifier::Read, this)
    {}
    ~Peer() override
    {
        // Members are destroyed after this body runs, so without this the notifier would still be
        // watching a descriptor already closed.
        notifier.setEnabled(false);
        ::close(fd);
    }

    // Stops hearing the peer; the descriptor closes once the event loop comes back.
    void drop()
    {
        notifier.setEnabled(false);
        // Deferred because readFrom() calls this from inside the notifier's own signal, and the
        // notifier is a member of this object.
        deleteLater();
    }

    const int fd;
    QSocketNotifier notifier;
    QByteArray buffer;
};

InstanceServer::InstanceServer(QObject* parent)
    : QObject(parent)
    , m_allowedUid(getuid())
{}

InstanceServer::~InstanceServer()
{
    close();
}

bool InstanceServer::isListening() const
{
    return m_fd >= 0;
}

bool InstanceServer::listen(const QString& socketPath)
{
    // Listening again first gives up the old socket and its file, so a failure below leaves the
    // server not listening.
    close();
    const QByteArray path = encodeFileName(socketPath);
    sockaddr_un address{};
    if (!addressOf(path, address))
        return false;
    struct stat info {};
    if (lstat(path.constData(), &info) == 0) {
        if (const int probe = connectTo(address, 500); probe >= 0) {
            ::close(probe);
            return false; // a live instance answers there
        }
        // Nobody answers: a socket left behind by a program that ended without removing it.
        unlink(path.constData());
    }
    // Non-blocking, so that the loop in accept() ends with EAGAIN instead of holding up the event
    // loop.
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    // The folder is already closed to everyone else; the socket's own mode only narrows it.
    if (bind(fd, asAddress(address), sizeof address) != 0 || chmod(path.constData(), 0600) != 0 ||
        ::listen(fd, 16) != 0 || lstat(path.constData(), &info) != 0) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    m_path = path;
    // Remembered so that close() can tell this file from another one made later at the same path.
    m_inode = info.st_ino;
    m_notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &InstanceServer::accept);
    return true;
}

void InstanceServer::close()
{
    if (m_fd < 0)
        return;
    // The notifier goes before the descriptor it watches is closed.
    m_notifier.reset();
    ::close(m_fd);
    m_fd = -1;
    // Only the file this server bound: never one a later instance put in its place.
    struct stat info {};
    if (lstat(m_path.constData(), &info) == 0 && info.st_ino == m_inode)
        unlink(m_path.constData());
}

void InstanceServer::accept()
{
    for (;;) {
        const int fd = accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            if (errno == EINTR)
                continue;
            return; // EAGAIN: none left; anything else ends this round of accepts
        }
        const auto uid = peerUid(fd);
        if (!uid || *uid != m_allowedUid) {
            qCWarning(lcApp) << "open request from another user dropped";
            ::close(fd);
            continue;
        }
        Peer* peer = new Peer(fd, this);
        // The time runs from the accept and is not extended by arriving bytes. With the peer as
        // context, the timer does nothing once the peer has been deleted.
        QTimer::singleShot(kReadTimeoutMs, peer, [peer] { peer->drop(); });
        connect(&peer->notifier, &QSocketNotifier::activated, this,
                [this, peer] { readFrom(*peer); });
    }
}

void InstanceServer::readFrom(Peer& peer)
{
    char chunk[16384];
    for (;;) {
        const ssize_t n = ::read(peer.fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        // End of stream discards whatever is buffered, even a whole message read in this same
        // pass. A sender therefore has to keep its connection open until it is answered, as
        // sendToRunningInstance() does.
        if (n <= 0) {
            // Gone before finishing its message (or a failed read): nothing to take.
            peer.drop();
            return;
        }
        peer.buffer.append(chunk, n);
        if (peer.buffer.size() > InstanceMessage::maxBytes)
            break; // enough to tell it is oversized
    }
    const InstanceMessage::Decoded decoded = InstanceMessage::decode(peer.buffer);
    switch (decoded.state) {
    case InstanceMessage::State::Incomplete:
        return;
    case InstanceMessage::State::Malformed:
        qCWarning(lcApp) << "malformed open request dropped";
        peer.drop();
        return;
    case InstanceMessage::State::Complete:
        ::send(peer.fd, "1", 1, MSG_NOSIGNAL);
        // Dropped before the signal, so a slot that runs an event loop of its own cannot lead back
        // here for the same peer.
        peer.drop();
        Q_EMIT pathsReceived(decoded.paths, decoded.activationToken);
        return;
    }
}

// Blocks the caller; the timeout applies to each socket call, not to the whole exchange.
// NoInstance means no connection was made, while Failed covers a message too big to encode and any
// trouble after connecting.
InstanceSendResult sendToRunningInstance(const QString& socketPath, const QStringList& paths,
                                         int timeoutMs, const QString& activationToken)
{
    const auto message = InstanceMessage::encode(paths, activationToken);
    if (!message) {
        qCWarning(lcApp) << "too many paths to hand over to the running instance";
        return InstanceSendResult::Failed;
    }
    sockaddr_un address{};
    if (!addressOf(encodeFileName(socketPath), address))
        return InstanceSendResult::NoInstance;
    const int fd = connectTo(address, timeoutMs);
    if (fd < 0)
        return InstanceSendResult::NoInstance;
    char answer = 0;
    ssize_t n = -1;
    if (sendAll(fd, *message)) {
        do
            n = ::recv(fd, &answer, 1, 0);
        while (n < 0 && errno == EINTR);
    }
    ::close(fd);
    // A missing answer counts as Failed, although the server may have received the paths by then.
    return n == 1 && answer == '1' ? InstanceSendResult::Delivered : InstanceSendResult::Failed;
}

} // namespace platform
