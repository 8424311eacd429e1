#include "SpaceView/VKLSpaceChangeObserver.h"

#include "Core/VKLFileChanges.h"
#include "Core/VKLSettingsChanges.h"
#include "Operations/OperationTestSupport.h"
#include "Operations/VKLFileOperationSignals.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/FolderWatcher.h"
#include "Platform/Files/OwnTemporaries.h"
#include "SlotRecordingContent.h"
#include "SpaceView/VKLSpaceContent.h"
#include "Support/TarnixTest.h"
#include "Support/WorkerGate.h"

#include <QFile>
#include <QScopeGuard>
#include <QTest>
#include <QUrl>
#include <atomic>

using tarnix::test::SlotRecordingContent;
using tarnix::test::SlotRecordingPane;

namespace {

// A shown folder followed through a real inotify watcher.
class VKLSpaceChangeObserverTest : public tarnix::test::TarnixTest {
protected:
    void SetUp() override
    {
        TarnixTest::SetUp();
        makeDir(path("r/d"));
        makeDir(path("outside"));
        writeFile(path("r/a"));
        writeFile(path("r/c"));
        writeFile(path("outside/z"));
        view.setDelegate(&pane);
        root = VKLFileEntry::make(path("r"), nullptr, false, false, true);
        root->sortChildren(VKLSpaceViewColumnId::name, true, false);
        view.setRoot(root, false);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !pane.statuses.empty(); }, 5000));
        ASSERT_TRUE(root->childNamed("d")->loadChildren(false));
        // The next pass of the cycle watches the folder just loaded.
        view.refreshIfNeeded();
        view.calls.clear();
    }

    QString names() const { return SlotRecordingContent::names(root->children()); }

    static int queueLimit()
    {
        QFile limitFile("/proc/sys/fs/inotify/max_queued_events");
        if (!limitFile.open(QIODevice::ReadOnly))
            return -1;
        return limitFile.readAll().trimmed().toInt();
    }

    // Follows the shown folder through a watcher that holds few reports while the main thread
    // is held up, leaving the rest in the kernel's queue: writing as many files as the answer
    // overflows it. 0 when the kernel's limit is unknown or too big to fill here.
    int holdWatcherForOverflow()
    {
        const int limit = queueLimit();
        if (limit <= 0 || limit > 100000)
            return 0;
        view.detach();
        heldWatcher = std::make_shared<platform::FolderWatcher>(nullptr, 64);
        VKLSpaceChangeObserver::shareWatcher(heldWatcher);
        view.attach();
        return limit;
    }

    bool waitForNames(const QString& expected)
    {
        return QTest::qWaitFor([&] { return names() == expected; }, 5000);
    }

    bool rename(const QString& from, const QString& to)
    {
        return QFile::rename(path(from), path(to));
    }

    // Shared only while someone holds it: kept for the whole case.
    std::shared_ptr<platform::FolderWatcher> heldWatcher;
    SlotRecordingPane pane;
    SlotRecordingContent view;
    VKLFileEntryPtr root;
};

TEST_F(VKLSpaceChangeObserverTest, ARenameInPlaceKeepsTheEntry)
{
    const VKLFileEntryPtr a = root->childNamed("a");
    ASSERT_TRUE(rename("r/a", "r/b"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return a->name == "b"; }, 5000));
    EXPECT_EQ(a->path(), path("r/b"));
    EXPECT_EQ(root->childNamed("b"), a);
    EXPECT_TRUE(view.calls.contains("refresh b"));
    EXPECT_TRUE(view.callsOf("insert").isEmpty());
}

