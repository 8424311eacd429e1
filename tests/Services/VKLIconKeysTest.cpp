/*
 * Checks the text keys that let items share an icon or thumbnail, and the decision whether to ask
 * for a thumbnail at all. An icon key is built from an extension or a type plus a size, either
 * from a path and its descriptor or from the facts held by a file entry, and both ways must give
 * the same answer. No key means the item cannot share an icon. The thumbnail decision reads two
 * settings from VKLConf, so the last test sets both before each question.
 */
#include "Services/VKLIconKeys.h"

#include "Core/VKLConf.h"
#include "Model/VKLFileEntry.h"
#include "Platform/Files/FileName.h"
#include "Support/TarnixTest.h"

#include <QFile>
#include <unistd.h>

using tarnix::test::TarnixTest;

class VKLIconKeysTest : public TarnixTest {};

TEST_F(VKLIconKeysTest, KeysTruncateTimesAndSizes)
{
    EXPECT_EQ(thumbKey("/a/b.png", 12345, QSizeF(64, 64)), "/a/b.png#12345#64x64");
    // Fractions are cut off, not rounded: 31.9 x 16.2 gives 31x16, so sizes that differ only after
    // the point share one key.
    EXPECT_EQ(thumbKey("/a/b.png", 0, QSizeF(31.9, 16.2)), "/a/b.png#0#31x16");
    EXPECT_EQ(iconKey("jpg", QSizeF(16, 16)), "jpg@16x16");
}

TEST_F(VKLIconKeysTest, TheDescriptorTakesTheExtensionOfTheWholePath)
{
    writeFile(path("photo.JPG"), QByteArray::fromHex("ffd8ffe000104a464946"));
    makeDir(path("Documents"));
    const auto photo = iconDescriptorForPath(path("photo.JPG"));
    EXPECT_EQ(photo.value("ext"), "jpg");
    EXPECT_EQ(photo.value("uti"), "image/jpeg");
    const auto folder = iconDescriptorForPath(path("Documents"));
    EXPECT_EQ(folder.value("uti"), "inode/directory");
    EXPECT_FALSE(folder.contains("ext"));
    // The extension is whatever follows the last dot of the whole path, in lower case. README has
    // no dot, so the one in dir.old is taken and the slash ends up in the result.
    EXPECT_EQ(iconDescriptorForPath("/Users/a/dir.old/README").value("ext"), "old/readme");
    EXPECT_EQ(iconDescriptorForPath("/Users/a/.zshrc").value("ext"), "zshrc");
}

TEST_F(VKLIconKeysTest, ItemsThatNeedTheirOwnIconHaveNoKey)
{
    writeFile(path("a.pdf"));
    // The link target is relative, so it resolves to the a.pdf in the link's own folder.
    ASSERT_EQ(::symlink("a.pdf", platform::encodeFileName(path("link.pdf")).constData()), 0);
    const QSizeF size(16, 16);
    // With both an extension and a type given, the extension makes the key; the type is used only
    // when there is no extension, as for README.
    EXPECT_EQ(iconKeyForRequest(path("a.pdf"), "pdf", "application/pdf", size), "pdf@16x16");
    EXPECT_EQ(iconKeyForRequest(path("README"), std::nullopt, "text/plain", size),
              "text/plain@16x16");
    // A folder, an app bundle and a symlink get no key even where an extension is known.
    EXPECT_FALSE(iconKeyForRequest(path("Docs"), std::nullopt, "inode/directory", size));
    EXPECT_FALSE(iconKeyForRequest(path("Tool.app"), "app", std::nullopt, size));
    EXPECT_FALSE(iconKeyForRequest(path("x"), std::nullopt, std::nullopt, size));
    // An empty extension counts as none, and with no type to fall back on there is no key.
    EXPECT_FALSE(iconKeyForRequest(path("x."), "", std::nullopt, size));
    EXPECT_FALSE(iconKeyForRequest(path("link.pdf"), "pdf", "inode/symlink", size));
}

TEST_F(VKLIconKeysTest, AnEntrysKeyComesFromWhatItKnowsWithoutReadingTheFile)
{
    writeFile(path("a.pdf"));
    writeFile(path("xyzzy"));
    makeDir(path("Docs"));
    ASSERT_EQ(::symlink("a.pdf", platform::encodeFileName(path("link.pdf")).constData()), 0);
    const QSizeF size(16, 16);
    const auto keyOf = [&](const QString& name) {
        const auto entry = VKLFileEntry::make(path(name), nullptr, false, false, true);
        entry->prepareExtra();
        return iconKeyForFacts(VKLIconFacts::of(*entry), size);
    };
    EXPECT_EQ(keyOf("a.pdf"), "pdf@16x16");
    EXPECT_FALSE(keyOf("Docs"));
    EXPECT_FALSE(keyOf("link.pdf"));
    // A name that names no type gets an icon of its own, read later on the icon queue.
    EXPECT_FALSE(keyOf("xyzzy"));

    // The facts are the entry's: the file going away changes nothing here.
    const auto entry = VKLFileEntry::make(path("a.pdf"), nullptr, false, false, true);
    // The entry must be made before the file is removed, since the key has to come from what the
    // entry already holds.
    ASSERT_TRUE(QFile::remove(path("a.pdf")));
    EXPECT_EQ(iconKeyForFacts(VKLIconFacts::of(*entry), size), "pdf@16x16");
    // Only the lock differs from the facts that just gave pdf@16x16, so the lock alone takes the
    // key away.
    VKLIconFacts locked = VKLIconFacts::of(*entry);
    locked.isLocked = true;
    EXPECT_FALSE(iconKeyForFacts(locked, size));
}

TEST_F(VKLIconKeysTest, TheThumbnailGateGoesByWidthAndMedia)
{
    struct Case {
        double minSize;
        bool mediaAlways;
        const char* path;
        double width;
        bool wanted;
    };
    // The minimum is inclusive: at 32, a text file of width 32 qualifies and one of width 16 does
    // not. Media files pass below the minimum when mediaAlways is set, and so does README, which
    // has no extension. A minimum of 0 turns thumbnails off even at 512, while -1 lets width 1
    // through.
    const Case cases[] = {
        {32, true, "/a/notes.txt", 16, false}, {32, true, "/a/photo.jpg", 16, true},
        {32, true, "/a/clip.mov", 16, true},   {32, false, "/a/photo.jpg", 16, false},
        {32, true, "/a/README", 16, true},     {32, true, "/a/notes.txt", 32, true},
        {32, true, "/a/notes.txt", 64, true},  {0, true, "/a/notes.txt", 512, false},
        {-1, false, "/a/notes.txt", 1, true},  {32, true, "/a/.photo.jpg.icloud", 16, true},
    };
    for (const Case& c : cases) {
        // Both settings are shared state, so each row sets both and does not depend on the row
        // before it.
        VKLConf::showIconThumbMinSize().set(c.minSize);
        VKLConf::showIconThumbMediaAlways().set(c.mediaAlways);
        EXPECT_EQ(wantsThumbnail(c.path, c.width), c.wanted)
            << c.path << " at " << c.width << " min " << c.minSize;
    }
}
