/*
 * Drives the message format and the local socket by which a second launch hands its paths to a
 * running one. Messages are first checked as plain bytes, with lengths damaged on purpose. The
 * socket tests run the server on the test's own thread and the sender on another, so the helpers
 * keep this thread's event loop turning until the sender is done. What arrives is read from the
 * pathsReceived signal, and what is refused shows in the sender's result, in the absence of that
 * signal and in the log.
 */
#include "Platform/Runtime/InstanceChannel.h"

#include "Platform/Files/FileName.h"
#include "Support/LogCapture.h"
#include "Support/TarnixTest.h"

#include <QLocalSocket>
#include <QSignalSpy>
#include <QtEndian>
#include <future>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using namespace platform;

// The socket lies in a folder that SetUp makes with preparePrivateFolder, so each test starts with
// the folder in place and no socket in it.
class InstanceChannelTest : public tarnix::test::TarnixTest {
protected:
    QString folder() const { return path(QStringLiteral("run")); }
    QString socketPath() const { return folder() + QStringLiteral("/instance"); }

    void SetUp() override
    {
        TarnixTest::SetUp();
        ASSERT_TRUE(preparePrivateFolder(folder()));
    }

    // Sends from another thread: the sender blocks while the server needs this thread's loop.
    InstanceSendResult send(const QStringList& paths)
    {
        // The lambda holds references to `paths` and this fixture. That is sound because get()
        // below waits for the thread to end, even when the five seconds run out first.
        auto result = std::async(std::launch::async,
                                 [&] { return sendToRunningInstance(socketPath(), paths, 2000); });
        // A wait of zero seconds only asks whether the result is there. Blocking on it here would
        // stop the event loop the server needs to answer the sender.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return result.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
            5000));
        return result.get();
    }

    // Writes raw bytes and says whether the server answered before closing.
    bool sendRaw(const QByteArray& bytes)
    {
        auto answered = std::async(std::launch::async, [&] {
            QLocalSocket socket;
            socket.connectToServer(socketPath());
            // A failed connection gives false just as a silent server does, so a test expecting
            // false also needs other proof that the bytes arrived, such as the server's log.
            if (!socket.waitForConnected(2000))
                return false;
            socket.write(bytes);
            socket.waitForBytesWritten(2000);
            return socket.waitForReadyRead(1500) && socket.bytesAvailable() > 0;
        });
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return answered.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
            5000));
        return answered.get();
    }
};

TEST_F(InstanceChannelTest, MessagesRoundTripPathBytesAndRejectDamage)
{
    // 0xe9 before a space and 0xff are not valid UTF-8, so this name survives only if the decoding
    // to QString keeps such bytes recoverable. The empty path in the list must come back as an
    // entry too, not vanish.
    const QString odd = decodeFileName(QByteArray("/tmp/caf\xe9 \xff.txt"));
    const QStringList paths{QStringLiteral("/home/a b"), odd, QString()};
    const auto message = InstanceMessage::encode(paths);
    ASSERT_TRUE(message);
    const auto decoded = InstanceMessage::decode(*message);
    EXPECT_EQ(decoded.state, InstanceMessage::State::Complete);
    EXPECT_EQ(decoded.paths, paths);
    EXPECT_EQ(encodeFileName(decoded.paths.at(1)), QByteArray("/tmp/caf\xe9 \xff.txt"));

    // One byte short of the announced length means more may still come; one byte beyond it can
    // never become right, so that is damage.
    EXPECT_EQ(InstanceMessage::decode(message->left(message->size() - 1)).state,
              InstanceMessage::State::Incomplete);
    EXPECT_EQ(InstanceMessage::decode(*message + "x").state, InstanceMessage::State::Malformed);
    // Only the four length bytes are present, yet the answer is Malformed and not Incomplete: a
    // body of maxBytes is refused from its prefix, without waiting for the rest.
    QByteArray huge(4, '\0');
    qToBigEndian(quint32(InstanceMessage::maxBytes), huge.data());
    EXPECT_EQ(InstanceMessage::decode(huge).state, InstanceMessage::State::Malformed);
    // An inner length running past the end of the message.
    QByteArray inner(8, '\0');
    // The outer length of 4 matches the four bytes after it, so the frame is whole. Those four
    // bytes are a record's length, which claims 9 bytes where none are left.
    qToBigEndian(quint32(4), inner.data());
    qToBigEndian(quint32(9), inner.data() + 4);
    EXPECT_EQ(InstanceMessage::decode(inner).state, InstanceMessage::State::Malformed);

    // The two texts together fill maxBytes, give or take a byte for rounding, and the length
    // fields that go with them push the message over it.
    const QString big(int(InstanceMessage::maxBytes / 2), QLatin1Char('a'));
    EXPECT_FALSE(InstanceMessage::encode({big, big}));
}

