#include "MainTurn.h"

#include "MainThread.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace platform {

namespace {

struct Turn {
    bool isOpen = false;
    QElapsedTimer clock;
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

} // namespace

void MainTurn::open()
{
    Turn& turn = currentTurn();
    if (!canSlice() || turn.isOpen)
        return;
    turn.isOpen = true;
    turn.clock.start();
    // Posted now, taken in the loop's next pass of posted events: the turn ends with this pass.
    runOnMainThread([] { currentTurn().isOpen = false; });
}

bool MainTurn::spent()
{
    if (!canSlice())
        return false;
    open();
    return currentTurn().clock.hasExpired(budgetMs);
}

} // namespace platform
