#include "VKLTagFile.h"

#include "Platform/Files/FileName.h"
#include "Platform/Files/FileSystem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QSet>
#include <cerrno>
#include <sys/stat.h>

VKLTagFile::VKLTagFile(QString filePath)
    : m_filePath(std::move(filePath))
{}

VKLTagFile::~VKLTagFile() = default;

quint64 VKLTagFile::changeStamp() const
{
    const auto facts = platform::FileSystem::shared().attributesFollowingLinks(m_filePath);
    if (!facts)
        return 0;
    quint64 stamp = 1469598103934665603ULL;
    const quint64 parts[] = {
        quint64(facts->modificationTime.tv_sec),
        quint64(facts->modificationTime.tv_nsec),
        facts->inode,
        facts->device,
        facts->size,
    };
    for (quint64 part : parts) {
        stamp ^= part;
        stamp *= 1099511628211ULL;
    }
    return stamp == 0 ? 1 : stamp;
}

VKLTagFile::Contents VKLTagFile::read() const
{
    QFile file(m_filePath);
    if (!file.open(QIODevice::ReadOnly)) {
        struct stat info {};
        const bool absent = ::lstat(platform::encodeFileName(m_filePath).constData(), &info) != 0 &&
                            (errno == ENOENT || errno == ENOTDIR);
        return {absent ? ReadStatus::missing : ReadStatus::failed, {}};
    }
    Contents contents{ReadStatus::ok, file.readAll()};
    if (file.error() != QFileDevice::NoError)
        return {ReadStatus::failed, {}};
    return contents;
}

void VKLTagFile::watch(std::function<void()> changed)
{
    m_changed = std::move(changed);
    m_watcher = std::make_unique<QFileSystemWatcher>();
    QObject::connect(m_watcher.get(), &QFileSystemWatcher::fileChanged, m_watcher.get(),
                     [this] { onChange(); });
    QObject::connect(m_watcher.get(), &QFileSystemWatcher::directoryChanged, m_watcher.get(),
                     [this] { onChange(); });
    rearm();
}

void VKLTagFile::onChange()
{
    // A file replaced by rename drops out of the watch; pick up whatever is there now before
    // telling the owner, so the next change is seen too. While only a folder further up is
    // watched (the file's own folder is not made yet), its other items' changes (a busy home
    // folder) say nothing about the file: only the next folder on the way appearing does.
    if (!rearm() && !m_watcher->directories().contains(fileFolder()))
        return;
    if (m_changed)
        m_changed();
}

QString VKLTagFile::fileFolder() const
{
    return QFileInfo(m_filePath).absolutePath();
}

// Watches the file when it exists and the nearest existing folder above it, so that creating
// the folder, creating the file and replacing the file are all seen. True when the folders
// watched changed.
bool VKLTagFile::rearm()
{
    QSet<QString> wanted;
    if (QFileInfo(m_filePath).isFile())
        wanted.insert(m_filePath);
    QString folder = fileFolder();
    while (!QFileInfo(folder).isDir()) {
        const QString parent = QFileInfo(folder).absolutePath();
        if (parent == folder)
            break;
        folder = parent;
    }
    wanted.insert(folder);

    // The file's watch is always renewed: after a replace it may still name the old file.
    m_watcher->removePath(m_filePath);
    const QStringList watched = m_watcher->files() + m_watcher->directories();
    bool moved = false;
    for (const QString& path : watched) {
        if (!wanted.contains(path)) {
            m_watcher->removePath(path);
            moved = true;
        }
    }
    for (const QString& path : std::as_const(wanted)) {
        if (!watched.contains(path) && path != m_filePath) {
            m_watcher->addPath(path);
            moved = true;
        }
    }
    if (wanted.contains(m_filePath))
        m_watcher->addPath(m_filePath);
    return moved;
}
