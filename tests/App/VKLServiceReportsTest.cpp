/*
 * Exercises the hits and update checks sent over HTTP, and the timing of the review prompt. The
 * network tests point a base address setting at a small server on the loopback interface, trigger
 * a request, wait for it to arrive and then inspect what was recorded. Client and server share the
 * test's thread, so nothing arrives until a wait runs the event loop. The address, answer parsing
 * and review tests need no server: they call the code directly, the last with a clock and a
 * scheduler of their own.
 */
#include "App/VKLGoogleReporter.h"
#include "App/VKLServiceRequest.h"
#include "App/VKLShellSettings.h"
#include "App/VKLUpdateCheck.h"
#include "Core/VKLAnalytics.h"
#include "Core/VKLConf.h"
#include "Core/VKLDataCenter.h"
#include "Core/VKLSysConf.h"
#include "Support/LogCapture.h"
#include "Support/TarnixTest.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimeZone>
#include <QUrlQuery>

namespace {

// A one-request-at-a-time HTTP server on 127.0.0.1 that keeps each request and answers with
// `answer`.
class LocalHttpServer {
public:
    struct Request {
        QByteArray method;
        QByteArray target;
        QByteArray body;
    };

    LocalHttpServer()
    {
        // With no port given the system picks a free one, which base() reads back, so a fixed port
        // can't clash with another process.
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            // One signal may stand for several waiting connections, so the loop takes them until
            // none is left.
            while (QTcpSocket* socket = m_server.nextPendingConnection())
                QObject::connect(socket, &QTcpSocket::readyRead, socket,
                                 [this, socket] { read(socket); });
        });
    }
    QString base() const
    {
        return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort());
    }
    // Runs the event loop until at least `count` requests are recorded, or gives up after five
    // seconds. More than `count` also passes, so a test that needs an exact number must check the
    // size itself.
    bool waitFor(qsizetype count)
    {
        return QTest::qWaitFor([&] { return requests.size() >= count; }, 5000);
    }

    QByteArray answer = "{}";
    QList<Request> requests;

private:
    void read(QTcpSocket* socket)
    {
        // A request can arrive in several pieces, so the bytes so far are kept on the socket
        // itself and each call starts again from the whole.
        QByteArray data = socket->property("data").toByteArray() + socket->readAll();
        socket->setProperty("data", data);
        const qsizetype headerEnd = data.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return;
        const QByteArray head = data.left(headerEnd);
        // Stays 0 when the header is absent, so a request without a body is complete at the blank
        // line.
        qsizetype length = 0;
        for (const QByteArray& line : head.split('\n')) {
            // The name is compared in lower case because header names ignore case; it is 15
            // characters long with its colon, and trimmed() drops the space and the '\r' left by
            // the split.
            if (line.toLower().startsWith("content-length:"))
                length = line.mid(15).trimmed().toLongLong();
        }
        // The 4 is the blank line's "\r\n\r\n": with headerEnd 120 and a length of 30, the request
        // is whole at 154 bytes.
        if (data.size() < headerEnd + 4 + length)
            return;
        const QList<QByteArray> first = head.left(head.indexOf('\r')).split(' ');
        // Recorded before the answer is written, so waitFor() can return while the client still
        // has no reply.
        requests.append({first.value(0), first.value(1), data.mid(headerEnd + 4, length)});
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                      QByteArray::number(answer.size()) + "\r\nConnection: close\r\n\r\n" + answer);
        // Closes only after the pending answer has been written out.
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
};

// Splits before decoding, so an encoded %26 or %3D inside a value doesn't cut it. A '+' is left as
// it is, not read as a space, and a repeated key keeps its last value.
QMap<QString, QString> formFields(const QByteArray& encoded)
{
    QMap<QString, QString> fields;
    for (const QByteArray& pair : encoded.split('&')) {
        const qsizetype equals = pair.indexOf('=');
        fields.insert(QString::fromUtf8(QByteArray::fromPercentEncoding(pair.left(equals))),
                      QString::fromUtf8(QByteArray::fromPercentEncoding(pair.mid(equals + 1))));
    }
    return fields;
}

