#pragma once

#include "Platform/Runtime/SerialQueue.h"

#include <QString>
#include <functional>
#include <mutex>

namespace platform {

// Flushes written files to the disk on a worker of its own, in the order asked: the file's
// data (fdatasync), then its folder (fsync, for the rename that put it there). The thread that
// wrote them, the main thread most often, does not wait for the disk; the program's end runs
// what is still queued.
class DeferredSync {
public:
    static DeferredSync& shared();

    void syncLater(const QString& path);
    // Tests: runs on the worker before each flush.
    void setHook(std::function<void()> hook);

private:
    std::mutex m_mutex;
    std::function<void()> m_hook;
    SerialQueue m_queue{QStringLiteral("tarnix.file-sync")}; // last: joined before the rest
};

// Replaces the file at `path` with `bytes` whole: written under a hidden temporary name beside
// it and renamed over it, so no reader ever sees part of it and a failure (a full disk, a
// folder without write access) leaves the old content and no temporary. The new file keeps
// the old one's permissions. A symbolic link at `path` stays: the file it leads to is the one
// replaced. Its flush to the disk follows on DeferredSync's worker. False with the reason in
// `error` on failure.
bool replaceFileContents(const QString& path, const QByteArray& bytes, QString* error = nullptr);

} // namespace platform
