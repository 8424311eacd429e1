#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

// The changes the program itself makes to files, and to how it shows them, as typed signals.
// Views, models and services follow them with connections that name a context object: a change
// announced on another thread reaches the receiver on its own thread, and a receiver that is
// gone is no longer called. Announced on the main thread. It lives as long as the program (made
// on first use, never replaced), so a follower keeps its connections whatever services come
// and go.
class VKLFileChanges : public QObject {
    Q_OBJECT

public:
    static VKLFileChanges& shared();

Q_SIGNALS:
    // The item at the path was made, changed or removed.
    void fileChanged(const QString& path);
    // The item at `source` now lies at `target`.
    void fileMoved(const QString& source, const QString& target);
    // The file's tags were set to `tags` (empty: it has none now).
    void fileTagsChanged(const QUrl& url, const QStringList& tags);
    // How the entry at the path is drawn changed (it joined or left the cut items).
    void entryChanged(const QString& path);
    // The size of the folder at the path was calculated and stored in its entry.
    void folderSizeCalculated(const QString& path);
    // The tag store read its list of tags again: names or colours may have changed.
    void tagListChanged();
    // A volume was mounted, unmounted or renamed; the data centre's list is read again by then.
    void volumesChanged();

private:
    VKLFileChanges();
};
