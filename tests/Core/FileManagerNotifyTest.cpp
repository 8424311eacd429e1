/*
 * Runs file changes through the functions that also announce them, and compares both the files on
 * disk and the announcements that VKLFileChanges sends out. The fixture collects the announcements
 * as strings in their order of arrival. They reach it through the main thread's queue, so a test
 * makes its changes, drains that queue and then looks at the list. Fault hooks on the shared
 * FileSystem make chosen steps fail with an errno value, which forces the fallback routes of a
 * replacement without a second device.
 */
#include "Core/FileManagerNotify.h"

#include "Core/VKLFileChanges.h"
#include "Platform/FileTestHelpers.h"
#include "Platform/Files/FileError.h"
#include "Platform/Files/FileName.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/Trash.h"
#include "Platform/Runtime/MainThread.h"
#include "Platform/Runtime/SerialQueue.h"
#include "Support/TarnixTest.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QThread>
#include <cerrno>
#include <functional>

using platform::FileError;
using platform::FileErrorCode;
using platform::FileSystem;
using namespace tarnix::test;

namespace {

// Reduces a failing change to its error code, so that the tests compare the kind of failure and
// not its wording.
FileErrorCode codeOf(const std::function<void()>& change)
{
    return errorOf(change).code();
}

// Records the change announcements as "changed <path>" and "moved <source> -> <target>".
class FileManagerNotifyTest : public tarnix::test::TarnixTest {
protected:
    void SetUp() override
    {
        TarnixTest::SetUp();
        const VKLFileChanges* changes = &VKLFileChanges::shared();
        // m_context is the receiver that ends these connections: it is destroyed with the fixture,
        // so a later announcement cannot call a lambda whose `this` is gone.
        QObject::connect(changes, &VKLFileChanges::fileChanged, &m_context,
                         [this](const QString& path) {
                             // And-ed, so a single delivery on another thread leaves the flag
                             // false for the rest of the test.
                             onMainThread &= QThread::currentThread() == qApp->thread();
                             posts << "changed " + path;
                         });
        QObject::connect(changes, &VKLFileChanges::fileMoved, &m_context,
                         [this](const QString& source, const QString& target) {
                             onMainThread &= QThread::currentThread() == qApp->thread();
                             posts << "moved " + source + " -> " + target;
                         });
    }

    FileSystem& fs() { return FileSystem::shared(); }

    // Everything queued on the main thread so far has run once this returns.
    void drainMainQueue()
    {
        // The flag is queued behind the announcements already waiting, and qWaitFor runs the event
        // loop until it is set. The ASSERT returns from this helper alone; the calling test
        // carries on with the failure recorded.
        bool reached = false;
        platform::runOnMainThread([&] { reached = true; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return reached; }, 5000));
    }

    QStringList posts;
    bool onMainThread = true;

private:
    QObject m_context;
};

TEST_F(FileManagerNotifyTest, EachChangeIsAnnouncedOnTheMainThreadAfterTheCallReturned)
{
    writeFile(path("a/file"), "data");
    writeFile(path("taken"), "taken");
    QString trashed;
    bool createdNew = false;
    bool createdTaken = true;
    {
        platform::SerialQueue queue("tarnix.file-operation");
        // sync holds the main thread until the whole block has run on the queue. No event loop
        // turns meanwhile, so the announcements pile up and the list is still empty right after
        // it.
        queue.sync([&] {
            copyItemAndNotify(fs(), path("a/file"), path("copy"));
            moveItemAndNotify(fs(), path("copy"), path("moved"));
            createDirectoryAndNotify(fs(), path("new/folder"), true, std::nullopt);
            createdNew = createFileAndNotify(fs(), path("new/file"), QByteArray("x"), std::nullopt);
            // The name is taken: the call answers false and leaves the content alone, yet a
            // "changed" announcement for the path is expected all the same.
            createdTaken = createFileAndNotify(fs(), path("taken"), std::nullopt, std::nullopt);
            trashed = trashItemAndNotify(fs(), path("moved"));
            removeItemAndNotify(fs(), path("new/folder"));
        });
    }
    EXPECT_TRUE(posts.isEmpty()) << "announced before the main thread ran";
    drainMainQueue();

    EXPECT_TRUE(createdNew);
    EXPECT_FALSE(createdTaken);
    EXPECT_EQ(contentsOf(path("taken")), "taken");
    EXPECT_EQ(contentsOf(trashed), "data");
    EXPECT_TRUE(onMainThread);
    const QString r = root();
    // One entry per call, in call order. Trashing "moved" is announced under the path the item
    // left, not under its new place in the trash.
    EXPECT_EQ(posts,
              (QStringList{"changed " + r + "/copy", "moved " + r + "/copy -> " + r + "/moved",
                           "changed " + r + "/new/folder", "changed " + r + "/new/file",
                           "changed " + r + "/taken", "changed " + r + "/moved",
                           "changed " + r + "/new/folder"}));
}

TEST_F(FileManagerNotifyTest, AFailedChangeAnnouncesNothing)
{
    writeFile(path("a"), "a");
    writeFile(path("b"), "b");
    EXPECT_EQ(codeOf([&] { moveItemAndNotify(fs(), path("a"), path("b")); }),
              FileErrorCode::alreadyExists);
    EXPECT_EQ(codeOf([&] { copyItemAndNotify(fs(), path("a"), path("b")); }),
              FileErrorCode::alreadyExists);
    EXPECT_EQ(codeOf([&] { removeItemAndNotify(fs(), path("none")); }), FileErrorCode::noSuchItem);
    EXPECT_EQ(codeOf([&] { trashItemAndNotify(fs(), path("none")); }), FileErrorCode::noSuchItem);
    EXPECT_EQ(codeOf([&] { createDirectoryAndNotify(fs(), path("a"), false, std::nullopt); }),
              FileErrorCode::alreadyExists);
    // Announcements arrive late, so without draining first an empty list would prove nothing.
    drainMainQueue();
    EXPECT_TRUE(posts.isEmpty()) << qPrintable(posts.join('\n'));
    EXPECT_EQ(contentsOf(path("b")), "b");
}

