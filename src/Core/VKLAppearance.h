#pragma once

#include <QPalette>

// The program's light, dark or system look, chosen by the appearance setting. Qt has no
// colour-scheme switch of its own here, so a look is a palette; the widget side applies it to
// the application (VKLAppearanceApplier).
class VKLAppearance {
public:
    VKLAppearance() = delete;

    enum class Mode { system, light, dark };

    // The look the setting asks for: 1 light, 2 dark. Any other stored value is removed from
    // the settings, so it reads as the default again, and the desktop's look is followed.
    static Mode modeFromSetting();

    // The palette of a look; `systemPalette` is the desktop's own, used for Mode::system.
    static QPalette palette(Mode mode, const QPalette& systemPalette);
    static QPalette lightPalette();
    static QPalette darkPalette();

    // Whether a palette draws light text on a dark window.
    static bool isDark(const QPalette& palette);
};
