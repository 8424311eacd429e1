/*
 * Declares the final implementation of the core's opener interface; it adds no data, and what it
 * reports about windows comes from the window controllers.
 */
#pragma once

#include "Core/VKLWorkspaceOpener.h"

// Opens the core's workspace windows as workspace window controllers.
class VKLTarnixWorkspaceOpener final : public VKLWorkspaceOpener {
public:
    VKLWorkspaceWindow* openWorkspaceWindow(const QString& name, bool windowed,
                                            bool cascade) override;
    QString createSpace() override;
    VKLWorkspaceWindow* openedWorkspaceWindow(const QString& name) const override;
    VKLWorkspaceWindow* currentWorkspaceWindow() const override;
};
