/*
 * Tests the facts read about the system: the parser for os-release text, the choice among several
 * such files, and the values of the running machine, which are checked only for being present and
 * plausible.
 */
#include "Platform/Runtime/SystemFacts.h"

#include "Support/QStringPrinter.h"
#include "Support/TarnixTest.h"

TEST(SystemFactsTest, ReadsOsReleaseValuesInEveryQuotingStyle)
{
    // Inside double quotes a backslash before a quote or dollar sign is dropped; single-quoted and
    // bare values work too. The comment and the line without an equals sign must not disturb the
    // other values.
    const auto release = platform::parseOsRelease("# a comment\n"
                                                  "PRETTY_NAME=\"Example \\\"Linux\\\" 2 \\$x\"\n"
                                                  "NAME='Example Linux'\n"
                                                  "VERSION_ID=2.4\n"
                                                  "VERSION=\"2.4 (Quokka)\"\n"
                                                  "ID=example\n"
                                                  "broken line\n");
    EXPECT_EQ(release.prettyName, "Example \"Linux\" 2 $x");
    EXPECT_EQ(release.name, "Example Linux");
    EXPECT_EQ(release.versionId, "2.4");
    EXPECT_EQ(release.version, "2.4 (Quokka)");
    EXPECT_EQ(release.id, "example");
}

class SystemFactsFileTest : public tarnix::test::TarnixTest {};

TEST_F(SystemFactsFileTest, ReadsTheFirstOsReleaseFileThatExists)
{
    writeFile(path("usr-lib-os-release"), "NAME=Fallback\n");
    // A missing path is passed over for the next one; if none exists, the result is empty, not a
    // release with blank fields.
    EXPECT_EQ(platform::readOsRelease({path("missing"), path("usr-lib-os-release")})->name,
              "Fallback");
    EXPECT_FALSE(platform::readOsRelease({path("missing")}).has_value());
}

TEST(SystemFactsTest, TheRunningSystemHasANameAVersionAndAScreen)
{
    EXPECT_FALSE(platform::systemName().isEmpty());
    EXPECT_FALSE(platform::systemVersionText().isEmpty());
    EXPECT_FALSE(platform::systemVersion().isNull());
    // "C" names a locale, not a language a user could prefer.
    EXPECT_FALSE(platform::preferredLanguages().contains("C"));
    // The tests run on the offscreen platform, which has one screen.
    const auto size = platform::primaryScreenSize();
    ASSERT_TRUE(size.has_value());
    EXPECT_GT(size->width(), 0);
    EXPECT_GT(size->height(), 0);
}
