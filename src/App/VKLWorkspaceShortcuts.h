#pragma once

#include "App/VKLHotkey.h"

#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>

// Grabs keys for the whole desktop. The shell installs the platform's monitor; tests use a
// recorder.
class VKLGlobalShortcutMonitor {
public:
    virtual ~VKLGlobalShortcutMonitor() = default;
    // Grabs the hotkey for the workspace; false when the desktop refuses it.
    virtual bool add(const QString& workspace, const VKLHotkey& hotkey) = 0;
    virtual void remove(const QString& workspace) = 0;
};

// The global shortcuts of the saved workspaces: one hotkey per workspace name, grabbed through
// the monitor and written into the workspace's record. Main thread.
class VKLWorkspaceShortcuts {
public:
    // Stores a workspace's hotkey text in its record, or clears it (no text): the window
    // showing the workspace when there is one, else the workspace file.
    using RecordUpdater =
        std::function<void(const QString& workspace, const std::optional<QString>& text)>;

    static VKLWorkspaceShortcuts& shared();

    void setMonitor(std::unique_ptr<VKLGlobalShortcutMonitor> monitor);
    void setRecordUpdater(RecordUpdater updater);

    // Replaces the workspace's shortcut with the one of the text and answers true; a text
    // without a key changes nothing and answers false. With `writeToRecord` the text goes
    // into the workspace's record.
    bool registerShortcut(const QString& workspace, const QString& text, bool writeToRecord);
    // Drops the workspace's shortcut, releases its key and clears its record's hotkey; nothing
    // happens when it has none.
    void removeShortcut(const QString& workspace);
    void removeAll();

    std::optional<VKLHotkey> hotkey(const QString& workspace) const;
    const std::map<QString, VKLHotkey>& shortcuts() const { return m_shortcuts; }

    // The updater used until the shell installs its own: rewrites the workspace file.
    static void updateWorkspaceFile(const QString& workspace, const std::optional<QString>& text);

private:
    std::unique_ptr<VKLGlobalShortcutMonitor> m_monitor;
    RecordUpdater m_updater = &VKLWorkspaceShortcuts::updateWorkspaceFile;
    std::map<QString, VKLHotkey> m_shortcuts;
};
