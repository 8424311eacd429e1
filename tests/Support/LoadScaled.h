#pragma once

namespace tarnix::test {

// A deadline for the machine's present load: the load of the last minute per core stretches
// it, up to four times, for a machine busy with other builds and tests; an idle one keeps it.
// For waits on a condition whose work grows with the load (thousands of files read again), not
// a way to wait for a while.
int loadScaled(int milliseconds);

} // namespace tarnix::test
