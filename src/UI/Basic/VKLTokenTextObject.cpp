/*
 * Lets the text layout measure and paint a token in place of its single character. The layout asks
 * for a size, then has the token drawn in the rectangle it reserved. Both steps take name and font
 * from the character's format, so they agree without shared state.
 */
#include "VKLTokenTextObject.h"

#include "Services/Painting/VKLTokenGeometry.h"
#include "VKLTokenField.h"
#include "VKLTokenFieldDelegate.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextCharFormat>

namespace {

QString nameOf(const QTextFormat& format)
{
    return format.property(VKLTokenField::tokenNameProperty).toString();
}

} // namespace

// The field is also the QObject parent and deletes this object with itself.
VKLTokenTextObject::VKLTokenTextObject(VKLTokenField& field)
    : QObject(&field)
    , m_field(field)
{}

QSizeF VKLTokenTextObject::intrinsicSize(QTextDocument*, int, const QTextFormat& format)
{
    const QFontMetricsF metrics(format.toCharFormat().font());
    return VKLTokenGeometry::cellSize(
        QSizeF(metrics.horizontalAdvance(nameOf(format)), metrics.height()));
}

void VKLTokenTextObject::drawObject(QPainter* painter, const QRectF& rect, QTextDocument*,
                                    int position, const QTextFormat& format)
{
    const QString name = nameOf(format);
    const QTextCursor cursor = m_field.textCursor();
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    // The end is exclusive: with 3 to 5 selected, the tokens at 3 and 4 count, the one at 5 does
    // not. Without a selection start equals end, so none does.
    const bool selected = position >= start && position < end;

    VKLTokenGeometry::Paint token;
    token.title = name;
    token.font = format.toCharFormat().font();
    if (auto* delegate = m_field.delegate()) {
        token.backdrop = delegate->tokenBackdrop(name);
        token.titleAlpha = delegate->tokenTitleAlpha(name);
    }
    token.mode = VKLTokenGeometry::drawingMode(false, selected, m_field.isActiveWindow());
    token.joinStyle = VKLTokenGeometry::joinStyle(position, start, end, m_field.joinSelected());
    token.textColor = m_field.palette().color(QPalette::Text);
    token.selectedTextColor = m_field.palette().color(QPalette::HighlightedText);
    VKLTokenGeometry::paint(*painter, rect, token);
}
