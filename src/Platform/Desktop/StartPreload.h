#pragma once

#include <future>
#include <thread>

namespace platform {

// Prepares, on a thread of its own while the program starts, what the first window would
// otherwise wait for on the main thread when it measures its first text and makes its first
// icon: fontconfig's configuration (its XML files and caches, about a fifth of the start's
// instructions), Qt's font database, and Qt's SVG icon engine with the library it links.
// Fontconfig, Qt's font database and Qt's plugin loading guard their own state: a main thread
// that asks first either waits for the thread or does the work itself, never sees it half done.
class StartPreload {
public:
    // Starts reading the font configuration at once; no Qt application is needed for that.
    StartPreload();
    // Waits for the thread.
    ~StartPreload();

    StartPreload(const StartPreload&) = delete;
    StartPreload& operator=(const StartPreload&) = delete;

    // The Qt application exists: the font database may be filled from now on.
    void applicationStarted();
    // Waits for the thread. The application's font database releases the font configuration
    // when the application ends, so this must come before that.
    void wait();

    // Returns once the running start's thread has read the font configuration (at once where
    // no start preload runs). Asked before the first text is measured: fontconfig lets two
    // threads that ask for its configuration at once each read it whole, so a main thread that
    // came first would read it again beside the thread (some 8 ms of its time), not wait.
    static void awaitFontConfiguration();

private:
    void run(std::future<bool> started);

    std::promise<void> m_configured;
    std::promise<bool> m_started;
    bool m_told = false;
    std::thread m_thread;
};

} // namespace platform
