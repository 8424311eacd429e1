#include "RecentFilesWatch.h"

#include "RecentFiles.h"
#include "RecentFilesRecorder.h"

#include <QDir>
#include <QFileInfo>

namespace platform {

RecentFilesWatch::RecentFilesWatch(QString file, QObject* parent)
    : QObject(parent)
    , m_file(std::move(file))
{
    m_settle.setSingleShot(true);
    m_settle.setInterval(200);
    connect(&m_settle, &QTimer::timeout, this,
            [] { RecentFilesRecorder::shared().refreshFolder(); });
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &RecentFilesWatch::changed);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &RecentFilesWatch::changed);
    watch();
    const QFileInfo info(m_file);
    m_stamp = {info.exists(), info.lastModified(), info.size()};
}

QString RecentFilesWatch::defaultFile()
{
    return RecentFiles::defaultFilePath();
}

void RecentFilesWatch::watch()
{
    // GTK and KDE replace the file by renaming a new one over it, which ends a watch on the
    // file: the folder's watch sees that, and the file is watched anew. Made if missing, so
    // the first list another program writes is seen too.
    const QString folder = QFileInfo(m_file).absolutePath();
    QDir().mkpath(folder);
    if (!m_watcher.directories().contains(folder))
        m_watcher.addPath(folder);
    if (QFileInfo::exists(m_file) && !m_watcher.files().contains(m_file))
        m_watcher.addPath(m_file);
}

void RecentFilesWatch::changed()
{
    watch();
    // The folder holds much else ($XDG_DATA_HOME): only a change of the list counts.
    const QFileInfo info(m_file);
    const Stamp now{info.exists(), info.lastModified(), info.size()};
    if (now == m_stamp)
        return;
    m_stamp = now;
    m_settle.start();
}

} // namespace platform
