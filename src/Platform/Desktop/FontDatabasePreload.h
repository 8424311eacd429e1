#pragma once

#include <future>
#include <thread>

namespace platform {

// Reads the font configuration and fills Qt's font database on a thread of its own while the
// program starts. The first text the window measures would otherwise wait on the main thread for
// fontconfig to parse its configuration and load its caches, about a tenth of the whole start.
// Both libraries guard their own state: a main thread that asks for a font before the thread is
// done either waits for it or reads the configuration itself, never a half-read one.
class FontDatabasePreload {
public:
    // Starts reading the font configuration at once; no Qt application is needed for that.
    FontDatabasePreload();
    // Waits for the thread.
    ~FontDatabasePreload();

    FontDatabasePreload(const FontDatabasePreload&) = delete;
    FontDatabasePreload& operator=(const FontDatabasePreload&) = delete;

    // The Qt application exists: the font database may be filled from now on.
    void applicationStarted();
    // Waits for the thread. The application's font database releases the font configuration
    // when the application ends, so this must come before that.
    void wait();

private:
    void run(std::future<bool> started);

    std::promise<bool> m_started;
    bool m_told = false;
    std::thread m_thread;
};

} // namespace platform
