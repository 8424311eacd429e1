#pragma once

#include <QColor>
#include <QPalette>
#include <optional>

class QWidget;

// The rounded background of the drop fields: a colour filled inside rounded corners under the
// field's own drawing. Only a set, visible colour with a radius above 0 draws; otherwise the
// field looks exactly like a plain one.
class RoundedBackground {
public:
    std::optional<QColor> color;
    double cornerRadius = 0;

    bool active() const;
    // Keeps the field's own frame and base colour out of the way while active, and puts them
    // back when not. Call after every change.
    void applyTo(QWidget& field, QWidget& textArea);
    void paint(QWidget& field) const;

private:
    std::optional<QPalette> m_plainPalette;
};
