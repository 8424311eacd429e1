#include "Services/VKLTagFile.h"

#include "Support/TarnixTest.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileSystemWatcher>
#include <QSignalSpy>
#include <QTest>

using tarnix::test::TarnixTest;

using VKLTagFileTest = TarnixTest;

// Before the store's folder is made, only a folder further up can be watched; the other items
// coming and going there (a busy home folder) are no change of the file, and the folder on the
// way appearing is, after which the file itself is followed.
TEST_F(VKLTagFileTest, AFolderFurtherUpWakesTheOwnerOnlyForTheWayToTheFile)
{
    VKLTagFile file(path("config/Tarnix/tags.json"));
    int changes = 0;
    file.watch([&] { ++changes; });

    // A watch of our own on the same folder tells when the noise has reached the watchers.
    QFileSystemWatcher witness({root()});
    QSignalSpy seen(&witness, &QFileSystemWatcher::directoryChanged);
    for (int i = 0; i < 20; ++i)
        writeFile(path(QString("noise-%1.txt").arg(i)), "x");
    makeDir(path("elsewhere"));
    ASSERT_TRUE(seen.wait());
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(changes, 0) << "another item of the folder above woke the owner";

    makeDir(path("config"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return changes == 1; }));
    // Now only the new folder is watched: more noise above is still nothing.
    seen.clear();
    writeFile(path("noise-more.txt"), "x");
    ASSERT_TRUE(seen.wait());
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(changes, 1);

    makeDir(path("config/Tarnix"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return changes == 2; }));
    writeFile(path("config/Tarnix/tags.json"), "{}");
    ASSERT_TRUE(QTest::qWaitFor([&] { return changes >= 3; }));
    const int afterMade = changes;
    writeFile(path("config/Tarnix/tags.json"), "{\"a\": 1}");
    ASSERT_TRUE(QTest::qWaitFor([&] { return changes > afterMade; }));
}
