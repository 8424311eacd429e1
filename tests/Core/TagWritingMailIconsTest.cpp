/*
 * Exercises three jobs against real files in a temporary folder: reading and writing a file's
 * tags, composing a feedback mail, and finding an application's icon. The fixture installs
 * recording fakes for the desktop and the alerts and subscribes to the tag announcement before
 * each test body runs. A test then calls a function and looks at what it left behind: the
 * attribute on disk, the alert texts, the opened URLs and the announcements in posts. Attribute
 * checks depend on the file system, so the tests that need them probe for support first.
 */
#include "Core/AppIcons.h"
#include "Core/FeedbackMail.h"
#include "Core/TagWriting.h"
#include "Core/VKLConf.h"
#include "Core/VKLFileChanges.h"
#include "Core/VKLOpeningSupport.h"
#include "Core/VKLSysConf.h"
#include "Extension/FileFacts.h"
#include "Platform/Files/FileName.h"
#include "Platform/Runtime/SystemFacts.h"
#include "Platform/XdgFoldersTest.h"
#include "Support/InstallFake.h"
#include "Support/RecordingAlertPresenter.h"
#include "Support/RecordingSystemDesktop.h"

#include <QImage>
#include <QScopeGuard>
#include <QUrlQuery>
#include <cerrno>
#include <fcntl.h>
#include <sys/xattr.h>
#include <unistd.h>

using tarnix::test::installFake;
using tarnix::test::RecordingAlertPresenter;
using tarnix::test::RecordingSystemDesktop;
using tarnix::test::XdgFoldersTest;

class TagWritingMailIconsTest : public XdgFoldersTest {
protected:
    void SetUp() override
    {
        XdgFoldersTest::SetUp();
        desktop = &installFake<RecordingSystemDesktop>();
        alerts = &installFake<RecordingAlertPresenter>();
        // Passing context as the receiver ties the connection to the fixture's life. The lambda
        // captures this, and Qt drops the connection when context is destroyed, so a later signal
        // from the shared object cannot reach a dead fixture.
        QObject::connect(&VKLFileChanges::shared(), &VKLFileChanges::fileTagsChanged, &context,
                         [this](const QUrl& url, const QStringList& tags) {
                             posts.append({url, tags});
                         });
    }

    // Whether the test's file system keeps user attributes at all.
    bool userAttributesWork()
    {
        const QString probe = path("probe");
        writeFile(probe);
        const QByteArray file = platform::encodeFileName(probe);
        // With flags of 0 setxattr both creates and replaces, so probing twice in one test still
        // succeeds.
        return ::setxattr(file.constData(), "user.probe", "1", 1, 0) == 0;
    }

    // The attribute as stored; none when the file has none.
    static std::optional<QByteArray> storedTags(const QString& file)
    {
        // A value must fit in 256 bytes: getxattr fails on a longer one, and that would read here
        // as no attribute. The longest list stored in these tests, "Red,Work items", takes 14.
        char value[256];
        const ssize_t size = ::getxattr(platform::encodeFileName(file).constData(), "user.xdg.tags",
                                        value, sizeof value);
        if (size < 0)
            return std::nullopt;
        // The length is passed because getxattr adds no terminating zero. An attribute that exists
        // but is empty gives an empty array, which keeps "stored empty" apart from "removed".
        return QByteArray(value, size);
    }

    // Both pointers are borrowed: they hold the address of what installFake returns, and the
    // fixture never deletes them.
    RecordingSystemDesktop* desktop = nullptr;
    RecordingAlertPresenter* alerts = nullptr;
    struct Post {
        QUrl url;
        QStringList tags;
    };
    QObject context;
    // Announcements in order of arrival, so the size also tells how many were made.
    QList<Post> posts;
};

// Reading tells a file without tags from one whose tags cannot be read; only the latter alerts,
// and only when asked to.
TEST_F(TagWritingMailIconsTest, ReadTagsTellsNoTagsFromUnreadable)
{
    const QString plain = path("plain.txt");
    writeFile(plain);
    // This line runs even where user attributes are not supported, so a missing attribute and a
    // file system without them must both read as an empty list.
    EXPECT_EQ(readFileTags(QUrl::fromLocalFile(plain), true), QStringList());
    if (userAttributesWork()) {
        ASSERT_TRUE(writeFileTags(QUrl::fromLocalFile(plain), QStringList{"Red", "Home"}));
        EXPECT_EQ(readFileTags(QUrl::fromLocalFile(plain), true), QStringList({"Red", "Home"}));
    }
    EXPECT_TRUE(alerts->messages.empty());

    const QUrl missing = QUrl::fromLocalFile(path("gone.txt"));
    EXPECT_EQ(readFileTags(missing, false), std::nullopt);
    EXPECT_TRUE(alerts->messages.empty());
    // The silent call came first, so the single message counted next can only stem from this one.
    EXPECT_EQ(readFileTags(missing, true), std::nullopt);
    ASSERT_EQ(alerts->messages.size(), 1u);
    EXPECT_TRUE(alerts->messages[0].text.contains(path("gone.txt")));
    // A URL that is not a local file has no attribute to read and counts as unreadable, not as
    // untagged.
    EXPECT_EQ(readFileTags(QUrl("https://example.org/a"), false), std::nullopt);
}

