#pragma once

#include <QLabel>

// A one-line label that cuts a text too long for it in the middle with an ellipsis, so both the
// start and the end of a file name stay readable.
class VKLMiddleElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit VKLMiddleElidedLabel(QWidget* parent = nullptr);

    // The text as shown, elided to the label's width.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};
