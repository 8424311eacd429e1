#pragma once

#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QWidget>

class Style;

// A toast: the message in a rounded box, centred over the view it is shown on. It covers the
// whole host, lets the mouse through and draws nothing outside its box. A message wider than
// the host wraps (between words where it can) so the box stays inside it; one that would be
// taller than the host ends its last line with an ellipsis. Shown by makeToast() (Toast.h).
class ToastView : public QWidget {
    Q_OBJECT
public:
    ToastView(const QString& message, QWidget& host);

    QString message() const { return m_message; }
    // The lines the message is shown on: one when it fits the host's width.
    QStringList lines() const { return m_lines; }
    // The measured text: its widest line and the height of its lines.
    QSizeF labelSize() const { return m_labelSize; }
    // The box in the toast's coordinates: the label and its margins, centred.
    QRectF boxRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void layOutLines();

    QString m_message;
    const Style& m_style;
    QStringList m_lines;
    QSizeF m_labelSize;
};
