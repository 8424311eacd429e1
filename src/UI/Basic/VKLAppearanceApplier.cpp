/*
 * Sets the application palette from the current mode and the desktop palette, which a
 * function-local static keeps from the first call on.
 */
#include "VKLAppearanceApplier.h"

#include "Core/VKLAppearance.h"

#include <QApplication>

void VKLAppearanceApplier::apply()
{
    static const QPalette desktopPalette = QApplication::palette();
    QApplication::setPalette(
        VKLAppearance::palette(VKLAppearance::modeFromSetting(), desktopPalette));
}
