#pragma once

class QWidget;

// Keeps the progress bars inside a row legible on its selection: every progress bar below
// `container` (none inside another progress bar) takes the dark look when the row is selected
// or the container itself is dark, else the light one. Call whenever the row's selection
// changes.
void applySelectionAppearance(QWidget& container, bool selected);
