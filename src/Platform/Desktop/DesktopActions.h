#pragma once

#include "ProcessRunner.h"
#include "SystemDesktop.h"

#include <QString>
#include <QStringList>
#include <QUrl>

namespace platform {

// Shows the items selected in the system's file browser. When no browser answers the request,
// each distinct parent folder of the items is opened instead, in the order of the items.
void revealInFileManager(const QStringList& paths,
                         SystemDesktop& desktop = SystemDesktop::shared());

// Printing the files on the default printer: CUPS's "lp" with the files as arguments.
LaunchCommand printCommand(const QStringList& paths);

// A "mailto:" URL (RFC 6068) that opens a new message to `address` with the subject and body
// filled in. Every character that has a meaning in the URL is percent-encoded, so "&", "=",
// "#" or "?" in the texts stay text; line breaks become CRLF, as the RFC asks.
QUrl mailtoUrl(const QString& address, const QString& subject, const QString& body);

} // namespace platform
