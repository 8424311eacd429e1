#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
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
    // its count for our name grows; a new one is appended. Damaged input gives a new document
    // holding the uses only (the caller keeps the damaged file aside then: see add()).
    static QByteArray withUses(const QByteArray& document, const std::vector<Use>& uses,
                               const QDateTime& now, bool* damaged = nullptr);
    // The local files of a document, most recently used first; remote ones left out.
    static std::vector<Entry> entriesOf(const QByteArray& document);

    // Reads, updates and replaces the file (a damaged one is kept as "….damaged"). False with
    // the reason when the file could not be written.
    static bool add(const std::vector<Use>& uses, const QString& file = defaultFilePath(),
                    QString* error = nullptr);
    // The files of the list that still exist, most recently used first.
    static std::vector<Entry> existingEntries(const QString& file = defaultFilePath());

    static inline const QString applicationName = QStringLiteral("Tarnix");
};

} // namespace platform
