#pragma once

#include "Model/VKLVolume.h"
#include "Platform/NotificationCenter.h"

#include <QDateTime>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace platform {
class VolumeMonitor;
}

// The single data centre: the data folders and the state several windows share (mounted
// volumes, the files cut to the clipboard, the update-check bookkeeping).
class VKLDataCenter {
public:
    // An immutable snapshot: the list is replaced whole, never changed in place, so a reader
    // on any thread keeps a consistent list for as long as it holds the pointer.
    using VolumeList = std::shared_ptr<const std::vector<VKLVolume>>;

    // Where the volumes come from: the system's mount table unless a test says otherwise.
    struct VolumeSource {
        std::function<std::vector<VKLVolume>()> listVolumes;
        QString mountTablePath; // watched for changes
    };

    static VKLDataCenter& shared();

    VKLDataCenter();
    ~VKLDataCenter();
    VKLDataCenter(const VKLDataCenter&) = delete;
    VKLDataCenter& operator=(const VKLDataCenter&) = delete;

    // Start and folders. ---------------------------------------------------------------------

    // Once at launch, on the main thread: creates the workspace and template folders, reads the
    // volumes and follows their changes, follows the clipboard, and runs the update check.
    void start();
    // The workspace folder (data folder + "/guest/spaces") and the new-file templates folder
    // (data folder + "/newfile.templates"), fixed when the data centre is made.
    const QString& spacePath() const { return m_spacePath; }
    const QString& newfileTemplatePath() const { return m_newfileTemplatePath; }

    // Puts a copy of the source file in the templates folder under the template's name. A name
    // that is not a plain file name, or a source that is the template itself, changes nothing;
    // the old template is replaced only once the copy is complete. Errors are dropped.
    void replaceTemplate(const QString& name, const QString& sourcePath);

    // Cut files. -------------------------------------------------------------------------------

    // The paths of the items cut to the clipboard. Main thread.
    QSet<QString> cuttingFiles() const { return m_cuttingFiles; }
    // Re-reads the cut files from the clipboard ("zu_pasteboard_changed"). Main thread.
    void notifyPasteboardChanged();
    // Replaces the cut set and, when cut items are marked, announces the paths that joined or
    // left it with "zu_file_entry_changed". Main thread.
    void updateCuttingFiles(const QSet<QString>& paths);
    // Announces every cut path again (after the mark-cut-files setting changed).
    void postCuttingFilesChanged() const;

    // Update check. ----------------------------------------------------------------------------

    // Runs the update request unless one ran less than 600 seconds ago (a time in the future
    // counts as recent). The request itself belongs to the application shell, which installs
    // it with setUpdateRequest; without one nothing is sent.
    void checkUpdate();
    void setUpdateRequest(std::function<void()> request) { m_updateRequest = std::move(request); }
    std::optional<QDateTime> lastCheckedTime() const { return m_lastCheckedTime; }
    bool longTermServices() const { return m_longTermServices; }
    void setLongTermServices(bool on) { m_longTermServices = on; }

    // Volumes. ---------------------------------------------------------------------------------

    // Reads the volumes once, without announcing them, and from then on follows mounts,
    // unmounts and renames. Main thread, once at launch.
    void startVolumeTracking();
    // Re-reads the volumes and posts "zu_mounted_volumes_changed". Main thread.
    void notifyVolumesChanged();
    // Re-reads the volumes into the list without announcing them, and returns the new list.
    VolumeList reloadFileVolumes();

    // The mounted volumes, longest root first; empty until the first reading. Any thread.
    VolumeList fileVolumes() const;
    // Replaces the list whole; sorts it longest root first.
    void setFileVolumes(std::vector<VKLVolume> volumes);

    // Whether all the paths lie on one volume (a path equal to a volume's root lies on it).
    // Paths on no listed volume count as lying together. Any thread.
    bool isSameVolume(const QStringList& paths) const;
    // A copy of the record of the volume a path lies on, from one snapshot of the list.
    std::optional<VKLVolume> volumeForPath(const QString& path, VolumeLookup lookup) const;

    void setVolumeSource(VolumeSource source);

private:
    void postEntryChanged(const QString& path) const;

    QString m_spacePath;
    QString m_newfileTemplatePath;
    QSet<QString> m_cuttingFiles;
    bool m_longTermServices = false;
    std::optional<QDateTime> m_lastCheckedTime;
    std::function<void()> m_updateRequest;
    platform::ObserverToken m_pasteboardObserver;

    mutable std::mutex m_volumesMutex;
    VolumeList m_fileVolumes;
    VolumeSource m_volumeSource;
    std::unique_ptr<platform::VolumeMonitor> m_volumeMonitor;
};
