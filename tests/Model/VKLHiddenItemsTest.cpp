/*
 * Checks which items a folder load leaves out because of the folder's ".hidden" file, and which it
 * marks hidden when hidden items are shown. Each test fills "root" on the disk first and then
 * loads it, since the entries reflect the disk as it was at the load or the last reload.
 */
#include "Model/EntryTestSupport.h"
#include "Model/VKLFileEntry.h"
#include "Support/TarnixTest.h"

#include <sys/stat.h>

namespace {

using tarnix::test::namesOf;

class VKLHiddenItemsTest : public tarnix::test::TarnixTest {
protected:
    VKLFileEntryPtr load(bool hiddenVisible)
    {
        auto entry = VKLFileEntry::make(path("root"), nullptr, true, hiddenVisible, true);
        entry->sortChildren(VKLSpaceViewColumnId::name, true, false);
        return entry;
    }
};

// Beside a leading ".", a folder's ".hidden" file (one name a line) hides items.
TEST_F(VKLHiddenItemsTest, TheFoldersHiddenFileHidesTheNamesItLists)
{
    writeFile(path("root/a.txt"));
    writeFile(path("root/secret.txt"));
    makeDir(path("root/snap"));
    const tarnix::test::RawNamedFile raw(path("root"), "caf\xE9");
    // The blank line and "not-there" match no item, and the \xE9 byte alone is not UTF-8, so that
    // name has to match by its raw bytes.
    writeFile(path("root/.hidden"), "secret.txt\nsnap\n\ncaf\xE9\nnot-there\n");

    EXPECT_EQ(namesOf(load(false)->children()), QStringList{"a.txt"});

    const auto all = load(true);
    // a.txt, secret.txt, snap, the raw name and .hidden itself; "not-there" adds no entry.
    EXPECT_EQ(all->children().size(), 5u);
    for (const QString& name : {QStringLiteral("secret.txt"), QStringLiteral("snap"),
                                QStringLiteral(".hidden"), raw.path().section(u'/', -1)}) {
        ASSERT_TRUE(all->childNamed(name)) << qPrintable(name);
        EXPECT_TRUE(all->childNamed(name)->isHidden) << qPrintable(name);
    }
    EXPECT_FALSE(all->childNamed("a.txt")->isHidden);
    // An entry made by path alone reads its folder's list too.
    EXPECT_TRUE(VKLFileEntry::make(path("root/secret.txt"), nullptr, false, false, true)->isHidden);
    EXPECT_FALSE(VKLFileEntry::make(path("root/a.txt"), nullptr, false, false, true)->isHidden);

    // A reload reads the list again.
    const auto shown = load(false);
    writeFile(path("root/.hidden"), "a.txt\n");
    shown->reload();
    const QStringList names = namesOf(shown->children());
    // Now secret.txt, snap and the raw name show, while a.txt and .hidden are left out.
    EXPECT_EQ(names.size(), 3);
    EXPECT_FALSE(names.contains("a.txt"));
    EXPECT_TRUE(names.contains("secret.txt"));
}

TEST_F(VKLHiddenItemsTest, AHiddenFileThatIsNoRegularFileIsIgnored)
{
    writeFile(path("root/a.txt"));
    // Opening a FIFO to read normally blocks until a writer comes, so reading this one as a list
    // could hang the load.
    ASSERT_EQ(::mkfifo(platform::encodeFileName(path("root/.hidden")).constData(), 0600), 0);
    EXPECT_EQ(namesOf(load(false)->children()), QStringList{"a.txt"});
}

} // namespace
