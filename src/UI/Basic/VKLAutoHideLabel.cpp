/*
 * Reports a zero size to layouts while the text is empty, else QLabel's own sizes.
 */
#include "VKLAutoHideLabel.h"

QSize VKLAutoHideLabel::sizeHint() const
{
    return text().isEmpty() ? QSize(0, 0) : QLabel::sizeHint();
}

QSize VKLAutoHideLabel::minimumSizeHint() const
{
    return text().isEmpty() ? QSize(0, 0) : QLabel::minimumSizeHint();
}
