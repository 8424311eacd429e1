#pragma once

#include "Core/VKLWorkspaceOpener.h"

#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace tarnix::test {

// A workspace window that shows nothing: it records the layouts applied, the requests handed
// to its panes and how often it was shown.
class RecordingWorkspaceWindow : public VKLWorkspaceWindow {
public:
    std::optional<VKLTarnixLayoutId> layout() const override { return currentLayout; }
    void applyLayout(VKLTarnixLayoutId layout) override;
    void openPanes(const QList<VKLSpaceParams>& requests, bool adjustLayout) override;
    void showWindow() override { ++shown; }
    QString workspaceName() const override { return name; }
    QStringList shownRootPaths() const override { return rootPaths; }
    bool saveWithHotkey(const std::optional<QString>& hotkeyText) override
    {
        savedHotkeys.push_back(hotkeyText);
        return savesRecords;
    }

    QString name;
    bool windowed = false;
    bool cascade = false;
    std::optional<VKLTarnixLayoutId> currentLayout;
    std::vector<VKLTarnixLayoutId> appliedLayouts;
    std::vector<QList<VKLSpaceParams>> openedPanes;
    std::vector<bool> adjustLayoutFlags;
    int shown = 0;
    QStringList rootPaths;
    // Whether saveWithHotkey claims to have saved (else the caller writes the file itself).
    bool savesRecords = false;
    std::vector<std::optional<QString>> savedHotkeys;
};

// A workspace opener that keeps one recording window per workspace name, each new one with
// `initialLayout`, and creates workspaces named "My Workspace 1", "My Workspace 2", ...
class RecordingWorkspaceOpener : public VKLWorkspaceOpener {
public:
    VKLWorkspaceWindow* openWorkspaceWindow(const QString& name, bool windowed,
                                            bool cascade) override;
    QString createSpace() override;
    VKLWorkspaceWindow* openedWorkspaceWindow(const QString& name) const override
    {
        return window(name);
    }
    VKLWorkspaceWindow* currentWorkspaceWindow() const override { return current; }

    RecordingWorkspaceWindow* window(const QString& name) const;

    std::optional<VKLTarnixLayoutId> initialLayout;
    QStringList createdSpaces;
    RecordingWorkspaceWindow* current = nullptr;
    // In the order they were first opened.
    std::vector<std::unique_ptr<RecordingWorkspaceWindow>> windows;
};

} // namespace tarnix::test
