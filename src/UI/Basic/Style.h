#pragma once

// How the toasts and the activity indicator look and move. The fading of views reads the two
// timings here; the toasts add what else they need.
class Style {
public:
    virtual ~Style() = default;

    // Length of a fade in or out, in seconds.
    virtual double fadeInOutDuration() const = 0;
    // Wait before a fade begins, in seconds.
    virtual double fadeInOutDelay() const = 0;
};

// The style of the toasts: one second to wait, one second to fade.
class DefaultStyle : public Style {
public:
    double fadeInOutDuration() const override { return 1.0; }
    double fadeInOutDelay() const override { return 1.0; }
};
