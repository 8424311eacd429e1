#include "SpaceView/VKLNodeTreeReader.h"

#include "Platform/Files/OwnTemporaries.h"
#include "Support/TarnixTest.h"

namespace tarnix::test {
namespace {

class VKLNodeTreeReaderTest : public TarnixTest {};

// A change notice about our own part file (a copy writing) never puts it into a pane, even with
// hidden files shown; a file beside it is read as usual.
TEST_F(VKLNodeTreeReaderTest, OurOwnPartFilesAreReadAsAbsent)
{
    const QString part = path("f/") + platform::OwnTemporaries::newPartName();
    writeFile(part, "half");
    writeFile(path("f/.hidden-note"), "mine");
    const auto items =
        VKLNodeTreeReader::readPaths({part, path("f/.hidden-note")}, true, VKLSortOptions{});
    ASSERT_EQ(items.size(), 2u);
    EXPECT_FALSE(items[0].created);
    EXPECT_FALSE(items[0].attributes.exists);
    EXPECT_TRUE(items[1].created);
}

// Files arriving in several folders at once are read in one batch: each is hidden by its own
// folder's ".hidden" list, read as it is at the time of the batch.
TEST_F(VKLNodeTreeReaderTest, EachArrivingFileFollowsItsOwnFoldersHiddenList)
{
    QStringList paths;
    for (const char* folder : {"a", "b"}) {
        for (int i = 0; i < 300; ++i)
            paths.append(path(QStringLiteral("%1/item-%2").arg(folder).arg(i)));
    }
    for (const QString& file : paths)
        writeFile(file);
    writeFile(path("a/.hidden"), "item-7\nitem-299\n");
    writeFile(path("b/.hidden"), "item-8\n");
    auto hiddenNames = [&] {
        QStringList hidden;
        for (const VKLNodeReadItem& item : VKLNodeTreeReader::readPaths(paths, true, {})) {
            EXPECT_TRUE(item.created) << qPrintable(item.path);
            if (item.created && item.created->isHidden)
                hidden.append(item.path.section(u'/', -2));
        }
        return hidden;
    };
    EXPECT_EQ(hiddenNames(), (QStringList{"a/item-7", "a/item-299", "b/item-8"}));
    writeFile(path("a/.hidden"), "item-1\n");
    EXPECT_EQ(hiddenNames(), (QStringList{"a/item-1", "b/item-8"}));
}

} // namespace
} // namespace tarnix::test
