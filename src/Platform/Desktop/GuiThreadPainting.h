#pragma once

namespace platform {

// Keeps the raster painting of the application's main thread on that thread.
//
// Qt's raster engine (before 6.6) splits every fill, blend and image conversion taller than
// about a hundred rows into pieces for the application's global thread pool, and waits until
// they are done. A window's fills are small pieces of work, so handing them over costs more
// than doing them: the first window's paint waited for that pool about twenty times and started
// its threads. Qt Gui decides by asking the pool whether the painting thread is one of the
// pool's; from this call on the global pool's answer for the main thread is yes, so Qt paints
// there itself. Every other pool, and every other thread (thumbnails), keeps Qt's own answer
// and its parallel work. The pixels painted are the same either way.
//
// The answer is given by defining Qt's own `QThreadPool::contains` in the program, which only
// a shared Qt lets the program do; the build leaves it out for a static Qt and for Qt 6.6 on,
// whose Qt Gui paints on a pool of its own (TARNIX_MAIN_THREAD_PAINTING in CMakeLists.txt).
// TARNIX_MAIN_THREAD_PAINTING=0 in the environment leaves Qt's split in place (to measure it).
//
// Call once, after the application exists and before the first window shows.
void keepGuiThreadPaintingOnItsThread();

// Whether the call above took effect.
bool guiThreadPaintingKept();

// Whether this build carries the definition above (tests).
bool guiThreadPaintingBuiltIn();

} // namespace platform