// The launch's activation token rides after the paths; damaged token records are refused
// whole, never read as a path.
TEST_F(InstanceChannelTest, MessagesCarryTheActivationToken)
{
    const QStringList paths{QStringLiteral("/x/a")};
    const auto withToken = InstanceMessage::encode(paths, QStringLiteral("kwin-1_TIME2"));
    ASSERT_TRUE(withToken);
    const auto decoded = InstanceMessage::decode(*withToken);
    EXPECT_EQ(decoded.state, InstanceMessage::State::Complete);
    EXPECT_EQ(decoded.paths, paths);
    EXPECT_EQ(decoded.activationToken, QStringLiteral("kwin-1_TIME2"));
    // Without paths (the "dock click"), and a token too long to be one left out.
    EXPECT_EQ(
        InstanceMessage::decode(*InstanceMessage::encode({}, QStringLiteral("t"))).activationToken,
        QStringLiteral("t"));
    // One character past the limit: encode still gives a message, only without the token, so a
    // launch is not lost over it.
    const auto longToken =
        InstanceMessage::encode(paths, QString(InstanceMessage::maxTokenBytes + 1, u'x'));
    EXPECT_TRUE(InstanceMessage::decode(*longToken).activationToken.isEmpty());

    // The field is passed in rather than taken from the bytes, so that a record can carry the mark
    // along with its length.
    const auto record = [](quint32 field, const QByteArray& bytes) {
        QByteArray out(4, '\0');
        qToBigEndian(field, out.data());
        return out + bytes;
    };
    // The outer length counts the body alone, not its own four bytes: a body of 5 makes a message
    // of 9.
    const auto message = [](const QByteArray& body) {
        QByteArray out(4, '\0');
        qToBigEndian(quint32(body.size()), out.data());
        return out + body;
    };
    // The top bit of a record's length field tells a token from a path, and the bits below hold
    // the length: 0x80000001 is a token of one byte.
    const quint32 mark = 0x80000000u;
    // The outer lengths are all right, so only the rules for records can refuse these. In the
    // first, a 5-byte token record and a 6-byte path record make a body of 11.
    const QByteArray damaged[] = {
        // A token before a path, two tokens, a token longer than any.
        message(record(mark | 1, "t") + record(2, "/a")),
        message(record(mark | 1, "t") + record(mark | 1, "u")),
        message(record(mark | 600, QByteArray(600, 'x'))),
    };
    for (const QByteArray& bytes : damaged)
        EXPECT_EQ(InstanceMessage::decode(bytes).state, InstanceMessage::State::Malformed);
}

TEST_F(InstanceChannelTest, PrivateFolderMustBeOursClosedAndNoLink)
{
    const QString made = path(QStringLiteral("fresh"));
    EXPECT_TRUE(preparePrivateFolder(made));
    struct stat info {};
    ASSERT_EQ(stat(encodeFileName(made).constData(), &info), 0);
    // The mask takes in the setuid, setgid and sticky bits as well, so none of them may be set
    // either.
    EXPECT_EQ(info.st_mode & 07777, 0700u);

    const QString open = path(QStringLiteral("open"));
    makeDir(open);
    // Set explicitly so that the umask has no say. An existing folder that others can enter is
    // refused, with a reason in `error`.
    chmod(encodeFileName(open).constData(), 0755);
    QString error;
    EXPECT_FALSE(preparePrivateFolder(open, &error));
    EXPECT_FALSE(error.isEmpty());

    const QString link = path(QStringLiteral("link"));
    // The target is the folder accepted above, so the refusal can only be due to the link.
    ASSERT_EQ(symlink(encodeFileName(made).constData(), encodeFileName(link).constData()), 0);
    EXPECT_FALSE(preparePrivateFolder(link));
}

TEST_F(InstanceChannelTest, SecondLaunchForwardsItsPaths)
{
    InstanceServer server;
    ASSERT_TRUE(server.listen(socketPath()));
    QSignalSpy received(&server, &InstanceServer::pathsReceived);

    EXPECT_EQ(send({QStringLiteral("/x/Docs"), QStringLiteral("/x/a.txt")}),
              InstanceSendResult::Delivered);
    // The signal may have come while send() ran the event loop. wait() counts only signals that
    // come after its call, so the count is looked at first.
    ASSERT_TRUE(received.count() == 1 || received.wait(2000));
    EXPECT_EQ(received.at(0).at(0).toStringList(),
              (QStringList{QStringLiteral("/x/Docs"), QStringLiteral("/x/a.txt")}));
    // A launch without paths (the "dock click") is a message too.
    EXPECT_EQ(send({}), InstanceSendResult::Delivered);
    ASSERT_TRUE(received.count() == 2 || received.wait(2000));
    EXPECT_TRUE(received.at(1).at(0).toStringList().isEmpty());
}