// The drain cycle runs only while something waits: an idle program does not wake for it, not
// even once after a folder's load. A change on disk, a folder loaded meanwhile and a held-back
// reload each wake it.
TEST_F(VKLSpaceChangeObserverTest, TheDrainCycleRestsUntilSomethingWaits)
{
    const auto rests = [&] { return QTest::qWaitFor([&] { return !view.drainCycleRunning(); }); };
    ASSERT_TRUE(rests());
    writeFile(path("r/b"));
    EXPECT_TRUE(waitForNames("a,b,c,d"));
    EXPECT_TRUE(rests());

    makeDir(path("r/e"));
    ASSERT_TRUE(waitForNames("a,b,c,d,e"));
    ASSERT_TRUE(rests());
    const VKLFileEntryPtr e = root->childNamed("e");
    bool loaded = false;
    view.loadChildrenThen(e, [&](bool ok) { loaded = ok; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return loaded; }));
    writeFile(path("r/e/x"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return e->childNamed("x") != nullptr; }, 5000));
    EXPECT_TRUE(rests());

    view.setEditingFilename(true);
    view.reloadData();
    EXPECT_TRUE(view.drainCycleRunning());
    view.setEditingFilename(false);
    EXPECT_TRUE(rests());
    // A root loaded anew is followed from its load on, with no cycle woken by the load itself.
    const VKLFileEntryPtr other = VKLFileEntry::make(path("outside"), nullptr, false, false, true);
    other->sortChildren(VKLSpaceViewColumnId::name, true, false);
    pane.statuses.clear();
    view.setRoot(other, false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !pane.statuses.empty(); }, 5000));
    EXPECT_FALSE(view.drainCycleRunning());
    writeFile(path("outside/y"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return other->childNamed("y") != nullptr; }, 5000));
    EXPECT_TRUE(rests());
}

TEST_F(VKLSpaceChangeObserverTest, ARenameOverAnotherItemDropsThatItemsEntry)
{
    const VKLFileEntryPtr a = root->childNamed("a");
    ASSERT_TRUE(::rename(QFile::encodeName(path("r/a")).constData(),
                         QFile::encodeName(path("r/c")).constData()) == 0);
    ASSERT_TRUE(waitForNames("c,d"));
    EXPECT_EQ(root->childNamed("c"), a);
    EXPECT_TRUE(view.calls.contains("removeRow r:1"));
}

// As a copy ends: the written file is swapped in over the placeholder of its name and the
// placeholder, now under the written file's name, is removed. The row stays (with its
// selection); only its facts change.
TEST_F(VKLSpaceChangeObserverTest, AnExchangeKeepsTheEntryOfEachName)
{
    const VKLFileEntryPtr a = root->childNamed("a");
    writeFile(path("r/written"), "copied");
    ASSERT_TRUE(waitForNames("a,c,d,written"));
    platform::FileSystem::shared().exchangeItems(path("r/written"), path("r/a"));
    ASSERT_TRUE(QFile::remove(path("r/written")));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return names() == "a,c,d" && root->childNamed("a")->size == 6; }, 5000))
        << names().toStdString();
    EXPECT_EQ(root->childNamed("a"), a);
    EXPECT_EQ(a->name, "a");
}

// Under load the exchange's second half (the placeholder moving onto the part file's name) can
// come on its own, after the first was handled: the name keeps its entry and row all the same.
TEST_F(VKLSpaceChangeObserverTest, AnExchangeSeenInHalvesKeepsTheEntryOfTheName)
{
    const VKLFileEntryPtr a = root->childNamed("a");
    view.setSelectedItems({a});
    const QString part = path("r/" + platform::OwnTemporaries::newPartName());
    writeFile(part, "copied");
    platform::FileSystem::shared().exchangeItems(part, path("r/a"));
    Q_EMIT VKLFileChanges::shared().fileMoved(path("r/a"), part);
    ASSERT_TRUE(QFile::remove(part));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return names() == "a,c,d" && root->childNamed("a")->size == 6; }, 5000))
        << names().toStdString();
    EXPECT_EQ(root->childNamed("a"), a);
    EXPECT_TRUE(view.callsOf("removeRow").isEmpty()) << view.calls.join(' ').toStdString();
    EXPECT_EQ(view.selectedItems(), std::vector<VKLFileEntryPtr>{a});
}

