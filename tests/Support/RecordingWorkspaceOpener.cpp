/*
 * Logs what is asked of workspace windows and hands out windows by name. Opening looks the name up
 * first and creates a window only when none matches; the opener owns it through a unique_ptr, so
 * returned pointers stay good while the vector grows.
 */
#include "RecordingWorkspaceOpener.h"

namespace tarnix::test {

void RecordingWorkspaceWindow::applyLayout(VKLTarnixLayoutId layout)
{
    appliedLayouts.push_back(layout);
    currentLayout = layout;
}

// Both vectors grow together, so flag i belongs to request list i.
void RecordingWorkspaceWindow::openPanes(const QList<VKLSpaceParams>& requests, bool adjustLayout)
{
    openedPanes.push_back(requests);
    adjustLayoutFlags.push_back(adjustLayout);
}

VKLWorkspaceWindow* RecordingWorkspaceOpener::openWorkspaceWindow(const QString& name,
                                                                  bool windowed, bool cascade)
{
    // A repeated open changes nothing: the later call's `windowed` and `cascade` are dropped.
    if (RecordingWorkspaceWindow* open = window(name))
        return open;
    auto made = std::make_unique<RecordingWorkspaceWindow>();
    made->name = name;
    made->windowed = windowed;
    made->cascade = cascade;
    made->currentLayout = initialLayout;
    windows.push_back(std::move(made));
    return windows.back().get();
}

QString RecordingWorkspaceOpener::createSpace()
{
    createdSpaces.append(QStringLiteral("My Workspace %1").arg(createdSpaces.size() + 1));
    return createdSpaces.last();
}

RecordingWorkspaceWindow* RecordingWorkspaceOpener::window(const QString& name) const
{
    for (const auto& window : windows) {
        if (window->name == name)
            return window.get();
    }
    return nullptr;
}

} // namespace tarnix::test
