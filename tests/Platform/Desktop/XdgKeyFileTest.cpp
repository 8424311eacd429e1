/*
 * Feeds short key-file texts to the parser and checks the answers of its lookups, then tries the
 * helpers for escapes, lists and locale names on their own. The parsing tests stay in memory; only
 * the last one puts files, a pipe and a link on disk and goes through load. Tables of cases run
 * under SCOPED_TRACE, so a failure shows the input that caused it.
 */
#include "Platform/Desktop/XdgKeyFile.h"

#include "Platform/Desktop/DesktopEntry.h"
#include "Platform/FileTestHelpers.h"
#include "Support/QStringPrinter.h"
#include "Support/TarnixTest.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>

using platform::XdgKeyFile;

TEST(XdgKeyFileTest, ReadsGroupsKeysAndSkipsWhatIsNotALine)
{
    const XdgKeyFile file = XdgKeyFile::parse("Stray=before any group\n"
                                              "# a comment\n"
                                              "[Desktop Entry]\r\n"
                                              "Name = Viewer  \n"
                                              "no equals sign here\n"
                                              "=no key\n"
                                              "Exec=viewer --flag=1 %f\n"
                                              "[Other]\n"
                                              "Name=Second\n"
                                              "[Desktop Entry]\n"
                                              "Comment=merged later\n"
                                              "Name=Last wins\n");
    // The second [Desktop Entry] header opens no third group: its keys join those already read and
    // the group keeps its first place in the order. The CR before the line end is not part of the
    // name either.
    EXPECT_EQ(file.groups(), QStringList({"Desktop Entry", "Other"}));
    EXPECT_FALSE(file.hasGroup("Stray"));
    // A key given twice in one group takes the later value, even when another group stands between
    // the two.
    EXPECT_EQ(file.string("Desktop Entry", "Name"), "Last wins");
    // Only the first equals sign splits the line, so the one in --flag=1 stays in the value.
    EXPECT_EQ(file.string("Desktop Entry", "Exec"), "viewer --flag=1 %f");
    EXPECT_EQ(file.string("Desktop Entry", "Comment"), "merged later");
    EXPECT_EQ(file.string("Other", "Name"), "Second");
    EXPECT_FALSE(file.rawValue("Desktop Entry", "Missing").has_value());
    EXPECT_FALSE(file.rawValue("No Group", "Name").has_value());
}

