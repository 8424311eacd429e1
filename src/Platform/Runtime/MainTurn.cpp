#include "MainTurn.h"

#include "MainThread.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>

namespace platform {

namespace {

struct Turn {
    bool isOpen = false;
    QElapsedTimer clock; // since the turn opened
    qint64 budgetMs = MainTurn::budgetMs;
    qint64 slicedNs = 0; // of the turn, in slices
    qint64 markNs = 0;   // on the clock: where the slice under way began
    QElapsedTimer closed;
    qint64 restNs = 0; // what the last turn's pass did beside its slices
};

Turn& currentTurn()
{
    static Turn turn; // main thread only
    return turn;
}

bool canSlice()
{
    return QCoreApplication::instance() && isMainThread();
}

qint64 budgetAfter(const Turn& turn)
{
    // Only a pass that ran right up to this one holds the window with this turn.
    if (!turn.closed.isValid() || turn.closed.hasExpired(MainTurn::passMs))
        return MainTurn::budgetMs;
    const qint64 room = MainTurn::passMs - turn.restNs / 1000000;
    return std::clamp(room, MainTurn::leastMs, MainTurn::budgetMs);
}

void close()
{
    Turn& turn = currentTurn();
    turn.restNs = std::max<qint64>(turn.clock.nsecsElapsed() - turn.slicedNs, 0);
    turn.isOpen = false;
    turn.closed.start();
}

} // namespace

void MainTurn::open()
{
    Turn& turn = currentTurn();
    if (!canSlice())
        return;
    if (turn.isOpen) {
        turn.markNs = turn.clock.nsecsElapsed();
        return;
    }
    turn.isOpen = true;
    turn.budgetMs = budgetAfter(turn);
    turn.clock.start();
    turn.slicedNs = 0;
    turn.markNs = 0;
    // Posted now, taken in the loop's next pass of posted events: the turn ends with this pass.
    runOnMainThread([] { close(); });
}

bool MainTurn::spent()
{
    if (!canSlice())
        return false;
    Turn& turn = currentTurn();
    if (!turn.isOpen)
        open();
    const qint64 now = turn.clock.nsecsElapsed();
    turn.slicedNs += now - turn.markNs;
    turn.markNs = now;
    return now >= turn.budgetMs * 1000000;
}

} // namespace platform
