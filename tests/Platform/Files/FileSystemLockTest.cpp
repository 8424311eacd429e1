/*
 * Asks isImmutable about a locked file, an unlocked one and a missing one, then asks about the
 * first two again through askUnprivileged. Both files have mode 0, so the answers cannot depend on
 * permission to read them.
 */
#include "Platform/FileTestHelpers.h"
#include "Platform/Files/FileSystem.h"
#include "Support/TarnixTest.h"
#include "Support/Unprivileged.h"

#include <memory>
#include <sys/stat.h>

class FileSystemLockTest : public tarnix::test::TarnixTest {};

// The lock is read without opening the item, so it shows on a file nobody may read.
TEST_F(FileSystemLockTest, ALockedFileCountsAsLockedEvenWhenItCannotBeRead)
{
    const QString file = path("shared/secret");
    writeFile(file, "x");
    writeFile(path("shared/plain"), "x");
    // Mode 0711 lets other users pass through the folders to a path they know; without it the
    // unprivileged lookup would stop before reaching the file.
    for (const QString& folder : {root(), path("shared")})
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0711), 0);
    for (const QString& item : {file, path("shared/plain")})
        ASSERT_EQ(::chmod(QFile::encodeName(item).constData(), 0), 0);
    if (!tarnix::test::setImmutable(file, true))
        GTEST_SKIP() << "setting the immutable attribute needs root and a file system with it";
    // A shared_ptr runs its deleter even for a null pointer, so the attribute is cleared on every
    // way out of the test. An immutable file could not be deleted afterwards.
    const std::shared_ptr<void> unlock(nullptr,
                                       [&](void*) { tarnix::test::setImmutable(file, false); });

    const platform::FileSystem& fileSystem = platform::FileSystem::shared();
    EXPECT_TRUE(fileSystem.isImmutable(file));
    EXPECT_FALSE(fileSystem.isImmutable(path("shared/plain")));
    EXPECT_FALSE(fileSystem.isImmutable(path("shared/missing")));
    // As an ordinary user, who may not open the file.
    EXPECT_EQ(tarnix::test::askUnprivileged([&] { return fileSystem.isImmutable(file); }), true);
    EXPECT_EQ(tarnix::test::askUnprivileged(
                  [&] { return fileSystem.isImmutable(path("shared/plain")); }),
              false);
}
