#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace platform {

// The desktop's list of recently used files, $XDG_DATA_HOME/recently-used.xbel, shared by GTK
// and KDE programs (and their file choosers' "Recent"). An XBEL document: one <bookmark> per
// file with its times, MIME type and the applications that used it, as GTK's recent manager
// writes it. Every byte of other programs' entries is copied through unchanged; the file is
// replaced whole, never left half-written.
class RecentFiles {
public:
    // What a file was opened with: the program that opened it ("Tarnix") and the command of
    // the application it was handed to, as GTK records them.
    struct Use {
        QString path;
        QString mimeType;
        QString applicationExec;
    };
    struct Entry {
        QString path;
        QDateTime lastUsed;
    };

    static QString defaultFilePath();

    // The document with the uses added at `now`: a file already listed is marked visited and
    // its count for our name grows; a new one is appended. None, with the reason, when GLib's
    // reader or ours refuses the document, or would refuse the result: rewriting a list the
    // desktop cannot read would lose what every other program listed, so it is left as it is.
    static std::optional<QByteArray> withUses(const QByteArray& document,
                                              const std::vector<Use>& uses, const QDateTime& now,
                                              QString* error = nullptr);
    // The local files of a document, most recently used first; remote ones left out.
    static std::vector<Entry> entriesOf(const QByteArray& document);

    // Reads, updates and replaces the file. False with the reason when the file could not be
    // read, is one withUses() leaves as it is, or could not be written.
    static bool add(const std::vector<Use>& uses, const QString& file = defaultFilePath(),
                    QString* error = nullptr);
    // The files of the list that still exist, most recently used first.
    static std::vector<Entry> existingEntries(const QString& file = defaultFilePath());

    static inline const QString applicationName = QStringLiteral("Tarnix");
};

} // namespace platform
