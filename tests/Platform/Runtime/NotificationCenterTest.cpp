/*
 * Covers how posts reach observers: by name, in the order of registration, and only while the
 * observer's token lives. A token dropped in the middle of a delivery takes effect at once, and a
 * post meant for the main thread waits for its event loop.
 */
#include "Platform/Runtime/NotificationCenter.h"

#include "Platform/Runtime/SerialQueue.h"
#include "Support/TarnixTest.h"

#include <QCoreApplication>
#include <QTest>
#include <atomic>

using platform::NotificationCenter;
using platform::ObserverToken;

TEST(NotificationCenterTest, DeliversByNameInOrderUntilTheTokenGoes)
{
    NotificationCenter center;
    QStringList seen;
    ObserverToken first = center.observe(
        "a", [&](const auto& n) { seen << "first:" + n.userInfo.value("path").toString(); });
    {
        // Both tokens end with this block, so the post of "/y" reaches `first` alone, and the last
        // post nobody.
        ObserverToken second = center.observe("a", [&](const auto&) { seen << "second"; });
        ObserverToken other = center.observe("b", [&](const auto&) { seen << "other"; });
        center.post("a", {{"path", "/x"}});
    }
    center.post("a", {{"path", "/y"}});
    first.reset();
    center.post("a");
    EXPECT_EQ(seen, (QStringList{"first:/x", "second", "first:/y"}));
}

TEST(NotificationCenterTest, AnObserverRemovedDuringDeliveryIsSkipped)
{
    NotificationCenter center;
    int laterCalls = 0;
    // Declared ahead of `first`, whose callback captures it, but registered after it, so the reset
    // happens before its turn comes.
    ObserverToken later;
    ObserverToken first = center.observe("a", [&](const auto&) { later.reset(); });
    later = center.observe("a", [&](const auto&) { ++laterCalls; });
    center.post("a");
    EXPECT_EQ(laterCalls, 0);
}

TEST(NotificationCenterTest, PostOnMainThreadArrivesOnTheMainThread)
{
    NotificationCenter center;
    std::atomic<bool> onMain{false};
    std::atomic<bool> delivered{false};
    ObserverToken token = center.observe("a", [&](const auto&) {
        // Stored before `delivered`, so whoever sees that flag set can rely on this one.
        onMain = QThread::currentThread() == qApp->thread();
        delivered = true;
    });
    {
        platform::SerialQueue queue("tarnix.test");
        queue.sync([&] { center.postOnMainThread("a"); });
    }
    // The post has returned by now, but this thread has not yet run its event loop, which qWaitFor
    // does next.
    EXPECT_FALSE(delivered);
    EXPECT_TRUE(QTest::qWaitFor([&] { return delivered.load(); }, 2000));
    EXPECT_TRUE(onMain);
}
