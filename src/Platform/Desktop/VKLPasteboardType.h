#pragma once

#include <QString>

// Clipboard and drag formats (MIME types). File URLs travel as "text/uri-list"; a web link's
// title comes with "text/x-moz-url" (URL, newline, title), as browsers on Linux send it.
namespace VKLPasteboardType {
inline const QString fileURLCompat = QStringLiteral("text/uri-list");
inline const QString urlCompat = QStringLiteral("text/uri-list");
inline const QString fileTag = QStringLiteral("application/x-tarnix-file-tag");
inline const QString urlName = QStringLiteral("text/x-moz-url");
// Where Qt on X11 shows "text/x-moz-url" as "text/uri-list", browsers' "_NETSCAPE_URL" (URL,
// newline, title) still carries the title.
inline const QString netscapeUrl = QStringLiteral("_NETSCAPE_URL");
// Beside cut file URLs this holds "cut"; anything else (or nothing) means copied files.
inline const QString action = QStringLiteral("application/x-tarnix-action");
inline const QString cutMarker = QStringLiteral("cut");
} // namespace VKLPasteboardType
