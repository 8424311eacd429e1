#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

class QFileSystemWatcher;

// One of the tag store's own files: where it lies, a change stamp to tell whether it changed
// since it was last read, its contents, and a watch that calls back whenever it may have
// changed. The watch follows the file through an atomic replace and through its creation when
// it (or its folder) does not exist yet. Main thread only.
class VKLTagFile {
public:
    enum class ReadStatus { ok, missing, failed };
    struct Contents {
        ReadStatus status = ReadStatus::failed;
        QByteArray bytes;
    };

    explicit VKLTagFile(QString filePath);
    ~VKLTagFile();
    VKLTagFile(const VKLTagFile&) = delete;
    VKLTagFile& operator=(const VKLTagFile&) = delete;

    const QString& filePath() const { return m_filePath; }

    // 0 when the file cannot be stat'ed; otherwise a number that changes whenever the file's
    // modification time changes. It also changes when the file is replaced by another one or
    // changes its size, which a coarse file-system clock could otherwise hide.
    quint64 changeStamp() const;

    // The whole file; `missing` only when nothing exists at the path.
    Contents read() const;

    // Starts (or restarts) calling `changed` on the main thread after changes of the file or
    // of the folder that holds it.
    void watch(std::function<void()> changed);

private:
    bool rearm();
    void onChange();
    QString fileFolder() const;

    QString m_filePath;
    std::function<void()> m_changed;
    std::unique_ptr<QFileSystemWatcher> m_watcher;
};
