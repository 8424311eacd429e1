#pragma once

#include <QDateTime>
#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>

namespace platform {

// Brings the "Recent" place up to date when another program adds to the desktop's recent
// files, so a pane showing the place lists what was opened elsewhere meanwhile. Changes that
// come in a burst are taken together. Main thread.
class RecentFilesWatch : public QObject {
    Q_OBJECT
public:
    explicit RecentFilesWatch(QString file = defaultFile(), QObject* parent = nullptr);

    static QString defaultFile();

private:
    void watch();
    void changed();

    struct Stamp {
        bool exists = false;
        QDateTime modified;
        qint64 size = 0;
        bool operator==(const Stamp&) const = default;
    };

    QString m_file;
    Stamp m_stamp;
    QFileSystemWatcher m_watcher;
    QTimer m_settle;
};

} // namespace platform
