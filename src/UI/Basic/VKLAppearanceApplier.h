#pragma once

#include <QPalette>

// Puts the look the appearance setting asks for on the whole application. The desktop's own
// palette is taken when first applying, before any look of ours replaced it, and comes back
// when the setting follows the desktop.
class VKLAppearanceApplier {
public:
    VKLAppearanceApplier() = delete;

    // At launch and after the setting changed. Needs the QApplication.
    static void apply();
};
