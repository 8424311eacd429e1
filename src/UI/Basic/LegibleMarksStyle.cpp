#include "LegibleMarksStyle.h"

#include "Core/VKLAppearance.h"
#include "Extension/ColorContrast.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QStyleOption>

namespace {

constexpr double markContrast = 3.0;
// A round edge is smoothed into the pixels beside it, none of which takes its full colour: it
// is drawn standing further apart, so that what shows still stands `markContrast` apart.
constexpr double roundMarkContrast = 4.0;

// The lighter of the two backgrounds a mark stands on: a box's own fill and the window
// around it. On a dark look the lighter one is the harder to stand out from.
QColor lighterBackground(const QPalette& palette)
{
    const QColor base = palette.color(QPalette::Base);
    const QColor window = palette.color(QPalette::Window);
    return base.lightness() > window.lightness() ? base : window;
}

// The keyboard's focus shows in the highlight colour, as the style itself shows it.
QColor edgeColor(const QStyleOption& option, double ratio = markContrast)
{
    const bool keyboardFocus = option.state.testFlag(QStyle::State_HasFocus) &&
                               option.state.testFlag(QStyle::State_KeyboardFocusChange);
    const QColor ink = option.palette.color(keyboardFocus ? QPalette::Highlight : QPalette::Mid);
    return legibleOn(ink, lighterBackground(option.palette), ratio);
}

void drawBoxEdge(const QStyleOption& option, QPainter& painter)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(edgeColor(option), 1));
    painter.drawRect(QRectF(option.rect).adjusted(0.5, 0.5, -0.5, -0.5));
    painter.restore();
}

void drawRadioMarks(const QStyleOption& option, QPainter& painter)
{
    const QRectF circle = QRectF(option.rect).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(edgeColor(option, roundMarkContrast), 1));
    painter.drawEllipse(circle);
    if (option.state & QStyle::State_On) {
        const qreal inset = circle.width() / 4;
        painter.setPen(Qt::NoPen);
        painter.setBrush(option.palette.color(QPalette::Text));
        painter.drawEllipse(circle.adjusted(inset, inset, -inset, -inset));
    }
    painter.restore();
}

void drawToggled(const QStyleOption& option, QPainter& painter)
{
    const QColor highlight = option.palette.color(QPalette::Highlight);
    QColor tint = highlight;
    // Translucent, so what the panel shows (its gradient, an image) still shows through.
    tint.setAlphaF(0.6f);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QRectF panel = QRectF(option.rect).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(
        QPen(legibleOn(highlight, option.palette.color(QPalette::Window), markContrast), 1));
    painter.setBrush(tint);
    painter.drawRoundedRect(panel, 2, 2);
    painter.restore();
}

} // namespace

bool LegibleMarksStyle::mendsMarks(const QPalette& palette) const
{
    const QStyle* base = baseStyle();
    return base && base->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0 &&
           VKLAppearance::isDark(palette);
}

int LegibleMarksStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                                 QStyleHintReturn* returnData) const
{
    if (hint == togglesInHighlight) {
        const QPalette& palette = option   ? option->palette
                                  : widget ? widget->palette()
                                           : QGuiApplication::palette();
        return mendsMarks(palette) ? 1 : 0;
    }
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

void LegibleMarksStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                      QPainter* painter, const QWidget* widget) const
{
    if (!option || !painter || !mendsMarks(option->palette)) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    switch (element) {
    case PE_IndicatorCheckBox:
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        drawBoxEdge(*option, *painter);
        return;
    case PE_IndicatorRadioButton:
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        drawRadioMarks(*option, *painter);
        return;
    case PE_PanelButtonCommand: {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        // A toggled button is on; a checked menu item with an image shows it on a sunken
        // panel. A combo box open, a button held down keep the style's own look.
        const bool toggled =
            (option->state & State_On) && qobject_cast<const QAbstractButton*>(widget) != nullptr;
        const bool checkedImage =
            (option->state & State_Sunken) && qobject_cast<const QMenu*>(widget) != nullptr;
        if (toggled || checkedImage)
            drawToggled(*option, *painter);
        return;
    }
    default:
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
}
