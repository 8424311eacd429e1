#pragma once

#include <QtGlobal>
#include <functional>

// Splits work over many items into slices run on several threads at once (the calling thread
// takes one), when there are enough items to pay for the threads; returns when every slice is
// done. The work must only touch what its own slice owns.
class VKLParallelSlices {
public:
    using Work = std::function<void(qsizetype begin, qsizetype end)>;

    VKLParallelSlices() = delete;

    // Items that each cost a few system calls: below this many, one thread reads them faster
    // than several threads can start.
    static constexpr qsizetype fileItemsPerThread = 2048;

    // `minimumSlice`: the fewest items worth a thread of their own.
    static void run(qsizetype count, qsizetype minimumSlice, const Work& work);

    // The most threads a run uses (8 unless set; 1 runs everything on the calling thread).
    // For measuring what the threads bring.
    static void setThreadLimit(int threads);

    // The most threads work started on this thread may use, the calling thread counted: the
    // limit, at most one per core, and 1 on a thread of a run.
    static qsizetype mostThreads();
    // Whether this is a thread of a run, where work never starts threads of its own.
    static bool isThreadOfRun();
    // Runs the work as a thread of a run, so that work it splits again stays on that thread.
    static void runAsSlice(const std::function<void()>& work);
};
