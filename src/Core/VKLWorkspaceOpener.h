#pragma once

#include "Platform/Runtime/Injectable.h"
#include "VKLWorkspaceWindow.h"

#include <QString>
#include <memory>

// Opens workspace windows for the core's opening functions (openPaths). The window
// layer installs the real one with setShared() at start; until then shared() opens nothing and
// says so in one printed line.
class VKLWorkspaceOpener : public platform::InjectableService<VKLWorkspaceOpener> {
public:
    virtual ~VKLWorkspaceOpener();

    // The window of the workspace, made (not shown) when none is open under the name; a name
    // without a workspace file gives a window built from the defaults. `windowed` keeps a
    // workspace saved in full screen out of full screen; `cascade` places a new window 20
    // points right of and below the current one. The window layer owns the result; null when
    // no window can be made.
    virtual VKLWorkspaceWindow* openWorkspaceWindow(const QString& name, bool windowed,
                                                    bool cascade) = 0;
    // Creates and saves a new workspace under the first free name and returns that name
    // (the data centre's createSpace).
    virtual QString createSpace() = 0;
    // The open window of the workspace, without making one; none when it has no open window
    // (or the window layer does not tell).
    virtual VKLWorkspaceWindow* openedWorkspaceWindow(const QString& name) const;
    // The workspace window shown or activated last; none when none is open.
    virtual VKLWorkspaceWindow* currentWorkspaceWindow() const;

private:
    friend class platform::InjectableService<VKLWorkspaceOpener>;
    static std::unique_ptr<VKLWorkspaceOpener> makeDefault();
};