TEST(XdgKeyFileTest, UndoesStringEscapesButKeepsOthersForTheExecQuoting)
{
    // The raw literals hold the backslashes just as a file would. In the last two rows nothing
    // changes: a backslash before a quote or a dollar, or with nothing after it, is kept.
    const struct {
        const char* raw;
        const char* value;
    } cases[] = {
        {R"(a\sb)", "a b"},
        {R"(line\nbreak)", "line\nbreak"},
        {R"(tab\tand\rcr)", "tab\tand\rcr"},
        {R"(back\\slash)", "back\\slash"},
        {R"(say \"hi\" \$x)", R"(say \"hi\" \$x)"},
        {R"(ends with \)", R"(ends with \)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(XdgKeyFile::unescape(QString::fromUtf8(c.raw)), QString::fromUtf8(c.value));
    }
}

TEST(XdgKeyFileTest, SplitsListsAtUnescapedSemicolons)
{
    // The closing semicolon ends the last item and does not start an empty one.
    EXPECT_EQ(XdgKeyFile::splitList("text/plain;image/png;"),
              QStringList({"text/plain", "image/png"}));
    // The first semicolon is escaped and stays as text, \s turns into a space, and the empty item
    // between the two semicolons is dropped, which leaves three items.
    EXPECT_EQ(XdgKeyFile::splitList(R"(a\;b;c\sd;;e)"), QStringList({"a;b", "c d", "e"}));
    EXPECT_EQ(XdgKeyFile::splitList(" spaced ; x"), QStringList({"spaced", "x"}));
    EXPECT_TRUE(XdgKeyFile::splitList("").isEmpty());
}

TEST(XdgKeyFileTest, LocalizedValuesFollowTheLocaleMatchingOrder)
{
    const XdgKeyFile file = XdgKeyFile::parse("[G]\n"
                                              "Name=Plain\n"
                                              "Name[de]=Deutsch\n"
                                              "Name[de_AT]=Österreich\n"
                                              "Name[sr@latin]=Latinica\n"
                                              "Name[sr_RS@latin]=Srbija latinica\n");
    // de_CH has no entry of its own and falls back to de. sr_RS without a modifier must not pick
    // up the @latin entries, so it ends at the plain key.
    const struct {
        const char* locale;
        const char* name;
    } cases[] = {
        {"de_AT.UTF-8", "Österreich"},
        {"de_CH.UTF-8", "Deutsch"},
        {"de", "Deutsch"},
        {"sr_RS.UTF-8@latin", "Srbija latinica"},
        {"sr_ME@latin", "Latinica"},
        {"sr_RS", "Plain"},
        {"fr_FR.UTF-8", "Plain"},
        {"C", "Plain"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        EXPECT_EQ(file.localeString("G", "Name", c.locale), QString::fromUtf8(c.name));
    }
    // The encoding is dropped and the candidates run from the most to the least specific. By the
    // same order sr_ME@latin above misses twice before sr@latin matches.
    EXPECT_EQ(platform::localeCandidates("sr_RS.UTF-8@latin"),
              QStringList({"sr_RS@latin", "sr_RS", "sr@latin", "sr"}));
    EXPECT_TRUE(platform::localeCandidates("POSIX").isEmpty());
}

TEST(XdgKeyFileTest, BooleansAcceptTrueAndTheOldOne)
{
    const XdgKeyFile file = XdgKeyFile::parse("[G]\nA=true\nB=1\nC=false\nD=yes\n");
    EXPECT_TRUE(file.boolean("G", "A"));
    EXPECT_TRUE(file.boolean("G", "B"));
    // The fallback is true here, so a false result can only come from the file.
    EXPECT_FALSE(file.boolean("G", "C", true));
    EXPECT_TRUE(file.boolean("G", "D", true)); // not a boolean: the fallback
    EXPECT_FALSE(file.boolean("G", "Missing"));
}

// A fuzzed file of many groups, each named twice: every header finds its group by name, not by
// comparing it with every earlier one.
TEST(XdgKeyFileTest, ManyGroupsAreMergedByName)
{
    constexpr int count = 20000;
    QByteArray data;
    for (int round = 0; round < 2; ++round) {
        for (int group = 0; group < count; ++group)
            data += "[G" + QByteArray::number(group) + "]\nK" + QByteArray::number(round) + "=" +
                    QByteArray::number(group) + "\n";
    }
    const auto file = platform::XdgKeyFile::parse(data);
    // The second round repeats all 20000 headers, yet adds only a K1 to each existing group.
    EXPECT_EQ(file.groups().size(), count);
    EXPECT_EQ(file.string("G19999", "K0"), "19999");
    EXPECT_EQ(file.string("G19999", "K1"), "19999");
    EXPECT_EQ(file.groups().at(12345), "G12345");
}

// GoogleTest does not allow TEST and TEST_F in one suite, so the test that needs the fixture gets
// a suite name of its own.
class XdgKeyFileLoadTest : public tarnix::test::TarnixTest {};

// Whatever stands in a key file's place, loading answers at once.
TEST_F(XdgKeyFileLoadTest, OnlyRegularFilesOfSensibleSizeAreRead)
{
    writeFile(path("ok.list"), "[Default Applications]\ntext/plain=a.desktop\n");
    // Nobody writes to this pipe, so a plain blocking open for reading would hang the test instead
    // of failing it.
    ASSERT_EQ(::mkfifo(path("pipe.list").toUtf8().constData(), 0600), 0);
    // Reading /dev/zero never reaches an end, and the link shows that the target's type counts,
    // not the link's.
    ASSERT_TRUE(tarnix::test::makeLink("/dev/zero", path("zero.list")));
    QFile big(path("big.list"));
    // Resizing gives the file a length of 5 MiB without writing any data.
    ASSERT_TRUE(big.open(QIODevice::WriteOnly) && big.resize(5 << 20));
    big.close();
    EXPECT_EQ(
        platform::XdgKeyFile::load(path("ok.list"))->string("Default Applications", "text/plain"),
        "a.desktop");
    for (const QString name : {"pipe.list", "zero.list", "big.list", "missing.list"}) {
        EXPECT_FALSE(platform::XdgKeyFile::load(path(name))) << qPrintable(name);
        EXPECT_FALSE(platform::DesktopEntry::load(path(name))) << qPrintable(name);
    }
}
