#pragma once

namespace platform {

// Keeps the raster painting of the application's main thread on that thread.
//
// Qt's raster engine (6.4) splits every fill, blend and image conversion taller than about a
// hundred rows into pieces for a thread pool of Qt Gui's own, and waits until they are done. A
// window's fills are small pieces of work, so handing them over costs more than doing them:
// the first window's paint waited for that pool about twenty times and started its threads,
// which cost the start about 6 %. Qt Gui decides by asking its pool whether the painting
// thread is one of the pool's; from this call on the answer for the main thread is yes, so Qt
// paints there itself. Other threads (thumbnails) keep Qt's own answer and its parallel work.
// The pixels painted are the same either way.
//
// Call once, after the application exists and before the first window shows.
void keepGuiThreadPaintingOnItsThread();

// Whether the call above was made (tests).
bool guiThreadPaintingKept();

} // namespace platform
