#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <sys/types.h>

class QSocketNotifier;

namespace platform {

// The channel through which a second launch hands its paths to the program already running
// for the same user: a local socket in the user's runtime folder. A message is a list of paths
// as their exact bytes: a 4-byte big-endian total length, then per path a 4-byte big-endian
// length and the bytes. The launch's activation token, when it had one, comes last, its length
// marked by the high bit (no path length reaches it). The receiver answers one byte once it
// has taken the list.
namespace InstanceMessage {
inline constexpr qint64 maxBytes = 1 << 20;
// The longest activation token carried; a longer one is no token (it is left out).
inline constexpr qsizetype maxTokenBytes = 512;
// None when the paths do not fit under maxBytes.
std::optional<QByteArray> encode(const QStringList& paths, const QString& activationToken = {});

enum class State { Incomplete, Complete, Malformed };
struct Decoded {
    State state = State::Incomplete;
    QStringList paths;
    QString activationToken;
};
// Reads one message from the start of `buffer`. A length over maxBytes, a path running past
// the end, bytes after the message, a token record that is not the last or a token longer
// than maxTokenBytes are malformed.
Decoded decode(const QByteArray& buffer);
} // namespace InstanceMessage

// Makes the folder (mode 0700) when it is missing, then checks that it is a real folder, not a
// link, owned by this user and closed to everyone else. False with the reason otherwise.
bool preparePrivateFolder(const QString& path, QString* error = nullptr);

// The socket's path: "instance" in the runtime folder.
QString instanceSocketPath();

// The receiving end, held by the first instance: a listening AF_UNIX socket watched by the
// event loop (Qt Network, with the libraries it brings, would cost every start for this alone).
// Only peers of the user's own uid are heard (SO_PEERCRED); strangers, malformed and oversized
// messages are dropped with one logged line. Removes its socket file when it ends.
class InstanceServer : public QObject {
    Q_OBJECT
public:
    explicit InstanceServer(QObject* parent = nullptr);
    ~InstanceServer() override;

    // Listens at `socketPath`, whose folder must already be private. A socket left behind by a
    // program that no longer answers is replaced; false when a live instance answers there or
    // listening fails.
    bool listen(const QString& socketPath);
    bool isListening() const;
    // The uid peers must have; the process's own by default.
    void setAllowedUid(uid_t uid) { m_allowedUid = uid; }

Q_SIGNALS:
    // `activationToken`: the launch's token for bringing a window forward, or empty.
    void pathsReceived(const QStringList& paths, const QString& activationToken);

private:
    class Peer;

    void accept();
    void readFrom(Peer& peer);
    void close();

    int m_fd = -1;
    QByteArray m_path;
    ino_t m_inode = 0;
    std::unique_ptr<QSocketNotifier> m_notifier;
    uid_t m_allowedUid;
};

enum class InstanceSendResult { Delivered, NoInstance, Failed };

// The sending end of a second launch: hands the paths (and the launch's activation token, when
// it has one) to the instance listening at `socketPath` and waits (at most `timeoutMs` per
// step) for its answer. NoInstance when nobody listens there.
InstanceSendResult sendToRunningInstance(const QString& socketPath, const QStringList& paths,
                                         int timeoutMs = 2000, const QString& activationToken = {});

} // namespace platform
