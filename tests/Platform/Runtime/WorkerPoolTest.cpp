#include "Platform/Runtime/WorkerPool.h"

#include <QImage>
#include <QThread>
#include <QThreadPool>
#include <atomic>
#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

bool waitFor(const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

} // namespace

// Qt Gui splits its smooth scales and conversions onto QThreadPool::globalInstance() and waits
// for the pieces. With pools of ours holding as many threads as the global pool has, all held
// on a latch, the global pool is idle and a scale on another thread (as thumbnails are made)
// completes; were our work on the global pool, the scale would wait for the latch for good.
TEST(WorkerPoolTest, BusyPoolsOfOursLeaveQtsPoolToPainting)
{
    const int threads = std::max(2, QThreadPool::globalInstance()->maxThreadCount());
    std::promise<void> latch;
    const std::shared_future<void> released = latch.get_future().share();
    std::atomic<int> holding{0};
    std::vector<std::unique_ptr<platform::WorkerPool>> pools;
    for (const char* name : {"tarnix.zip", "tarnix.eject", "tarnix.file-prep"})
        pools.push_back(std::make_unique<platform::WorkerPool>(name, threads));
    for (const auto& pool : pools) {
        for (int i = 0; i < threads; ++i)
            pool->run([&holding, released] {
                ++holding;
                released.wait();
            });
    }
    ASSERT_TRUE(waitFor([&] { return holding == threads * int(pools.size()); }));
    EXPECT_EQ(QThreadPool::globalInstance()->activeThreadCount(), 0);

    QImage image(1600, 1600, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::darkCyan);
    auto scaled = std::async(std::launch::async, [&image] {
        return image.scaled(1200, 1200, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    });
    const bool scaledInTime = scaled.wait_for(60s) == std::future_status::ready;
    EXPECT_TRUE(scaledInTime) << "a scale waited for Qt's pool behind our work";
    if (scaledInTime) {
        EXPECT_EQ(scaled.get().size(), QSize(1200, 1200));
    }
    // The main thread's conversions are split the same way.
    EXPECT_EQ(image.convertToFormat(QImage::Format_RGB32).pixelColor(800, 800),
              QColor(Qt::darkCyan));
    latch.set_value();
}

// The program's end waits for every pool of ours, and for the work each holds.
TEST(WorkerPoolTest, JoinAllWaitsForTheWorkOfEveryPool)
{
    platform::WorkerPool first("tarnix.first", 1);
    platform::WorkerPool second("tarnix.second", 1);
    std::promise<void> latch;
    const std::shared_future<void> released = latch.get_future().share();
    std::atomic<int> started{0};
    std::atomic<int> done{0};
    for (platform::WorkerPool* pool : {&first, &second})
        pool->run([&, released] {
            ++started;
            released.wait();
            ++done;
        });
    std::thread opener([&] {
        waitFor([&] { return started == 2; });
        latch.set_value();
    });
    platform::WorkerPool::joinAll();
    EXPECT_EQ(done, 2);
    opener.join();
}
