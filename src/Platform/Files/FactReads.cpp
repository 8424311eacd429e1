/*
 * Holds one counter per thread, so raising it needs no lock.
 */
#include "FactReads.h"

namespace platform::FactReads {

namespace {

thread_local quint64 reads = 0;

} // namespace

void note()
{
    ++reads;
}

quint64 onThisThread()
{
    return reads;
}

} // namespace platform::FactReads