TEST_F(FileManagerNotifyTest, ReplacingPutsTheNewItemInPlaceByEveryRoute)
{
    const struct {
        const char* name;
        bool itemExists;
        int exchangeFault; // the file system cannot swap: the temporary-name route
        int moveFault;     // a move across devices: copied and the source removed
    } routes[] = {
        {"swap", true, 0, 0},
        {"free place", false, 0, 0},
        {"free place on another device", false, 0, EXDEV},
        {"temporary name", true, EOPNOTSUPP, 0},
        {"temporary name, new item on another device", true, EOPNOTSUPP, EXDEV},
    };
    for (const auto& route : routes) {
        SCOPED_TRACE(route.name);
        const QString folder = path(route.name);
        if (route.itemExists)
            writeFile(folder + "/item/old", "old");
        writeFile(folder + "/incoming/new", "new");
        // The hook's answer is the errno a step fails with, and 0 lets it go ahead. Only the move
        // of "incoming" gets the move fault, so on the temporary-name routes moves of the old item
        // still work.
        fs().setFaultHook([&](FileSystem::Step step, const QString& p) {
            if (step == FileSystem::Step::exchange)
                return route.exchangeFault;
            return step == FileSystem::Step::move && p.endsWith("/incoming") ? route.moveFault : 0;
        });
        posts.clear();
        replaceItemSafely(fs(), folder + "/item", folder + "/incoming");
        drainMainQueue();
        EXPECT_EQ(contentsOf(folder + "/item/new"), "new");
        // A single name left in the folder shows that neither a temporary item nor the source
        // stayed behind, also where the move had to become a copy and a removal.
        EXPECT_EQ(namesIn(folder), QStringList{"item"});
        EXPECT_EQ(namesIn(folder + "/item"), QStringList{"new"});
        // Whichever route was taken, listeners hear of one move; the steps in between are not
        // announced.
        EXPECT_EQ(posts, QStringList{"moved " + folder + "/incoming -> " + folder + "/item"});
    }
}

TEST_F(FileManagerNotifyTest, AReplacementThatCannotPutTheNewItemInPlaceRestoresTheOldOne)
{
    writeFile(path("item"), "old");
    writeFile(path("new"), "new");
    // Occupies a temporary name beforehand. The replacement has to work around it, and the checks
    // below expect its content unchanged after the failed run and after the successful one.
    writeFile(path("item.tarnix-temp"), "left over from an earlier run");
    fs().setFaultHook([&](FileSystem::Step step, const QString& p) {
        if (step == FileSystem::Step::exchange)
            return EOPNOTSUPP;
        // Swapping is refused above, so the temporary-name route is taken, and there just the move
        // of "new" fails. Other moves pass, which lets the old item be brought back.
        return step == FileSystem::Step::move && p == path("new") ? EACCES : 0;
    });
    EXPECT_EQ(codeOf([&] { replaceItemSafely(fs(), path("item"), path("new")); }),
              FileErrorCode::permissionDenied);
    drainMainQueue();
    EXPECT_TRUE(posts.isEmpty()) << qPrintable(posts.join('\n'));
    EXPECT_EQ(contentsOf(path("item")), "old");
    EXPECT_EQ(contentsOf(path("new")), "new");
    EXPECT_EQ(contentsOf(path("item.tarnix-temp")), "left over from an earlier run");
    // "home" and "runtime" belong to the test's root folder and are not made here. The exact list
    // shows that no second temporary name is left.
    EXPECT_EQ(namesIn(root()), (QStringList{"home", "item", "item.tarnix-temp", "new", "runtime"}));

    // The copying form keeps the new item where it was.
    fs().setFaultHook({});
    replaceViaTemporaryName(fs(), path("item"), path("new"), false);
    EXPECT_EQ(contentsOf(path("item")), "new");
    EXPECT_EQ(contentsOf(path("new")), "new");
    EXPECT_EQ(contentsOf(path("item.tarnix-temp")), "left over from an earlier run");
}

TEST_F(FileManagerNotifyTest, MovingOutOfAndBackIntoTheTrashKeepsItsRecords)
{
    writeFile(path("doc.txt"), "doc");
    const QString trashed = trashItemAndNotify(fs(), path("doc.txt"));
    // Taken while the item is still in the trash; the same path is used below to see the record
    // go, return and go again.
    const QString info = *platform::Trash(fs()).infoPathFor(trashed);
    ASSERT_TRUE(QFile::exists(info));

    moveItemAndNotify(fs(), trashed, path("doc.txt")); // undo
    EXPECT_EQ(contentsOf(path("doc.txt")), "doc");
    EXPECT_FALSE(QFile::exists(info));

    moveItemAndNotify(fs(), path("doc.txt"), trashed); // redo
    EXPECT_EQ(contentsOf(trashed), "doc");
    // Moving back to the same trash path has to write the record anew, with the place the item
    // came from, or a later restore would not know where to put it.
    EXPECT_TRUE(contentsOf(info).contains("Path=" + platform::encodeFileName(path("doc.txt"))));

    removeItemAndNotify(fs(), trashed);
    EXPECT_FALSE(QFile::exists(info));
}

} // namespace
