#pragma once

#include <QColor>

// How far two colours stand apart, measured as the web's accessibility guidelines do (WCAG 2):
// from 1 (the same luminance) to 21 (black on white). Text wants 4.5, a control's mark 3.
double contrastRatio(const QColor& a, const QColor& b);

// `ink`, made lighter on a dark `background` (darker on a light one) until it stands `ratio`
// apart from it; unchanged where it does already. Its hue and alpha are kept as far as the
// ratio allows.
QColor legibleOn(const QColor& ink, const QColor& background, double ratio);
