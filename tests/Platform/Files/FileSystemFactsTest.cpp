/*
 * Asks the shared FileSystem about items without changing them: the attributes of an item itself,
 * those of whatever a link leads to, and the two existence checks built on the same distinction.
 * The first test compares the answers for a good link, a dangling link and a missing name. The
 * second gives every one of these calls a path holding a NUL character.
 */
#include "Platform/Files/FileSystem.h"
#include "Support/TarnixTest.h"

#include <QFile>

using platform::FileSystem;
using platform::ItemType;

namespace {

class FileSystemFactsTest : public tarnix::test::TarnixTest {};

TEST_F(FileSystemFactsTest, LinksAreFollowedOnlyWhenAsked)
{
    writeFile(path("target"), "12345");
    ASSERT_TRUE(QFile::link(path("target"), path("link")));
    ASSERT_TRUE(QFile::link(path("nowhere"), path("dangling")));
    const FileSystem& files = FileSystem::shared();

    const auto followed = files.attributesFollowingLinks(path("link"));
    ASSERT_TRUE(followed);
    EXPECT_EQ(followed->type, ItemType::regular);
    EXPECT_EQ(followed->size, 5u);
    const auto itself = files.attributesOfItem(path("link"));
    ASSERT_TRUE(itself);
    EXPECT_EQ(itself->type, ItemType::symlink);
    // Two different inodes show that two separate items were described, not one item under two
    // types.
    EXPECT_NE(itself->inode, followed->inode);

    EXPECT_FALSE(files.attributesFollowingLinks(path("dangling")));
    EXPECT_FALSE(files.fileExists(path("dangling")));
    ASSERT_TRUE(files.attributesOfItem(path("dangling")));
    EXPECT_TRUE(files.itemExists(path("dangling")));

    EXPECT_FALSE(files.attributesOfItem(path("missing")));
    EXPECT_FALSE(files.itemExists(path("missing")));
}

TEST_F(FileSystemFactsTest, APathWithAnEmbeddedNulDescribesNothing)
{
    // The system would describe the shorter path before the NUL.
    makeDir(path("dir"));
    // The part before the NUL names the folder just made, so a lookup that stopped there would
    // succeed and fail the checks below.
    const QString cut = path("dir") + QChar(0) + QStringLiteral("ignored");
    const FileSystem& files = FileSystem::shared();
    EXPECT_FALSE(files.attributesOfItem(cut));
    EXPECT_FALSE(files.attributesFollowingLinks(cut));
    EXPECT_FALSE(files.itemExists(cut));
    EXPECT_FALSE(files.fileExists(cut));
}

} // namespace