// The tags land in the attribute, comma-separated, and are announced; clearing removes it.
// The file name is not UTF-8, so it must survive the trip through the URL byte for byte.
TEST_F(TagWritingMailIconsTest, SetTagsWritesTheAttributeAndAnnouncesTheTags)
{
    if (!userAttributesWork())
        GTEST_SKIP() << "the temporary file system keeps no user extended attributes";
    // Made byte for byte: the fixture's writeFile would not keep the name.
    const QString file = path(platform::decodeFileName(QByteArray("tagged \xff.txt")));
    const QByteArray name = platform::encodeFileName(file);
    const int fd = ::open(name.constData(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);
    // A failed ASSERT returns from the test at once, and the guard removes the file on that path
    // too. It uses name by reference, so name has to be declared before it.
    const auto cleanUp = qScopeGuard([&] { ::unlink(name.constData()); });
    const QUrl url = platform::fileUrlFromPath(file);
    // Checked before any tag is written: if the path changed on its way through the URL, the later
    // failures would wrongly point at the tag code.
    ASSERT_EQ(platform::pathFromFileUrl(url), file);

    ASSERT_TRUE(writeFileTags(url, QStringList{"Red", "Work items"}));
    EXPECT_EQ(storedTags(file), QByteArray("Red,Work items"));
    ASSERT_EQ(posts.size(), 1);
    EXPECT_EQ(posts[0].url, url);
    EXPECT_EQ(posts[0].tags, QStringList({"Red", "Work items"}));

    // No list and an empty list both mean "clear". The second round clears a file that has no
    // attribute left, and this must still succeed and be announced.
    for (const auto& none : {std::optional<QStringList>(), std::optional(QStringList())}) {
        ASSERT_TRUE(writeFileTags(url, none));
        EXPECT_EQ(storedTags(file), std::nullopt);
        // The condition asks whether the optional holds a list, not whether the list is empty: the
        // first round expects 2 + 0 = 2 posts, the second 2 + 1 = 3.
        EXPECT_EQ(posts.size(), 2 + (none ? 1 : 0));
        EXPECT_TRUE(posts.last().tags.isEmpty());
    }
    EXPECT_TRUE(alerts->messages.empty());

    // What is written reads back as the same tags.
    const QString plain = path("plain.txt");
    writeFile(plain);
    ASSERT_TRUE(writeFileTags(QUrl::fromLocalFile(plain), QStringList{"Blue", "Home"}));
    EXPECT_EQ(tagNames(QUrl::fromLocalFile(plain)), QStringList({"Blue", "Home"}));
}

// Each refused write returns false, adds exactly one alert and announces nothing, which is why the
// message count climbs from 1 to 3 while posts stays empty.
TEST_F(TagWritingMailIconsTest, SetTagsOnAMissingFileAlertsAndPostsNothing)
{
    const QString missing = path("gone.txt");
    EXPECT_FALSE(writeFileTags(QUrl::fromLocalFile(missing), QStringList{"Red"}));
    ASSERT_EQ(alerts->messages.size(), 1u);
    EXPECT_EQ(alerts->messages[0].style, platform::AlertStyle::Informational);
    EXPECT_TRUE(alerts->messages[0].text.contains(missing))
        << alerts->messages[0].text.toStdString();
    // Clearing needs a local file just as setting does.
    EXPECT_FALSE(writeFileTags(QUrl("https://example.org/a"), std::nullopt));
    EXPECT_EQ(alerts->messages.size(), 2u);
    // A name with the attribute's separator would come back as two tags: refused, file untouched.
    const QString plain = path("plain.txt");
    writeFile(plain);
    // One bad name refuses the whole list, so Red is not stored either.
    EXPECT_FALSE(writeFileTags(QUrl::fromLocalFile(plain), QStringList{"Red", "a,b"}));
    ASSERT_EQ(alerts->messages.size(), 3u);
    EXPECT_TRUE(alerts->messages[2].text.contains("a,b"));
    // For an untagged file tagNames gives no value, where readFileTags gives an empty list.
    EXPECT_FALSE(tagNames(QUrl::fromLocalFile(plain)).has_value());
    EXPECT_TRUE(posts.isEmpty());
}

// Characters that mean something in a mailto URL stay text: the message gets exactly a subject
// and a body, whatever they hold.
TEST_F(TagWritingMailIconsTest, FeedbackMailKeepsSubjectAndBodyWhole)
{
    // No support address has been set at this point, so nothing may be opened.
    sendFeedbackMail("User Feedback");
    EXPECT_TRUE(desktop->openedUrls.isEmpty()) << "no address, no mail";

    VKLConf::supportEmail().set("help@example.org");
    const QString subject = "Q&A: 1+1=2 #3 50%?";
    const QString body = "first line\nbcc=x@evil.example&cc=y@evil.example +more";
    sendFeedbackMail(subject, body);
    ASSERT_EQ(desktop->openedUrls.size(), 1);
    const QUrl url = desktop->openedUrls[0];
    EXPECT_EQ(url.scheme(), "mailto");
    EXPECT_EQ(url.path(), "help@example.org");
    EXPECT_TRUE(url.fragment().isEmpty());

    const QByteArray encoded = url.toEncoded();
    // Counted on the encoded form: one & joins the two fields and one = follows each field name.
    // Any & or = from the texts has to be percent-encoded, or these counts would rise.
    EXPECT_EQ(encoded.count('&'), 1) << encoded.constData();
    EXPECT_EQ(encoded.count('='), 2) << encoded.constData();
    // A bare + may be read as a space by a mail program, and a bare # would cut the rest off as a
    // fragment.
    EXPECT_FALSE(encoded.contains('+') || encoded.contains('#') || encoded.contains('\n'));

    VKLSysConf& facts = VKLSysConf::shared();
    const QString signature = facts.appName() + facts.formattedAppVersion() + " / " +
                              platform::systemName() + " " + facts.formattedSystemVersion();
    const QUrlQuery query(url);
    EXPECT_EQ(query.queryItems(QUrl::FullyDecoded).size(), 2);
    EXPECT_EQ(query.queryItemValue("subject", QUrl::FullyDecoded), subject);
    // The line break inside the body turns from \n into \r\n, the form mailto uses, and three more
    // breaks set off the signature.
    EXPECT_EQ(query.queryItemValue("body", QUrl::FullyDecoded),
              "first line\r\nbcc=x@evil.example&cc=y@evil.example +more\r\n\r\n\r\n" + signature);

    sendFeedbackMail("User Feedback");
    EXPECT_EQ(QUrlQuery(desktop->openedUrls.last()).queryItemValue("body", QUrl::FullyDecoded),
              "\r\n\r\n\r\n" + signature);
}

// An application is found by its desktop entry, given directly or through its program.
TEST_F(TagWritingMailIconsTest, AppIconComesFromTheApplicationsEntry)
{
    const QString icon = path("icons/viewer.png");
    QDir().mkpath(path("icons"));
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(icon));
    const QString program = path("bin/viewer");
    writeFile(program);
    const QString entry = userShare() + "/applications/viewer.desktop";
    // The %F after the program is a placeholder for files, so looking up by program has to match
    // without it.
    writeFile(entry, "[Desktop Entry]\nType=Application\nName=Viewer\nExec=" + program.toUtf8() +
                         " %F\nIcon=" + icon.toUtf8() + "\n");
    const QString broken = path("broken.desktop");
    writeFile(broken, "[Desktop Entry]\nType=Application\nName=Broken\nExec=broken\nIcon=" +
                          path("icons/none.png").toUtf8() + "\n");

    EXPECT_EQ(appIconPath(entry), icon);
    EXPECT_EQ(appIconPath(program), icon);
    // The entry itself is readable, but its icon file does not exist, so no path is returned.
    EXPECT_EQ(appIconPath(broken), std::nullopt);
    EXPECT_EQ(appIconPath(QString()), std::nullopt);
    EXPECT_EQ(appIconPath(path("bin/unknown")), std::nullopt);

    EXPECT_FALSE(appIcon(entry).isNull());
    // The centre pixel proves that the picture was loaded from the entry's own file, since a
    // generic icon would not be plain red.
    EXPECT_EQ(appIcon(entry).pixmap(16).toImage().pixelColor(8, 8), QColor(Qt::red));
}
