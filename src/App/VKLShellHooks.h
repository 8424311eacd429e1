#pragma once

#include <functional>

// Commands of the application shell that settings pages call but that live in windows built
// elsewhere (the workspace window, the feedback window). The shell installs them at start;
// until then a call prints one line and does nothing, and tests put recorders in their place.
// Main thread.
class VKLShellHooks {
public:
    static VKLShellHooks& shared();

    // The user-activity hook: the update check, then perhaps the review request.
    std::function<void()> checkUpdateAndRequestReview;
    // Shows or hides the program's entry among the desktop's running programs by the
    // always-show-Dock-icon setting and the open workspace windows.
    std::function<void()> updateActivationPolicy;
    // Opens the feedback window.
    std::function<void()> showFeedbackWindow;

    // The user's Quit: asks first while file operations run.
    std::function<void()> quit;

    void runCheckUpdateAndRequestReview() const;
    void runUpdateActivationPolicy() const;
    void runShowFeedbackWindow() const;
    // Without the shell (tests of single windows), the application simply quits.
    void runQuit() const;
};
