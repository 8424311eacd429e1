/*
 * Checks the commands and URLs with which files are revealed, printed and mailed about. The reveal
 * tests install a recording desktop that collects the calls; the print and mail tests only inspect
 * the returned value, so they need no fixture.
 */
#include "Platform/Desktop/DesktopActions.h"

#include "Support/QStringPrinter.h"
#include "Support/InstallFake.h"
#include "Support/RecordingSystemDesktop.h"
#include "Support/TarnixTest.h"

#include <QUrlQuery>

using tarnix::test::installFake;
using tarnix::test::RecordingSystemDesktop;

class DesktopActionsTest : public tarnix::test::TarnixTest {
protected:
    void SetUp() override
    {
        TarnixTest::SetUp();
        desktop = &installFake<RecordingSystemDesktop>();
    }

    RecordingSystemDesktop* desktop = nullptr;
};

TEST_F(DesktopActionsTest, RevealAsksTheFileBrowserToSelectTheItems)
{
    platform::revealInFileManager({"/home/u/a b.txt", "/home/u/dir/"});
    ASSERT_EQ(desktop->shownItems.size(), 1u);
    EXPECT_EQ(desktop->shownItems[0], (QList<QUrl>{QUrl::fromLocalFile("/home/u/a b.txt"),
                                                   QUrl::fromLocalFile("/home/u/dir/")}));
    EXPECT_TRUE(desktop->openedUrls.isEmpty());

    // An empty list makes no call at all, so the count stays at one.
    platform::revealInFileManager({});
    EXPECT_EQ(desktop->shownItems.size(), 1u);
}

TEST_F(DesktopActionsTest, WithoutAFileBrowserEachParentFolderOpensOnce)
{
    desktop->fileBrowserAnswers = false;
    platform::revealInFileManager(
        {"/home/u/b.txt", "/srv/x", "/home/u/a.txt", "/home/u/dir/", "/"});
    // The parents are listed by first appearance: the three items in /home/u give one folder, a
    // trailing slash does not make dir its own parent, and "/" stands for itself.
    EXPECT_EQ(desktop->openedUrls,
              (QList<QUrl>{QUrl::fromLocalFile("/home/u"), QUrl::fromLocalFile("/srv"),
                           QUrl::fromLocalFile("/")}));
}

TEST(DesktopActionsPrintTest, PrintingPassesTheFilesAfterTheEndOfOptions)
{
    // Without "--" a file named "-rf" would be read by lp as options.
    EXPECT_EQ(platform::printCommand({"/a b.pdf", "-rf"}),
              (platform::LaunchCommand{"lp", {"--", "/a b.pdf", "-rf"}, ""}));
}

TEST(DesktopActionsMailTest, MailtoKeepsEveryTextIntact)
{
    // The characters &, =, #, + and % have meanings of their own in a URL. Unencoded, the & would
    // start a new query item, which the count of two at the end would show.
    const QString subject = "Feedback & ideas = 100% #1? a+b";
    const QString body = "Hello\n\n\nTarnix 1.0 (5) / Debian 12 ünïcode";
    const QUrl url = platform::mailtoUrl("support@example.com", subject, body);
    ASSERT_TRUE(url.isValid());
    EXPECT_EQ(url.scheme(), "mailto");
    EXPECT_EQ(url.path(), "support@example.com");
    const QUrlQuery query(url);
    EXPECT_EQ(query.queryItemValue("subject", QUrl::FullyDecoded), subject);
    QString crlf = body;
    // Line feeds come back as CRLF, the line break of mail text, and the empty lines between them
    // are kept.
    crlf.replace("\n", "\r\n");
    EXPECT_EQ(query.queryItemValue("body", QUrl::FullyDecoded), crlf);
    EXPECT_EQ(query.queryItems().size(), 2);
}
