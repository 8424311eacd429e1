/*
 * These tests put real files, links and attributes into the fixture's folder and compare what the
 * file queries answer about them. Queries that can have no answer return an empty optional, while
 * the alias question falls back to false. The last test needs no file and checks plain date
 * arithmetic.
 */
#include "Extension/FileFacts.h"

#include "Platform/Files/FileName.h"
#include "Support/TarnixTest.h"

#include <QFile>
#include <cerrno>
#include <sys/xattr.h>

namespace {

class FileFactsTest : public tarnix::test::TarnixTest {
protected:
    QUrl url(const QString& relative) const { return QUrl::fromLocalFile(path(relative)); }
};

TEST_F(FileFactsTest, AMissingFileGivesEmptyAnswers)
{
    const QString missing = path("missing");
    EXPECT_EQ(tagNames(url("missing")), std::nullopt);
    EXPECT_FALSE(isAliasFile(url("missing")));
    EXPECT_EQ(localizedName(url("missing")), std::nullopt);
    EXPECT_EQ(localizedName(missing), std::nullopt);
    EXPECT_EQ(availableCapacity(url("missing")), std::nullopt);
}

TEST_F(FileFactsTest, OnlyLocalFilesAreAsked)
{
    // The path part is that of a folder that does exist on this machine, so a query that dropped
    // the scheme and looked at the path alone would find something and fail the test.
    const QUrl remote(QStringLiteral("https://example.com") + root());
    EXPECT_EQ(tagNames(remote), std::nullopt);
    EXPECT_EQ(localizedName(remote), std::nullopt);
    EXPECT_EQ(availableCapacity(remote), std::nullopt);
    EXPECT_FALSE(isAliasFile(remote));
}

TEST_F(FileFactsTest, AliasesAreLinksAndADanglingOneStillHasAName)
{
    writeFile(path("target"), "12345");
    ASSERT_TRUE(QFile::link(path("target"), path("link")));
    ASSERT_TRUE(QFile::link(path("nowhere"), path("dangling")));

    EXPECT_TRUE(isAliasFile(url("link")));
    EXPECT_TRUE(isAliasFile(url("dangling")));
    EXPECT_FALSE(isAliasFile(url("target")));
    // A dangling link still exists and has a name.
    EXPECT_EQ(localizedName(path("dangling")), QStringLiteral("dangling"));
}

TEST_F(FileFactsTest, TagNamesComeFromTheTagsAttribute)
{
    writeFile(path("tagged"));
    writeFile(path("plain"));
    const QByteArray native = platform::encodeFileName(path("tagged"));
    const QByteArray value = QStringLiteral("Red,Work,Caf\u00e9").toUtf8();
    // The attribute is written directly, as one comma-separated UTF-8 value without a terminating
    // zero. Not every file system takes user attributes, so a refusal skips the test instead of
    // failing it.
    if (::setxattr(native.constData(), "user.xdg.tags", value.constData(), value.size(), 0) != 0)
        GTEST_SKIP() << "the temporary folder's file system keeps no user attributes (errno "
                     << errno << ")";

    EXPECT_EQ(tagNames(url("tagged")), (QStringList{"Red", "Work", QStringLiteral("Caf\u00e9")}));
    EXPECT_EQ(tagNames(url("plain")), std::nullopt);
}

TEST_F(FileFactsTest, LocalizedNameIsTheFileName)
{
    writeFile(path("Report.pdf"));
    makeDir(path("Folder"));
    EXPECT_EQ(localizedName(url("Report.pdf")), QStringLiteral("Report.pdf"));
    // A trailing slash does not leave the name empty, and the root, which has no last component,
    // is named by its slash.
    EXPECT_EQ(localizedName(path("Folder") + u'/'), QStringLiteral("Folder"));
    EXPECT_EQ(localizedName(QStringLiteral("/")), QStringLiteral("/"));
}

TEST_F(FileFactsTest, AvailableCapacityOfAnExistingFolder)
{
    const auto capacity = availableCapacity(QUrl::fromLocalFile(root()));
    ASSERT_TRUE(capacity);
    // Free space changes while the test runs, and a full disk has none, so only the lower bound
    // can be checked.
    EXPECT_GE(*capacity, 0);
}

TEST_F(FileFactsTest, StartOfDayStaysOnTheSameDay)
{
    // The last second of the day would show any rounding to the nearest day, and midnight must
    // come back unchanged.
    const QDateTime lateEvening(QDate(2024, 5, 17), QTime(23, 59, 59));
    EXPECT_EQ(startOfDay(lateEvening), QDateTime(QDate(2024, 5, 17), QTime(0, 0)));
    const QDateTime midnight(QDate(2024, 5, 17), QTime(0, 0));
    EXPECT_EQ(startOfDay(midnight), midnight);
}

} // namespace
