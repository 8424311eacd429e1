/*
 * Checks how the text of a desktop entry becomes a DesktopEntry and what the entry then says about
 * itself. Most tests parse literal text with an explicit locale, so the result does not hang on
 * the machine's language; the file tests go through load(), which keeps entries and must notice
 * changed or removed files. Reading and judging are separate: an entry that is hidden or cannot
 * run still parses, and isLaunchable() and isShownIn() decide what may be done with it.
 */
#include "Platform/Desktop/DesktopEntry.h"

#include "Support/QStringPrinter.h"
#include "Support/TarnixTest.h"

#include <QFile>
#include <fcntl.h>
#include <sys/stat.h>

using platform::DesktopEntry;
using tarnix::test::TarnixTest;

namespace {

// The Actions line names private, missing and window, while the groups stand in the order window,
// private, unlisted. This tells the order of the list from that of the file, and gives both a
// listed action without a group and a group that is not listed.
const QByteArray viewer = "[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Viewer\n"
                          "Name[de]=Betrachter\n"
                          "GenericName=Image Viewer\n"
                          "Comment=Shows\\spictures\n"
                          "Icon=org.example.Viewer\n"
                          "Exec=\"/opt/Example Viewer/viewer\" --new %U\n"
                          "Path=/srv/work\n"
                          "Terminal=false\n"
                          "NoDisplay=true\n"
                          "MimeType=image/png;image/jpeg;\n"
                          "Categories=Graphics;Viewer;\n"
                          "Actions=private;missing;window;\n"
                          "\n"
                          "[Desktop Action window]\n"
                          "Name=New Window\n"
                          "Name[de]=Neues Fenster\n"
                          "Exec=viewer --window\n"
                          "\n"
                          "[Desktop Action private]\n"
                          "Name=Private\n"
                          "Icon=viewer-private\n"
                          "Exec=viewer --private %u\n"
                          "\n"
                          "[Desktop Action unlisted]\n"
                          "Name=Not in Actions\n"
                          "Exec=viewer --unlisted\n";

} // namespace

TEST(DesktopEntryTest, ReadsTheKeysAndTheListedActionsInTheirOrder)
{
    // The file has only a [de] translation, so de_DE.UTF-8 must be shortened to its language to
    // find "Betrachter".
    const auto entry =
        DesktopEntry::parse(viewer, "/x/viewer.desktop", "viewer.desktop", "de_DE.UTF-8");
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->id, "viewer.desktop");
    EXPECT_EQ(entry->filePath, "/x/viewer.desktop");
    EXPECT_TRUE(entry->isApplication());
    EXPECT_EQ(entry->name, "Betrachter");
    EXPECT_EQ(entry->genericName, "Image Viewer");
    // The file holds Shows\spictures, where \s is the escape for a space.
    EXPECT_EQ(entry->comment, "Shows pictures");
    EXPECT_EQ(entry->icon, "org.example.Viewer");
    EXPECT_EQ(entry->exec, "\"/opt/Example Viewer/viewer\" --new %U");
    // exec keeps its quotes and field codes for later parsing, while executable() gives the
    // unquoted program, including the space in its path.
    EXPECT_EQ(entry->executable(), "/opt/Example Viewer/viewer");
    EXPECT_EQ(entry->workingDirectory, "/srv/work");
    EXPECT_FALSE(entry->terminal);
    EXPECT_TRUE(entry->noDisplay);
    EXPECT_FALSE(entry->hidden);
    EXPECT_EQ(entry->mimeTypes, QStringList({"image/png", "image/jpeg"}));
    EXPECT_EQ(entry->categories, QStringList({"Graphics", "Viewer"}));

    // Three actions are listed but "missing" has no group, which leaves two, in the order of the
    // Actions line.
    ASSERT_EQ(entry->actions.size(), 2u);
    EXPECT_EQ(entry->actions[0].id, "private");
    EXPECT_EQ(entry->actions[0].icon, "viewer-private");
    EXPECT_EQ(entry->actions[0].exec, "viewer --private %u");
    EXPECT_EQ(entry->actions[1].name, "Neues Fenster");
    EXPECT_FALSE(entry->action("unlisted").has_value());
    EXPECT_EQ(entry->action("window")->exec, "viewer --window");

    // What starting, listing and grouping need, without the describing texts.
    const auto launching = DesktopEntry::parse(viewer, "/x/viewer.desktop", "viewer.desktop",
                                               "de_DE.UTF-8", DesktopEntry::Detail::launching);
    ASSERT_TRUE(launching.has_value());
    EXPECT_EQ(launching->name, "Betrachter");
    EXPECT_EQ(launching->mimeTypes, entry->mimeTypes);
    EXPECT_EQ(launching->actions.size(), 2u);
    EXPECT_EQ(launching->actions[1].name, "Neues Fenster");
    EXPECT_TRUE(launching->noDisplay);
    // The viewer text does have a GenericName and a Comment; they are empty here because this
    // level of detail leaves them out, so callers that show them need the full entry.
    EXPECT_TRUE(launching->genericName.isEmpty());
    EXPECT_TRUE(launching->comment.isEmpty());
    EXPECT_EQ(launching->categories, entry->categories);
}

