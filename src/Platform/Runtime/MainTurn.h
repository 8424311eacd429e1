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
//
// The rest of a pass (the painting of the rows the slices changed, the views' layout of every
// row, what is not sliced) holds the window as long as the slices do, and grows with the
// window and the folder, not with the work: a turn that follows right on a pass leaves that
// pass's rest room within `passMs`, down to `leastMs`.
//
// A pass, slices and painting, fits one frame of a 60 Hz screen. While work keeps being posted,
// Qt's GLib dispatcher lets timers in only every other pass (they run at idle priority after
// each firing), so what waits on a timer waits two passes: with 12 ms turns a copy into a
// shown folder held timers 45-50 ms, with 8 ms turns 33-36 ms.
class MainTurn {
public:
    // The main thread's time in a turn for all the work done in slices, at most.
    static constexpr qint64 budgetMs = 8;
    // What a pass of the loop, slices and the rest, should take.
    static constexpr qint64 passMs = 16;
    // The least a turn has, whatever the rest of the last pass took.
    static constexpr qint64 leastMs = 6;

    // Opens a turn if none is open: the time of the slice about to run counts.
    static void open();
    // Whether the open turn has spent its budget; opens one if none is open. A slicer asks after
    // each slice: the time since it opened the turn or last asked counts as its slices'.
    static bool spent();
};

} // namespace platform
