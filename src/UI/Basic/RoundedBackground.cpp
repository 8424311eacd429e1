/*
 * Clears the way for a rounded fill by making the text area's base colour transparent, then paints
 * that fill on the field itself.
 */
#include "RoundedBackground.h"

#include <QLineEdit>
#include <QPainter>
#include <QWidget>

bool RoundedBackground::active() const
{
    return color && color->alpha() > 0 && cornerRadius > 0;
}

void RoundedBackground::applyTo(QWidget& field, QWidget& textArea)
{
    // Saved on the first call only, while the palette is still untouched; saving later could
    // capture the transparent base and lose the real one.
    if (!m_plainPalette)
        m_plainPalette = textArea.palette();
    QPalette palette = *m_plainPalette;
    if (active())
        palette.setColor(QPalette::Base, Qt::transparent);
    textArea.setPalette(palette);
    if (auto* line = qobject_cast<QLineEdit*>(&textArea))
        line->setFrame(!active());
    field.update();
}

void RoundedBackground::paint(QWidget& field) const
{
    if (!active())
        return;
    QPainter painter(&field);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(*color);
    painter.drawRoundedRect(QRectF(field.rect()), cornerRadius, cornerRadius);
}