TEST_F(VKLSpaceChangeObserverTest, MovesFollowBothWatchedFoldersAndHalvesOutside)
{
    ASSERT_TRUE(rename("r/a", "r/d/a"));
    ASSERT_TRUE(waitForNames("c,d"));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return root->childNamed("d")->childNamed("a") != nullptr; }, 5000));
    // Out of the watched folders: only the leaving half is seen.
    ASSERT_TRUE(rename("r/c", "outside/c"));
    ASSERT_TRUE(waitForNames("d"));
    // In from outside: only the arriving half.
    ASSERT_TRUE(rename("outside/z", "r/z"));
    ASSERT_TRUE(waitForNames("d,z"));
}

TEST_F(VKLSpaceChangeObserverTest, AFileWrittenUnderATemporaryNameShowsOnlyItsFinalName)
{
    writeFile(path("r/t.part"), "data");
    ASSERT_TRUE(rename("r/t.part", "r/t"));
    ASSERT_TRUE(waitForNames("a,c,d,t"));
    // The folder's changes are taken in the order they happened: once a later file shows, the
    // temporary name has had every chance to.
    writeFile(path("r/u"));
    ASSERT_TRUE(waitForNames("a,c,d,t,u"));
}

// A copy that replaces an item of the shown folder keeps the old item aside until the new one is
// complete: while the copy waits, the folder shows no row for the item set aside.
TEST_F(VKLSpaceChangeObserverTest, AnItemSetAsideByAReplacingCopyNeverShows)
{
    using tarnix::test::makeItem;
    writeFile(path("outside/a"), "new");
    const auto presenter = std::make_shared<tarnix::test::RecordingConflictPresenter>();
    tarnix::test::Gate gate;
    gate.hold(platform::FileSystem::Step::read, "/outside/a");
    const auto release = qScopeGuard([&] {
        gate.open();
        QTest::qWaitFor([] { return VKLFileOperationManager::shared().tasks()->empty(); }, 20000);
        platform::FileSystem::shared().setFaultHook({});
    });
    VKLFileOperationManager::shared().addTask(
        {makeItem(VKLFileOperation::copy, path("outside/a"), path("r/a"))}, VKLSoundEffect::silence,
        true, presenter);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !presenter->requests.empty(); }, 10000));
    ASSERT_TRUE(presenter->answerLast(VKLFileOperationConflictAction::replace));
    ASSERT_TRUE(gate.waitUntilReached());
    // The folder's changes are taken in the order they happened: once a later file shows, the
    // name the old item went to has had every chance to.
    writeFile(path("r/u"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return root->childNamed("u") != nullptr; }, 5000));
    const QStringList shown = names().split(u',');
    for (const QString& name : shown)
        EXPECT_TRUE(QStringList({"a", "c", "d", "u"}).contains(name)) << name.toStdString();

    gate.open();
    EXPECT_TRUE(waitForNames("a,c,d,u"));
    EXPECT_TRUE(
        QTest::qWaitFor([] { return VKLFileOperationManager::shared().tasks()->empty(); }, 20000));
    EXPECT_EQ(tarnix::test::contentsOf(path("r/a")), "new");
}

TEST_F(VKLSpaceChangeObserverTest, NotificationsUpdateEntriesUntilDetached)
{
    const VKLFileEntryPtr a = root->childNamed("a");
    a->tags = QStringList{"Red"};
    Q_EMIT VKLFileChanges::shared().fileTagsChanged(QUrl::fromLocalFile(path("r/a")), {});
    EXPECT_EQ(a->tags, QStringList()) << "the tags were removed";
    EXPECT_EQ(view.calls.back(), "refresh a");

    // No task writes to the item any more: the copy's source goes.
    a->setSourcePath(path("outside/a"));
    Q_EMIT VKLFileOperationSignals::shared().itemFinished(path("outside/a"), path("r/a"));
    EXPECT_FALSE(a->sourcePath());

    Q_EMIT VKLSettingsChanges::shared().calculateAllSizesChanged();
    EXPECT_EQ(view.calls.back(), "setting sizes");

    VKLFileChanges& changes = VKLFileChanges::shared();
    Q_EMIT changes.folderSizeCalculated(path("r/d"));
    EXPECT_TRUE(view.callsOf("status").isEmpty()) << "the bottom bar is hidden";
    view.setBottomStatusVisible(true);
    Q_EMIT changes.folderSizeCalculated(path("r/d"));
    EXPECT_EQ(view.callsOf("status").size(), 1);

    Q_EMIT changes.fileChanged(path("r/gone"));
    EXPECT_EQ(view.pendingNodeOperationCount(), 1);
    view.detach();
    Q_EMIT changes.fileChanged(path("r/gone2"));
    EXPECT_EQ(view.pendingNodeOperationCount(), 1);
}

