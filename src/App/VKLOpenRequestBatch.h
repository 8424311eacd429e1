#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

// Open requests from outside (the command line, a second launch, the desktop's file-manager
// service) on their way to workspace windows. Requests arriving within 0.1 s of the first one
// go over together, as one list in the order they came in, a path named twice appearing once; a
// reveal request is handed over on its own, 0.1 s after it came. Main thread.
class VKLOpenRequestBatch {
public:
    // Runs `work` after `delayMs`; by default a single-shot timer that dies with the batch.
    using Scheduler = std::function<void(int delayMs, std::function<void()> work)>;
    // Where the paths go; by default openPaths.
    using Sink = std::function<void(const QStringList& paths, bool foldersAsRoots)>;

    static constexpr int delayMs = 100;

    explicit VKLOpenRequestBatch(Scheduler scheduler = {}, Sink sink = {});

    void openFiles(const QStringList& paths);
    void reveal(const QStringList& paths);

private:
    void handOver();
    static bool foldersAsRoots();

    QObject m_context;
    Scheduler m_scheduler;
    Sink m_sink;
    QStringList m_pending;
};
