#pragma once

#include "VKLQuickLauncherGroup.h"

#include <QString>

// The user's quick launchers and their file "quick_launchers.json" in the data folder: a JSON
// array of groups, of which the first is read and only it is written. Main thread.
class VKLQuickLauncherManager {
public:
    VKLQuickLauncherManager();
    static VKLQuickLauncherManager& shared();

    QString configFile() const { return m_configFile; }
    // The launchers; the quick-launch page changes the list and then saves.
    VKLQuickLauncherGroup& appGroup() { return m_appGroup; }

    // Once at start. No file keeps the current group. A file that cannot be read or does not
    // decode is moved aside as "quick_launchers.json.damaged" (one logged line), so the next
    // save cannot overwrite the user's launchers; the current group stays.
    void load();
    // Writes the group whole, replacing the file atomically. False with the reason when it
    // could not, so the page can say that the change was not kept.
    bool save(QString* error = nullptr);

private:
    void moveAside(const QString& reason);

    QString m_configFile;
    VKLQuickLauncherGroup m_appGroup;
};