TEST_F(VKLSpaceChangeObserverTest, ActivatingReadsTheFolderAgain)
{
    view.detach();
    writeFile(path("r/unseen"));
    view.activate();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.calls.contains("reload"); }, 5000));
    EXPECT_EQ(names(), "a,c,d,unseen");
}

// More changes than the kernel's queue holds, made while the main thread never turns: the tree
// ends as the folder is, each change followed, nothing read again.
TEST_F(VKLSpaceChangeObserverTest, ChangesFasterThanTheLoopTurnsAreAllFollowed)
{
    const int limit = queueLimit();
    if (limit <= 0 || limit > 100000)
        GTEST_SKIP() << "queue limit " << limit;
    const int count = limit / 2 + 100;
    QStringList expected;
    for (int i = 0; i < count; ++i) {
        const QString name = QStringLiteral("f%1").arg(i, 6, 10, QLatin1Char('0'));
        QFile file(path("r/d/") + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        if (i % 3 == 0)
            ASSERT_TRUE(QFile::remove(file.fileName()));
        else
            expected << name;
    }
    const VKLFileEntryPtr d = root->childNamed("d");
    const auto shown = [&] {
        QStringList names;
        for (const VKLFileEntryPtr& child : d->children())
            names << child->name;
        names.sort();
        return names;
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown() == expected; }, 20000))
        << shown().size() << " shown of " << expected.size();
    EXPECT_FALSE(view.calls.contains("reload"));
}

TEST_F(VKLSpaceChangeObserverTest, AnOverflowReadsEverythingAgain)
{
    const int count = holdWatcherForOverflow();
    if (count == 0)
        GTEST_SKIP() << "queue limit " << queueLimit();
    for (int i = 0; i < count; ++i) {
        QFile file(path("r/d/f") + QString::number(i));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const VKLFileEntryPtr d = root->childNamed("d");
    ASSERT_TRUE(QTest::qWaitFor([&] { return d->children().size() == size_t(count); }, 20000));
    EXPECT_TRUE(view.calls.contains("reload"));
}

// Another program makes a file and removes one while everything is read again after an
// overflow, once the reading has listed the shown folder: the changes show at once, and stay
// when the reading, older than they, is put in place.
TEST_F(VKLSpaceChangeObserverTest, ChangesMadeWhileEverythingIsReadAgainStay)
{
    const int limit = holdWatcherForOverflow();
    if (limit == 0)
        GTEST_SKIP() << "queue limit " << queueLimit();
    // The reading lists the shown folder, then the one loaded in it: held there.
    tarnix::test::WorkerGate gate;
    std::atomic<bool> armed{true};
    using platform::FileSystem;
    FileSystem::shared().setFaultHook(
        [&gate, &armed, inner = path("r/d")](FileSystem::Step step, const QString& folder) {
            if (step == FileSystem::Step::list && folder == inner && armed.exchange(false))
                gate.block();
            return 0;
        });
    const auto unhook = qScopeGuard([&gate] {
        gate.open();
        FileSystem::shared().setFaultHook({});
    });
    for (int i = 0; i < limit; ++i) {
        QFile file(path("r/d/f") + QString::number(i));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(gate.waitUntilReached()) << "the overflow was not followed by a reading";
    writeFile(path("r/late"));
    ASSERT_TRUE(QFile::remove(path("r/a")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return names() == "c,d,late"; }, 20000))
        << names().toStdString();
    gate.open();
    const VKLFileEntryPtr d = root->childNamed("d");
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.calls.contains("reload"); }, 20000));
    EXPECT_EQ(names(), "c,d,late");
    EXPECT_EQ(d->children().size(), size_t(limit));
}

} // namespace
