/*
 * Tables of inputs and expected results pin down how paths are split, joined, compared and shown
 * as text. Two pieces of shared state steer the results: the home folder, which the fixture fixes
 * for each test, and the rule for ignoring case, which follows the volumes listed in the data
 * centre unless a test installs its own. Tests that depend on case therefore set the volumes or
 * the rule just before they ask. Most inputs need not exist on disk; the tests for display names
 * and type identifiers create the files they need.
 */
#include "Extension/PathString.h"

#include "Core/VKLDataCenter.h"
#include "Core/VolumeFixtures.h"
#include "Extension/TrashLocationText.h"
#include "Platform/Files/FileName.h"
#include "Platform/Runtime/StandardLocations.h"
#include "Support/TarnixTest.h"

#include <QDir>
#include <QFile>
#include <QUrl>
#include <sys/stat.h>

using tarnix::test::volumeAt;

namespace {

// "e" followed by a combining acute accent: one character, canonically equal to "é".
const QString decomposedE = QStringLiteral("e\u0301");
// The same character in one code unit where the decomposed spelling takes two. Comparing code
// units, or cutting by a length taken from the other spelling, goes wrong with this pair.
const QString precomposedE = QStringLiteral("\u00e9");

using Optional = std::optional<QString>;

class PathStringTest : public tarnix::test::TarnixTest {
protected:
    void SetUp() override
    {
        // A fixed home folder keeps the expected strings the same on every machine and for every
        // user.
        TarnixTest::SetUp();
        platform::setRealHomeDirectoryForTesting(QStringLiteral("/Users/ann"));
    }

