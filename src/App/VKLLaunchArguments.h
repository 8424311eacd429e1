#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

// The paths a launch was asked to open, from its command-line arguments as their exact bytes:
// relative paths made absolute in the launch's working folder, "file:" URIs decoded byte for
// byte. Options (arguments starting with "-", up to a "--") and URIs of other schemes are
// left out, each of the latter with one logged line.
QStringList launchPaths(const QList<QByteArray>& arguments, const QString& workingFolder);

// The path of a "file:" URL on this machine (no host, or "localhost"), byte for byte; none for
// any other URL.
std::optional<QString> localFilePath(const QUrl& url);
