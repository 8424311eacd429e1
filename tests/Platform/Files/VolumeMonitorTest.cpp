/*
 * Watches the mount table of a child shell in its own mount namespace: the child mounts a tmpfs on
 * command, and the monitor's callback has to run once, on the application's thread. A table that
 * cannot be opened must leave the monitor not watching.
 */
#include "Platform/Files/VolumeMonitor.h"

#include "Platform/PrivateMountNamespace.h"
#include "Support/TarnixTest.h"

#include <QCoreApplication>
#include <QTest>
#include <QThread>

using platform::VolumeMonitor;

namespace {

class VolumeMonitorTest : public tarnix::test::TarnixTest {};

TEST_F(VolumeMonitorTest, ReportsAMountOnTheMainThread)
{
    makeDir(path("mnt"));
    tarnix::test::PrivateMountNamespace child(path("mnt"));
    if (!child.isReady())
        GTEST_SKIP() << "unprivileged mount namespaces are not available here";

    // Declared before the monitor, as is the child: locals go in reverse order, so the callback's
    // references stay valid while it lives.
    int changes = 0;
    bool onMainThread = false;
    VolumeMonitor monitor(
        [&] {
            ++changes;
            onMainThread = QThread::currentThread() == qApp->thread();
        },
        child.mountTablePath());
    ASSERT_TRUE(monitor.isWatching());

    ASSERT_TRUE(child.mount());
    EXPECT_TRUE(QTest::qWaitFor([&] { return changes > 0; }, 5000));
    // Reported once, not again on every turn of the event loop.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(onMainThread);
}

TEST_F(VolumeMonitorTest, AnUnreadableTableIsNotWatched)
{
    VolumeMonitor monitor([] {}, path("no-such-table"));
    EXPECT_FALSE(monitor.isWatching());
}

} // namespace