    // The start-up volume and a second volume at /Volumes/CS.
    static void listVolumes(bool csIsCaseSensitive)
    {
        // The list lives in the shared data centre, so a later call within a test replaces the
        // rule an earlier one set up.
        VKLDataCenter::shared().setFileVolumes(
            {volumeAt(QStringLiteral("/")),
             volumeAt(QStringLiteral("/Volumes/CS"), csIsCaseSensitive)});
    }
};

TEST_F(PathStringTest, LowercasedPathExtension)
{
    // An absent result means no extension at all, an empty one means that the name ends in its
    // dot. A leading dot alone starts no extension, so ".bashrc" has none while ".config.json" has
    // "json". The function takes its input as a bare name: a slash means nothing to it, hence
    // "d/file" for "/a.d/file".
    const struct {
        QString input;
        Optional expected;
    } cases[] = {
        {"Photo.JPG", "jpg"},
        {"archive.tar.gz", "gz"},
        {".bashrc", std::nullopt},
        {".config.json", "json"},
        {"README", std::nullopt},
        {"", std::nullopt},
        {"name.", ""},
        {"/a.d/file", "d/file"},
        // A "." carrying an accent is no separator.
        {"a.b.\u0301c", "b.\u0301c"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lowercasedPathExtension(c.input), c.expected) << c.input.toStdString();
}

TEST_F(PathStringTest, ParentPath)
{
    // A separator at the very end is passed over, so "/a/b/" gives "/a" just as "/a/b" does. When
    // the only separator left is the first character, or there is none, the input comes back
    // unchanged: "/a/" stays "/a/" and ".tn" stays ".tn". `including` keeps the separator at the
    // end of the result.
    const struct {
        QString input;
        QChar separator;
        bool including;
        QString expected;
    } cases[] = {
        {"/a/b", u'/', false, "/a"},
        {"/a/b", u'/', true, "/a/"},
        {"/a/b/", u'/', false, "/a"},
        {"a/b", u'/', false, "a"},
        {"/a", u'/', false, "/a"},
        {"/a/", u'/', false, "/a/"},
        {"ab", u'/', false, "ab"},
        {"//", u'/', false, "//"},
        {"/", u'/', false, "/"},
        {"", u'/', false, ""},
        {"Space.tn", u'.', false, "Space"},
        {".tn", u'.', false, ".tn"},
        // Characters, not code units: the accent belongs to the "/" before it, and a
        // decomposed last character is still only one character.
        {"a/\u0301b", u'/', false, "a/\u0301b"},
        {"/x/" + decomposedE, u'/', false, "/x"},
        {"/" + decomposedE + "/", u'/', false, "/" + decomposedE + "/"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parentPath(c.input, c.separator, c.including), c.expected)
            << c.input.toStdString();
    }
}

TEST_F(PathStringTest, LastPathComponent)
{
    // Just one trailing slash is ignored: "/a/b/" gives "b", but "/a//" still ends in a slash
    // after that and gives an empty name.
    const struct {
        QString input;
        QString expected;
    } cases[] = {
        {"/a/b", "b"},
        {"/a/b/", "b"},
        {"a", "a"},
        {"/", ""},
        {"", ""},
        {"/a//", ""},
        {"/x/" + decomposedE, decomposedE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lastPathComponent(c.input), c.expected) << c.input.toStdString();
}

TEST_F(PathStringTest, AppendingPathComponent)
{
    // A slash is put in only when neither side brings one at the joint, and none is ever removed,
    // so "/a/" and "/b" make "/a//b". Empty parts get no special treatment: "a" and "" make "a/".
    const struct {
        QString path;
        QString name;
        QString expected;
    } cases[] = {
        {"/a", "b", "/a/b"}, {"/a/", "b", "/a/b"}, {"/a", "/b", "/a/b"}, {"/a/", "/b", "/a//b"},
        {"", "a", "/a"},     {"a", "", "a/"},      {"", "", "/"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(appendingPathComponent(c.path, c.name), c.expected)
            << c.path.toStdString() << " + " << c.name.toStdString();
    }
}

TEST_F(PathStringTest, FileExtensionLooksThroughPlaceholders)
{
    // Here the whole path is understood, unlike in lowercasedPathExtension: the dot in "/d.x/file"
    // belongs to the folder and does not count. For a placeholder the inner name is asked, so
    // "/d/.x.icloud" stands for "x", which has no extension.
    const struct {
        QString input;
        Optional expected;
    } cases[] = {
        {"/d/Photo.JPG", "jpg"},        {"/d/.Photo.JPG.icloud", "jpg"},
        {"/d/.x.icloud", std::nullopt}, {"/d.x/file", std::nullopt},
        {"/d/.icloud", std::nullopt},   {"/d/..icloud", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fileExtension(c.input), c.expected) << c.input.toStdString();
}

TEST_F(PathStringTest, IsSamePathFollowsTheVolumesCaseRule)
{
    // One trailing slash makes no difference, which also makes "" equal to "/", but "//" keeps one
    // slash too many. Canonically equal spellings match whatever the volume; letters of different
    // case match only on a listed volume that ignores case.
    const struct {
        QString path;
        QString other;
        std::optional<bool> csIsCaseSensitive; // absent: no volume listed
        bool expected;
    } cases[] = {
        {"/Users/ann/Docs", "/Users/ann/Docs/", std::nullopt, true},
        {"", "/", std::nullopt, true},
        {"/Volumes/CS/A", "/Volumes/CS/a", true, false},
        {"/Volumes/CS/A", "/Volumes/CS/a", false, true},
        {"/Volumes/CS/A", "/Volumes/CS/a", std::nullopt, false},
        // Only the receiver's volume counts.
        {"/Volumes/cs/A", "/Volumes/CS/a", false, false},
        // The root of the volume itself lies on it once "/" is appended.
        {"/Volumes/CS", "/volumes/cs", false, true},
        {"/x/" + precomposedE, "/x/" + decomposedE, std::nullopt, true},
        {"/Volumes/CS/" + precomposedE.toUpper(), "/Volumes/CS/" + decomposedE, false, true},
        {"/Volumes/CS/" + precomposedE.toUpper(), "/Volumes/CS/" + decomposedE, true, false},
        // Plain ASCII paths: a slash more, a length of their own, a case apart.
        {"/Volumes/CS/A/", "/Volumes/CS/a", false, true},
        {"/Volumes/CS/A/", "/Volumes/CS/a", true, false},
        {"/Volumes/CS/Ab", "/Volumes/CS/a", false, false},
        {"/Volumes/CS/ab", "/Volumes/CS/a/b", false, false},
        {"/", "", true, true},
        {"//", "/", std::nullopt, false},
        // One side ASCII, the other not: told apart by their canonical forms alone.
        {"/x/" + precomposedE + "/", "/x/" + decomposedE, std::nullopt, true},
        {"/x/e", "/x/" + decomposedE, std::nullopt, false},
        {"/Volumes/CS/E", "/Volumes/CS/" + precomposedE, false, false},
    };
    for (const auto& c : cases) {
        // The volumes are set anew for each case, and emptied where none is wanted, since the list
        // of the case before would otherwise still apply.
        if (c.csIsCaseSensitive)
            listVolumes(*c.csIsCaseSensitive);
        else
            VKLDataCenter::shared().setFileVolumes({});
        EXPECT_EQ(isSamePath(c.path, c.other), c.expected)
            << c.path.toStdString() << " vs " << c.other.toStdString();
    }
}

TEST_F(PathStringTest, IsInDirectory)
{
    // A shallow test accepts direct children only, a deep one accepts descendants at any depth. A
    // folder does not lie in itself, except for the root, which does in both modes. The match must
    // end at a component boundary, so "/ab" is not in "/a", and an empty directory contains
    // nothing.
    const struct {
        QString path;
        QString directory;
        bool deep;
        bool expected;
    } cases[] = {
        {"/a/b", "/a", false, true}, {"/a/b/c", "/a", false, false}, {"/a/b/c", "/a", true, true},
        {"/a", "/", false, true},    {"/a", "/a", true, false},      {"/", "/", true, true},
        {"/", "/", false, true},     {"/ab", "/a", true, false},     {"/a/b", "", false, false},
        {"/a/b", "", true, false},   {"a", "/", false, true},        {"/a/b/", "/a/", false, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isInDirectory(c.path, c.directory, c.deep), c.expected)
            << c.path.toStdString() << " in " << c.directory.toStdString() << " deep " << c.deep;
    }
}

TEST_F(PathStringTest, IsInDirectoryIgnoresCaseOnlyOnCaseInsensitiveVolumes)
{
    listVolumes(false);
    EXPECT_TRUE(isInDirectory("/Volumes/CS/A/b", "/Volumes/CS/a", false));
    EXPECT_TRUE(isInDirectory("/Volumes/CS/A/b/c", "/Volumes/cs/a", true));
    // Ignoring case makes the two paths the same folder, and a folder is not inside itself.
    EXPECT_FALSE(isInDirectory("/Volumes/CS/A", "/Volumes/CS/a", true));
    listVolumes(true);
    EXPECT_FALSE(isInDirectory("/Volumes/CS/A/b", "/Volumes/CS/a", false));
    EXPECT_FALSE(isInDirectory("/Volumes/CS/A/b/c", "/Volumes/cs/a", true));
}

TEST_F(PathStringTest, CaseIsIgnoredOnlyWhereTheInstalledRuleSays)
{
    // With no rule installed every path is compared case by case. The rule put in next looks at
    // the path it is given, so "/ci/" paths ignore case while "/cs/" paths do not.
    setPathCaseRule(nullptr);
    EXPECT_FALSE(isSamePath("/ci/A", "/ci/a"));
    setPathCaseRule([](const QString& path) { return path.startsWith(QStringLiteral("/ci/")); });
    EXPECT_TRUE(isSamePath("/ci/A", "/ci/a"));
    EXPECT_TRUE(isInDirectory("/ci/A/b", "/ci/a", false));
    EXPECT_FALSE(isSamePath("/cs/A", "/cs/a"));
    // Making the data centre puts the volumes' rule in place.
    listVolumes(false);
    // The volumes' rule has taken the place of the one above: "/ci/" is on no volume that ignores
    // case, so its letters count again.
    EXPECT_FALSE(isSamePath("/ci/A", "/ci/a"));
    EXPECT_TRUE(isSamePath("/Volumes/CS/A", "/Volumes/cs/a"));
}

TEST_F(PathStringTest, IsRelatedPath)
{
    // Two paths are related when they are the same or one lies above the other, in either order.
    // Whole components and whole characters must match: decomposed, "/x/é" starts with the code
    // units of "/x/e", yet the two are unrelated.
    const struct {
        QString path;
        QString other;
        bool expected;
    } cases[] = {
        {"/a", "/a/b", true},
        {"/a/b", "/a", true},
        {"/a/", "/a", true},
        {"/a", "/ab", false},
        {"", "/x", true},
        {"/x/" + decomposedE, "/x/" + precomposedE + "/y", true},
        {"/x/e", "/x/" + precomposedE, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isRelatedPath(c.path, c.other), c.expected)
            << c.path.toStdString() << " ~ " << c.other.toStdString();
    }
    listVolumes(false);
    EXPECT_TRUE(isRelatedPath("/Volumes/CS/A", "/Volumes/cs/a/b"));
    listVolumes(true);
    EXPECT_FALSE(isRelatedPath("/Volumes/CS/A", "/Volumes/cs/a/b"));
}

// Typed text names the Trash only as the scheme followed by slashes alone; a folder whose name
// starts so is a path.
TEST_F(PathStringTest, TrashLocationText)
{
    // White space around the text is ignored, but a space between the slashes is not, and the
    // scheme must be in lower case.
    for (const char* text : {"trash:", "trash:/", "trash:///", "  trash:/ ", "trash:\n"})
        EXPECT_TRUE(isTrashLocationText(QString::fromUtf8(text))) << text;
    for (const char* text : {"", "trash", "trash:/a", "trash:/ /",
                             "Trash:", "/trash:", "~/trash:", "trash:a/", "xtrash:"})
        EXPECT_FALSE(isTrashLocationText(QString::fromUtf8(text))) << text;
}

TEST_F(PathStringTest, HomeFolderExpansionAndAbbreviation)
{
    // What is not absolute and has no scheme is placed in the home folder, with or without a
    // tilde. "~Documents" therefore means a folder in this home, not the home of a user of that
    // name. "~" and "" both give the home folder with a slash at its end.
    const struct {
        QString input;
        QString expected;
    } expansions[] = {
        {"~", "/Users/ann/"},
        {"~/Documents", "/Users/ann/Documents"},
        {"~Documents", "/Users/ann/Documents"},
        {"Documents", "/Users/ann/Documents"},
        {"", "/Users/ann/"},
        {"/tmp", "/tmp"},
        {"tag:Red", "tag:Red"},
    };
    for (const auto& c : expansions)
        EXPECT_EQ(expandingTildeInPath(c.input), c.expected) << c.input.toStdString();

    // The home folder must match as a whole component, so "/Users/anna" is not shortened to "~a".
    const struct {
        QString input;
        QString expected;
    } abbreviations[] = {
        {"/Users/ann", "~"},
        {"/Users/ann/", "~"},
        {"/Users/ann/Documents", "~/Documents"},
        {"/Users/anna", "/Users/anna"},
        {"/tmp", "/tmp"},
    };
    for (const auto& c : abbreviations)
        EXPECT_EQ(abbreviatingWithTilde(c.input), c.expected) << c.input.toStdString();
}

TEST_F(PathStringTest, AbbreviationCountsCharactersOfTheHomeFolder)
{
    // This home folder has 8 code units, while the same folder in the path below has 7. Cutting 8
    // units off the path would take the slash as well and give "~Music".
    platform::setRealHomeDirectoryForTesting("/home/" + decomposedE);
    EXPECT_EQ(abbreviatingWithTilde("/home/" + precomposedE + "/Music"), "~/Music");
}

TEST_F(PathStringTest, PlaceholderNames)
{
    // A placeholder is a dot, the real name and ".icloud". Both functions leave a name alone that
    // is already in the form they produce, so calling one twice does no harm. "..icloud" is the
    // placeholder of an empty name, while ".icloud" is too short to hold both the dot and the
    // suffix and counts as an ordinary name.
    const struct {
        QString input;
        QString placeholder;
        QString realName;
    } cases[] = {
        {"Report.pdf", ".Report.pdf.icloud", "Report.pdf"},
        {".Report.pdf.icloud", ".Report.pdf.icloud", "Report.pdf"},
        {"", "..icloud", ""},
        {"..icloud", "..icloud", ""},
        {".profile", "..profile.icloud", ".profile"},
        {".icloud", ".icloud", ".icloud"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(iCloudPlaceholderName(c.input), c.placeholder) << c.input.toStdString();
        EXPECT_EQ(iCloudPlaceholderRealName(c.input), c.realName) << c.input.toStdString();
    }
}

TEST_F(PathStringTest, DisplayName)
{
    writeFile(path("Notes.txt"));
    const QString missing = path("gone/Old Name");
    // The name is found without the file: a missing path still gives its last component. Tag and
    // web addresses are read as URLs, with percent escapes decoded, and text that is neither path
    // nor URL is shown as it stands.
    const struct {
        QString input;
        QString expected;
    } cases[] = {
        {"tag:Red", "Red"},
        {"not a url", "not a url"},
        {"", ""},
        {"/", "/"},
        {path("Notes.txt"), "Notes.txt"},
        {missing, "Old Name"},
        {QUrl::fromLocalFile(path("Notes.txt")).toString(), "Notes.txt"},
        {"https://example.com/a/b%20c", "b c"},
        {"Documents", "Documents"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(displayName(c.input), c.expected) << c.input.toStdString();
}

TEST_F(PathStringTest, HiddenPathsByNameOnly)
{
    // None of these paths is created, so the answer can come only from the last component's
    // leading dot. A trailing slash does not hide that component.
    EXPECT_TRUE(isHiddenPath("/a/.git"));
    EXPECT_TRUE(isHiddenPath("/d/.Report.pdf.icloud"));
    EXPECT_TRUE(isHiddenPath("/a/.git/"));
    EXPECT_FALSE(isHiddenPath("/a.b/c"));
    EXPECT_FALSE(isHiddenPath(""));
}

TEST_F(PathStringTest, TypeIdentifier)
{
    writeFile(path("note.txt"), "hello\n");
    makeDir(path("folder"));
    // A pipe without a writer blocks whoever opens it for reading, so a regression here would show
    // as a hang rather than a failed comparison.
    ASSERT_EQ(::mkfifo(platform::encodeFileName(path("pipe")).constData(), 0600), 0);
    // An ordinary file must exist to have a type, even when its extension is well known. The
    // placeholders are not created here either, yet they are typed, because only their names are
    // used; without a known extension inside, there is no type.
    const struct {
        QString input;
        Optional expected;
    } cases[] = {
        {path("note.txt"), "text/plain"},
        {path("folder"), "inode/directory"},
        // Named by its kind; opening it to sniff the content would block.
        {path("pipe"), "inode/fifo"},
        {path("missing.txt"), std::nullopt},
        // A placeholder is typed by its inner name's extension, without reading it.
        {path(".Report.pdf.icloud"), "application/pdf"},
        {path(".Report.icloud"), std::nullopt},
        {path(".x.nosuchextensionanywhere.icloud"), std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(typeIdentifier(c.input), c.expected) << c.input.toStdString();
}

TEST_F(PathStringTest, CapitalizingWords)
{
    // Runs of separators shrink to one and those at the ends vanish, but text made of separators
    // alone comes back untouched. Only the first character of a word changes, together with its
    // accent. Upper case can be longer than the original: "ß" becomes "SS".
    const struct {
        QString input;
        QString expected;
    } cases[] = {
        {"plain text document", "Plain Text Document"},
        {"  a  b ", "A B"},
        {"   ", "   "},
        {"", ""},
        {decomposedE + "t" + decomposedE, decomposedE.toUpper() + "t" + decomposedE},
        {QStringLiteral("\u00dfa"), "SSa"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(capitalizingWords(c.input, u' '), c.expected) << c.input.toStdString();
}

TEST_F(PathStringTest, RegexMatches)
{
    const QString pattern = QStringLiteral("^(.*)( [1-9](\\d)*)$");
    using Matches = QList<QStringList>;
    // Each match lists the whole text first and then the groups in order. A repeated group keeps
    // its last round only, so " 12" leaves "2" in the third; with " 1" that group takes no part
    // and is empty.
    EXPECT_EQ(regexMatches("Report 12", pattern), (Matches{{"Report 12", "Report", " 12", "2"}}));
    EXPECT_EQ(regexMatches("Report 1", pattern), (Matches{{"Report 1", "Report", " 1", ""}}));
    EXPECT_EQ(regexMatches("Report", pattern), Matches{});
    // An Arabic-Indic three is a digit too.
    EXPECT_EQ(regexMatches(QStringLiteral("Report 1\u0663"), pattern),
              (Matches{{QStringLiteral("Report 1\u0663"), "Report", QStringLiteral(" 1\u0663"),
                        QStringLiteral("\u0663")}}));
    // A pattern that does not compile gives no list at all, which callers can tell from the empty
    // list of a pattern that finds nothing.
    EXPECT_EQ(regexMatches("Report", "("), std::nullopt);
    EXPECT_EQ(regexMatches("a1b22", "\\d+"), (Matches{{"1"}, {"22"}}));
    EXPECT_EQ(regexMatches("ABC", "b", QRegularExpression::CaseInsensitiveOption),
              (Matches{{"B"}}));
}

TEST_F(PathStringTest, IndexStepsOverCharacters)
{
    // Three characters in four code units: "a" at 0, the accented "e" at 1 and 2, "b" at 3.
    // Positive steps count from the start, negative ones from the end, and the result is an offset
    // in code units that does not fall between a letter and its accent.
    const QString text = "a" + decomposedE + "b";
    EXPECT_EQ(index(text, 0), 0);
    EXPECT_EQ(index(text, 2), 3);
    EXPECT_EQ(index(text, 3), text.size());
    EXPECT_EQ(index(text, -1), 3);
    EXPECT_EQ(index(text, -2), 1);
    EXPECT_EQ(index(QStringLiteral("abc"), -1), 2);
}

} // namespace
