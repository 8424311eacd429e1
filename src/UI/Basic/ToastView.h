#pragma once

#include <QSizeF>
#include <QString>
#include <QWidget>

class Style;

// A toast: one line of text in a rounded box, centred over the view it is shown on. It covers
// the whole host, lets the mouse through and draws nothing outside its box. Shown by
// makeToast() (Toast.h).
class ToastView : public QWidget {
    Q_OBJECT
public:
    ToastView(const QString& message, QWidget& host);

    QString message() const { return m_message; }
    // The measured single line of the message; never wrapped or cut.
    QSizeF labelSize() const { return m_labelSize; }
    // The box in the toast's coordinates: the label and its margins, centred.
    QRectF boxRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_message;
    const Style& m_style;
    QSizeF m_labelSize;
};
