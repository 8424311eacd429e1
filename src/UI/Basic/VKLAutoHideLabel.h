#pragma once

#include <QLabel>

// A label that takes no room while its text is empty.
class VKLAutoHideLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
};
