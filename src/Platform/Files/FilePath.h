#pragma once

#include <QString>

namespace platform {

// Paths taken apart the way the kernel does it: at every "/" code unit, nothing normalised.
// These serve paths that meet the file system; the functions in Extension/PathString.h work in
// user-perceived characters for what is shown and compared on screen.

// The folder holding an item, one trailing "/" ignored: "/" for the root, for an item right in
// it and for a bare name.
QString parentFolder(const QString& path);
// The last component, one trailing "/" ignored; empty for "" and "/".
QString nameOfPath(const QString& path);
// The folder and a name joined with one "/" between them.
QString childPath(const QString& folder, const QString& name);

} // namespace platform