TEST_F(InstanceChannelTest, AServerTakesItsSocketFileAwayWhenItEnds)
{
    {
        InstanceServer server;
        ASSERT_TRUE(server.listen(socketPath()));
        struct stat info {};
        // lstat looks at the name itself, without following a link, so it must be the socket that
        // stands there.
        ASSERT_EQ(lstat(encodeFileName(socketPath()).constData(), &info), 0);
        EXPECT_TRUE(S_ISSOCK(info.st_mode));
        EXPECT_EQ(info.st_mode & 0777, 0600u);
    }
    struct stat info {};
    EXPECT_NE(lstat(encodeFileName(socketPath()).constData(), &info), 0);
    EXPECT_EQ(send({QStringLiteral("/x")}), InstanceSendResult::NoInstance);
}

TEST_F(InstanceChannelTest, NobodyListeningMeansNoInstance)
{
    EXPECT_EQ(send({QStringLiteral("/x")}), InstanceSendResult::NoInstance);
}

TEST_F(InstanceChannelTest, PeersOfAnotherUidAreDropped)
{
    tarnix::test::LogCapture log;
    InstanceServer server;
    // Stands in for a second user: the server expects another uid, which makes this process's own
    // connection the foreign one.
    server.setAllowedUid(getuid() + 1);
    ASSERT_TRUE(server.listen(socketPath()));
    QSignalSpy received(&server, &InstanceServer::pathsReceived);
    // Failed, not NoInstance: a server is there but did not take the message, which a launch must
    // be able to tell from nobody listening.
    EXPECT_EQ(send({QStringLiteral("/x")}), InstanceSendResult::Failed);
    // The server says why it dropped the peer once it has done with it.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return log.texts(QStringLiteral("tarnix.app")).size() == 1; }));
    EXPECT_EQ(received.count(), 0);
}

TEST_F(InstanceChannelTest, MalformedAndOversizedMessagesAreDropped)
{
    InstanceServer server;
    ASSERT_TRUE(server.listen(socketPath()));
    QSignalSpy received(&server, &InstanceServer::pathsReceived);
    tarnix::test::LogCapture log;

    // Just a prefix announcing 64 MiB, with no body behind it. The other one has a sound outer
    // length, but its record claims 100 bytes where none follow.
    QByteArray oversized(4, '\0');
    qToBigEndian(quint32(64 << 20), oversized.data());
    QByteArray damaged(8, '\0');
    qToBigEndian(quint32(4), damaged.data());
    qToBigEndian(quint32(100), damaged.data() + 4);
    for (const QByteArray& bytes : {oversized, damaged}) {
        EXPECT_FALSE(sendRaw(bytes));
    }
    // One log line for each dropped message shows that both reached the server and were refused
    // there.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return log.texts(QStringLiteral("tarnix.app")).size() == 2; }));
    EXPECT_EQ(received.count(), 0);
    // The server still serves well-formed requests afterwards.
    EXPECT_EQ(send({QStringLiteral("/y")}), InstanceSendResult::Delivered);
}

TEST_F(InstanceChannelTest, StaleSocketIsReplacedLiveOneIsNot)
{
    // A socket file bound by a program that is gone: nobody accepts on it.
    {
        // bind creates the socket file and close does not remove it, so the name stays taken. A
        // plain bind to it would fail, hence the server has to clear it away first.
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray bytes = encodeFileName(socketPath());
        // The address was zeroed above, so the copied path is followed by a zero byte.
        memcpy(address.sun_path, bytes.constData(), size_t(bytes.size()));
        ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        close(fd);
    }
    InstanceServer first;
    ASSERT_TRUE(first.listen(socketPath()));
    QSignalSpy received(&first, &InstanceServer::pathsReceived);
    EXPECT_EQ(send({QStringLiteral("/z")}), InstanceSendResult::Delivered);

    InstanceServer second;
    // The failed attempt must also leave the first server's file alone: the send after it still
    // has to reach `first`, which then counts two messages.
    EXPECT_FALSE(second.listen(socketPath()));
    EXPECT_EQ(send({QStringLiteral("/w")}), InstanceSendResult::Delivered);
    EXPECT_TRUE(received.count() == 2 || received.wait(2000));
}

} // namespace