class VKLServiceReportsTest : public tarnix::test::TarnixTest {
protected:
    // The fixture is built anew for each test, so every test starts with no recorded requests and
    // the answer "{}".
    LocalHttpServer server;
};

TEST_F(VKLServiceReportsTest, AddressesAreHttpsOrLoopbackOnly)
{
    const struct {
        const char* base;
        const char* expected; // null: refused or empty
        int lines;
    } cases[] = {
        {"", nullptr, 0},
        {"https://stats.example.org", "https://stats.example.org/collect", 0},
        {"https://stats.example.org/", "https://stats.example.org/collect", 0},
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080/collect", 0},
        {"http://[::1]:81", "http://[::1]:81/collect", 0},
        {"http://localhost", "http://localhost/collect", 0},
        {"http://127.9.9.9", "http://127.9.9.9/collect", 0},
        {"http://[::ffff:127.0.0.1]", "http://[::ffff:127.0.0.1]/collect", 0},
        {"http://128.0.0.1", nullptr, 1},
        {"http://[::2]", nullptr, 1},
        {"http://[::ffff:10.0.0.1]", nullptr, 1},
        {"http://stats.example.org", nullptr, 1},
        {"ftp://stats.example.org", nullptr, 1},
        {"https://user:pw@stats.example.org", nullptr, 1},
        {"stats.example.org", nullptr, 1},
    };
    for (const auto& c : cases) {
        // A new capture for each row keeps the expected count per row.
        tarnix::test::LogCapture log;
        const auto url =
            VKLServiceRequest::url(QString::fromUtf8(c.base), QStringLiteral("/collect"));
        if (c.expected)
            EXPECT_EQ(url.value_or(QUrl()).toString(), QString::fromUtf8(c.expected)) << c.base;
        else
            EXPECT_FALSE(url) << c.base;
        EXPECT_EQ(log.texts(QStringLiteral("tarnix.app")).size(), c.lines) << c.base;
    }
}

TEST_F(VKLServiceReportsTest, HitsCarryTheirFieldsInOrderOfPrecedence)
{
    VKLShellSettings::analyticsBaseUrl().set(server.base());
    VKLGoogleReporter reporter;
    reporter.configure(QStringLiteral("UA-1-2"));
    reporter.uniqueUserIdentifier = QStringLiteral("device");
    // Each key here collides with another source: "v" replaces the reporter's own value, while
    // "cd1" gives way to the caller's. The order is thus caller, then custom dimensions, then
    // built-in fields.
    reporter.customDimensionArguments =
        QMap<QString, QString>{{QStringLiteral("cd1"), QStringLiteral("dim")},
                               {QStringLiteral("v"), QStringLiteral("custom")}};
    reporter.send(QStringLiteral("event"), {{QStringLiteral("ec"), QStringLiteral("C++ a+b&c=d")},
                                            {QStringLiteral("cd1"), QStringLiteral("caller")},
                                            {QStringLiteral("el"), QString()}});
    ASSERT_TRUE(server.waitFor(1));
    const auto& request = server.requests.first();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.target, "/collect");
    // Looks at the raw body because the exact encoding matters: a space must be %20 and a plus
    // %2B, which the decoded fields alone would not show as clearly.
    EXPECT_TRUE(request.body.contains("ec=C%2B%2B%20a%2Bb%26c%3Dd")) << request.body.constData();
    const auto fields = formFields(request.body);
    EXPECT_EQ(fields.value("ec"), QStringLiteral("C++ a+b&c=d"));
    EXPECT_EQ(fields.value("tid"), QStringLiteral("UA-1-2"));
    EXPECT_EQ(fields.value("cid"), QStringLiteral("device"));
    EXPECT_EQ(fields.value("t"), QStringLiteral("event"));
    EXPECT_EQ(fields.value("v"), QStringLiteral("custom"));
    EXPECT_EQ(fields.value("cd1"), QStringLiteral("caller"));
    // The null string passed for "el" still sends the key, with an empty value.
    EXPECT_TRUE(fields.contains("el"));
    EXPECT_EQ(fields.value("aid"), VKLSysConf::shared().appIdentifier());
    for (const char* key : {"an", "av", "ua", "ul", "sr"})
        EXPECT_TRUE(fields.contains(key)) << key;

    // A hit without a type carries no "t".
    EXPECT_FALSE(reporter.fields(QString(), {}).contains("t"));
}

