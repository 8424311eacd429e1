#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QUrl>
#include <functional>

class QMimeData;

namespace platform {

// Files on the clipboard as the Linux file managers exchange them. A copy or cut is written in
// every format a peer reads: "text/uri-list" (CRLF lines; Qt, KDE, browsers, image editors),
// "x-special/gnome-copied-files" ("copy" or "cut", then one URI a line, no newline at the end:
// GTK file managers split on it and some assert on an empty last line),
// "application/x-kde-cutselection" ("1" for a cut, "0" otherwise), MATE's copy of GTK's list
// ("x-special/mate-copied-files", which Caja reads and writes), our own action marker, and the
// paths as plain text for editors and terminals (a path that is not UTF-8 as its URL). Read back,
// the formats that say "cut" win over those that do not, so a cut from any peer stays a cut;
// GNOME's file manager of 3.30 to 3.38 offered its list as plain text under the line
// "x-special/nautilus-clipboard", which is read too.
class FileClipboardFormats {
public:
    static inline const QString uriList = QStringLiteral("text/uri-list");
    static inline const QString gnomeCopiedFiles = QStringLiteral("x-special/gnome-copied-files");
    static inline const QString kdeCutSelection = QStringLiteral("application/x-kde-cutselection");
    static inline const QString mateCopiedFiles = QStringLiteral("x-special/mate-copied-files");
    static inline const QString plainText = QStringLiteral("text/plain");

    // Every format's bytes for the files.
    static QMap<QString, QByteArray> encode(const QList<QUrl>& urls, bool cut);
    static void addTo(QMimeData& data, const QList<QUrl>& urls, bool cut);

    // The bytes held under a format, empty when there are none.
    using Reader = std::function<QByteArray(const QString& format)>;
    // Whether any of the formats marks the files as cut.
    static bool saysCut(const Reader& read);
    // The URLs in order: the URI list, else the first GTK-style list there is (for programs that
    // write only that).
    static QList<QUrl> urls(const Reader& read);
    static Reader readerOf(const QMimeData& data);
};

} // namespace platform