// A translation is looked up as GLib looks it up: the closest variant of the locale whose value
// is text, else the next one, else the plain key; the other locales' lines play no part.
TEST(DesktopEntryTest, TheClosestReadableTranslationWins)
{
    // Name[de_DE] holds two bytes that are not valid UTF-8, so the closest variant exists but
    // cannot be used. The letter a in "Français" is written \x61 because a plain a is a hex digit
    // and would be taken into the \xa7 escape.
    const QByteArray entry = "[Desktop Entry]\nType=Application\nExec=a\nName=Plain\n"
                             "Name[de_DE]=\xff\xfe\nName[de]=Deutsch\nName[fr]=Fran\xc3\xa7\x61is\n"
                             "Icon[de_AT]=at\nIcon=plain\n";
    const auto german = DesktopEntry::parse(entry, {}, {}, "de_DE.UTF-8");
    ASSERT_TRUE(german.has_value());
    // The name falls back from de_DE to de. The icon goes straight to the plain key, since de_AT
    // is a different country and no fallback of de_DE.
    EXPECT_EQ(german->name, "Deutsch");
    EXPECT_EQ(german->icon, "plain");
    EXPECT_EQ(DesktopEntry::parse(entry, {}, {}, "fr_FR.UTF-8")->name, "Français");
    EXPECT_EQ(DesktopEntry::parse(entry, {}, {}, "de_AT")->icon, "at");
    EXPECT_EQ(DesktopEntry::parse(entry, {}, {}, "C")->name, "Plain");
}

// String escapes are undone; the backslashes of the Exec line's own quoting stay for it.
TEST(DesktopEntryTest, ExecKeepsTheBackslashesItsQuotingNeeds)
{
    const auto entry = DesktopEntry::parse("[Desktop Entry]\nType=Application\nName=A\n"
                                           R"(Exec=sh\s-c "echo \\"$1\\" \\\\" \q %f)"
                                           "\nActions=a\\;b;\n");
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->exec, R"(sh -c "echo \"$1\" \\" \q %f)");
    EXPECT_EQ(entry->executable(), "sh");
    EXPECT_TRUE(entry->actions.empty()); // "a;b" names no group
}