TEST_F(VKLServiceReportsTest, NoTrackerOrNoAddressSendsNothing)
{
    VKLShellSettings::analyticsBaseUrl().set(server.base());
    {
        tarnix::test::LogCapture log;
        VKLGoogleReporter reporter;
        reporter.send(QStringLiteral("screenview"), {});
        EXPECT_EQ(log.texts(QStringLiteral("tarnix.app")),
                  (QStringList{"GoogleReporter event ignored.",
                               "You must set your tracker ID UA-XXXXX-XX with "
                               "GoogleReporter.configure()"}));
    }
    // An empty address and a plain http one to another host both stop the hit, even with a tracker
    // set.
    VKLShellSettings::analyticsBaseUrl().set(QString());
    VKLGoogleReporter reporter;
    reporter.configure(QStringLiteral("UA-1"));
    reporter.send(QStringLiteral("screenview"), {});
    VKLShellSettings::analyticsBaseUrl().set(QStringLiteral("http://example.org"));
    reporter.send(QStringLiteral("screenview"), {});
    EXPECT_TRUE(server.requests.isEmpty());

    // Without a tracker id in the settings the facade gets no reporter at all.
    VKLGoogleReporter::configureAnalytics();
    EXPECT_EQ(VKLAnalytics::shared().reporter(), nullptr);
    VKLShellSettings::analyticsTrackerId().set(QStringLiteral("UA-9"));
    VKLGoogleReporter::configureAnalytics();
    ASSERT_NE(VKLAnalytics::shared().reporter(), nullptr);
    // Set after the reporter was made, and the page view still reaches the server: the address is
    // read when a hit is sent.
    VKLShellSettings::analyticsBaseUrl().set(server.base());
    VKLAnalytics::shared().pageView(QStringLiteral("VKLFeedbackWindow"));
    ASSERT_TRUE(server.waitFor(1));
    const auto fields = formFields(server.requests.first().body);
    EXPECT_EQ(fields.value("cd"), QStringLiteral("VKLFeedbackWindow"));
    EXPECT_EQ(fields.value("cid"), VKLSysConf::shared().appDeviceID());
}

TEST_F(VKLServiceReportsTest, UpdateCheckAsksOnceInTenMinutesAndKeepsTheFlag)
{
    VKLShellSettings::updateBaseUrl().set(server.base());
    VKLUpdateCheck check;
    // Must come before checkUpdate(), which reaches this object through the data center.
    VKLUpdateCheck::install(check);
    server.answer = R"({"rc":0,"d":{"v":"2.0","b":7,"lts":true}})";
    VKLDataCenter::shared().checkUpdate();
    VKLDataCenter::shared().checkUpdate();
    ASSERT_TRUE(server.waitFor(1));
    // A separate wait, since the request is recorded before its answer has been received and
    // parsed.
    EXPECT_TRUE(QTest::qWaitFor([] { return VKLDataCenter::shared().longTermServices(); }, 5000));
    // The second check within ten minutes returned at once, asking nothing.
    ASSERT_EQ(server.requests.size(), 1);
    const QUrl target(QString::fromLatin1(server.requests.first().target));
    EXPECT_EQ(target.path(), QStringLiteral("/v1/apps/version/latest"));
    const QUrlQuery query(target);
    EXPECT_EQ(query.queryItemValue("vid"), VKLSysConf::shared().appDeviceID());
    for (const char* key : {"bid", "v", "b", "slan", "sver"})
        EXPECT_TRUE(query.hasQueryItem(key)) << key;
}

