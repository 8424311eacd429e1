#pragma once

#include <QtGlobal>

// The reads of an item's facts (stat, lstat, statx) that the file layer and the content-type
// reader make, counted per thread. Work that must leave the disk alone on the main thread (a
// menu over hundreds of selected items) is held to it.
namespace platform::FactReads {

void note();
// The reads made on the calling thread since it started.
quint64 onThisThread();

} // namespace platform::FactReads
