#include "ColorContrast.h"

#include <algorithm>
#include <cmath>

namespace {

double linear(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double luminance(const QColor& color)
{
    const QColor rgb = color.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) +
           0.0722 * linear(rgb.blueF());
}

// In whole steps of eight bits, as the colour is painted: the ratio is measured on that.
QColor blended(const QColor& from, const QColor& to, double share)
{
    const QColor a = from.toRgb();
    const QColor b = to.toRgb();
    const auto mix = [share](int one, int other) {
        return int(std::lround(one + (other - one) * share));
    };
    return QColor(mix(a.red(), b.red()), mix(a.green(), b.green()), mix(a.blue(), b.blue()),
                  a.alpha());
}

} // namespace

double contrastRatio(const QColor& a, const QColor& b)
{
    const double first = luminance(a);
    const double second = luminance(b);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

QColor legibleOn(const QColor& ink, const QColor& background, double ratio)
{
    if (contrastRatio(ink, background) >= ratio)
        return ink;
    // Towards white on a background darker than the middle grey of luminance, else black;
    // the smallest share that reaches the ratio, found by halving.
    const bool darkBackground = luminance(background) < 0.18;
    const QColor end = darkBackground ? QColor(Qt::white) : QColor(Qt::black);
    double low = 0;
    double high = 1;
    for (int step = 0; step < 16; ++step) {
        const double middle = (low + high) / 2;
        if (contrastRatio(blended(ink, end, middle), background) >= ratio)
            high = middle;
        else
            low = middle;
    }
    return blended(ink, end, high);
}
