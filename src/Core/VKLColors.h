#pragma once

#include <QColor>
#include <QString>

// An opaque colour from hexadecimal text such as "00A0F0" or "#00A0F0": red in bits 16-23,
// green 8-15, blue 0-7; higher digits are ignored and text without hexadecimal digits gives
// black.
QColor colorFromHex(const QString& hex);

// Named colours of the program's views.
const QColor& accentBlueColor();     // 00A0F0
const QColor& lightSlateGrayColor(); // B2B9BD
