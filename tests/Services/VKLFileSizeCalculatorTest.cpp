/*
 * Runs the folder size calculator on real folder trees and checks what reaches the target's text,
 * the entry's size, the announcements and the cache. A request enters through showSize(), a worker
 * walks the folder, and the result is awaited in the event loop. The fault hook is asked about a
 * folder before it is opened: it can block the worker there, as FolderGate does, or return an
 * error number. Tests which expect that nothing arrives call settle() first, since otherwise they
 * would pass merely by looking too early.
 */
#include "Services/VKLFileSizeCalculator.h"

#include "Core/VKLByteFormatter.h"
#include "Core/VKLConf.h"
#include "Core/VKLFileChanges.h"
#include "Model/VKLBusyCheckSources.h"
#include "Operations/OperationTestSupport.h"
#include "Platform/Files/FileName.h"
#include "Services/SizeTestSupport.h"
#include "Support/TarnixTest.h"
#include "Support/Unprivileged.h"
#include "Support/WorkerGate.h"

#include <QFile>
#include <QTest>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

using namespace tarnix::test;

namespace {

// Holds the size worker when it is about to open a chosen folder, until released.
class FolderGate {
public:
    // The path must match exactly; other folders get 0 at once and are walked normally. The hook
    // captures this gate, so it has to be removed before the gate is destroyed, and installing it
    // replaces any hook set before.
    void hold(const QString& folder)
    {
        VKLFileSizeCalculator::shared().setFaultHook([this, folder](const QString& path) {
            if (path == folder)
                m_gate.block();
            return 0;
        });
    }
    bool waitUntilReached() const { return m_gate.waitUntilReached(); }
    void open() { m_gate.open(); }

private:
    tarnix::test::WorkerGate m_gate;
};

} // namespace

class VKLFileSizeCalculatorTest : public OperationTest {
protected:
    void SetUp() override
    {
        OperationTest::SetUp();
        VKLConf::calculateAllSizes().set(true);
        // Using m_context as the receiver ends the connection together with the fixture, so the
        // shared sender cannot call into a test that is gone.
        QObject::connect(&VKLFileChanges::shared(), &VKLFileChanges::folderSizeCalculated,
                         &m_context, [this](const QString& path) { announced << path; });
    }
    void TearDown() override
    {
        // The gate opens first: a test that stopped early may have left the worker blocked in it,
        // and the hook and the base fixture should go only once the worker can move again.
        folderGate.open();
        VKLFileSizeCalculator::shared().setFaultHook({});
        OperationTest::TearDown();
    }

    VKLFileEntryPtr entryAt(const QString& path)
    {
        auto entry = VKLFileEntry::make(path, nullptr, false, true, true);
        entry->prepareExtra();
        return entry;
    }
    void writeBytes(const QString& relative, int count)
    {
        writeFile(path(relative), QByteArray(count, 'x'));
    }
    // Shows the folder in a fresh target and waits for its size to arrive.
    std::shared_ptr<FakeSizeTarget> measured(const VKLFileEntryPtr& entry)
    {
        // The placeholder doubles as the sign that no size has come, so the wait ends at the first
        // other text. After ten seconds without one the expectation fails, but the target is still
        // returned to the caller.
        auto target = std::make_shared<FakeSizeTarget>();
        showSize(target, entry, "--");
        EXPECT_TRUE(QTest::qWaitFor([&] { return target->text() != "--"; }, 10000));
        return target;
    }
    // Waits until the worker has ended the requests made so far.
    bool settle()
    {
        // The worker takes requests in turn, so once this new three-byte folder has its size, the
        // earlier ones are finished or dropped. The call also adds the folder "settle" to the
        // announced paths, which callers comparing that list must allow for.
        writeBytes("settle/file", 3);
        const auto settle = entryAt(path("settle"));
        return measured(settle)->text() == "3 B";
    }

    // Paths in the order their sizes were announced, across all targets of the test.
    QStringList announced;
    FolderGate folderGate;

private:
    QObject m_context;
};

