#include "Platform/Runtime/WorkerPool.h"

#include <QImage>
#include <QThread>
#include <QThreadPool>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

// Counts the works that reached their latch; the test thread waits on it without handling
// events (there is no event loop to run here).
class Arrivals {
public:
    void arrive()
    {
        {
            const std::lock_guard lock(m_mutex);
            ++m_count;
        }
        m_changed.notify_all();
    }

    bool waitFor(int count)
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, 30s, [&] { return m_count >= count; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_count = 0;
};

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
    Arrivals holding;
    std::vector<std::unique_ptr<platform::WorkerPool>> pools;
    for (const char* name : {"tarnix.zip", "tarnix.eject", "tarnix.file-prep"})
        pools.push_back(std::make_unique<platform::WorkerPool>(name, threads));
    for (const auto& pool : pools) {
        for (int i = 0; i < threads; ++i)
            pool->run([&holding, released] {
                holding.arrive();
                released.wait();
            });
    }
    ASSERT_TRUE(holding.waitFor(threads * int(pools.size())));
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
    Arrivals started;
    std::atomic<int> done{0};
    for (platform::WorkerPool* pool : {&first, &second})
        pool->run([&, released] {
            started.arrive();
            released.wait();
            ++done;
        });
    std::thread opener([&] {
        started.waitFor(2);
        latch.set_value();
    });
    platform::WorkerPool::joinAll();
    EXPECT_EQ(done, 2);
    opener.join();
}
