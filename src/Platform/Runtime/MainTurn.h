#pragma once

#include <QtGlobal>

namespace platform {

// The main thread's time for work it does in slices (a view's batch of changes, a copy's item
// ends, a watcher's reports), shared by all of it within one pass of the event loop. Each kind
// kept to a budget of its own, yet one pass of the loop ran a slice of each after the other,
// with the painting between, and together they held the window far longer than any one was
// allowed to.
//
// A turn opens with the first slice of a pass and closes when the loop next takes the events
// posted meanwhile (work that goes on in a later turn is posted among them, so it meets a
// fresh turn). A slicer always does one slice a call, so none starves while others spend the
// turn. Main thread; off it, or without an event loop, no turn is ever spent.
class MainTurn {
public:
    // The main thread's time in a turn for all the work done in slices.
    static constexpr qint64 budgetMs = 12;

    // Opens a turn if none is open: the time of the slice about to run counts.
    static void open();
    // Whether the open turn has spent the budget; opens one if none is open.
    static bool spent();
};

} // namespace platform