TEST_F(VKLFileSizeCalculatorTest, FilesAndLinksShowTheirOwnSizeFoldersWaitForTheSetting)
{
    writeBytes("dir/a", 1500);
    writeBytes("file", 2345);
    // The target is relative, so it resolves against the folder holding the link.
    ASSERT_EQ(::symlink("dir", platform::encodeFileName(path("link to dir")).constData()), 0);
    VKLConf::calculateAllSizes().set(false);

    const auto file = entryAt(path("file"));
    const auto link = entryAt(path("link to dir"));
    const auto folder = entryAt(path("dir"));
    auto target = std::make_shared<FakeSizeTarget>();
    showSize(target, file, "--");
    EXPECT_EQ(target->text(), "2 KB");
    showSize(target, link, "--");
    EXPECT_EQ(target->text(), fileSizeText(link->size)) << "a link shows its own size";
    // With the setting off the folder stays at the placeholder. The empty queue and the missing
    // key show that no request was made, rather than one that is still on its way.
    showSize(target, folder, "--");
    EXPECT_EQ(target->text(), "--");
    EXPECT_EQ(VKLFileSizeCalculator::shared().pendingCount(), 0);
    EXPECT_FALSE(target->sizeKey());
}

TEST_F(VKLFileSizeCalculatorTest, AFolderSumsItsRegularFilesAndFollowsNoLinks)
{
    // The regular files add up to 1000 + 24 + 2000 + 500 = 3524 bytes, the hidden one included.
    // Following either link would add the 50000 bytes of outside/big and be plain to see in the
    // sum.
    writeBytes("dir/a", 1000);
    writeBytes("dir/.hidden", 24);
    writeBytes("dir/sub/deeper/b", 2000);
    writeBytes("outside/big", 50000);
    ASSERT_EQ(::symlink(platform::encodeFileName(path("outside")).constData(),
                        platform::encodeFileName(path("dir/sub/to outside")).constData()),
              0);
    ASSERT_EQ(::symlink("../outside/big", platform::encodeFileName(path("dir/to big")).constData()),
              0);
    // The byte 0xE9 followed by nothing is not valid UTF-8, so this name survives only through the
    // platform's own encoding functions. The folder and its file are therefore made with system
    // calls.
    const QString odd = path("dir/") + platform::decodeFileName(QByteArray("caf\xe9"));
    ASSERT_EQ(::mkdir(platform::encodeFileName(odd).constData(), 0755), 0);
    const int fd =
        ::open(platform::encodeFileName(odd + "/c").constData(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    // Gives the file a length of 500 without writing any content, and this length is what enters
    // the sum.
    ASSERT_EQ(::ftruncate(fd, 500), 0);
    ::close(fd);

    const auto folder = entryAt(path("dir"));
    const auto target = measured(folder);
    EXPECT_EQ(target->text(), fileSizeText(3524));
    EXPECT_EQ(folder->size, 3524u);
    EXPECT_EQ(announced, QStringList{path("dir")});
    // Qt's own removal cannot name such a file.
    ::unlink(platform::encodeFileName(odd + "/c").constData());
    ::rmdir(platform::encodeFileName(odd).constData());
}

TEST_F(VKLFileSizeCalculatorTest, AnEntryLinkingToAFolderIsMeasuredThroughItsPath)
{
    writeBytes("dir/a", 700);
    ASSERT_EQ(::symlink("dir", platform::encodeFileName(path("alias")).constData()), 0);
    const auto alias = entryAt(path("alias"));
    ASSERT_TRUE(alias->link() && alias->link()->isFolder());
    // An entry flagged as a link shows its own size; one resolved to a folder is measured.
    if (alias->isLink()) {
        auto target = std::make_shared<FakeSizeTarget>();
        showSize(target, alias, "--");
        EXPECT_EQ(target->text(), fileSizeText(alias->size));
    } else {
        EXPECT_EQ(measured(alias)->text(), "700 B");
    }
}

TEST_F(VKLFileSizeCalculatorTest, AnUnreadableSubFolderLeavesThePlaceholder)
{
    writeBytes("dir/a", 10);
    makeDir(path("dir/locked"));
    // The folder is readable in truth; returning EACCES for it makes the walk meet an error at
    // exactly this place, whichever user runs the test.
    VKLFileSizeCalculator::shared().setFaultHook(
        [locked = path("dir/locked")](const QString& folder) {
            return folder == locked ? EACCES : 0;
        });
    const auto folder = entryAt(path("dir"));
    // A marker value: a partial sum, such as the 10 bytes of dir/a, would overwrite it.
    folder->size = 77;
    auto target = std::make_shared<FakeSizeTarget>();
    showSize(target, folder, "--");
    // A failed walk sends nothing that could be waited for, so a later request has to show that it
    // is over.
    ASSERT_TRUE(settle());
    // The full history of texts is compared, not just the last one, so a size shown for a moment
    // would be noticed too.
    EXPECT_EQ(target->texts, QStringList{"--"});
    EXPECT_EQ(folder->size, 77u);
    EXPECT_EQ(announced, QStringList{path("settle")});
}

TEST_F(VKLFileSizeCalculatorTest, APermissionDeniedFolderLeavesThePlaceholder)
{
    // Root reads every folder, so the test runs as an ordinary user.
    if (tarnix::test::rerunUnprivileged())
        return;
    writeBytes("dir/locked/a", 10);
    // An empty permission set takes away reading and searching, so opening the folder fails in the
    // system itself and not through the hook.
    ASSERT_TRUE(QFile::setPermissions(path("dir/locked"), {}));
    auto target = std::make_shared<FakeSizeTarget>();
    showSize(target, entryAt(path("dir")), "--");
    ASSERT_TRUE(settle());
    // Access is given back so that the folder can be emptied and removed after the test.
    QFile::setPermissions(path("dir/locked"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(target->texts, QStringList{"--"});
}

TEST_F(VKLFileSizeCalculatorTest, LargeFoldersAndSubFoldersAreCachedPastTheirThresholds)
{
    // The two limits differ by one. The measured folder is cached with 1001 direct children but
    // not with 1000, while a sub-folder is cached with 1000 files but not with 999. Only direct
    // children count for the measured folder: "sub-thousand" has two of them and stays uncached
    // despite the thousand files below.
    struct Case {
        const char* name;
        int directChildren;
        int itemsInSub; // one sub-folder holding that many files, counted among the children
        bool folderCached;
        bool subCached;
    };
    const Case cases[] = {
        {"thousand", 1000, 0, false, false},
        {"thousand-one", 1001, 0, true, false},
        {"sub-thousand", 2, 1000, false, true},
        {"sub-below", 2, 999, false, false},
    };
    for (const Case& c : cases) {
        const QString folder = path(c.name);
        makeDir(folder);
        // The sub-folder is itself one of the direct children, so one file fewer is made: 2
        // children are 1 file and "sub".
        const int files = c.itemsInSub ? c.directChildren - 1 : c.directChildren;
        for (int i = 0; i < files; ++i)
            QFile(QStringLiteral("%1/f%2").arg(folder).arg(i)).open(QIODevice::WriteOnly);
        if (c.itemsInSub) {
            makeDir(folder + "/sub");
            for (int i = 0; i < c.itemsInSub; ++i)
                QFile(QStringLiteral("%1/sub/f%2").arg(folder).arg(i)).open(QIODevice::WriteOnly);
        }
        // The target is not needed here. The call is made for its wait, so that the walk has ended
        // before the cache is looked at.
        measured(entryAt(folder));
        auto& calculator = VKLFileSizeCalculator::shared();
        EXPECT_EQ(calculator.cachedSize(folderSizeKey(folder)).has_value(), c.folderCached)
            << c.name;
        EXPECT_EQ(calculator.cachedSize(folderSizeKey(folder + "/sub")).has_value(), c.subCached)
            << c.name;
    }
}

TEST_F(VKLFileSizeCalculatorTest, CachedSizesAreShownAtOnceAndReusedInsideLaterWalks)
{
    makeDir(path("dir/sub"));
    makeDir(path("cached"));
    auto& calculator = VKLFileSizeCalculator::shared();
    // Both folders are empty on disk, so 5000 and 42 can only come from the cache.
    calculator.setCachedSize(folderSizeKey(path("dir/sub")), 5000);
    calculator.setCachedSize(folderSizeKey(path("cached")), 42);
    auto target = std::make_shared<FakeSizeTarget>();
    const auto cached = entryAt(path("cached"));
    showSize(target, cached, "--");
    // Compared without any wait: the placeholder is set first, and the cached size follows within
    // the same call.
    EXPECT_EQ(target->texts, QStringList({"--", "42 B"}));
    EXPECT_EQ(cached->size, 42u);
    EXPECT_EQ(calculator.pendingCount(), 0);
    EXPECT_EQ(measured(entryAt(path("dir")))->text(), "5 KB");
}

TEST_F(VKLFileSizeCalculatorTest, ANewerRequestForTheSameTargetReplacesTheQueuedOne)
{
    for (const char* name : {"busy/a", "first/a", "second/a"})
        writeBytes(name, 10);
    writeBytes("second/b", 20);
    // With the worker stuck in "busy", the next two requests stay queued, and the second can
    // replace the first before either is started.
    folderGate.hold(path("busy"));
    auto other = std::make_shared<FakeSizeTarget>();
    showSize(other, entryAt(path("busy")), "--");
    ASSERT_TRUE(folderGate.waitUntilReached());

    auto target = std::make_shared<FakeSizeTarget>();
    const auto first = entryAt(path("first"));
    const quint64 firstSize = first->size;
    showSize(target, first, "--");
    showSize(target, entryAt(path("second")), "--");
    // Three requests were made, but one is pending: the walk of "busy" is already running, and
    // "second" has taken the place of "first".
    EXPECT_EQ(VKLFileSizeCalculator::shared().pendingCount(), 1);
    folderGate.open();
    // 10 + 20 bytes, the sum of "second" alone.
    ASSERT_TRUE(QTest::qWaitFor([&] { return target->text() == "30 B"; }, 10000));
    ASSERT_TRUE(settle());
    // The replaced request must leave no trace on its entry either, not only on the target.
    EXPECT_EQ(first->size, firstSize);
    EXPECT_FALSE(announced.contains(path("first")));
    EXPECT_EQ(other->text(), "10 B");
}

TEST_F(VKLFileSizeCalculatorTest, AWalkForATargetThatMovedOnIsDropped)
{
    // More than the threshold of children, so a kept result would be cached.
    makeDir(path("big"));
    for (int i = 0; i < 1001; ++i)
        QFile(QStringLiteral("%1/f%2").arg(path("big")).arg(i)).open(QIODevice::WriteOnly);
    writeBytes("big/last", 9);
    writeBytes("file", 5);
    folderGate.hold(path("big"));
    auto target = std::make_shared<FakeSizeTarget>();
    const auto big = entryAt(path("big"));
    showSize(target, big, "--");
    ASSERT_TRUE(folderGate.waitUntilReached());
    // A file's size needs no walk, so the target moves on to "5 B" while the worker is still held
    // inside "big".
    showSize(target, entryAt(path("file")), "--");
    folderGate.open();
    ASSERT_TRUE(settle());
    // A late result of the walk would show up as a third text.
    EXPECT_EQ(target->texts, QStringList({"--", "5 B"}));
    EXPECT_FALSE(announced.contains(path("big")));
    EXPECT_FALSE(VKLFileSizeCalculator::shared().cachedSize(folderSizeKey(path("big"))));
}

TEST_F(VKLFileSizeCalculatorTest, ARunningCopyShowsTheTotalOfItsItemEvenWithTheSettingOff)
{
    writeBytes("src/folder/a", 3000);
    writeBytes("src/folder/b", 4000);
    makeDir(path("dst"));
    VKLConf::calculateAllSizes().set(false);
    // Stops the copy before it writes the second file, so the item stays in progress while its
    // size is asked for.
    gate.hold(platform::FileSystem::Step::write, "/dst/folder/b");
    start({makeItem(VKLFileOperation::copy, path("src/folder"), path("dst/folder"))});
    ASSERT_TRUE(gate.waitUntilReached());
    // The size comes from the running item, so the test also waits until the first task lists what
    // it is going to copy.
    ASSERT_TRUE(QTest::qWaitFor(
        [] {
            const auto tasks = VKLFileOperationManager::shared().tasks();
            return !tasks->empty() && !tasks->front()->items.front()->copyItems()->empty();
        },
        10000));
    const auto copy = entryAt(path("dst/folder"));
    auto target = std::make_shared<FakeSizeTarget>();
    showSize(target, copy, "--");
    // 3000 + 4000 bytes: the total of the whole item, although "b" has not been written to the
    // target folder yet.
    EXPECT_EQ(target->text(), "7 KB");
    EXPECT_EQ(copy->size, 7000u);
    gate.open();
}

// The calculator asks the model's busy-check hook, not the operation manager: whatever
// registered there is what a size text of a copy in progress comes from.
TEST_F(VKLFileSizeCalculatorTest, ARunningCopyIsFoundThroughTheBusyCheckHook)
{
    makeDir(path("dst"));
    const QString copying = path("dst/copy");
    // Nothing exists at the copy's path, so the 9000 bytes reported here are the sole source for
    // the text. The path is captured by value because the source may be asked after this function
    // has returned.
    VKLBusyCheckSources::shared().setSource([copying] {
        return VKLBusyCheckSources::RunningItems{{QStringLiteral("/elsewhere"), copying, 9000, {}}};
    });
    auto target = std::make_shared<FakeSizeTarget>();
    showSize(target, entryAt(copying), "--");
    EXPECT_EQ(target->text(), "9 KB");
}
