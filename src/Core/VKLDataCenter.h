#pragma once

#include "Core/VKLTarnixData.h"
#include "Core/VKLVolume.h"
#include "Core/VKLWorkspaceHotkeys.h"

#include <QDateTime>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>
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
    // Makes a new file from a template in the folder (VKLNewFileTemplates::makeFile): its
    // path, or none with the reason in `error`. The New File command and the redo of a new
    // file both come here.
    std::optional<QString> expandNewfileName(const QString& name, const QString& folder,
                                             QString* error = nullptr) const;

    // Workspace files. ------------------------------------------------------------------------
    //
    // One JSON file per workspace in spacePath(), named after the workspace (see
    // VKLSpaceFileName). Nothing is cached: every call reads the folder afresh. Main thread.
    //
    // The operations that create or rename a file answer whether they did, and put the reason
    // of a refusal or failure into `error` when one is given, ready to be shown: a name that
    // is empty, not valid text or too long for the file system, an existing target, a failed
    // write or move.

    // The file of the named workspace. A name that is not valid text (a lone surrogate) has no
    // file of its own and gives the file of VKLConf::defaultSpaceName(); the operations below
    // refuse such a name instead of acting on that file.
    QString spacePath(const QString& name) const;
    // The names of the saved workspaces, sorted as a file browser sorts names. Hidden files and
    // files whose name is not the encoding of a workspace name are left out (the latter with
    // one printed line each).
    QStringList spaceNames() const;
    // Writes the record to the workspace's file atomically: a failed or interrupted save leaves
    // the file as it was. An empty name writes nothing. Failures are also printed.
    bool saveSpaceData(const VKLTarnixData& data, const QString& name,
                       QString* error = nullptr) const;
    // The record in a workspace file; absent (with one printed line) when the file cannot be
    // read or decoded. The file is only read.
    static std::optional<VKLTarnixData> loadSpaceData(const QString& path);
    static std::optional<VKLTarnixData> loadSpaceData(const QUrl& url);
    // Saves a new empty workspace under the first free "My Workspace N" and answers its name.
    std::optional<QString> createSpace(QString* error = nullptr) const;
    // Moves the workspace's file to the new name, and its global shortcut with it. Refused when
    // the old file is missing or something is at the new one (on a volume that ignores case,
    // also a change of letter case only); false as well when the move fails, in which case the
    // shortcut stays where it was.
    bool renameSpace(const QString& from, const QString& to, QString* error = nullptr);
    // Drops the workspace's global shortcut and removes its file; errors are dropped.
    void deleteSpace(const QString& name);
    // The global shortcuts that follow renames and deletes; none until the hotkey manager
    // installs its own.
    void setWorkspaceHotkeys(std::unique_ptr<VKLWorkspaceHotkeys> hotkeys);

    // Cut files. -------------------------------------------------------------------------------

    // The paths of the items cut to the clipboard. Main thread.
    QSet<QString> cuttingFiles() const { return m_cuttingFiles; }
    // Re-reads the cut files from the clipboard (VKLPasteboardWatch calls it on every change).
    // Main thread.
    void notifyPasteboardChanged();
    // Replaces the cut set and, when cut items are marked, announces the paths that joined or
    // left it with VKLFileChanges::entryChanged. Main thread.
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
    // Whether the mount table is watched, so that fileVolumes() is current without a reading.
    bool followsVolumes() const;
    // Re-reads the volumes and announces VKLFileChanges::volumesChanged. Main thread.
    void notifyVolumesChanged();
    // Re-reads the volumes into the list without announcing them, and returns the new list.
    VolumeList reloadFileVolumes();

    // The mounted volumes, longest root first; empty until the first reading. Any thread.
    VolumeList fileVolumes() const;
    // Replaces the list whole; sorts it longest root first.
    void setFileVolumes(std::vector<VKLVolume> volumes);

    // Whether all the paths lie on one volume: the file system's own answer (the devices of
    // the items, or of the folders they would be made in), since the list leaves out mounts
    // such as /dev/shm and the desktop's network shares. Only where a path is not there to
    // ask, the list answers (a path equal to a volume's root lies on it; paths on no listed
    // volume count as lying together). Any thread.
    bool isSameVolume(const QStringList& paths) const;
    // A copy of the record of the volume a path lies on, from one snapshot of the list.
    std::optional<VKLVolume> volumeForPath(const QString& path, VolumeLookup lookup) const;
    // Whether the path lies below the root of a listed volume that ignores letter case (a
    // volume's root itself counts as lying on the volume around it). The rule path
    // comparisons use. Any thread.
    bool ignoresCase(const QString& path) const;

    void setVolumeSource(VolumeSource source);

private:
    void postEntryChanged(const QString& path) const;
    // The file of a name that may be written; absent, with the reason in `error`, when the name
    // is empty, not valid text or too long for the workspace folder's file system.
    std::optional<QString> writableSpacePath(const QString& name, QString* error) const;

    QString m_spacePath;
    QString m_newfileTemplatePath;
    QSet<QString> m_cuttingFiles;
    bool m_longTermServices = false;
    std::optional<QDateTime> m_lastCheckedTime;
    std::function<void()> m_updateRequest;

    mutable std::mutex m_volumesMutex;
    VolumeList m_fileVolumes;
    VolumeSource m_volumeSource;
    std::unique_ptr<platform::VolumeMonitor> m_volumeMonitor;
    std::unique_ptr<VKLWorkspaceHotkeys> m_workspaceHotkeys;
};
