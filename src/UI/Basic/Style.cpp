/*
 * Derives the styles' font from the application's and creates each shared style on first use.
 */
#include "Style.h"

#include <QGuiApplication>

QFont Style::font() const
{
    QFont font = QGuiApplication::font();
    // QFont needs a pixel size above 0, so 0.4 becomes 1.
    font.setPixelSize(qMax(1, qRound(fontSize())));
    return font;
}

const DefaultStyle& DefaultStyle::shared()
{
    static const DefaultStyle style;
    return style;
}

const IndicatorStyle& IndicatorStyle::shared()
{
    static const IndicatorStyle style(QColor(0, 0, 0, qRound(0.8 * 255)));
    return style;
}
