#pragma once

#include <QByteArray>
#include <QColor>
#include <QString>

namespace tarnix::test {

// A picture of one colour, `side` pixels square, as PNG bytes: what it shows is easy to find
// on the screen.
QByteArray solidPng(const QColor& color, int side);

// Another program writes the file over, in place: the same inode, its content truncated and
// written again.
bool rewriteInPlace(const QString& file, const QByteArray& content);

// Another program saves the file as editors do: a new file beside it renamed over the old one.
bool saveByRename(const QString& file, const QByteArray& content);

} // namespace tarnix::test