TEST_F(VKLServiceReportsTest, UpdateAnswersNeedEveryKeyOfItsType)
{
    const struct {
        const char* body;
        bool expected; // the flag afterwards, starting from true
    } cases[] = {
        {R"({"rc":0,"d":{"v":"2.0","b":7,"lts":false}})", false},
        {R"({"rc":1,"d":{"v":"2.0","b":7,"lts":false}})", true},
        {R"({"rc":0,"d":{"b":7,"lts":false}})", true},
        {R"({"rc":0,"d":{"v":"2.0","b":"7","lts":false}})", true},
        {R"({"rc":0,"d":{"v":"2.0","b":7.5,"lts":false}})", true},
        {R"({"rc":0,"d":{"v":"2.0","b":7,"lts":0}})", true},
        {R"({"rc":"0","d":{"v":"2.0","b":7,"lts":false}})", true},
        {"not json", true},
        {"", true},
    };
    VKLUpdateCheck check;
    for (const auto& c : cases) {
        // Starting from true makes an accepted answer visible, as a valid one turns the flag off.
        // It's set again for each row because the first row leaves it false.
        VKLDataCenter::shared().setLongTermServices(true);
        check.handleResponse(c.body);
        EXPECT_EQ(VKLDataCenter::shared().longTermServices(), c.expected) << c.body;
    }
}

TEST_F(VKLServiceReportsTest, ReviewFollowsItsBooks)
{
    // The lambda below captures this by reference, so moving it forward moves the clock the review
    // code sees.
    QDateTime now = QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC);
    std::vector<std::function<void()>> scheduled;
    VKLReviewRequest review([&] { return now; },
                            [&](int delay, std::function<void()> work) {
                                EXPECT_EQ(delay, 2000);
                                // The work is held rather than run, so the test decides when the
                                // prompt fires.
                                scheduled.push_back(std::move(work));
                            });
    VKLDataCenter::shared().setLongTermServices(true);
    const auto count = [] { return VKLConf::cachedAppReviewPromptedCount().value(); };

    review.checkUpdateAndRequestReview(); // nothing stored: the time is stored
    EXPECT_EQ(VKLConf::cachedAppReviewLastTime().value(), now);
    now = now.addSecs(3 * 3600);
    review.checkUpdateAndRequestReview(); // within four hours
    EXPECT_EQ(count(), 0);
    now = now.addSecs(3600);
    review.checkUpdateAndRequestReview(); // exactly four hours: still too early
    EXPECT_EQ(count(), 0);
    // From four hours and one second on, each call counts, although they're only a second apart:
    // counting doesn't restart the four-hour wait.
    for (int call = 1; call <= 3; ++call) {
        now = now.addSecs(1);
        review.checkUpdateAndRequestReview();
        EXPECT_EQ(count(), call);
    }
    // The fourth counted call is the first to read the launch time: it stops there.
    now = now.addSecs(1);
    review.checkUpdateAndRequestReview();
    EXPECT_EQ(count(), 4);
    EXPECT_TRUE(scheduled.empty());
    // Exactly 300 seconds after the launch time was read is still too early; the extra second
    // below brings it to 301 and schedules the prompt.
    now = now.addSecs(300);
    review.checkUpdateAndRequestReview();
    EXPECT_TRUE(scheduled.empty());
    now = now.addSecs(1);
    review.checkUpdateAndRequestReview();
    ASSERT_EQ(scheduled.size(), 1u);

    tarnix::test::LogCapture log;
    // Running the held work logs one line, resets the count to 0 and stores the current build.
    scheduled.front()();
    EXPECT_EQ(log.texts(QStringLiteral("tarnix.app")).size(), 1);
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(VKLConf::cachedAppReviewLastVersion().value(), VKLSysConf::shared().appBuild());
    // The same build is never asked again.
    now = now.addSecs(5 * 3600);
    for (int call = 0; call < 5; ++call)
        review.checkUpdateAndRequestReview();
    EXPECT_EQ(count(), 0);
    // The list is never emptied, so the one entry is the prompt already run.
    EXPECT_EQ(scheduled.size(), 1u);
}

} // namespace
