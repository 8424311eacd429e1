#pragma once

#include <QObject>
#include <functional>

namespace platform {

bool isMainThread();

// Queues the work on the main thread's event loop and returns at once. Without a running
// application object the work runs immediately on the calling thread.
void runOnMainThread(std::function<void()> work);

// As above, but the work is dropped when `context` is destroyed before it runs, so a closed
// view never receives a late result.
void runOnMainThread(const QObject* context, std::function<void()> work);

// Runs the work after `milliseconds` on the main thread, dropped with `context`.
void runOnMainThreadAfter(int milliseconds, const QObject* context, std::function<void()> work);

} // namespace platform
