/*
 * Turns the stored appearance number into a Mode and a Mode into a palette. The light and dark
 * palettes are built from short lists of hex colours on each call, while system mode hands back
 * the caller's own palette.
 */
#include "VKLAppearance.h"

#include "VKLColors.h"
#include "VKLConf.h"

namespace {

// Filled by position in lightPalette() and darkPalette(), so the field order must match the
// strings there; a swap would still compile and just show wrong colours.
struct Colors {
    const char* window;
    const char* windowText;
    const char* base;
    const char* alternateBase;
    const char* button;
    const char* text;
    const char* disabledText;
    const char* mid;
    const char* highlight;
    const char* link;
};

QPalette paletteOf(const Colors& c)
{
    QPalette p;
    const auto set = [&p](QPalette::ColorRole role, const char* hex) {
        p.setColor(role, colorFromHex(QLatin1String(hex)));
    };
    set(QPalette::Window, c.window);
    set(QPalette::WindowText, c.windowText);
    set(QPalette::Base, c.base);
    set(QPalette::AlternateBase, c.alternateBase);
    set(QPalette::ToolTipBase, c.base);
    set(QPalette::ToolTipText, c.text);
    set(QPalette::PlaceholderText, c.disabledText);
    set(QPalette::Text, c.text);
    set(QPalette::Button, c.button);
    set(QPalette::ButtonText, c.windowText);
    set(QPalette::BrightText, "FF3B30");
    set(QPalette::Light, c.button);
    set(QPalette::Midlight, c.button);
    set(QPalette::Mid, c.mid);
    set(QPalette::Dark, c.mid);
    set(QPalette::Shadow, "000000");
    set(QPalette::Highlight, c.highlight);
    set(QPalette::HighlightedText, "FFFFFF");
    set(QPalette::Link, c.link);
    set(QPalette::LinkVisited, c.link);
    // Must follow the calls above: setColor() without a group writes all groups and would
    // overwrite the greyed text.
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, colorFromHex(QLatin1String(c.disabledText)));
    return p;
}

} // namespace

VKLAppearance::Mode VKLAppearance::modeFromSetting()
{
    switch (VKLConf::appearance().value()) {
    case 1:
        return Mode::light;
    case 2:
        return Mode::dark;
    default:
        VKLConf::appearance().reset();
        return Mode::system;
    }
}

QPalette VKLAppearance::palette(Mode mode, const QPalette& systemPalette)
{
    switch (mode) {
    case Mode::light:
        return lightPalette();
    case Mode::dark:
        return darkPalette();
    case Mode::system:
        break;
    }
    return systemPalette;
}

QPalette VKLAppearance::lightPalette()
{
    return paletteOf({"ECECEC", "1D1D1F", "FFFFFF", "F4F5F5", "F6F6F6", "1D1D1F", "A0A0A0",
                      "B4B4B4", "0A64D2", "0068DA"});
}

QPalette VKLAppearance::darkPalette()
{
    return paletteOf({"2B2B2D", "E6E6E6", "1E1E1E", "262628", "3A3A3C", "E6E6E6", "6E6E70",
                      "4B4B4C", "0A64D2", "419CFF"});
}

bool VKLAppearance::isDark(const QPalette& palette)
{
    // The built-in dark look compares about 44 (2B2B2D) with 230 (E6E6E6) and is dark; the light
    // one compares 236 with about 30 and is not. Equal lightness counts as light.
    return palette.color(QPalette::Window).lightness() <
           palette.color(QPalette::WindowText).lightness();
}
