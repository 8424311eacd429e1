#pragma once

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QSizeF>

// How the toasts and the activity overlay look and move. Every member has a default; a style
// overrides what it changes. The fading of views (ViewAnimation.h) reads the two timings.
class Style {
public:
    virtual ~Style() = default;

    virtual double fontSize() const { return 16; }
    // Space left and right of the text inside a toast's box.
    virtual double horizontalMargin() const { return 10; }
    // Space above and below the text.
    virtual double verticalMargin() const { return 5; }
    virtual double cornerRadius() const { return 6; }
    // The application's font at fontSize() pixels.
    virtual QFont font() const;
    virtual QColor backgroundColor() const { return Qt::black; }
    virtual QColor foregroundColor() const { return Qt::white; }
    // Length of a fade in or out, in seconds.
    virtual double fadeInOutDuration() const { return 1.0; }
    // Wait before a fade begins, in seconds.
    virtual double fadeInOutDelay() const { return 1.0; }
    // Where the text starts inside the box.
    virtual QPointF labelOriginWithMargin() const { return {horizontalMargin(), verticalMargin()}; }
    // Size of the activity overlay's indicator.
    virtual QSizeF activitySize() const { return {100, 100}; }
};

// The style of the toasts: every default (one second to wait, one second to fade).
class DefaultStyle : public Style {
public:
    static const DefaultStyle& shared();
};

// The style of the activity overlay: quick fades over a dark backdrop.
class IndicatorStyle : public Style {
public:
    explicit IndicatorStyle(QColor backgroundColor, double fadeInOutDuration = 0.1,
                            double fadeInOutDelay = 0)
        : m_fadeInOutDuration(fadeInOutDuration)
        , m_fadeInOutDelay(fadeInOutDelay)
        , m_backgroundColor(backgroundColor)
    {}

    // Black at 0.8 alpha, 0.1 s fades without delay.
    static const IndicatorStyle& shared();

    double fadeInOutDuration() const override { return m_fadeInOutDuration; }
    double fadeInOutDelay() const override { return m_fadeInOutDelay; }
    QColor backgroundColor() const override { return m_backgroundColor; }

private:
    double m_fadeInOutDuration;
    double m_fadeInOutDelay;
    QColor m_backgroundColor;
};
