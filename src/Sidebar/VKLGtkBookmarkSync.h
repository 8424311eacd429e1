#pragma once

#include <QByteArray>
#include <QFileSystemWatcher>
#include <QObject>
#include <QStringList>

// Keeps the program's bookmarks and GTK's ($XDG_CONFIG_HOME/gtk-3.0/bookmarks, which GTK's file
// choosers, Nautilus, Thunar and pcmanfm-qt share) together: folders bookmarked there join
// ours (with their labels as names), and a folder bookmarked or unbookmarked here is added to
// or taken out of that file. Our own list stays the program's store; lines of GTK's file that
// are no local folders (sftp://, smb://) are kept as they are. Main thread.
class VKLGtkBookmarkSync : public QObject {
    Q_OBJECT
public:
    explicit VKLGtkBookmarkSync(QString file = defaultFilePath(), QObject* parent = nullptr);

    static QString defaultFilePath();

    struct Line {
        QString folder; // the local folder, without a final "/"; empty for other lines
        QString label;
    };
    static QList<Line> parse(const QByteArray& bytes);
    // The file with lines for the `added` folders appended and the lines of the `removed`
    // ones taken out; every other line as it was.
    static QByteArray withChanges(const QByteArray& bytes, const QStringList& added,
                                  const QStringList& removed);

private:
    void readGtk();
    void ourListChanged();
    void watch();
    static QStringList ourFolders();

    QString m_file;
    QStringList m_gtkFolders; // as last read
    QStringList m_ourFolders; // as last seen
    bool m_applying = false;
    QFileSystemWatcher m_watcher;
};