TEST(DesktopEntryTest, OnlyAnApplicationThatCanRunIsLaunchable)
{
    // Text without a [Desktop Entry] group is no entry at all, unlike the cases below, which parse
    // but may not be launchable.
    EXPECT_FALSE(DesktopEntry::parse("[Other Group]\nName=x\n").has_value());

    const struct {
        QByteArray extra;
        bool launchable;
    } cases[] = {
        {"", true},
        {"Hidden=true\n", false},
        {"TryExec=/nonexistent/program\n", false},
        {"TryExec=sh\n", true}, // found in $PATH
        {"TryExec=/bin/sh\n", true},
        {"Exec=\n", false},
        {"Type=Link\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.extra.constData());
        // The extra line comes after the base lines, so for a key given twice, such as Exec or
        // Type, the later value has to win for the case to take effect.
        const auto entry = DesktopEntry::parse("[Desktop Entry]\nType=Application\nName=A\n"
                                               "Exec=a %f\n" +
                                               c.extra);
        // Parsing succeeds in the unlaunchable cases too; only isLaunchable() tells them apart.
        ASSERT_TRUE(entry.has_value());
        EXPECT_EQ(entry->isLaunchable(), c.launchable);
    }
}

class DesktopEntryFileTest : public TarnixTest {};

TEST_F(DesktopEntryFileTest, LoadsFromAFileAndFailsCleanlyWithoutOne)
{
    writeFile(path("apps/viewer.desktop"), viewer);
    const auto entry = DesktopEntry::load(path("apps/viewer.desktop"), "viewer.desktop", "C");
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->name, "Viewer");
    EXPECT_EQ(entry->filePath, path("apps/viewer.desktop"));
    EXPECT_FALSE(DesktopEntry::load(path("apps/missing.desktop")).has_value());

    // A TryExec that exists but may not be run.
    writeFile(path("plain-file"), "data");
    const auto guarded = DesktopEntry::parse("[Desktop Entry]\nType=Application\nName=A\nExec=a\n"
                                             "TryExec=" +
                                             path("plain-file").toUtf8() + "\n");
    EXPECT_FALSE(guarded->isLaunchable());
}

// Entries are kept between loads, but a changed file is read again.
TEST_F(DesktopEntryFileTest, AChangedFileIsReadAgain)
{
    const QString file = path("apps/viewer.desktop");
    writeFile(file, viewer);
    EXPECT_EQ(DesktopEntry::load(file, "viewer.desktop", "C")->name, "Viewer");
    QByteArray renamed = viewer;
    // "Viewer" and "Looker" both have six letters, so the file's size stays the same.
    renamed.replace("Name=Viewer", "Name=Looker");
    writeFile(file, renamed);
    // Same size, only the modification time tells the change.
    const timespec times[2] = {{1'600'000'000, 0}, {1'600'000'000, 0}};
    // Setting a fixed time long past makes the stamp differ for certain; two writes in quick
    // succession could otherwise carry the same one. It also shows that an older time counts as a
    // change.
    ASSERT_EQ(::utimensat(AT_FDCWD, file.toUtf8().constData(), times, 0), 0);
    EXPECT_EQ(DesktopEntry::load(file, "viewer.desktop", "C")->name, "Looker");
    QFile::remove(file);
    // A kept entry must not outlive its file.
    EXPECT_FALSE(DesktopEntry::load(file, "viewer.desktop", "C"));
}

TEST(DesktopEntryTest, ShownOnlyWhereItsDesktopListsAllow)
{
    auto entry = DesktopEntry::parse("[Desktop Entry]\nType=Application\nName=V\nName[de]=W\n"
                                     "Exec=v\nOnlyShowIn=GNOME;XFCE;\nNotShowIn=KDE;\n",
                                     {}, {}, "de_DE");
    ASSERT_TRUE(entry.has_value());
    // The plain Name stays available beside the translated one.
    EXPECT_EQ(entry->untranslatedName, "V");
    EXPECT_EQ(entry->name, "W");
    // Desktop names match without regard to case, and one match among the given names is enough
    // for OnlyShowIn.
    EXPECT_TRUE(entry->isShownIn({"ubuntu", "gnome"}));
    EXPECT_FALSE(entry->isShownIn({"kde"}));
    // With no desktop name nothing can match OnlyShowIn, so the entry stays hidden; once that list
    // is cleared below, the same call shows it.
    EXPECT_FALSE(entry->isShownIn({}));
    entry->onlyShowIn.clear();
    EXPECT_TRUE(entry->isShownIn({}));
    // One name in NotShowIn is enough to hide the entry, even though gnome is not excluded.
    EXPECT_FALSE(entry->isShownIn({"gnome", "kde"}));
    entry->notShowIn.clear();
    entry->noDisplay = true;
    // Both lists are empty by now, so noDisplay alone hides the entry.
    EXPECT_FALSE(entry->isShownIn({"gnome"}));
}
