#pragma once

#include "Platform/Runtime/WorkerPool.h"
#include "VKLZipArchiver.h"

#include <QObject>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

// Writes the archives the user asked for, each on a thread of the archives' own pool, and lists
// each as running work under "Compressing “name”..." until its end has reached the main thread.
// A stop (the sheet's, or quitting's) ends the archive without leaving anything under its
// name. Main thread, apart from the writing.
class VKLArchiveJobs {
public:
    static VKLArchiveJobs& shared();

    VKLArchiveJobs();
    // Stops and joins what still writes.
    ~VKLArchiveJobs();
    VKLArchiveJobs(const VKLArchiveJobs&) = delete;
    VKLArchiveJobs& operator=(const VKLArchiveJobs&) = delete;

    using Collected = std::function<void(const VKLZipArchiver::Collected&)>;
    using Ended = std::function<void(const VKLZipArchiver::Result&)>;
    // Writes into the reserved `archivePath`. `collected` and `ended` run on the main thread
    // while `context` lives; without it, an archive written after a stop is removed here.
    void start(std::shared_ptr<VKLZipArchiver> archiver, const QString& archivePath,
               const QObject* context, Collected collected, Ended ended);

    // When the program ends: stops every archive and waits until each has ended.
    void shutDown();

private:
    // The archives being written; an end reaching the main thread after the service is gone
    // (tests start each case afresh) finds it gone too.
    struct Running {
        std::mutex mutex;
        std::vector<std::shared_ptr<VKLZipArchiver>> archivers;
    };
    std::shared_ptr<Running> m_running = std::make_shared<Running>();
    platform::WorkerPool m_pool;
};
