#pragma once

class QWidget;
class Style;

// Fading a view in and out through its opacity (a QGraphicsOpacityEffect). Each fade waits the
// style's delay, keeping the view's present opacity meanwhile, then runs linearly for the
// style's duration. The animations are children of the view named "show animation" and
// "hide animation"; neither stops the other.

// Fades the view from transparent to opaque; it stays opaque afterwards.
void showAnimated(QWidget& view, const Style& style);
// Fades the view out; when the fade ends, or is stopped before its end, the view is removed:
// hidden and deleted by the event loop (its owner must hold it by QPointer, if at all).
void hideAnimated(QWidget& view, const Style& style);
