#pragma once

#include <QString>

// How much of a name an editor selects when it takes focus, counted from the start in UTF-16
// positions: for a file name whose extension has a known type, the text before the last "."
// (the base name); in every other case (no extension, "name.", ".bashrc", an extension no type
// claims, `isFilename` off) the whole text.
qsizetype baseNameSelectionLength(const QString& text, bool isFilename);
