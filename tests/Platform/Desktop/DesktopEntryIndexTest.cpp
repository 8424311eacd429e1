/*
 * Checks how the applications folders of the user, system and vendor share trees merge into one
 * index. Each test writes its files first and builds the index afterwards, then looks entries up
 * by id or by program. An id claimed in an earlier folder shadows the same id in later ones.
 */
#include "Platform/Desktop/DesktopEntryIndex.h"

#include "Platform/XdgFoldersTest.h"

#include <QFile>

using platform::DesktopEntryIndex;
using tarnix::test::XdgFoldersTest;

namespace {

// Keeps the order in which the index lists its applications, so a comparison also checks the
// folder order.
QStringList idsOf(const DesktopEntryIndex& index)
{
    QStringList ids;
    for (const auto& entry : index.applications())
        ids.append(entry.id);
    return ids;
}

} // namespace

class DesktopEntryIndexTest : public XdgFoldersTest {};

TEST_F(DesktopEntryIndexTest, FindsEntriesInEveryFolderWithIdsFromSubFolders)
{
    writeFile(userShare() + "/applications/mine.desktop", application("Mine"));
    writeFile(systemShare() + "/applications/kde/konsole.desktop", application("Konsole"));
    writeFile(vendorShare() + "/applications/org.example.Viewer.desktop", application("Viewer"));
    writeFile(vendorShare() + "/applications/readme.txt", "not an entry");
    writeFile(vendorShare() + "/applications/broken.desktop", "no group at all");

    const DesktopEntryIndex index;
    EXPECT_EQ(index.folders(),
              QStringList({userShare() + "/applications", systemShare() + "/applications",
                           vendorShare() + "/applications"}));
    // The sub-folder becomes part of the id, so kde/konsole.desktop is kde-konsole.desktop and the
    // bare file name finds nothing below. The text file and the entry without a group are left
    // out.
    EXPECT_EQ(idsOf(index),
              QStringList({"mine.desktop", "kde-konsole.desktop", "org.example.Viewer.desktop"}));
    // The number is a position in folders(): user 0, system 1, vendor 2.
    EXPECT_EQ(index.folderIndex("kde-konsole.desktop"), 1);
    EXPECT_EQ(index.application("kde-konsole.desktop")->name, "Konsole");
    EXPECT_FALSE(index.application("konsole.desktop").has_value());
}

TEST_F(DesktopEntryIndexTest, AnEarlierFolderWinsEvenWhenItHidesTheEntry)
{
    writeFile(userShare() + "/applications/editor.desktop", application("User Editor"));
    writeFile(vendorShare() + "/applications/editor.desktop", application("System Editor"));
    // The user's Hidden=true file still claims its id, so the vendor's usable entry of the same
    // name must not show through. This is how a user removes an installed application without
    // touching the system's folder.
    writeFile(userShare() + "/applications/gone.desktop", application("Gone", "Hidden=true\n"));
    writeFile(vendorShare() + "/applications/gone.desktop", application("Gone"));
    writeFile(vendorShare() + "/applications/absent.desktop",
              application("Absent", "TryExec=/nonexistent/absent\n"));
    writeFile(vendorShare() + "/applications/quiet.desktop",
              application("Quiet", "NoDisplay=true\n"));

    const DesktopEntryIndex index;
    EXPECT_EQ(index.application("editor.desktop")->name, "User Editor");
    EXPECT_FALSE(index.contains("gone.desktop"));
    // Its TryExec program does not exist, so the entry counts as not installed.
    EXPECT_FALSE(index.contains("absent.desktop"));
    // Not shown in menus, but it still opens files.
    EXPECT_TRUE(index.contains("quiet.desktop"));
}

TEST_F(DesktopEntryIndexTest, FindsTheApplicationOfAProgram)
{
    // Both this entry and shell.desktop run sh, but this one is kept out of menus, so the lookups
    // below have to prefer the other.
    writeFile(vendorShare() + "/applications/helper.desktop",
              application("Shell", "NoDisplay=true\nExec=sh -c true\n"));
    writeFile(vendorShare() + "/applications/shell.desktop",
              application("Shell Menu", "Exec=/bin/sh %f\n"));
    writeFile(vendorShare() + "/applications/other.desktop", application("Other"));

    const DesktopEntryIndex index;
    // The entry names /bin/sh, yet it is found by the bare program name as well as by the full
    // path.
    EXPECT_EQ(index.applicationForExecutable("sh")->id, "shell.desktop");
    EXPECT_EQ(index.applicationForExecutable("/bin/sh")->id, "shell.desktop");
    // helper.desktop has "true" in its command line, but as an argument; only the program itself
    // is matched.
    EXPECT_FALSE(index.applicationForExecutable("/bin/true").has_value());
    EXPECT_FALSE(index.applicationForExecutable("").has_value());
}
