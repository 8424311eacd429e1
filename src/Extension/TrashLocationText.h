#pragma once

#include <QString>

// Whether typed text names the Trash: "trash:" with any number of slashes after it, around
// spaces; every other text is a path. Read by hand rather than by a regular expression: each
// pane asks while the first window is built, and the expression would be compiled on the main
// thread for it.
bool isTrashLocationText(const QString& text);
