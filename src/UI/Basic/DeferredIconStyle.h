#pragma once

#include <QProxyStyle>

// The desktop's style, except that the tool bar and menu bar extension ("»") icons are read
// only when first drawn. Every menu bar asks for one when it is made, and reading that PNG
// makes Qt try every image-format plugin on the file first: a large share of the start, for a
// button that shows only when the menu bar does not fit. What is drawn is the style's own icon.
class DeferredIconStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};
