// Copies into a folder while a view of that folder reloads it on a worker: the running-copy
// lookup of the reload reads the items the task publishes at the same time. Run under the
// thread sanitizer (scripts/tsan) this shows any unguarded hand-over; the normal build checks
// that every reload ends and the last one shows the finished copies.

#include "Model/VKLBusyCheckSources.h"
#include "Model/VKLEntryLoader.h"
#include "Model/VKLFileEntry.h"
#include "Operations/OperationTestSupport.h"

#include <QThread>
#include <atomic>
#include <thread>

namespace {

using namespace tarnix::test;

class VKLFileOperationReloadRaceTest : public OperationTest {};

TEST_F(VKLFileOperationReloadRaceTest, CopiesIntoAFolderWhileItReloads)
{
    for (int file = 0; file < 40; ++file)
        writeFile(path(QStringLiteral("src/tree/f%1").arg(file)), "1234");
    writeFile(path("dst/existing"), "x");
    auto folder = VKLFileEntry::make(path("dst"), nullptr, false, false, true);
    VKLEntryLoader loader;
    bool loaded = false;
    loader.loadChildren(folder, true, [&](bool) { loaded = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return loaded; }, 10000));

    constexpr int rounds = 20;
    for (int round = 0; round < rounds; ++round) {
        const QString copy = path(QStringLiteral("dst/copy%1").arg(round));
        start({makeItem(VKLFileOperation::copy, path("src/tree"), copy)});
        int pending = 0;
        // Reload after reload until the task has ended, so reads overlap its whole life.
        while (!VKLFileOperationManager::shared().tasks()->empty() || pending > 0) {
            if (pending == 0 && !VKLFileOperationManager::shared().tasks()->empty()) {
                ++pending;
                loader.reload(folder, [&] { --pending; });
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
    }
    bool reloaded = false;
    loader.reload(folder, [&] { reloaded = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return reloaded; }, 10000));
    QStringList names;
    for (const auto& child : folder->children())
        names << child->name;
    EXPECT_EQ(names.size(), rounds + 1);
    for (int round = 0; round < rounds; ++round)
        EXPECT_EQ(QDir(path(QStringLiteral("dst/copy%1").arg(round))).count(), 42u);
}

// The manager's hook is replaced while workers read it (a test or a second manager at start-up).
TEST_F(VKLFileOperationReloadRaceTest, TheBusyCheckSourceMayBeReplacedWhileRead)
{
    auto& sources = VKLBusyCheckSources::shared();
    std::atomic<bool> done{false};
    std::atomic<int> seen{0};
    std::thread reader([&] {
        while (!done) {
            for (const VKLRunningItem& item : sources.runningItems())
                seen += item.from.isEmpty() ? 0 : 1;
        }
    });
    for (int round = 0; round < 2000; ++round) {
        const QString from = QStringLiteral("/from/%1").arg(round);
        sources.setSource([from] {
            return VKLBusyCheckSources::RunningItems{{from, from, 1, {}}};
        });
    }
    done = true;
    reader.join();
    EXPECT_EQ(runningCopyAt("/from/1999", sources.runningItems())->from, "/from/1999");
}

} // namespace
